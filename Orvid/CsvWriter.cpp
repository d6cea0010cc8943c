#include <Orvid/CsvWriter.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/Stream.hpp>
#include <cwchar>

namespace
{

// The bytes are gathered and written in blocks of about this size.
const size_t BLOCK_SIZE = 256 * 1024;

const unsigned char UTF8_MARK[] = { 0xEF, 0xBB, 0xBF };

// The most bytes one character of a text takes in the file: three in UTF-8 (a surrogate pair
// takes four for its two characters), and twice that when it is a doubled quote.
const size_t MAX_BYTES_PER_CHAR = 6;

char* AppendUtf8(unsigned long nCode, char* p)
{
	if (nCode < 0x80)
	{
		*p++ = static_cast<char>(nCode);
	}
	else if (nCode < 0x800)
	{
		*p++ = static_cast<char>(0xC0 | (nCode >> 6));
		*p++ = static_cast<char>(0x80 | (nCode & 0x3F));
	}
	else if (nCode < 0x10000)
	{
		*p++ = static_cast<char>(0xE0 | (nCode >> 12));
		*p++ = static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
		*p++ = static_cast<char>(0x80 | (nCode & 0x3F));
	}
	else
	{
		*p++ = static_cast<char>(0xF0 | (nCode >> 18));
		*p++ = static_cast<char>(0x80 | ((nCode >> 12) & 0x3F));
		*p++ = static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
		*p++ = static_cast<char>(0x80 | (nCode & 0x3F));
	}

	return p;
}

// The characters as single bytes (each fits in one), quotes doubled when bQuoted.
char* AppendBytes(const tchar* pszText, size_t nLength, bool bQuoted, char* p)
{
	for (size_t i = 0; i < nLength; ++i)
	{
		const tchar c = pszText[i];

		if (bQuoted && (c == L'"'))
			*p++ = '"';

		*p++ = static_cast<char>(c);
	}

	return p;
}

// The characters in UTF-8, quotes doubled when bQuoted; a lone surrogate is written as its own
// three bytes.
char* AppendUtf8Text(const tchar* pszText, size_t nLength, bool bQuoted, char* p)
{
	for (size_t i = 0; i < nLength; ++i)
	{
		unsigned long nCode = pszText[i];

		if (nCode < 0x80)
		{
			if (bQuoted && (nCode == L'"'))
				*p++ = '"';

			*p++ = static_cast<char>(nCode);
			continue;
		}

		if ( (nCode >= 0xD800) && (nCode <= 0xDBFF) && (i + 1 < nLength)
		  && (pszText[i + 1] >= 0xDC00) && (pszText[i + 1] <= 0xDFFF) )
		{
			nCode = 0x10000 + ((nCode - 0xD800) << 10) + (pszText[i + 1] - 0xDC00);
			++i;
		}

		p = AppendUtf8(nCode, p);
	}

	return p;
}

} // namespace

CCsvWriter::CCsvWriter(const CTable& oTable, const tchar* pszNullValue)
	: m_oTable(oTable), m_strNullValue(pszNullValue), m_bUtf8(false), m_nUsed(0)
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
	const int nRows = m_oTable.RowCount();

	// Column by column: only texts, characters and nulls can hold a wide character.
	for (int nCol = 0; nCol < m_oTable.ColumnCount(); ++nCol)
	{
		const CColumn& oColumn = m_oTable.Column(nCol);
		const bool bText = (oColumn.StgType() == MDST_STRING);
		const bool bChar = (oColumn.StgType() == MDST_CHAR);
		const bool bNullWide = oColumn.Nullable() && IsWide(m_strNullValue);

		if (!bText && !bChar && !bNullWide)
			continue;

		for (int nRow = 0; nRow < nRows; ++nRow)
		{
			const CField& oField = m_oTable.Row(nRow)[nCol];

			if (oField.IsNull())
			{
				if (bNullWide)
					return true;
			}
			else if (bText ? IsWide(oField.GetString()) : (bChar && (oField.GetChar() > 0xFF)))
			{
				return true;
			}
		}
	}

	return false;
}

bool CCsvWriter::NeedsQuotes(const tchar* pszText, size_t nLength)
{
	for (size_t i = 0; i < nLength; ++i)
	{
		const tchar c = pszText[i];

		if ( (c == L',') || (c == L'"') || (c == L'\r') || (c == L'\n') )
			return true;
	}

	return false;
}

CString CCsvWriter::FieldText(const tchar* pszText)
{
	if (!NeedsQuotes(pszText, wcslen(pszText)))
		return pszText;

	CString strQuoted(pszText);

	strQuoted.Replace(L"\"", L"\"\"");

	return CString(L"\"") + strQuoted + L"\"";
}

char* CCsvWriter::Reserve(CStream& rStream, size_t nBytes)
{
	if (m_nUsed + nBytes > m_vBuffer.size())
	{
		Flush(rStream);

		// A field longer than a block gets a buffer of its own size.
		if (nBytes > m_vBuffer.size())
			m_vBuffer.resize(nBytes);
	}

	return m_vBuffer.data() + m_nUsed;
}

void CCsvWriter::Flush(CStream& rStream)
{
	if (m_nUsed > 0)
		rStream.Write(m_vBuffer.data(), m_nUsed);

	m_nUsed = 0;
}

void CCsvWriter::AppendField(CStream& rStream, const tchar* pszText, size_t nLength, bool bMayQuote)
{
	const bool bQuoted = bMayQuote && NeedsQuotes(pszText, nLength);
	// The text, its quotes, the separator or line end after it.
	char* const pStart = Reserve(rStream, nLength * MAX_BYTES_PER_CHAR + 4);
	char* p = pStart;

	if (bQuoted)
		*p++ = '"';

	p = m_bUtf8 ? AppendUtf8Text(pszText, nLength, bQuoted, p) : AppendBytes(pszText, nLength, bQuoted, p);

	if (bQuoted)
		*p++ = '"';

	m_nUsed += static_cast<size_t>(p - pStart);
}

void CCsvWriter::Write(CStream& rStream)
{
	m_vBuffer.assign(BLOCK_SIZE, '\0');
	m_nUsed = 0;

	if (m_bUtf8)
	{
		char* p = Reserve(rStream, sizeof(UTF8_MARK));

		for (unsigned char c : UTF8_MARK)
			*p++ = static_cast<char>(c);

		m_nUsed += sizeof(UTF8_MARK);
	}

	const int nColumns = m_oTable.ColumnCount();
	tchar szBuffer[CField::TEXT_SIZE];

	for (int nRow = 0; nRow < m_oTable.RowCount(); ++nRow)
	{
		const CRow& oRow = m_oTable.Row(nRow);

		for (int nCol = 0; nCol < nColumns; ++nCol)
		{
			// AppendField() leaves room for the separator.
			if (nCol > 0)
				m_vBuffer[m_nUsed++] = ',';

			const CField& oField = oRow[nCol];

			// The null text stands as it is, never quoted.
			if (oField.IsNull())
			{
				AppendField(rStream, m_strNullValue, m_strNullValue.Length(), false);
			}
			else
			{
				size_t nLength = 0;
				const tchar* pszText = oField.DisplayText(szBuffer, nLength);

				AppendField(rStream, pszText, nLength, true);
			}
		}

		char* p = Reserve(rStream, 2);

		p[0] = '\r';
		p[1] = '\n';
		m_nUsed += 2;
	}

	Flush(rStream);
	m_vBuffer.clear();
	m_vBuffer.shrink_to_fit();
}
