/*
 * Holds one value of a table row with its null and modified state, and gives it out as a typed
 * value, a comparison result or a text. The value lies outside the object: a field knows its
 * distance and its column's number, and reaches type and rules through row and table. Setters of
 * plain values run in a fixed order: check, stop if nothing changes, tell the table, write, clear
 * null, mark as modified. SetRaw(), the loading path, skips the checks and marks. For text,
 * Format() interprets a format string while DisplayText() writes the default form directly, and
 * dates of both kinds pass through DateFields first.
 */
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/RowStore.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/DoubleText.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <algorithm>
#include <cstdlib>

// The four-byte distance and the two-byte column number leave two bytes for all the flags, so a
// further full-size member breaks this.
static_assert(sizeof(CField) == 8, "a field takes eight bytes");
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>

namespace
{

//! The block a variable string points at until it is first set: never written or freed.
tchar s_szEmptyVarStr[1] = { L'\0' };

//! A broken-down date and time, taken from the stored fields (never from an invalid tm).
struct DateFields
{
	int	m_nYear;	//!< Full year, may be negative.
	int	m_nMonth;	//!< 1 to 12 for a valid date.
	int	m_nDay;		//!< 1 to 31.
	int	m_nHour;	//!< 0 to 23.
	int	m_nMinute;
	int	m_nSecond;
};

// Indexed by WeekDay(), so Sunday has to stay first.
const tchar* const s_apszDays[] =
	{ L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday" };
const tchar* const s_apszMonths[] =
	{ L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August",
	  L"September", L"October", L"November", L"December" };

// 1900 is not a leap year, 2000 is. A remainder of zero has no sign, so the test holds for
// negative years too.
bool IsLeapYear(int nYear)
{
	return ((nYear % 4) == 0) && (((nYear % 100) != 0) || ((nYear % 400) == 0));
}

//! Days since 1970-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t nYear, int nMonth, int nDay)
{
	// The year is taken to start in March, so January and February belong to the year before and a
	// leap day falls at the very end.
	nYear -= (nMonth <= 2) ? 1 : 0;
	// Integer division rounds towards zero; taking off 399 first makes it round down. Year -1
	// gives -400 / 400 = -1, which leaves 399 as the year within its 400-year cycle, never a
	// negative one.
	const int64_t nEra = ((nYear >= 0) ? nYear : nYear - 399) / 400;
	const int64_t nYoe = nYear - nEra * 400;
	// Days before the month, counted from March, plus the day: March gives 2 / 5 = 0, April 155 /
	// 5 = 31, May 308 / 5 = 61.
	const int64_t nDoy = (153 * (nMonth + ((nMonth > 2) ? -3 : 9)) + 2) / 5 + nDay - 1;
	const int64_t nDoe = nYoe * 365 + nYoe / 4 - nYoe / 100 + nDoy;

	// 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
	// 1970-01-01 itself the cycle is 4, the year in it 369 and the day 306, so 584388 + 135080 -
	// 719468 = 0.
	return nEra * 146097 + nDoe - 719468;
}

// Keeps the table lookups and the day arithmetic in range, without regard to the length of the
// month: 31 April passes and counts as 1 May. Stored timestamps come here as they are, so a month
// of 0 is possible.
bool ValidDate(const DateFields& oDate)
{
	return (oDate.m_nMonth >= 1) && (oDate.m_nMonth <= 12) && (oDate.m_nDay >= 1)
		&& (oDate.m_nDay <= 31);
}

//! 0 = Sunday; -1 when the month or day is out of range.
int WeekDay(const DateFields& oDate)
{
	if (!ValidDate(oDate))
		return -1;

	const int64_t nDays = DaysFromCivil(oDate.m_nYear, oDate.m_nMonth, oDate.m_nDay);

	// 1970-01-01 was a Thursday.
	return static_cast<int>((((nDays + 4) % 7) + 7) % 7);
}

//! 0-based day of the year; -1 when the month or day is out of range.
int YearDay(const DateFields& oDate)
{
	if (!ValidDate(oDate))
		return -1;

	// Days before each month in a common year; the leap day is added below, for dates after
	// February only. 1 March 2024 gives 59 + 0 + 1 = 60.
	static const int s_anStart[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };

	int nDay = s_anStart[oDate.m_nMonth - 1] + oDate.m_nDay - 1;

	if ((oDate.m_nMonth > 2) && IsLeapYear(oDate.m_nYear))
		++nDay;

	return nDay;
}

//! Writes the decimal digits of n backwards, ending just before pszEnd; returns where they start.
tchar* DigitsBefore(tchar* pszEnd, uint32_t n)
{
	// The test comes last so that zero still gets its one digit.
	do
	{
		*--pszEnd = static_cast<tchar>(L'0' + (n % 10));
		n /= 10;
	}
	while (n != 0);

	return pszEnd;
}

//! Writes the value as "%0*d" does with nDigits (at least one digit; a sign counts towards the
//! width) and returns the end. Room for 21 characters, or nDigits, is needed.
tchar* WriteNumber(tchar* p, int64_t nValue, int nDigits)
{
	// The magnitude as unsigned, also for the most negative value.
	const uint64_t nMagnitude = (nValue < 0) ? (0 - static_cast<uint64_t>(nValue)) : static_cast<uint64_t>(nValue);
	// Enough for each value: the largest magnitude of a signed 64-bit number has 19 digits.
	tchar szDigits[20];
	tchar* const pszEnd = szDigits + 20;
	tchar* pszStart = nullptr;

	// Sixty-four-bit division is slow in 32 bits: nine digits at a time in 32 bits instead.
	if (nMagnitude <= 0xFFFFFFFFu)
	{
		pszStart = DigitsBefore(pszEnd, static_cast<uint32_t>(nMagnitude));
	}
	else
	{
		uint64_t nRest = nMagnitude;
		pszStart = pszEnd;

		// Each pass splits off the low nine digits. 5000000007 leaves 5 as the rest and 7 as the
		// low group, and the rest then fits the 32-bit routine.
		while (nRest > 0xFFFFFFFFu)
		{
			const uint32_t nLow = static_cast<uint32_t>(nRest % 1000000000u);

			nRest /= 1000000000u;
			tchar* pszLow = DigitsBefore(pszStart, nLow);

			// A low group needs its leading zeros because more digits go in front of it: the 7
			// above becomes 000000007, or the text would read 57.
			while (pszLow > pszStart - 9)
				*--pszLow = L'0';

			pszStart = pszLow;
		}

		pszStart = DigitsBefore(pszStart, static_cast<uint32_t>(nRest));
	}

	if (nValue < 0)
	{
		*p++ = L'-';
		// The sign uses up one place of the width: -5 with three digits becomes "-05".
		--nDigits;
	}

	// The count is zero or less when the number is already wide enough, so digits are never cut
	// off.
	for (int nPad = nDigits - static_cast<int>(pszEnd - pszStart); nPad > 0; --nPad)
		*p++ = L'0';

	while (pszStart != pszEnd)
		*p++ = *pszStart++;

	return p;
}

// Here bNoPad is the '#' flag of a conversion: "%d" writes 5 as "05", "%#d" as "5".
void AppendNumber(tstring& str, int nValue, int nDigits, bool bNoPad)
{
	tchar szText[32];
	tchar* pszEnd = WriteNumber(szText, nValue, bNoPad ? 1 : nDigits);

	str.append(szText, static_cast<size_t>(pszEnd - szText));
}

//! Writes the date in the default date and time formats ("%d/%m/%y %H:%M:%S" and its two halves).
tchar* WriteDate(tchar* p, const DateFields& oDate)
{
	p = WriteNumber(p, oDate.m_nDay, 2);
	*p++ = L'/';
	p = WriteNumber(p, oDate.m_nMonth, 2);
	*p++ = L'/';
	// The second remainder keeps a negative year from yielding a negative number: year -1 gives
	// (-1 + 100) % 100 = 99.
	return WriteNumber(p, ((oDate.m_nYear % 100) + 100) % 100, 2);
}

tchar* WriteTime(tchar* p, const DateFields& oDate)
{
	p = WriteNumber(p, oDate.m_nHour, 2);
	*p++ = L':';
	p = WriteNumber(p, oDate.m_nMinute, 2);
	*p++ = L':';
	return WriteNumber(p, oDate.m_nSecond, 2);
}

tchar* WriteDateTime(tchar* p, const DateFields& oDate)
{
	p = WriteDate(p, oDate);
	*p++ = L' ';
	return WriteTime(p, oDate);
}

// Like the other writers here it sets no terminator and returns the end, so that pieces can be
// chained; DisplayText() terminates the finished text.
tchar* WriteText(tchar* p, const tchar* pszText)
{
	while (*pszText != L'\0')
		*p++ = *pszText++;

	return p;
}

void AppendName(tstring& str, const tchar* const* apszNames, int nCount, int nIndex, bool bAbbrev)
{
	// This also catches the -1 that WeekDay() returns for an invalid date, and a month of 0, which
	// arrives as index -1.
	if ((nIndex < 0) || (nIndex >= nCount))
	{
		str += L"?";
		return;
	}

	const tchar* pszName = apszNames[nIndex];

	str.append(pszName, bAbbrev ? 3 : wcslen(pszName));
}

void FormatDate(tstring& str, const tchar* pszFormat, const DateFields& oDate);

//! One conversion (cSpec, with the '#' flag when bAlt) of the date.
void FormatField(tstring& str, tchar cSpec, bool bAlt, const DateFields& oDate)
{
	// Hours on a twelve-hour clock: 0 and 12 both read 12, and 13 reads 1.
	const int nHour12 = ((oDate.m_nHour % 12) == 0) ? 12 : (oDate.m_nHour % 12);

	switch (cSpec)
	{
		case L'a':	AppendName(str, s_apszDays, 7, WeekDay(oDate), true);					break;
		case L'A':	AppendName(str, s_apszDays, 7, WeekDay(oDate), false);					break;
		case L'b':	AppendName(str, s_apszMonths, 12, oDate.m_nMonth - 1, true);			break;
		case L'B':	AppendName(str, s_apszMonths, 12, oDate.m_nMonth - 1, false);			break;
		// This case and those for 'x' and 'X' go back through FormatDate(). Their formats contain
		// none of these three conversions, so the recursion ends after one level.
		case L'c':	FormatDate(str, bAlt ? L"%A, %B %#d, %Y, %H:%M:%S" : L"%m/%d/%y %H:%M:%S", oDate); break;
		case L'd':	AppendNumber(str, oDate.m_nDay, 2, bAlt);								break;
		case L'H':	AppendNumber(str, oDate.m_nHour, 2, bAlt);								break;
		case L'I':	AppendNumber(str, nHour12, 2, bAlt);									break;
		// An invalid date has day -1 and so prints as 0.
		case L'j':	AppendNumber(str, YearDay(oDate) + 1, 3, bAlt);							break;
		case L'm':	AppendNumber(str, oDate.m_nMonth, 2, bAlt);								break;
		case L'M':	AppendNumber(str, oDate.m_nMinute, 2, bAlt);							break;
		case L'p':	str += (oDate.m_nHour < 12) ? L"AM" : L"PM";							break;
		case L'S':	AppendNumber(str, oDate.m_nSecond, 2, bAlt);							break;
		case L'U':
		{
			// Weeks start on Sunday, and the days before the first Sunday are week 0. In 2024,
			// Saturday 6 January gives (5 + 7 - 6) / 7 = 0 and Sunday 7 January (6 + 7 - 0) / 7 =
			// 1.
			const int nYDay = YearDay(oDate), nWDay = WeekDay(oDate);
			AppendNumber(str, (nYDay < 0) ? 0 : (nYDay + 7 - nWDay) / 7, 2, bAlt);
			break;
		}
		case L'W':
		{
			// The same with weeks that start on Monday: (nWDay + 6) % 7 renumbers the days so that
			// Monday is 0 and Sunday 6. Monday 1 January 2024 gives (0 + 7 - 0) / 7 = 1.
			const int nYDay = YearDay(oDate), nWDay = WeekDay(oDate);
			AppendNumber(str, (nYDay < 0) ? 0 : (nYDay + 7 - ((nWDay + 6) % 7)) / 7, 2, bAlt);
			break;
		}
		case L'w':	AppendNumber(str, (WeekDay(oDate) < 0) ? 0 : WeekDay(oDate), 1, bAlt);	break;
		case L'x':	FormatDate(str, bAlt ? L"%A, %B %#d, %Y" : L"%m/%d/%y", oDate);			break;
		case L'X':	FormatDate(str, L"%H:%M:%S", oDate);									break;
		case L'y':	AppendNumber(str, ((oDate.m_nYear % 100) + 100) % 100, 2, bAlt);		break;
		case L'Y':	str += Core::Fmt(L"%d", oDate.m_nYear);									break;
		// The stored fields carry no time zone, so these conversions produce no text.
		case L'z':
		case L'Z':																			break;
		case L'%':	str += L'%';															break;
		default:
			// Not a conversion this formatter knows: kept as written.
			str += L'%';
			if (bAlt)
				str += L'#';
			str += cSpec;
			break;
	}
}

//! The wide strftime() conversions of the run-time library's "C" locale, over stored fields.
void FormatDate(tstring& str, const tchar* pszFormat, const DateFields& oDate)
{
	for (const tchar* psz = pszFormat; *psz != L'\0'; ++psz)
	{
		if (*psz != L'%')
		{
			str += *psz;
			continue;
		}

		bool bAlt = false;

		// After this step psz stands on the '#', so in both cases psz[1] is the conversion letter.
		if (psz[1] == L'#')
		{
			bAlt = true;
			++psz;
		}

		if (psz[1] == L'\0')
		{
			// A lone '%' at the end is kept.
			str += L'%';
			if (bAlt)
				str += L'#';
			// Going on would step onto the terminator, and the loop's own increment would then
			// carry psz past the end of the format.
			break;
		}

		++psz;
		FormatField(str, *psz, bAlt, oDate);
	}
}

// Returns false, with oDate untouched, for a time the run time cannot convert, such as a negative
// one. The result of _localtime64() lies in a buffer that the next such call on the thread
// overwrites, so it is copied out at once.
bool LocalFields(MDTIME tValue, DateFields& oDate)
{
	const struct tm* pTM = _localtime64(&tValue);

	if (pTM == nullptr)
		return false;

	// The run time counts years from 1900 and months from 0; DateFields holds both as people write
	// them.
	oDate.m_nYear = pTM->tm_year + 1900;
	oDate.m_nMonth = pTM->tm_mon + 1;
	oDate.m_nDay = pTM->tm_mday;
	oDate.m_nHour = pTM->tm_hour;
	oDate.m_nMinute = pTM->tm_min;
	oDate.m_nSecond = pTM->tm_sec;

	return true;
}

// Copies without any check, so the fields may be out of range; the functions that use month or day
// as an index test them.
DateFields StampFields(const MDTIMESTAMP& oStamp)
{
	DateFields oDate;

	oDate.m_nYear = oStamp.year;
	oDate.m_nMonth = oStamp.month;
	oDate.m_nDay = oStamp.day;
	oDate.m_nHour = oStamp.hour;
	oDate.m_nMinute = oStamp.minute;
	oDate.m_nSecond = oStamp.second;

	return oDate;
}

// Includes the fraction, which is lost in a conversion to MDTIME: two stamps within the same
// second differ here.
bool SameStamp(const MDTIMESTAMP& oLhs, const MDTIMESTAMP& oRhs)
{
	return (oLhs.year == oRhs.year) && (oLhs.month == oRhs.month) && (oLhs.day == oRhs.day)
		&& (oLhs.hour == oRhs.hour) && (oLhs.minute == oRhs.minute)
		&& (oLhs.second == oRhs.second) && (oLhs.fraction == oRhs.fraction);
}

template<typename T>
int Order(T lhs, T rhs)
{
	return (lhs < rhs) ? -1 : ((rhs < lhs) ? 1 : 0);
}

// With case, texts are ordered by character code; without it, by the collation of the current
// locale. The two orders can differ in more than the case of letters.
int CompareText(const tchar* pszLhs, const tchar* pszRhs, bool bCaseSensitive)
{
	return bCaseSensitive ? wcscmp(pszLhs, pszRhs) : _wcsicoll(pszLhs, pszRhs);
}

CString ToCString(const tstring& str)
{
	return CString(str.c_str());
}

} // namespace

////////////////////////////////////////////////////////////////////////////////
// Construction and state.

CField::CField(CRow& oRow, CColumn& oColumn, int nColumn, bool bNull, void* pValue, bool bInSlot)
	: m_nSlot(static_cast<int32_t>(static_cast<unsigned char*>(pValue) - reinterpret_cast<unsigned char*>(this)))
	, m_nColumn(static_cast<uint16_t>(nColumn))
	, m_bModified(false)
	, m_bNull(bNull)
	, m_bStoredText(false)
	, m_bVarStr(oColumn.ColType() == MDCT_VARSTR)
	, m_bPointer(oColumn.StgType() == MDST_POINTER)
	, m_bInSlot(bInSlot)
{
	// The value must stay at the same distance from the field, as m_nSlot records only the bytes
	// between them. The next two checks prove that the field finds its way back to the row and
	// column it was made for.
	ASSERT(pValue != nullptr);
	ASSERT(&Row() == &oRow);
	ASSERT(&Column() == &oColumn);

	// A variable string thus has a terminated text from the start, and GetRaw() can read it even
	// while the field is null.
	if (m_bVarStr)
		SetHeld(s_szEmptyVarStr);
}

CColumn& CField::Column() const
{
	const CTable& oTable = Row().Table();

	ASSERT(m_nColumn < oTable.m_vColumns.Count());

	return *oTable.m_vColumns[m_nColumn];
}

bool CField::InTable() const
{
	return Row().InTable();
}

// Once the row is in a table, the values of a read-only column and of an indexed column have to
// stay as they are. Before that, both may be set.
void CField::CheckChange() const
{
	ASSERT(!(InTable() && Column().ReadOnly()));
	ASSERT(!(InTable() && (Column().Index() != nullptr)));
}

// Has to run before the value is written: at this point the field still holds the old value while
// the table is given the new one.
void CField::Changing(const CValue& oNewValue)
{
	if (InTable())
		Row().Table().OnFieldChanging(Row(), m_nColumn, oNewValue, true);
}

// Setting fields of a row that is not yet in a table leaves no marks, and neither does a change to
// a transient column.
void CField::MarkModified()
{
	if (InTable() && !Column().Transient())
	{
		m_bModified = true;
		Row().MarkUpdated();
		Row().Table().OnFieldModified();
	}
}

void CField::StoreString(const tchar* pszValue, size_t nLength, CRowStore* pStore)
{
	if (Column().ColType() == MDCT_VARSTR)
	{
		// A new block first: the text may lie in the old one.
		tchar* pszNew = (pStore != nullptr) ? pStore->NewText(nLength + 1)
		              : static_cast<tchar*>(malloc((nLength + 1) * sizeof(tchar)));

		// Nothing has been changed yet, so a failed allocation leaves the old text in place.
		if (pszNew == nullptr)
			throw std::bad_alloc();

		wmemcpy(pszNew, pszValue, nLength);
		pszNew[nLength] = L'\0';

		// The order matters: FreeVarStr() reads m_bStoredText to decide about the old block, and
		// resets it, so the flag for the new block can be set only afterwards.
		FreeVarStr();
		SetHeld(pszNew);
		m_bStoredText = (pStore != nullptr);
		return;
	}

	ASSERT(Column().ColType() == MDCT_FXDSTR);
	ASSERT(nLength <= static_cast<size_t>(Column().Length()));

	tchar* pszDest = static_cast<tchar*>(Value());

	// The source may overlap the slot, hence the move instead of a copy. The slot needs room for
	// Length() characters and the terminator.
	wmemmove(pszDest, pszValue, nLength);
	pszDest[nLength] = L'\0';
}

// Leaves the field pointing at the shared empty text, so a second call does nothing. The null flag
// is not touched.
void CField::FreeVarStr()
{
	if (!m_bVarStr)
		return;

	void* pText = Value();

	if (pText != s_szEmptyVarStr)
	{
		// A text in the row store goes with the store's other texts.
		if (!m_bStoredText)
			free(pText);

		SetHeld(s_szEmptyVarStr);
		m_bStoredText = false;
	}
}

////////////////////////////////////////////////////////////////////////////////
// Getters.

int CField::GetInt() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_INT));

	return *static_cast<const int*>(Value());
}

