/*
 * Checks the conversions between text and numbers in both directions, and those from times and
 * system errors to text. Several tests feed the output of a Format function back to its Parse
 * counterpart, so the two must change together. Failed parses are checked through ParseError,
 * which turns the exception into its code and lets a table of bad inputs run in one loop.
 */
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrCvtException.hpp>
#include <Core/Exception.hpp>
#include <gtest/gtest.h>
#include <climits>
#include <time.h>

namespace
{

tstring Text(const CString& str)
{
	return tstring(str.c_str());
}

// The CStrCvtException code a parse raises, 0 when it succeeds.
template<typename Fn> int ParseError(Fn fnParse)
{
	try
	{
		fnParse();
	}
	catch (const CStrCvtException& e)
	{
		// Exceptions of other types are not caught here, so they fail the test instead of passing
		// for a parse error.
		return e.m_nError;
	}

	return 0;
}

} // namespace

TEST(StrCvtTests, FormatsNumbersAsSignedDecimalText)
{
	EXPECT_EQ(L"0", Text(CStrCvt::FormatInt(0)));
	EXPECT_EQ(L"-2147483648", Text(CStrCvt::FormatInt(INT_MIN)));
	EXPECT_EQ(L"2147483647", Text(CStrCvt::FormatUInt(2147483647u)));
	// The unsigned value is written through its signed reading: 4294967295 - 4294967296 = -1.
	EXPECT_EQ(L"-1", Text(CStrCvt::FormatUInt(4294967295u)));
	EXPECT_EQ(L"-42", Text(CStrCvt::FormatLong(-42L)));

	// An unsigned value written as text reads back unchanged.
	EXPECT_EQ(4294967295u, CStrCvt::ParseUInt(CStrCvt::FormatUInt(4294967295u)));
	// Here the text is -1294967296, which ParseUInt wraps back to 3000000000.
	EXPECT_EQ(3000000000u, CStrCvt::ParseUInt(CStrCvt::FormatUInt(3000000000u)));
}

TEST(StrCvtTests, FormatsDoublesWithSixteenDigits)
{
	EXPECT_EQ(L"1.5", Text(CStrCvt::FormatDouble(1.5)));
	EXPECT_EQ(L"-2.5", Text(CStrCvt::FormatDouble(-2.5)));
	EXPECT_EQ(L"3.14159265358979", Text(CStrCvt::FormatDouble(3.14159265358979)));
	// The decimal exponent 17 exceeds the 16 digits available, so the text switches to exponent
	// form with a rounded last digit.
	EXPECT_EQ(L"1.234567890123457e+017", Text(CStrCvt::FormatDouble(123456789012345678.0)));

	// The text reads back as the same value.
	EXPECT_DOUBLE_EQ(0.1, CStrCvt::ParseDouble(CStrCvt::FormatDouble(0.1)));
	// This comparison allows a few units in the last place, which matters because 16 digits do not
	// identify every double exactly.
	EXPECT_DOUBLE_EQ(1e300, CStrCvt::ParseDouble(CStrCvt::FormatDouble(1e300)));
}

TEST(StrCvtTests, FormatsLocalDatesAndTimes)
{
	struct tm oTime = {};
	// The structure counts years from 1900 and months from 0, so month 1 is February.
	oTime.tm_year  = 2024 - 1900;
	oTime.tm_mon   = 1;
	oTime.tm_mday  = 29;
	oTime.tm_hour  = 7;
	oTime.tm_min   = 5;
	oTime.tm_sec   = 9;
	// A negative value lets the run time decide on daylight saving, so the hour stays 7 in any
	// time zone.
	oTime.tm_isdst = -1;

	const __time64_t tValue = _mktime64(&oTime);
	ASSERT_NE(-1, tValue);

	EXPECT_EQ(L"2024-02-29", Text(CStrCvt::FormatDate(tValue)));
	EXPECT_EQ(L"2024-02-29 07:05:09", Text(CStrCvt::FormatDateTime(tValue)));

	// Past 2038.
	oTime.tm_year  = 2050 - 1900;
	// Set again because _mktime64 writes the setting it found back into the structure.
	oTime.tm_isdst = -1;
	const __time64_t tLater = _mktime64(&oTime);
	EXPECT_EQ(L"2050-03-01 07:05:09", Text(CStrCvt::FormatDateTime(tLater)));	// normalised 29 February

	// A time the run time cannot convert raises instead of crashing.
	try
	{
		// This is also what _mktime64 returns on failure, so an unchecked result passed on would
		// end up here.
		CStrCvt::FormatDate(-1);
		FAIL() << "No exception for a time before 1970";
	}
	catch (const Core::BadLogicException& e)
	{
		EXPECT_STREQ(L"Insufficient buffer size used in CStrCvt::FormatDate()", e.Message());
	}
}

