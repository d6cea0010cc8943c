#pragma once
// Writes a result table as comma-separated text: one line per row ended by CR LF, the fields in
// column order without a header line, a null field as the null text. A field whose text holds a
// comma, a double quote, a CR or an LF is written in double quotes with each inner quote doubled,
// so that a reader gets the same fields back. The file is single-byte text when every character
// fits in a byte, otherwise UTF-8 with its mark.

#include <Tarvix/String.hpp>
#include <vector>

class CTable;
class CField;
class CStream;

class CCsvWriter
{
public:
	CCsvWriter(const CTable& oTable, const tchar* pszNullValue);

	// Writes the whole table to the stream.
	void Write(CStream& rStream);

	// Whether some field's text holds a character beyond a byte (the file is then UTF-8).
	bool NeedsUtf8() const;

	// A field's text as it stands in the file (quoted when it must be).
	static CString FieldText(const tchar* pszText);
	// Whether a text must be quoted: it holds a comma, a double quote, a CR or an LF.
	static bool NeedsQuotes(const tchar* pszText, size_t nLength);

private:
	const CTable& m_oTable;
	CString       m_strNullValue;
	bool          m_bUtf8;
	// The bytes gathered for the stream, and how many of them are in use.
	std::vector<char> m_vBuffer;
	size_t        m_nUsed;

	// A field's text, in quotes when bMayQuote and it needs them.
	void AppendField(CStream& rStream, const tchar* pszText, size_t nLength, bool bMayQuote);
	// Room for nBytes more at the end of the gathered bytes, which are written out first when the
	// buffer cannot hold them.
	char* Reserve(CStream& rStream, size_t nBytes);
	void Flush(CStream& rStream);
	static bool IsWide(const tchar* pszText);
};