int64_t CField::GetInt64() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_INT64));

	return *static_cast<const int64_t*>(Value());
}

double CField::GetDouble() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_DOUBLE));

	return *static_cast<const double*>(Value());
}

tchar CField::GetChar() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_CHAR));

	return *static_cast<const tchar*>(Value());
}

// Serves fixed and variable strings alike. The pointer leads to the field's own storage, so for a
// variable string it is no longer valid once another text is stored.
const tchar* CField::GetString() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_STRING));

	return static_cast<const tchar*>(Value());
}

bool CField::GetBool() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_BOOL));

	return *static_cast<const unsigned char*>(Value()) != 0;
}

MDTIME CField::GetTimeT() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_TIME_T));

	return *static_cast<const MDTIME*>(Value());
}

const MDTIMESTAMP* CField::GetTimeStamp() const
{
	ASSERT(!m_bNull && (Column().StgType() == MDST_TIMESTAMP));

	return static_cast<const MDTIMESTAMP*>(Value());
}

void* CField::GetPtr() const
{
	ASSERT(!m_bNull && (Column().ColType() == MDCT_VOIDPTR));

	// For the pointer types the held pointer is itself the value, so it is returned without being
	// read through.
	return Value();
}

CRow* CField::GetRowPtr() const
{
	ASSERT(!m_bNull && (Column().ColType() == MDCT_ROWPTR));

	return static_cast<CRow*>(Value());
}

