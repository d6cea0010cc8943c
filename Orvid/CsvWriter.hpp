#pragma once
// Writes a result table as comma-separated text: one line per row ended by CR LF, the fields in
// column order without a header line, a null field as the null text. A field whose text holds a
// comma, a double quote, a CR or an LF is written in double quotes with each inner quote doubled,
// so that a reader gets the same fields back. The file is single-byte text when every character
// fits in a byte, otherwise UTF-8 with its mark.

#include <Tarvix/String.hpp>
#include <string>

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

private:
	const CTable& m_oTable;
	CString       m_strNullValue;
	bool          m_bUtf8;

	void AppendLine(int nRow, std::string& strBuffer) const;
	void AppendText(const CString& strText, std::string& strBuffer) const;
	static bool IsWide(const tchar* pszText);
};