TEST(StrCvtTests, FormatErrorGivesTheSystemTextTrimmed)
{
	const CString strText = CStrCvt::FormatError(ERROR_FILE_NOT_FOUND);

	// Must stop the test when it fails, since Length() - 1 is no valid index for an empty text.
	ASSERT_FALSE(strText.Empty());
	EXPECT_FALSE(iswspace(strText[strText.Length() - 1]));
	EXPECT_FALSE(iswspace(strText[0]));

	// The same text the system gives, without its line end.
	tchar* pszSystem = nullptr;
	// With the allocate flag the function stores the address of its own buffer in pszSystem, hence
	// the cast of the pointer's address. The buffer is copied and then released with LocalFree.
	ASSERT_NE(0u, ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
		| FORMAT_MESSAGE_IGNORE_INSERTS, NULL, ERROR_FILE_NOT_FOUND, LANG_USER_DEFAULT,
		reinterpret_cast<tchar*>(&pszSystem), 0, NULL));
	tstring strSystem(pszSystem);
	::LocalFree(pszSystem);
	// Position 0 means that the trimmed text begins the system's text, so only the end may have
	// been cut.
	EXPECT_EQ(0u, strSystem.find(Text(strText)));

	// A code the system has no text for.
	EXPECT_TRUE(CStrCvt::FormatError(0x7FFF1234).Empty());
}

TEST(StrCvtTests, ParsesIntegersInTheRequestedBase)
{
	struct Case
	{
		const tchar* m_pszText;
		int          m_nFlags;
		long         m_nValue;
	};

	// The flags decide how the same digits read: a leading zero makes 010 octal, 8, unless decimal
	// is demanded, and 17 in octal is 8 + 7 = 15. The last row is written as a subtraction because
	// 2147483648 does not fit a 32-bit long.
	const Case aCases[] =
	{
		{ L"42",          CStrCvt::PARSE_ANY_FORMAT,   42          },
		{ L"  42",        CStrCvt::PARSE_ANY_FORMAT,   42          },
		{ L"\t-17",       CStrCvt::PARSE_ANY_FORMAT,   -17         },
		{ L"+5",          CStrCvt::PARSE_ANY_FORMAT,   5           },
		{ L"0x1F",        CStrCvt::PARSE_ANY_FORMAT,   31          },
		{ L"010",         CStrCvt::PARSE_ANY_FORMAT,   8           },
		{ L"010",         CStrCvt::PARSE_DECIMAL_ONLY, 10          },
		{ L"17",          CStrCvt::PARSE_OCTAL_ONLY,   15          },
		{ L"ff",          CStrCvt::PARSE_HEX_ONLY,     255         },
		{ L"2147483647",  CStrCvt::PARSE_ANY_FORMAT,   2147483647L },
		{ L"-2147483648", CStrCvt::PARSE_ANY_FORMAT,   -2147483647L - 1 },
	};

	for (const Case& oCase : aCases)
	{
		EXPECT_EQ(oCase.m_nValue, CStrCvt::ParseLong(oCase.m_pszText, oCase.m_nFlags)) << oCase.m_pszText;
		// One table serves both functions, as int and long are both 32 bits wide on Windows.
		EXPECT_EQ(oCase.m_nValue, CStrCvt::ParseInt(oCase.m_pszText, oCase.m_nFlags)) << oCase.m_pszText;
	}

	// A negative text is accepted and wraps, which the output of FormatUInt for large values
	// relies on.
	EXPECT_EQ(4294967295u, CStrCvt::ParseUInt(L"-1"));
	EXPECT_EQ(4294967295u, CStrCvt::ParseUInt(L"0xFFFFFFFF"));
	EXPECT_DOUBLE_EQ(1.5, CStrCvt::ParseDouble(L"  1.5"));
	EXPECT_DOUBLE_EQ(-2e10, CStrCvt::ParseDouble(L"-2e10"));
}