CRowSet* CField::GetRowSetPtr() const
{
	ASSERT(!m_bNull && (Column().ColType() == MDCT_ROWSETPTR));

	return static_cast<CRowSet*>(Value());
}

CValue CField::GetValue() const
{
	if (m_bNull)
		return CValue();

	switch (Column().StgType())
	{
		case MDST_INT:			return CValue(GetInt());
		case MDST_INT64:		return CValue(GetInt64());
		case MDST_DOUBLE:		return CValue(GetDouble());
		case MDST_CHAR:			return CValue(GetChar());
		case MDST_STRING:		return CValue(GetString());
		case MDST_BOOL:			return CValue(GetBool());
		case MDST_TIME_T:		return CValue::TimeT(GetTimeT());
		// A timestamp is handed on as MDTIME: the fraction is dropped, and a stamp that cannot be
		// converted becomes -1.
		case MDST_TIMESTAMP:	return CValue::TimeT(TimeStampToTimeT(*GetTimeStamp()));
		case MDST_POINTER:		return CValue(Value());
		case MDST_NULL:			break;
	}

	return CValue();
}

////////////////////////////////////////////////////////////////////////////////
// Setters.

void CField::SetNull()
{
	ASSERT(Column().Nullable());
	CheckChange();

	if (m_bNull)
		return;

	// Only the flag changes; the old value stays in its slot. Readers must therefore ask for null
	// first.
	m_bNull = true;
	MarkModified();
}

