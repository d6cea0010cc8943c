// Calendar dates: values, calendar parts, day of the week, month lengths and the text forms.
#include "../Date.hpp"
#include <Core/Exception.hpp>
#include <Tarvix/StrCvtException.hpp>
#include <gtest/gtest.h>
#include <string>

namespace
{

// One date with its value in seconds since 1 January 1970 and its weekday.
struct DateCase
{
	int     nDay, nMonth, nYear;
	// 64 bits wide, because 31 December 2099 is 4102358400 and exceeds a signed 32-bit integer.
	int64_t tValue;
	int     nDayOfWeek;   // 0 Monday
};

// Within 1970..2038 the values are those of the 32-bit run-time conversion; outside it the wider
// value goes on counting days.
const DateCase s_aDates[] =
{
	{  1,  1, 1970,           0, 3 },
	{  5,  3, 2004,  1078444800, 4 },
	{ 29,  2, 2000,   951782400, 1 },
	{ 19,  1, 2038,  2147472000, 1 },
	{ 31, 12, 1969,      -86400, 2 },
	{  1,  1, 1901, -2177452800, 1 },
	{ 31, 12, 2099,  4102358400, 3 },
};

// Reads a setting of the user's locale straight from Windows, so that the expected text does not
// depend on the class under test.
std::wstring Locale(LCTYPE nType)
{
	wchar_t szText[128] = L"";
	::GetLocaleInfoW(LOCALE_USER_DEFAULT, nType, szText, 128);
	return szText;
}

} // namespace

// 5 March 2004 is day 1078444800 / 86400 = 12482. Day 0 was a Thursday, index 3, so (12482 + 3) %
// 7 = 4, a Friday.
TEST(DateTests, CalendarDatesHaveTheirValuesAndDaysOfTheWeek)
{
	for (const DateCase& c : s_aDates)
	{
		const CDate oDate(c.nDay, c.nMonth, c.nYear);
		EXPECT_EQ(c.tValue, oDate.Value()) << c.nYear << "-" << c.nMonth << "-" << c.nDay;
		EXPECT_EQ(c.nDayOfWeek, oDate.DayOfWeek()) << c.nYear << "-" << c.nMonth << "-" << c.nDay;
		EXPECT_EQ(c.nMonth, oDate.Month());

		int nDay = 0, nMonth = 0, nYear = 0;
		// Taking the value apart must return the parts it was built from, also for the negative
		// values before 1970.
		oDate.Get(nDay, nMonth, nYear);
		EXPECT_EQ(c.nDay, nDay);
		EXPECT_EQ(c.nMonth, nMonth);
		EXPECT_EQ(c.nYear, nYear);
	}

	EXPECT_EQ(0, CDate().Value());
}

TEST(DateTests, MonthLengthsFollowTheLeapYears)
{
	// 2000 is a leap year although it is divisible by 100, because 400 divides it too.
	EXPECT_EQ(29, CDate::DaysInMonth(2, 2000));
	EXPECT_EQ(28, CDate::DaysInMonth(2, 2001));
	EXPECT_EQ(29, CDate::DaysInMonth(2, 2004));
	EXPECT_EQ(31, CDate::DaysInMonth(1, 2001));
	EXPECT_EQ(30, CDate::DaysInMonth(4, 2001));
	EXPECT_EQ(31, CDate::DaysInMonth(12, 2099));
}

TEST(DateTests, TextFormsAreIsoOrTheUsersFormats)
{
	const CDate oDate(5, 3, 2004);
	EXPECT_EQ(std::wstring(L"2004-03-05"), oDate.ToString(FMT_ISO).c_str());
	EXPECT_EQ(std::wstring(L"1901-01-01"), CDate(1, 1, 1901).ToString(FMT_ISO).c_str());

	// SYSTEMTIME has the day of the week before the day of the month: the first 5 is Friday (0 is
	// Sunday), the second the 5th.
	SYSTEMTIME oTime = { 2004, 3, 5, 5, 0, 0, 0, 0 };
	wchar_t szShort[128] = L"";
	wchar_t szLong[128] = L"";
	::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &oTime, nullptr, szShort, 128);
	::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &oTime, nullptr, szLong, 128);
	EXPECT_EQ(std::wstring(szShort), oDate.ToString(FMT_WIN_SHORT).c_str());
	EXPECT_EQ(std::wstring(szLong), oDate.ToString(FMT_WIN_LONG).c_str());

	for (int nFormat : { 0, 4 })
	{
		try
		{
			oDate.ToString(nFormat);
			// Reached only when ToString did not throw.
			ADD_FAILURE() << "format " << nFormat << " was accepted";
		}
		catch (const Core::InvalidArgException& e)
		{
			EXPECT_EQ(std::wstring(L"Invalid string format requested"), e.Message());
		}
	}
}

