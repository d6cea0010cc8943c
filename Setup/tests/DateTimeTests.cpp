// Date-times: the sum of date and time, the local time of an instant, and the text forms.
#include "../DateTime.hpp"
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

TEST(DateTimeTests, ValueIsTheDatePlusTheTime)
{
	const CDateTime oValue(5, 3, 2004, 14, 7, 9);
	// The time adds 50400 + 420 + 9 = 50829 seconds, which makes 1078495629.
	EXPECT_EQ(1078444800 + 14 * 3600 + 7 * 60 + 9, oValue.Value());
	EXPECT_EQ(CDate(5, 3, 2004).Value(), oValue.Date().Value());
	EXPECT_EQ(CTime(14, 7, 9).Value(), oValue.Time().Value());

	// Before 1970 the parts are still a whole day and the time into it.
	const CDateTime oEarly(31, 12, 1969, 23, 0, 0);
	// The value is -86400 + 82800 = -3600. Division rounding towards zero would give day 0 and a
	// negative time; rounding down gives day -1 and 23:00.
	EXPECT_EQ(CDate(31, 12, 1969).Value(), oEarly.Date().Value());
	EXPECT_EQ(CTime(23, 0, 0).Value(), oEarly.Time().Value());
}

TEST(DateTimeTests, TextJoinsDateAndTime)
{
	const CDateTime oValue(5, 3, 2004, 14, 7, 9);
	EXPECT_EQ(std::wstring(L"2004-03-05T14:07:09"), oValue.ToString(FMT_ISO, FMT_ISO).c_str());

	// In the user's formats a space joins the two parts, where the ISO form has a "T".
	const std::wstring strExpected = std::wstring(CDate(5, 3, 2004).ToString(FMT_WIN_SHORT).c_str()) + L" "
	                               + CTime(14, 7, 9).ToString(FMT_WIN_LONG).c_str();
	EXPECT_EQ(strExpected, oValue.ToString(FMT_WIN_SHORT, FMT_WIN_LONG).c_str());
}

TEST(DateTimeTests, FromStringNeedsBothParts)
{
	CDateTime oValue;
	EXPECT_TRUE(oValue.FromString(L"2004-03-05T14:07:09"));
	EXPECT_EQ(CDateTime(5, 3, 2004, 14, 7, 9).Value(), oValue.Value());

	// In turn: a space in place of the "T", a time one character short of full length, hour 24, 30
	// February, a trailing "Z", and a "T" in the wrong place.
	for (const wchar_t* pszText : { L"2004-03-05 14:07:09", L"2004-03-05T14:07:9", L"2004-03-05T24:07:09",
	                                L"2004-02-30T14:07:09", L"2004-03-05T14:07:09Z", L"T2004-03-0514:07:09" })
	{
		CDateTime oOther(1, 1, 2000, 1, 1, 1);
		EXPECT_FALSE(oOther.FromString(pszText)) << std::wstring(pszText).c_str();
		// Even when one half is valid, as the date is in the third text, neither half may be taken
		// over.
		EXPECT_EQ(CDateTime(1, 1, 2000, 1, 1, 1).Value(), oOther.Value());
	}
}

TEST(DateTimeTests, AnInstantBecomesTheLocalDateAndTime)
{
	// 15 June 2021 10:20:30 universal time, converted by the system on its own.
	SYSTEMTIME oUTC = { 2021, 6, 2, 15, 10, 20, 30, 0 };
	FILETIME   oFileTime = {};
	// FileTimeToLocalFileTime applies the offset from universal time in force now, not that of
	// June 2021, so the expected hour follows the present daylight saving state.
	FILETIME   oLocalTime = {};
	SYSTEMTIME oLocal = {};
	::SystemTimeToFileTime(&oUTC, &oFileTime);
	::FileTimeToLocalFileTime(&oFileTime, &oLocalTime);
	::FileTimeToSystemTime(&oLocalTime, &oLocal);

	// 15 June 2021 is day 18793, and 18793 * 86400 + 37230 = 1623752430, where 37230 seconds are
	// 10:20:30.
	const CDateTime oValue = CDateTime::FromUTC(1623752430);
	EXPECT_EQ(CDateTime(oLocal.wDay, oLocal.wMonth, oLocal.wYear, oLocal.wHour, oLocal.wMinute,
		oLocal.wSecond).Value(), oValue.Value());
}