void CField::SetInt(int nValue)
{
	ASSERT(Column().StgType() == MDST_INT);
	CheckChange();
	// A foreign key value must already exist in the table it refers to, so the referenced row has
	// to be added first.
	ASSERT(!Column().ForeignKey()
		|| (Column().FKTable()->SelectRow(Column().FKColumn(), CValue(nValue)) != nullptr));

	int* pValue = static_cast<int*>(Value());

	// The null flag has to be part of the test: after 5, SetNull() and SetInt(5) the slot still
	// holds 5, yet the field must become non-null and count as modified.
	if (!m_bNull && (*pValue == nValue))
		return;

	Changing(CValue(nValue));
	*pValue = nValue;
	m_bNull = false;
	MarkModified();
}

void CField::SetInt64(int64_t nValue)
{
	ASSERT(Column().StgType() == MDST_INT64);
	CheckChange();
	ASSERT(!Column().ForeignKey()
		|| (Column().FKTable()->SelectRow(Column().FKColumn(), CValue(nValue)) != nullptr));

	int64_t* pValue = static_cast<int64_t*>(Value());

	if (!m_bNull && (*pValue == nValue))
		return;

	Changing(CValue(nValue));
	*pValue = nValue;
	m_bNull = false;
	MarkModified();
}

void CField::SetDouble(double dValue)
{
	ASSERT(Column().StgType() == MDST_DOUBLE);
	CheckChange();

	double* pValue = static_cast<double*>(Value());

	// NaN is not equal to itself, so storing NaN over NaN counts as a change.
	if (!m_bNull && (*pValue == dValue))
		return;

	Changing(CValue(dValue));
	*pValue = dValue;
	m_bNull = false;
	MarkModified();
}