TEST(DateTests, FromStringAcceptsOnlyWholeValidDates)
{
	struct Case { const wchar_t* pszText; bool bAccepted; int nDay, nMonth, nYear; };
	// The text must have 10 characters, three parts and a year from 1901 to 2099. "----200403" has
	// the length but gives a single part.
	const Case aCases[] =
	{
		{ L"2004-03-05", true,  5,  3, 2004 },
		{ L"2004--3-05", true,  5,  3, 2004 },	// a run of '-' is one separator
		{ L"2099-12-31", true, 31, 12, 2099 },
		{ L"1901-01-01", true,  1,  1, 1901 },
		{ L"2004-3-05",  false, 0, 0, 0 },	// 9 characters
		{ L"2004-03-051", false, 0, 0, 0 },
		{ L"1900-01-01", false, 0, 0, 0 },
		{ L"2100-01-01", false, 0, 0, 0 },
		{ L"2004-13-01", false, 0, 0, 0 },
		{ L"2004-04-31", false, 0, 0, 0 },
		{ L"2001-02-29", false, 0, 0, 0 },
		{ L"2004-3-5-1", false, 0, 0, 0 },	// a fourth part
		{ L"----200403", false, 0, 0, 0 },
	};

	for (const Case& c : aCases)
	{
		// A start date that none of the cases contains, so a change made before a rejection would
		// be seen.
		CDate oDate(9, 9, 1999);
		EXPECT_EQ(c.bAccepted, oDate.FromString(c.pszText)) << std::wstring(c.pszText).c_str();

		const CDate oExpected = c.bAccepted ? CDate(c.nDay, c.nMonth, c.nYear) : CDate(9, 9, 1999);
		EXPECT_EQ(oExpected.Value(), oDate.Value()) << "unchanged unless accepted";
	}

	// A part that is no number is the parser's error, not a rejection.
	CDate oDate;
	// Ten characters and three parts, so the text passes the first checks and "ab" reaches the
	// number parser.
	EXPECT_THROW(oDate.FromString(L"2004-ab-05"), CStrCvtException);
}

TEST(DateTests, NamesAndOrderComeFromTheLocale)
{
	// The locale constants count from 1 with Monday first, while the class counts from 0: Friday
	// is index 4 and LOCALE_SDAYNAME5, Sunday index 6 and LOCALE_SDAYNAME7. Months are likewise
	// one apart, so December is 11.
	const CDate oFriday(5, 3, 2004);
	EXPECT_EQ(Locale(LOCALE_SDAYNAME5), oFriday.DayName(true).c_str());
	EXPECT_EQ(Locale(LOCALE_SABBREVDAYNAME5), oFriday.DayName(false).c_str());
	EXPECT_EQ(Locale(LOCALE_SMONTHNAME3), oFriday.MonthName(true).c_str());
	EXPECT_EQ(Locale(LOCALE_SABBREVMONTHNAME3), oFriday.MonthName(false).c_str());
	EXPECT_EQ(Locale(LOCALE_SDAYNAME7), CDate::DayName(6, true).c_str());
	EXPECT_EQ(Locale(LOCALE_SMONTHNAME12), CDate::MonthName(11, true).c_str());

	// LOCALE_IDATE is delivered as text holding a digit, hence the conversion.
	EXPECT_EQ(std::stoi(Locale(LOCALE_IDATE)), CDate::DateOrder());
	EXPECT_EQ(Locale(LOCALE_SDATE), CDate::DateSeparator().c_str());
}
