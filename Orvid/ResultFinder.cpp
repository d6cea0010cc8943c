#include <Orvid/ResultFinder.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Core/Debug.hpp>
#include <cwchar>
#include <windows.h>

namespace
{

// Every character as CharLowerBuffW() maps it, made with one call on first use. The system maps
// each UTF-16 unit on its own, so a text lower-cased whole and unit by unit are the same.
class CLowerCase
{
public:
	CLowerCase()
	{
		for (size_t c = 0; c < 0x10000; ++c)
			m_acLower[c] = static_cast<tchar>(c);

		::CharLowerBuffW(m_acLower, 0x10000);
	}

	tchar operator()(tchar c) const { return m_acLower[static_cast<unsigned short>(c)]; }

	// Every character that lower-cases to c.
	std::vector<tchar> Sources(tchar c) const
	{
		std::vector<tchar> vSources;

		for (size_t u = 0; u < 0x10000; ++u)
			if (m_acLower[u] == c)
				vSources.push_back(static_cast<tchar>(u));

		return vSources;
	}

private:
	tchar m_acLower[0x10000];
};

const CLowerCase& LowerCase()
{
	static const CLowerCase s_oLower;
	return s_oLower;
}

// The characters (lower case) that the default text of a column type can hold, or null for any.
const tchar* Alphabet(COLTYPE eType)
{
	switch (eType)
	{
		case MDCT_INT:
		case MDCT_IDENTITY:
		case MDCT_INT64:
			return L"-0123456789";

		case MDCT_DOUBLE:
			// Also NaN, Infinity and -Infinity.
			return L"-+.0123456789enaifty";

		case MDCT_DATETIME:
		case MDCT_DATE:
		case MDCT_TIME:
		case MDCT_TIMESTAMP:
			return L"0123456789/: ";

		case MDCT_BOOL:
			return L"noyes";

		case MDCT_VOIDPTR:
		case MDCT_ROWPTR:
		case MDCT_ROWSETPTR:
			return L"0123456789abcdef";

		default:
			return nullptr;
	}
}

bool CanHold(COLTYPE eType, const CString& strValue)
{
	const tchar* pszAlphabet = Alphabet(eType);

	if (pszAlphabet == nullptr)
		return true;

	for (const tchar* p = strValue; *p != L'\0'; ++p)
		if (wcschr(pszAlphabet, *p) == nullptr)
			return false;

	return true;
}

} // namespace

namespace
{

// The longest run of digits in the text.
size_t DigitRun(const tchar* pszText)
{
	size_t nLongest = 0;

	for (size_t nRun = 0; *pszText != L'\0'; ++pszText)
	{
		nRun = ((*pszText >= L'0') && (*pszText <= L'9')) ? nRun + 1 : 0;
		nLongest = (nRun > nLongest) ? nRun : nLongest;
	}

	return nLongest;
}

// Whether each part of a timestamp's default text ("dd/mm/yy HH:MM:SS") has at most two digits.
bool TwoDigitParts(const MDTIMESTAMP& oStamp)
{
	return (oStamp.month <= 99) && (oStamp.day <= 99) && (oStamp.hour <= 99) && (oStamp.minute <= 99)
		&& (oStamp.second <= 99);
}

} // namespace

CResultFinder::CResultFinder(const CTable& oTable, const CString& strValue)
	: m_oTable(oTable), m_strValue(strValue), m_vFirst(LowerCase().Sources(strValue[0u])),
	  m_bLongDigitRun(DigitRun(strValue) > 2)
{
	ASSERT(!strValue.Empty());

	for (int nCol = 0; nCol < oTable.ColumnCount(); ++nCol)
		if (CanHold(oTable.Column(nCol).ColType(), strValue))
			m_vColumns.push_back(nCol);
}

tchar CResultFinder::Lower(tchar c)
{
	return LowerCase()(c);
}

bool CResultFinder::MatchesAt(const tchar* pszText) const
{
	const CLowerCase& rLower = LowerCase();
	const tchar* pszValue = m_strValue;
	const size_t nValue = m_strValue.Length();
	size_t k = 1;

	while ((k < nValue) && (rLower(pszText[k]) == pszValue[k]))
		++k;

	return k == nValue;
}

bool CResultFinder::Holds(const tchar* pszText, size_t nLength) const
{
	const size_t nValue = m_strValue.Length();

	if (nValue > nLength)
		return false;

	const size_t nLast = nLength - nValue;

	// Where the value may start: a character that lower-cases to its first one. Most have one or
	// two (a digit; a letter in either case).
	if (m_vFirst.size() == 1)
	{
		const tchar c0 = m_vFirst[0];

		for (size_t i = 0; i <= nLast; ++i)
			if ((pszText[i] == c0) && MatchesAt(pszText + i))
				return true;
	}
	else if (m_vFirst.size() == 2)
	{
		const tchar c0 = m_vFirst[0], c1 = m_vFirst[1];

		for (size_t i = 0; i <= nLast; ++i)
			if (((pszText[i] == c0) || (pszText[i] == c1)) && MatchesAt(pszText + i))
				return true;
	}
	else
	{
		const CLowerCase& rLower = LowerCase();
		const tchar cFirst = m_strValue[0u];

		for (size_t i = 0; i <= nLast; ++i)
			if ((rLower(pszText[i]) == cFirst) && MatchesAt(pszText + i))
				return true;
	}

	return false;
}

bool CResultFinder::RowMatches(const CRow& oRow) const
{
	tchar szBuffer[CField::TEXT_SIZE];

	for (int nCol : m_vColumns)
	{
		const CField& oField = oRow[nCol];

		if (oField.IsNull())
			continue;

		// A run of three digits or more is in no date or time of at most two digits a part.
		if (m_bLongDigitRun && SkipsDigitRuns(oField))
			continue;

		size_t nLength = 0;
		const tchar* pszText = oField.DisplayText(szBuffer, nLength);

		if (Holds(pszText, nLength))
			return true;
	}

	return false;
}

bool CResultFinder::SkipsDigitRuns(const CField& oField)
{
	switch (oField.Column().ColType())
	{
		case MDCT_DATETIME:
		case MDCT_DATE:
		case MDCT_TIME:
			// From the local time: every part has two digits (the year shows two).
			return true;

		case MDCT_TIMESTAMP:
			return TwoDigitParts(*oField.GetTimeStamp());

		default:
			return false;
	}
}

int CResultFinder::Find(int nStart) const
{
	if (m_vColumns.empty())
		return -1;

	for (int nRow = (nStart < 0) ? 0 : nStart; nRow < m_oTable.RowCount(); ++nRow)
		if (RowMatches(m_oTable.Row(nRow)))
			return nRow;

	return -1;
}