void CField::SetChar(tchar cValue)
{
	ASSERT(Column().StgType() == MDST_CHAR);
	CheckChange();

	tchar* pValue = static_cast<tchar*>(Value());

	if (!m_bNull && (*pValue == cValue))
		return;

	Changing(CValue(cValue));
	*pValue = cValue;
	m_bNull = false;
	MarkModified();
}

void CField::SetString(const tchar* pszValue)
{
	ASSERT(Column().StgType() == MDST_STRING);
	ASSERT(pszValue != nullptr);
	CheckChange();

	if (pszValue == nullptr)
		pszValue = L"";

	size_t nLength = wcslen(pszValue);

	ASSERT(nLength <= static_cast<size_t>(Column().Length()));

	// Never store more than the column holds (the fixed slot has no room for it).
	if (nLength > static_cast<size_t>(Column().Length()))
		nLength = static_cast<size_t>(Column().Length());

	const tchar* pszStored = static_cast<const tchar*>(Value());

	// The second test catches a stored text that is merely longer: "abc" matches the first three
	// characters of "abcd", but the character at index 3 is not the terminator. It stays within
	// the stored text because the first nLength characters matched.
	if (!m_bNull && (wcsncmp(pszStored, pszValue, nLength) == 0) && (pszStored[nLength] == L'\0'))
		return;

	Changing(CValue::Borrowed(pszValue));
	StoreString(pszValue, nLength);
	m_bNull = false;
	MarkModified();
}

void CField::SetBool(bool bValue)
{
	ASSERT(Column().StgType() == MDST_BOOL);
	CheckChange();

	unsigned char* pValue = static_cast<unsigned char*>(Value());

	if (!m_bNull && ((*pValue != 0) == bValue))
		return;

	Changing(CValue(bValue));
	*pValue = bValue ? 1 : 0;
	m_bNull = false;
	MarkModified();
}

void CField::SetTimeT(MDTIME tValue)
{
	ASSERT(Column().StgType() == MDST_TIME_T);
	CheckChange();

	MDTIME* pValue = static_cast<MDTIME*>(Value());

	if (!m_bNull && (*pValue == tValue))
		return;

	Changing(CValue::TimeT(tValue));
	*pValue = tValue;
	m_bNull = false;
	MarkModified();
}

void CField::SetTimeStamp(const MDTIMESTAMP& oValue)
{
	ASSERT(Column().StgType() == MDST_TIMESTAMP);
	CheckChange();

	MDTIMESTAMP* pValue = static_cast<MDTIMESTAMP*>(Value());

	if (!m_bNull && SameStamp(*pValue, oValue))
		return;

	// Changing() tests this as well; testing it here spares rows outside a table the time
	// conversion.
	if (InTable())
		Changing(CValue::TimeT(TimeStampToTimeT(oValue)));

	*pValue = oValue;
	m_bNull = false;
	MarkModified();
}

// Stores the pointer alone: nothing here copies or frees what it points to. A missing pointer is
// expressed with SetNull(), not with a null pointer.
void CField::SetPtr(void* pValue)
{
	ASSERT(Column().StgType() == MDST_POINTER);
	ASSERT(pValue != nullptr);
	CheckChange();

	if (!m_bNull && (Value() == pValue))
		return;

	SetHeld(pValue);
	m_bNull = false;
	MarkModified();
}

void CField::SetRowPtr(CRow* pValue)
{
	SetPtr(pValue);
}

void CField::SetRowSetPtr(CRowSet* pValue)
{
	SetPtr(pValue);
}

// Goes through the typed setters, so their checks, notifications and marks apply. Both columns
// must have the same storage type; timestamps and pointers are not copied this way.
void CField::SetField(const CField& oField)
{
	ASSERT(Column().StgType() == oField.Column().StgType());
	ASSERT(Column().StgType() != MDST_TIMESTAMP);
	ASSERT(Column().StgType() != MDST_POINTER);

	if (oField.IsNull())
	{
		SetNull();
		return;
	}

	switch (Column().StgType())
	{
		case MDST_INT:		SetInt(oField.GetInt());		break;
		case MDST_INT64:	SetInt64(oField.GetInt64());	break;
		case MDST_DOUBLE:	SetDouble(oField.GetDouble());	break;
		case MDST_CHAR:		SetChar(oField.GetChar());		break;
		case MDST_STRING:	SetString(oField.GetString());	break;
		case MDST_BOOL:		SetBool(oField.GetBool());		break;
		case MDST_TIME_T:	SetTimeT(oField.GetTimeT());	break;
		default:											break;
	}
}

