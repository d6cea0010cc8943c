// Times of day: value, parts and the text forms.
#include "../Time.hpp"
#include <Core/Exception.hpp>
#include <Tarvix/StrCvtException.hpp>
#include <gtest/gtest.h>
#include <string>

TEST(TimeTests, PartsMakeTheSecondsSinceMidnight)
{
	const CTime oTime(14, 7, 9);
	// The value counts seconds from midnight: 50400 + 420 + 9 = 50829 for 14:07:09.
	EXPECT_EQ(14 * 3600 + 7 * 60 + 9, oTime.Value());

	int nHours = 0, nMinutes = 0, nSeconds = 0;
	oTime.Get(nHours, nMinutes, nSeconds);
	EXPECT_EQ(14, nHours);
	EXPECT_EQ(7, nMinutes);
	EXPECT_EQ(9, nSeconds);

	EXPECT_EQ(86399, CTime(23, 59, 59).Value());
	EXPECT_EQ(0, CTime().Value());
	// A negative value wraps round the day: -86395 + 86400 = 5, the same as 00:00:05.
	EXPECT_EQ(CTime(0, 0, 5).Value(), CTime::FromValue(-86395).Value());
}

TEST(TimeTests, TextFormsAreIsoOrTheUsers24HourFormat)
{
	const CTime oTime(14, 7, 9);
	EXPECT_EQ(std::wstring(L"14:07:09"), oTime.ToString(FMT_ISO).c_str());
	EXPECT_EQ(std::wstring(L"00:00:00"), CTime().ToString(FMT_ISO).c_str());

	// The third field is the day of the week, so this is Thursday, 1 January 1970, at 14:07:09.
	// The expected texts come from the system with the user's locale, so the test holds whatever
	// separator that locale uses.
	SYSTEMTIME oSystem = { 1970, 1, 4, 1, 14, 7, 9, 0 };
	wchar_t szShort[64] = L"";
	wchar_t szLong[64] = L"";
	::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT,
		&oSystem, nullptr, szShort, 64);
	::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT, &oSystem, nullptr, szLong, 64);
	EXPECT_EQ(std::wstring(szShort), oTime.ToString(FMT_WIN_SHORT).c_str());
	EXPECT_EQ(std::wstring(szLong), oTime.ToString(FMT_WIN_LONG).c_str());
	EXPECT_EQ(std::wstring::npos, std::wstring(szLong).find(L"PM")) << "no time marker";

	EXPECT_THROW(oTime.ToString(7), Core::InvalidArgException);
}

TEST(TimeTests, FromStringTakesHoursMinutesAndOptionalSeconds)
{
	struct Case { const wchar_t* pszText; bool bAccepted; int nValue; };
	// Five characters are the least accepted, however they are split: "1:2:3" passes while "7:05"
	// fails.
	const Case aCases[] =
	{
		{ L"07:05",     true,  7 * 3600 + 5 * 60 },
		{ L"07:05:30",  true,  7 * 3600 + 5 * 60 + 30 },
		{ L"1:2:3",     true,  3600 + 2 * 60 + 3 },
		{ L"23:59:59",  true,  86399 },
		{ L"24:00",     false, 0 },
		{ L"12:60",     false, 0 },
		{ L"12:30:60",  false, 0 },
		{ L"7:05",      false, 0 },	// 4 characters
		{ L"07:05:30:1", false, 0 },
		{ L"1:2:3:4",   false, 0 },	// a fourth part
		{ L"12345",     false, 0 },	// one part only
	};

	for (const Case& c : aCases)
	{
		// Starting at 01:01:01 (3600 + 60 + 1 = 3661) shows that a rejected text leaves the old
		// value alone; a start at midnight could not tell that from a reset to 0.
		CTime oTime(1, 1, 1);
		EXPECT_EQ(c.bAccepted, oTime.FromString(c.pszText)) << std::wstring(c.pszText).c_str();
		EXPECT_EQ(c.bAccepted ? c.nValue : 3661, oTime.Value()) << std::wstring(c.pszText).c_str();
	}

	CTime oTime;
	// Long enough and in two parts, but not numeric: this throws, where a wrong shape or range
	// returns false.
	EXPECT_THROW(oTime.FromString(L"ab:cd"), CStrCvtException);
}
