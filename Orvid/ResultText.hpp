#pragma once
// A result table as text that a spreadsheet reads into its cells: a line of the column names, then
// one line per row; the fields separated by tabs, every line ended by CR LF. A field whose text
// holds a tab, a CR, an LF or a double quote is written in double quotes with each inner quote
// doubled; a null field is empty; the other fields' texts are those of the CSV file.
//
// The text is made once, in blocks of about BLOCK_CHARS characters: growing it never copies what
// is there, and no single block needs much address space (a million rows of five columns are tens
// of megabytes of UTF-16).

#include <Tarvix/String.hpp>
#include <string>
#include <vector>

class CTable;

class CResultText
{
public:
	static constexpr size_t BLOCK_CHARS = 256 * 1024;

	explicit CResultText(const CTable& oTable);

	// The text, block after block.
	const std::vector<std::wstring>& Blocks() const { return m_vBlocks; }
	size_t Length() const;
	// The blocks joined.
	std::wstring Text() const;

	// Appends one field's text of nLength characters as it stands in the text (quoted when it
	// must be).
	static void AppendField(const tchar* pszText, size_t nLength, std::wstring& strText);

private:
	std::vector<std::wstring> m_vBlocks;

	// The block to append to: a new one once the last is full.
	std::wstring& Block();
	void AppendHeader(const CTable& oTable);
	void AppendRow(const CTable& oTable, int nRow);
};