// Takes a value in the slot's own layout and treats it as loaded, not edited: no change check, no
// call to the table, no modified mark. A null source is not allowed, so a missing value has to be
// handled by the caller.
void CField::SetRaw(const void* pSource)
{
	ASSERT(pSource != nullptr);

	switch (Column().ColType())
	{
		case MDCT_CHAR:
			*static_cast<tchar*>(Value()) = *static_cast<const tchar*>(pSource);
			break;

		case MDCT_FXDSTR:
		{
			const tchar* pszSource = static_cast<const tchar*>(pSource);
			const size_t nMax = static_cast<size_t>(Column().Length());
			size_t nLength = 0;

			// Stops at the column's length, so a source that fills the column completely needs no
			// terminator.
			while ((nLength < nMax) && (pszSource[nLength] != L'\0'))
				++nLength;

			// A text cut to the column never ends with the first half of a surrogate pair.
			if ( (nLength == nMax) && (nLength > 0) && (pszSource[nLength - 1] >= 0xD800) && (pszSource[nLength - 1] <= 0xDBFF) )
				--nLength;

			StoreString(pszSource, nLength);
			break;
		}

		case MDCT_VARSTR:
		{
			// A loaded text of a row in a row store is kept with the store's texts.
			const tchar* pszSource = static_cast<const tchar*>(pSource);

			size_t nLength = 0;

			while (pszSource[nLength] != L'\0')
				++nLength;

			// Without a row store the pointer is null, and StoreString() allocates a block that
			// belongs to the field.
			StoreString(pszSource, nLength, Row().SlotStore());
			break;
		}

		// Any non-zero byte is stored as 1.
		case MDCT_BOOL:
			*static_cast<unsigned char*>(Value()) = (*static_cast<const unsigned char*>(pSource) != 0) ? 1 : 0;
			break;

		case MDCT_VOIDPTR:
		case MDCT_ROWPTR:
		case MDCT_ROWSETPTR:
			ASSERT(false);
			return;

		// The common sizes copied without a call into the run time: this runs for every value a
		// query loads.
		case MDCT_INT:
		case MDCT_IDENTITY:
			memcpy(Value(), pSource, sizeof(int32_t));
			break;

		case MDCT_INT64:
		case MDCT_DOUBLE:
			memcpy(Value(), pSource, sizeof(int64_t));
			break;

		case MDCT_TIMESTAMP:
			memcpy(Value(), pSource, sizeof(MDTIMESTAMP));
			break;

		// Dates and times held as MDTIME end up here; the source must supply AllocSize() bytes.
		default:
			memcpy(Value(), pSource, Column().AllocSize());
			break;
	}

	m_bNull = false;
}

// Ignores the null flag and copies whatever the slot holds, so the caller has to ask for null
// first. The destination must have room for AllocSize() bytes or, for a variable string, for the
// whole text and its terminator; pointers are not copied.
void CField::GetRaw(void* pDest) const
{
	ASSERT(pDest != nullptr);

	if (Column().ColType() == MDCT_VARSTR)
	{
		const tchar* pszValue = static_cast<const tchar*>(Value());

		wmemcpy(static_cast<tchar*>(pDest), pszValue, wcslen(pszValue) + 1);
	}
	else if (Column().StgType() != MDST_POINTER)
	{
		memcpy(pDest, Value(), Column().AllocSize());
	}
}

////////////////////////////////////////////////////////////////////////////////
// Comparison.

int CField::Compare(const CField& oField) const
{
	ASSERT(Column().StgType() == oField.Column().StgType());

	// Null sorts before every value, and two nulls are equal.
	if (m_bNull || oField.m_bNull)
		return m_bNull ? (oField.m_bNull ? 0 : -1) : 1;

	if (Column().StgType() != oField.Column().StgType())
		return 0;

	return CompareValue(Column().StgType(), oField.Value(), false);
}

int CField::Compare(const CValue& oValue) const
{
	if (m_bNull || oValue.IsNull())
		return m_bNull ? (oValue.IsNull() ? 0 : -1) : 1;

	const STGTYPE eType = Column().StgType();

	// Timestamps and pointers are not ordered.
	if ((eType == MDST_TIMESTAMP) || (eType == MDST_POINTER))
		return 0;

	ASSERT(eType == oValue.Type());

	if (eType != oValue.Type())
		return 0;

	// Each value is put into a local of the type the slot uses, because CompareValue() reads both
	// sides through untyped pointers. A bool is therefore passed as one unsigned char.
	switch (eType)
	{
		case MDST_INT:		{ const int n = oValue.GetInt();			return CompareValue(eType, &n, false); }
		case MDST_INT64:	{ const int64_t n = oValue.GetInt64();		return CompareValue(eType, &n, false); }
		case MDST_DOUBLE:	{ const double d = oValue.GetDouble();		return CompareValue(eType, &d, false); }
		case MDST_CHAR:		{ const tchar c = oValue.GetChar();			return CompareValue(eType, &c, false); }
		case MDST_STRING:	return CompareValue(eType, oValue.GetString(), false);
		case MDST_BOOL:		{ const unsigned char b = oValue.GetBool() ? 1 : 0;	return CompareValue(eType, &b, false); }
		case MDST_TIME_T:	{ const MDTIME t = oValue.GetTimeT();		return CompareValue(eType, &t, false); }
		default:			return 0;
	}
}

// Both sides must be non-null and of type eType. For timestamps and pointers the result is 0
// whatever they hold, so 0 means "equal" only for the ordered types; Equals() handles the other
// two itself.
int CField::CompareValue(STGTYPE eType, const void* pOther, bool /*bOtherNull*/) const
{
	switch (eType)
	{
		case MDST_CHAR:
			// Characters are widened to int first, so the difference cannot overflow.
			return static_cast<int>(*static_cast<const tchar*>(Value()))
				 - static_cast<int>(*static_cast<const tchar*>(pOther));
		case MDST_BOOL:
			return static_cast<int>(*static_cast<const unsigned char*>(Value()) != 0)
				 - static_cast<int>(*static_cast<const unsigned char*>(pOther) != 0);
		case MDST_INT:
			// Compared, not subtracted: 2000000000 - (-2000000000) does not fit an int and could
			// come out with the wrong sign.
			return Order(*static_cast<const int*>(Value()), *static_cast<const int*>(pOther));
		case MDST_INT64:
			return Order(*static_cast<const int64_t*>(Value()), *static_cast<const int64_t*>(pOther));
		case MDST_DOUBLE:
			return Order(*static_cast<const double*>(Value()), *static_cast<const double*>(pOther));
		case MDST_TIME_T:
			return Order(*static_cast<const MDTIME*>(Value()), *static_cast<const MDTIME*>(pOther));
		case MDST_STRING:
			return CompareText(static_cast<const tchar*>(Value()), static_cast<const tchar*>(pOther),
							   Column().CaseSensitive());
		default:
			return 0;
	}
}

