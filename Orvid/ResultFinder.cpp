#include <Orvid/ResultFinder.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <climits>
#include <cwchar>
#include <process.h>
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

	const int nFirst = (nStart < 0) ? 0 : nStart;
	const int nRows  = m_oTable.RowCount();
	// A match is most often near: the first rows are searched alone, the rest in parts at once.
	const int nAlone = (nRows - nFirst > ALONE_ROWS) ? nFirst + ALONE_ROWS : nRows;
	std::atomic<int> nFound(INT_MAX);
	const int nRow = FindIn(nFirst, nAlone, nFound);

	return ((nRow >= 0) || (nAlone == nRows)) ? nRow : FindInParts(nAlone, nRows);
}

int CResultFinder::FindIn(int nFirst, int nEnd, const std::atomic<int>& nFound) const
{
	for (int nRow = nFirst; nRow < nEnd; ++nRow)
	{
		if (RowMatches(m_oTable.Row(nRow)))
			return nRow;

		// A match in a part before this one is the answer.
		if ( ((nRow % 4096) == 0) && (nFound.load(std::memory_order_relaxed) < nFirst) )
			return -1;
	}

	return -1;
}

namespace
{

// One part of a search made on a thread of its own.
struct SearchPart
{
	const CResultFinder* m_pFinder;
	int                  m_nFirst;
	int                  m_nEnd;
	std::atomic<int>*    m_pFound;	// the least row found by any part
	int                  m_nRow;	// the first match in the part, or -1
	HANDLE               m_hThread;

	void Search()
	{
		m_nRow = m_pFinder->FindIn(m_nFirst, m_nEnd, *m_pFound);

		int nLeast = m_pFound->load();
		while ( (m_nRow >= 0) && (m_nRow < nLeast) && !m_pFound->compare_exchange_weak(nLeast, m_nRow) )
			;
	}

	static unsigned __stdcall Run(void* pPart)
	{
		static_cast<SearchPart*>(pPart)->Search();
		return 0;
	}
};

int Processors()
{
	SYSTEM_INFO oInfo;
	::GetSystemInfo(&oInfo);

	return static_cast<int>(oInfo.dwNumberOfProcessors);
}

} // namespace

int CResultFinder::FindInParts(int nFirst, int nEnd) const
{
	// The system's threads, not the C++ library's: its thread layer makes an event the first time
	// two threads meet on its lock.
	const int nParts = std::max(1, std::min(MAX_PARTS, Processors()));
	const int nEach  = (nEnd - nFirst + nParts - 1) / nParts;
	std::atomic<int> nFound(INT_MAX);
	std::vector<SearchPart> vParts(nParts);

	for (int i = 0; i < nParts; ++i)
	{
		SearchPart& rPart = vParts[i];
		const int nPartFirst = nFirst + i * nEach;

		rPart = { this, nPartFirst, std::min(nEnd, nPartFirst + nEach), &nFound, -1, NULL };

		// The last part, or one no thread could be had for, is searched on this thread.
		if (i + 1 < nParts)
			rPart.m_hThread = reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &SearchPart::Run, &rPart, 0, nullptr));
	}

	for (SearchPart& rPart : vParts)
		if (rPart.m_hThread == NULL)
			rPart.Search();

	for (SearchPart& rPart : vParts)
	{
		if (rPart.m_hThread == NULL)
			continue;

		::WaitForSingleObject(rPart.m_hThread, INFINITE);
		::CloseHandle(rPart.m_hThread);
	}

	// The first part with a match has the first match: no part before it found one to stop it.
	for (const SearchPart& rPart : vParts)
		if (rPart.m_nRow >= 0)
			return rPart.m_nRow;

	return -1;
}
