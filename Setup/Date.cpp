/*
 * Converts between calendar dates, seconds counted from 1970 and text. DayNumber and CalendarDate
 * do the calendar arithmetic in whole days, and the methods around them scale by SECONDS_PER_DAY.
 * FromString checks the range before it calls Set, which states the same range as assertions. ISO
 * text is built and parsed here, while the other formats and the day and month names come from the
 * user's locale.
 */
#include "Date.hpp"
#include "LocaleText.hpp"
#include "TokenSplit.hpp"
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/StrCvt.hpp>
#include <cwchar>
#include <windows.h>

namespace
{

// Two rows of twelve; the leading 0 pads the month index to 1..12. The second row is for the years
// divisible by 4, which is exact for every year from 1901 to 2099.
const int s_aDaysInMonth[2][13] =
{
	{ 0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
	{ 0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
};

bool IsValidDate(int nDay, int nMonth, int nYear)
{
	// The order matters: the year and month are tested first, so DaysInMonth() is reached only
	// with values its assertions accept.
	return (nYear >= CDate::MIN_YEAR) && (nYear <= CDate::MAX_YEAR) && (nMonth >= 1) && (nMonth <= 12)
	    && (nDay >= 1) && (nDay <= CDate::DaysInMonth(nMonth, nYear));
}

} // namespace

CDate::CDate()
	: m_tDate(0)
{
}

CDate::CDate(int nDay, int nMonth, int nYear)
	: m_tDate(0)
{
	Set(nDay, nMonth, nYear);
}

int64_t CDate::FloorDiv(int64_t nValue, int64_t nDivisor)
{
	// C++ division rounds towards zero, so an inexact quotient of operands with different signs is
	// one too high. For -1 / 86400 it gives 0, corrected to -1; -86400 / 86400 is exact and stays
	// -1.
	int64_t nResult = nValue / nDivisor;

	if ( ((nValue % nDivisor) != 0) && ((nValue < 0) != (nDivisor < 0)) )
		--nResult;

	return nResult;
}

// The proleptic Gregorian calendar counted in 400-year eras that start on 1 March.
int64_t CDate::DayNumber(int nDay, int nMonth, int nYear)
{
	// January and February count as months of the year before, which puts the leap day at the very
	// end of the shifted year, where it moves no other month.
	const int64_t nShiftedYear = nYear - ((nMonth <= 2) ? 1 : 0);
	const int64_t nEra         = FloorDiv(nShiftedYear, 400);
	const int64_t nYearOfEra   = nShiftedYear - nEra * 400;
	// March is month 0 and February month 11. (153 * m + 2) / 5 gives the days before month m: 31
	// for April (m = 1), 61 for May (m = 2).
	const int64_t nDayOfYear   = (153 * (nMonth + ((nMonth > 2) ? -3 : 9)) + 2) / 5 + nDay - 1;
	const int64_t nDayOfEra    = nYearOfEra * 365 + nYearOfEra / 4 - nYearOfEra / 100 + nDayOfYear;

	// An era has 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970.
	// For 1 January 1970: era 4, year 369, day of year 306, day of era 135080, and 4 * 146097 +
	// 135080 - 719468 = 0.
	return nEra * 146097 + nDayOfEra - 719468;
}

void CDate::CalendarDate(int64_t nDayNumber, int& nDay, int& nMonth, int& nYear)
{
	const int64_t nShifted   = nDayNumber + 719468;
	const int64_t nEra       = FloorDiv(nShifted, 146097);
	const int64_t nDayOfEra  = nShifted - nEra * 146097;
	// The corrections take out the leap days before dividing by 365. The last day of an era,
	// 146096, becomes 146096 - 100 + 4 - 1 = 145999 and gives year 399; plain division would give
	// 400.
	const int64_t nYearOfEra = (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
	const int64_t nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
	// Reverses the month formula of DayNumber(): day of year 306 gives (1530 + 2) / 153 = 10,
	// which is January, and the day is 306 - 306 + 1 = 1.
	const int64_t nMonthPos  = (5 * nDayOfYear + 2) / 153;

	nDay   = static_cast<int>(nDayOfYear - (153 * nMonthPos + 2) / 5 + 1);
	nMonth = static_cast<int>(nMonthPos + ((nMonthPos < 10) ? 3 : -9));
	// Needs nMonth already set: January and February get back the year that DayNumber() took off.
	nYear  = static_cast<int>(nYearOfEra + nEra * 400 + ((nMonth <= 2) ? 1 : 0));
}

void CDate::Set(int nDay, int nMonth, int nYear)
{
	ASSERT( (nYear >= MIN_YEAR) && (nYear <= MAX_YEAR) );
	ASSERT( (nMonth >= 1) && (nMonth <= 12) );
	ASSERT( (nDay >= 1) && (nDay <= DaysInMonth(nMonth, nYear)) );

	m_tDate = DayNumber(nDay, nMonth, nYear) * SECONDS_PER_DAY;
}

void CDate::Get(int& nDay, int& nMonth, int& nYear) const
{
	CalendarDate(FloorDiv(m_tDate, SECONDS_PER_DAY), nDay, nMonth, nYear);
}

CDate CDate::FromValue(int64_t tValue)
{
	CDate oDate;

	// Rounding down keeps times before 1970 on their own day: -1 becomes -86400, which is 31
	// December 1969.
	oDate.m_tDate = FloorDiv(tValue, SECONDS_PER_DAY) * SECONDS_PER_DAY;

	return oDate;
}

CDate CDate::Current()
{
	SYSTEMTIME oNow = {};
	::GetLocalTime(&oNow);

	CDate oDate;
	// Computed without Set(), so its year limits are not applied to the system clock.
	oDate.m_tDate = DayNumber(oNow.wDay, oNow.wMonth, oNow.wYear) * SECONDS_PER_DAY;

	return oDate;
}

int CDate::DayOfWeek() const
{
	// Day 0 was a Thursday, which is 3 when Monday is 0. Flooring keeps the result in 0..6 before
	// 1970 too: day -4 gives -1 + 7 = 6, a Sunday.
	const int64_t nDays = FloorDiv(m_tDate, SECONDS_PER_DAY) + 3;

	return static_cast<int>(nDays - FloorDiv(nDays, 7) * 7);
}

int CDate::Month() const
{
	int nDay, nMonth, nYear;

	Get(nDay, nMonth, nYear);

	return nMonth;
}

int CDate::DaysInMonth(int nMonth, int nYear)
{
	ASSERT( (nYear >= MIN_YEAR) && (nYear <= MAX_YEAR) );
	ASSERT( (nMonth >= 1) && (nMonth <= 12) );

	if ( (nMonth < 1) || (nMonth > 12) )
		return 0;

	return s_aDaysInMonth[((nYear % 4) == 0) ? 1 : 0][nMonth];
}

SYSTEMTIME CDate::ToSystemTime() const
{
	int nDay, nMonth, nYear;

	Get(nDay, nMonth, nYear);

	SYSTEMTIME oTime = {};

	oTime.wYear      = static_cast<WORD>(nYear);
	oTime.wMonth     = static_cast<WORD>(nMonth);
	oTime.wDay       = static_cast<WORD>(nDay);
	oTime.wDayOfWeek = static_cast<WORD>((DayOfWeek() + 1) % 7);	// the system counts from Sunday

	return oTime;
}

CString CDate::ToString(int nFormat) const
{
	if (nFormat == FMT_ISO)
	{
		int nDay, nMonth, nYear;

		Get(nDay, nMonth, nYear);

		tchar szText[11] = L"";
		// The limit of 10 leaves room for the terminator, which _snwprintf does not write when the
		// text fills the limit exactly, as a normal date does; hence the assignment below. Longer
		// text gives a negative result and raises the exception.
		const int nResult = _snwprintf(szText, 10, L"%04d-%02d-%02d", nYear, nMonth, nDay);

		if (nResult < 0)
			throw Core::BadLogicException(Core::Fmt(
				L"Insufficient buffer size used in CDate::ToString(). Result: %d", nResult));

		szText[10] = L'\0';

		return CString(szText);
	}

	if (nFormat == FMT_WIN_SHORT)
		return SystemDateText(ToSystemTime(), DATE_SHORTDATE);

	if (nFormat == FMT_WIN_LONG)
		return SystemDateText(ToSystemTime(), DATE_LONGDATE);

	throw Core::InvalidArgException(L"Invalid string format requested");
}

bool CDate::FromString(const tchar* pszText)
{
	ASSERT(pszText != nullptr);

	if ( (pszText == nullptr) || (wcslen(pszText) != 10) )
		return false;

	const CStrArray astrParts = SplitTokens(pszText, L'-');

	if (astrParts.Size() != 3)
		return false;

	const int nYear  = CStrCvt::ParseInt(astrParts[0], CStrCvt::PARSE_DECIMAL_ONLY);
	const int nMonth = CStrCvt::ParseInt(astrParts[1], CStrCvt::PARSE_DECIMAL_ONLY);
	const int nDay   = CStrCvt::ParseInt(astrParts[2], CStrCvt::PARSE_DECIMAL_ONLY);

	// Refuses dates that are well formed but do not exist, such as 2004-02-30, before anything is
	// stored.
	if (!IsValidDate(nDay, nMonth, nYear))
		return false;

	Set(nDay, nMonth, nYear);

	return true;
}

int CDate::DateOrder()
{
	const CString strOrder = LocaleText(LOCALE_IDATE);

	if (strOrder.Empty())
		return 2;

	if (strOrder == L"0")
		return 0;

	if (strOrder == L"1")
		return 1;

	if (strOrder == L"2")
		return 2;

	throw Core::BadLogicException(Core::Fmt(L"Unsupported locale date order '%s'", strOrder.c_str()));
}

CString CDate::DateSeparator()
{
	return LocaleText(LOCALE_SDATE);
}

CString CDate::DayName(int nDay, bool bFull)
{
	ASSERT( (nDay >= 0) && (nDay <= 6) );

	// The locale constants for the seven days are consecutive and start with Monday, matching
	// DayOfWeek(), so the index can simply be added.
	return LocaleText((bFull ? LOCALE_SDAYNAME1 : LOCALE_SABBREVDAYNAME1) + nDay);
}

CString CDate::MonthName(int nMonth, bool bFull)
{
	ASSERT( (nMonth >= 0) && (nMonth <= 11) );

	return LocaleText((bFull ? LOCALE_SMONTHNAME1 : LOCALE_SABBREVMONTHNAME1) + nMonth);
}

CString CDate::DayName(bool bFull) const
{
	return DayName(DayOfWeek(), bFull);
}

CString CDate::MonthName(bool bFull) const
{
	// Month() counts from 1, the name lookup from 0.
	return MonthName(Month() - 1, bFull);
}
