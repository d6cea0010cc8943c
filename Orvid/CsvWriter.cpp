#include <Orvid/CsvWriter.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/Stream.hpp>
#include <cwchar>

namespace
{

// Lines are gathered and written in blocks of about this many bytes.
const size_t BLOCK_SIZE = 64 * 1024;

const unsigned char UTF8_MARK[] = { 0xEF, 0xBB, 0xBF };

void AppendUtf8(unsigned long nCode, std::string& strBuffer)
{
	if (nCode < 0x80)
	{
		strBuffer += static_cast<char>(nCode);
	}
	else if (nCode < 0x800)
	{
		strBuffer += static_cast<char>(0xC0 | (nCode >> 6));
		strBuffer += static_cast<char>(0x80 | (nCode & 0x3F));
	}
	else if (nCode < 0x10000)
	{
		strBuffer += static_cast<char>(0xE0 | (nCode >> 12));
		strBuffer += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
		strBuffer += static_cast<char>(0x80 | (nCode & 0x3F));
	}
	else
	{
		strBuffer += static_cast<char>(0xF0 | (nCode >> 18));
		strBuffer += static_cast<char>(0x80 | ((nCode >> 12) & 0x3F));
		strBuffer += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
		strBuffer += static_cast<char>(0x80 | (nCode & 0x3F));
	}
}

} // namespace

CCsvWriter::CCsvWriter(const CTable& oTable, const tchar* pszNullValue)
	: m_oTable(oTable), m_strNullValue(pszNullValue), m_bUtf8(false)
{
	m_bUtf8 = NeedsUtf8();
}

bool CCsvWriter::IsWide(const tchar* pszText)
{
	for (const tchar* p = pszText; *p != L'\0'; ++p)
		if (*p > 0xFF)
			return true;

	return false;
}

bool CCsvWriter::NeedsUtf8() const
{
	const bool bWideNull = IsWide(m_strNullValue);

	for (int nRow = 0; nRow < m_oTable.RowCount(); ++nRow)
	{
		const CRow& oRow = m_oTable.Row(nRow);

		for (int nCol = 0; nCol < m_oTable.ColumnCount(); ++nCol)
		{
			const CField& oField = oRow[nCol];

			if (oField.IsNull())
			{
				if (bWideNull)
					return true;
			}
			else if (m_oTable.Column(nCol).StgType() == MDST_STRING)
			{
				if (IsWide(oField.GetString()))
					return true;
			}
			else if (m_oTable.Column(nCol).StgType() == MDST_CHAR)
			{
				if (oField.GetChar() > 0xFF)
					return true;
			}
		}
	}

	return false;
}

CString CCsvWriter::FieldText(const tchar* pszText)
{
	if (wcspbrk(pszText, L",\"\r\n") == nullptr)
		return pszText;

	CString strQuoted(pszText);

	strQuoted.Replace(L"\"", L"\"\"");

	return CString(L"\"") + strQuoted + L"\"";
}

void CCsvWriter::AppendText(const CString& strText, std::string& strBuffer) const
{
	const tchar* p = strText;

	for (size_t i = 0; p[i] != L'\0'; ++i)
	{
		unsigned long nCode = p[i];

		if (!m_bUtf8)
		{
			strBuffer += static_cast<char>(nCode);
			continue;
		}

		if ( (nCode >= 0xD800) && (nCode <= 0xDBFF) && (p[i + 1] >= 0xDC00) && (p[i + 1] <= 0xDFFF) )
		{
			nCode = 0x10000 + ((nCode - 0xD800) << 10) + (p[i + 1] - 0xDC00);
			++i;
		}

		AppendUtf8(nCode, strBuffer);
	}
}

void CCsvWriter::AppendLine(int nRow, std::string& strBuffer) const
{
	const CRow& oRow = m_oTable.Row(nRow);

	for (int nCol = 0; nCol < m_oTable.ColumnCount(); ++nCol)
	{
		if (nCol > 0)
			strBuffer += ',';

		const CField& oField = oRow[nCol];

		AppendText(oField.IsNull() ? m_strNullValue : FieldText(oField.Format()), strBuffer);
	}

	strBuffer += "\r\n";
}

void CCsvWriter::Write(CStream& rStream)
{
	std::string strBuffer;
	strBuffer.reserve(BLOCK_SIZE + 4096);

	if (m_bUtf8)
		strBuffer.append(reinterpret_cast<const char*>(UTF8_MARK), sizeof(UTF8_MARK));

	for (int nRow = 0; nRow < m_oTable.RowCount(); ++nRow)
	{
		AppendLine(nRow, strBuffer);

		if (strBuffer.size() >= BLOCK_SIZE)
		{
			rStream.Write(strBuffer.data(), strBuffer.size());
			strBuffer.clear();
		}
	}

	if (!strBuffer.empty())
		rStream.Write(strBuffer.data(), strBuffer.size());
}