bool CField::Equals(const CValue& oValue) const
{
	if (m_bNull || oValue.IsNull())
		return m_bNull && oValue.IsNull();

	const STGTYPE eType = Column().StgType();

	// A CValue carries a timestamp as MDTIME, so this comparison is exact to the second only; the
	// overload for two fields compares the fraction too.
	if (eType == MDST_TIMESTAMP)
	{
		ASSERT(oValue.Type() == MDST_TIME_T);

		return (oValue.Type() == MDST_TIME_T)
			&& (TimeStampToTimeT(*GetTimeStamp()) == oValue.GetTimeT());
	}

	ASSERT(eType == oValue.Type());

	if (eType != oValue.Type())
		return false;

	switch (eType)
	{
		case MDST_INT:		return GetInt() == oValue.GetInt();
		case MDST_INT64:	return GetInt64() == oValue.GetInt64();
		case MDST_DOUBLE:	return GetDouble() == oValue.GetDouble();
		case MDST_CHAR:		return GetChar() == oValue.GetChar();
		case MDST_STRING:	return CompareText(GetString(), oValue.GetString(), Column().CaseSensitive()) == 0;
		case MDST_BOOL:		return GetBool() == oValue.GetBool();
		case MDST_TIME_T:	return GetTimeT() == oValue.GetTimeT();
		case MDST_POINTER:	return Value() == oValue.GetPtr();
		default:			return false;
	}
}

bool CField::Equals(const CField& oField) const
{
	if (m_bNull || oField.m_bNull)
		return m_bNull && oField.m_bNull;

	const STGTYPE eType = Column().StgType();

	ASSERT(eType == oField.Column().StgType());

	if (eType != oField.Column().StgType())
		return false;

	switch (eType)
	{
		case MDST_TIMESTAMP:	return SameStamp(*GetTimeStamp(), *oField.GetTimeStamp());
		case MDST_POINTER:		return Value() == oField.Value();
		default:				return CompareValue(eType, oField.Value(), false) == 0;
	}
}

////////////////////////////////////////////////////////////////////////////////
// Text.

const tchar* CField::DefaultFormat(COLTYPE eColType)
{
	// Indexed by COLTYPE, so the entries must follow the order of that enumeration, and a new
	// column type needs its entry at the matching place.
	static const tchar* const s_apszFormats[MDCT_COUNT] =
	{
		L"%d", L"%I64d", L"%g", L"%c", L"%s", L"%s", L"No|Yes", L"%d",
		L"%d/%m/%y %H:%M:%S", L"%d/%m/%y", L"%H:%M:%S", L"%d/%m/%y %H:%M:%S",
		L"%p", L"%p", L"%p",
	};

	if ((eColType < 0) || (eColType >= MDCT_COUNT))
		return L"";

	return s_apszFormats[eColType];
}

// A null field gives an empty text, and without a format the result is that of DisplayText(). A
// given format must suit the column's type, as it goes to the formatter unchanged; string columns
// ignore it.
CString CField::Format(const tchar* pszFormat) const
{
	if (m_bNull)
		return CString(L"");

	if (pszFormat == nullptr)
	{
		tchar szBuffer[TEXT_SIZE];
		size_t nLength = 0;
		const tchar* pszText = DisplayText(szBuffer, nLength);
		CString strText;

		strText.Copy(pszText, nLength);
		return strText;
	}

	tstring str;

	switch (Column().ColType())
	{
		case MDCT_INT:
		case MDCT_IDENTITY:
			str = Core::Fmt(pszFormat, GetInt());
			break;

		case MDCT_INT64:
			str = Core::Fmt(pszFormat, GetInt64());
			break;

		case MDCT_DOUBLE:
			str = Core::Fmt(pszFormat, GetDouble());
			break;

		case MDCT_CHAR:
			str = Core::Fmt(pszFormat, static_cast<int>(GetChar()));
			break;

		case MDCT_FXDSTR:
		case MDCT_VARSTR:
			return CString(GetString());

		case MDCT_BOOL:
		{
			// The text for false stands before the bar and the text for true after it: "No|Yes"
			// gives "No" or "Yes". Without a bar, false shows the whole format and true nothing.
			const tchar* pszBar = wcschr(pszFormat, L'|');

			ASSERT(pszBar != nullptr);

			if (GetBool())
				str = (pszBar != nullptr) ? tstring(pszBar + 1) : tstring();
			else
				str = (pszBar != nullptr) ? tstring(pszFormat, pszBar - pszFormat) : tstring(pszFormat);
			break;
		}

		case MDCT_DATETIME:
		case MDCT_DATE:
		case MDCT_TIME:
		{
			DateFields oDate;

			// A MDTIME with no local-time representation shows as no text.
			if (LocalFields(GetTimeT(), oDate))
				FormatDate(str, pszFormat, oDate);
			break;
		}

		case MDCT_TIMESTAMP:
			FormatDate(str, pszFormat, StampFields(*GetTimeStamp()));
			break;

		case MDCT_VOIDPTR:
		case MDCT_ROWPTR:
		case MDCT_ROWSETPTR:
			str = Core::Fmt(pszFormat, Value());
			break;
	}

	return ToCString(str);
}