TEST(StrCvtTests, BadNumbersRaiseFormatOrRangeErrors)
{
	const int FMT   = CStrCvtException::E_INVALID_FORMAT;
	const int RANGE = CStrCvtException::E_OUT_OF_RANGE;

	struct Case
	{
		const tchar* m_pszText;
		int          m_nError;
	};

	// The last two rows lie one past either end of the signed 32-bit range, next to the limits
	// that parse successfully in the test above.
	const Case aCases[] =
	{
		{ L"12abc",        FMT   },
		{ L"abc",          FMT   },
		{ L"",             FMT   },	// no digits at all
		{ L"   ",          FMT   },
		{ L"42 ",          FMT   },	// trailing characters are not allowed
		{ L"4\x20AC",      FMT   },
		{ L"0x",           FMT   },
		{ L"12345678901",  RANGE },
		{ L"2147483648",   RANGE },
		{ L"-2147483649",  RANGE },
	};

	for (const Case& oCase : aCases)
	{
		EXPECT_EQ(oCase.m_nError, ParseError([&] { CStrCvt::ParseInt(oCase.m_pszText); })) << oCase.m_pszText;
		EXPECT_EQ(oCase.m_nError, ParseError([&] { CStrCvt::ParseLong(oCase.m_pszText); })) << oCase.m_pszText;
	}

	// Parsing stops at the 9, which is no octal digit, and the leftover character makes this a
	// format error.
	EXPECT_EQ(FMT, ParseError([] { CStrCvt::ParseInt(L"19", CStrCvt::PARSE_OCTAL_ONLY); }));
	// In decimal only the 0 is read, and the x remains.
	EXPECT_EQ(FMT, ParseError([] { CStrCvt::ParseInt(L"0x10", CStrCvt::PARSE_DECIMAL_ONLY); }));
	EXPECT_EQ(RANGE, ParseError([] { CStrCvt::ParseUInt(L"4294967296"); }));
	EXPECT_EQ(FMT, ParseError([] { CStrCvt::ParseUInt(L""); }));
	EXPECT_EQ(FMT, ParseError([] { CStrCvt::ParseDouble(L"1.5x"); }));
	EXPECT_EQ(FMT, ParseError([] { CStrCvt::ParseDouble(L""); }));
	// The largest double is about 1.8e308.
	EXPECT_EQ(RANGE, ParseError([] { CStrCvt::ParseDouble(L"1e400"); }));

	const tstring strLong(100000, L'9');
	// Sheer length must not change the kind of error: digits alone are well formed, so this is a
	// range error.
	EXPECT_EQ(RANGE, ParseError([&] { CStrCvt::ParseInt(strLong.c_str()); }));
}

TEST(StrCvtTests, ParseErrorsCarryTheirMessages)
{
	try
	{
		CStrCvt::ParseInt(L"12abc");
		FAIL() << "No exception";
	}
	catch (const Core::Exception& e)
	{
		// Read through the root type, as a handler that knows nothing of conversions would do.
		EXPECT_STREQ(L"Invalid format", e.Message());
	}

	try
	{
		CStrCvt::ParseInt(L"12345678901");
		FAIL() << "No exception";
	}
	catch (const Core::Exception& e)
	{
		EXPECT_STREQ(L"Number out of range", e.Message());
	}
}