// Use the returned pointer, not szBuffer: for string columns it leads to the field's own text,
// which may be longer than the buffer and is not copied. nLength is set on both ways out.
const tchar* CField::DisplayText(tchar (&szBuffer)[TEXT_SIZE], size_t& nLength) const
{
	static_assert(TEXT_SIZE >= DOUBLE_TEXT_SIZE, "a double's text fits");

	tchar* p = szBuffer;

	if (!m_bNull)
	{
		// The column type's default format, written out: what Core::Fmt() and FormatDate() make of it.
		switch (Column().ColType())
		{
			case MDCT_INT:
			case MDCT_IDENTITY:
				p = WriteNumber(p, GetInt(), 1);
				break;

			case MDCT_INT64:
				p = WriteNumber(p, GetInt64(), 1);
				break;

			// Can show more digits than "%g" would: 0.1234567 keeps all seven here, while "%g"
			// rounds it to 0.123457.
			case MDCT_DOUBLE:
			{
				tchar szText[DOUBLE_TEXT_SIZE];
				const size_t nText = DoubleText(GetDouble(), szText);

				wmemcpy(p, szText, nText);
				p += nText;
				break;
			}

			case MDCT_CHAR:
				// "%c" of the character; a NUL ends the text at once.
				if (GetChar() != L'\0')
					*p++ = GetChar();
				break;

			case MDCT_FXDSTR:
			case MDCT_VARSTR:
			{
				const tchar* pszText = GetString();

				nLength = wcslen(pszText);
				return pszText;
			}

			case MDCT_BOOL:
				p = WriteText(p, GetBool() ? L"Yes" : L"No");
				break;

			case MDCT_DATETIME:
			case MDCT_DATE:
			case MDCT_TIME:
			{
				DateFields oDate;

				// A MDTIME with no local-time representation shows as no text.
				if (LocalFields(GetTimeT(), oDate))
				{
					const COLTYPE eType = Column().ColType();

					p = (eType == MDCT_DATETIME) ? WriteDateTime(p, oDate)
					  : (eType == MDCT_DATE) ? WriteDate(p, oDate) : WriteTime(p, oDate);
				}
				break;
			}

			case MDCT_TIMESTAMP:
				p = WriteDateTime(p, StampFields(*GetTimeStamp()));
				break;

			case MDCT_VOIDPTR:
			case MDCT_ROWPTR:
			case MDCT_ROWSETPTR:
			{
				const tstring str = Core::Fmt(L"%p", Value());
				// One place is kept back for the terminator written at the end.
				const size_t nText = std::min(str.length(), TEXT_SIZE - 1);

				wmemcpy(p, str.c_str(), nText);
				p += nText;
				break;
			}
		}
	}

	*p = L'\0';
	nLength = static_cast<size_t>(p - szBuffer);
	return szBuffer;
}

// Unlike Format(), this marks null and unconvertible times with words of their own, so they can be
// told from an empty text.
CString CField::DumpText() const
{
	if (m_bNull)
		return CString(L"(null)");

	tstring str;

	switch (Column().StgType())
	{
		case MDST_INT:		str = Core::Fmt(L"%d", GetInt());						break;
		case MDST_INT64:	str = Core::Fmt(L"%I64d", GetInt64());					break;
		case MDST_DOUBLE:	str = Core::Fmt(L"%f", GetDouble());					break;
		case MDST_CHAR:		str = Core::Fmt(L"%c", static_cast<int>(GetChar()));	break;
		case MDST_STRING:	str = GetString();										break;
		case MDST_BOOL:		str = GetBool() ? L"Y" : L"N";							break;
		case MDST_TIME_T:
		{
			DateFields oDate;

			if (LocalFields(GetTimeT(), oDate))
				FormatDate(str, L"%d/%m/%y %H:%M:%S", oDate);
			else
				str = L"(invalid)";
			break;
		}
		case MDST_TIMESTAMP:
			FormatDate(str, L"%d/%m/%y %H:%M:%S", StampFields(*GetTimeStamp()));
			break;
		case MDST_POINTER:	str = Core::Fmt(L"%p", Value());						break;
		case MDST_NULL:																break;
	}

	// Control characters would break up the output: a tab between "a" and "b" comes out as "a.b".
	for (tchar& c : str)
	{
		if (iswcntrl(c))
			c = L'.';
	}

	return ToCString(str);
}

////////////////////////////////////////////////////////////////////////////////
// Timestamp and MDTIME conversions.

bool CField::TimeStampToTimeT(const MDTIMESTAMP& oTimeStamp, MDTIME& tValue)
{
	struct tm oTM;

	memset(&oTM, 0, sizeof(oTM));
	oTM.tm_year = oTimeStamp.year - 1900;
	oTM.tm_mon = oTimeStamp.month - 1;
	oTM.tm_mday = oTimeStamp.day;
	oTM.tm_hour = oTimeStamp.hour;
	oTM.tm_min = oTimeStamp.minute;
	oTM.tm_sec = oTimeStamp.second;
	// Lets the run time work out whether daylight saving time applies. The zero left by memset
	// would mean standard time and put summer times off by the daylight saving shift.
	oTM.tm_isdst = -1;

	const MDTIME tResult = _mktime64(&oTM);

	// The run time reports failure as -1, for instance for a date well before 1970.
	if (tResult == static_cast<MDTIME>(-1))
		return false;

	tValue = tResult;
	return true;
}

MDTIME CField::TimeStampToTimeT(const MDTIMESTAMP& oTimeStamp)
{
	// The other overload writes only on success, so this -1 is what a caller gets for a stamp that
	// cannot be converted.
	MDTIME tValue = static_cast<MDTIME>(-1);

	TimeStampToTimeT(oTimeStamp, tValue);
	return tValue;
}

bool CField::TimeTToTimeStamp(MDTIME tValue, MDTIMESTAMP& oTimeStamp)
{
	// Cleared before the conversion, so that after a failure the caller finds a stamp of zeros and
	// not old content.
	memset(&oTimeStamp, 0, sizeof(oTimeStamp));

	DateFields oDate;

	if (!LocalFields(tValue, oDate))
		return false;

	oTimeStamp.year = static_cast<SQLSMALLINT>(oDate.m_nYear);
	oTimeStamp.month = static_cast<SQLUSMALLINT>(oDate.m_nMonth);
	oTimeStamp.day = static_cast<SQLUSMALLINT>(oDate.m_nDay);
	oTimeStamp.hour = static_cast<SQLUSMALLINT>(oDate.m_nHour);
	oTimeStamp.minute = static_cast<SQLUSMALLINT>(oDate.m_nMinute);
	oTimeStamp.second = static_cast<SQLUSMALLINT>(oDate.m_nSecond);
	oTimeStamp.fraction = 0;

	return true;
}
