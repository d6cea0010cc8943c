/*
 * Checks Core's text functions: printf-style formatting, conversion of values to and from text,
 * case mapping and trimming. Results are compared whole, with the extremes of the integer types
 * and with NUL characters inside the text. Rejected input goes through one helper that turns a
 * ParseException into its message, so a test compares strings for failures too. With _DEBUG
 * defined, one test also counts allocations. The tests share no state of their own and can run in
 * any order.
 */
#include <Core/StringUtils.hpp>
#include <Core/Exception.hpp>
#include <Core/Debug.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Core::Fmt;

// ---- Fmt -----------------------------------------------------------------------------------

TEST(FmtTest, UsesMicrosoftFormatSemantics)
{
	// In a wide format %s takes wide text and %hs narrow text; the standard C rules would read %s
	// as narrow.
	EXPECT_EQ(L"wide=Caf\u00e9 \u20ac", Fmt(L"wide=%s", L"Caf\u00e9 \u20ac"));
	EXPECT_EQ(L"narrow=text", Fmt(L"narrow=%hs", "text"));
	EXPECT_EQ(L"-9223372036854775808", Fmt(L"%I64d", static_cast<long long>(INT64_MIN)));
	EXPECT_EQ(L"18446744073709551615", Fmt(L"%I64u", static_cast<unsigned long long>(UINT64_MAX)));
	EXPECT_EQ(L"Invalid number: 'x1' Result: -5 0x000000FF 1234567890123",
	          Fmt(L"Invalid number: '%s' Result: %d 0x%08X %I64d", L"x1", -5, 255u, 1234567890123LL));
}

TEST(FmtTest, EmptyResultIsEmptyString)
{
	EXPECT_EQ(L"", Fmt(L""));
	EXPECT_EQ(L"", Fmt(L"%s", L""));
	EXPECT_EQ(L"", Fmt(L"%hs", ""));
}

TEST(FmtTest, KeepsNulCharactersInsideTheResult)
{
	// The length has to come from the formatter's count: a search for the terminator would stop
	// after one character.
	tstring str = Fmt(L"a%cb", L'\0');

	ASSERT_EQ(3u, str.size());
	EXPECT_EQ(L'a', str[0]);
	EXPECT_EQ(L'\0', str[1]);
	EXPECT_EQ(L'b', str[2]);
}

TEST(FmtTest, VeryLongTextIsFormattedWhole)
{
	// The single x in the middle would show up a part that was lost or shifted, which a run of
	// equal characters would hide.
	tstring strLong(200000, L'\u4e2d');
	strLong[100000] = L'x';

	tstring str = Fmt(L"[%s]", strLong.c_str());

	ASSERT_EQ(strLong.size() + 2, str.size());
	EXPECT_EQ(L"[" + strLong + L"]", str);
}

TEST(FmtTest, AFormatTheRunTimeCannotCountRaisesBadLogic)
{
	try
	{
		// The width is INT_MAX, more than the run time can count; its result of -1 ends up in the
		// message.
		Fmt(L"%2147483647d", 1);
		FAIL() << "no exception";
	}
	catch (const Core::BadLogicException& e)
	{
		EXPECT_STREQ(L"Invalid format or buffer size used in Fmt(). Result: -1", e.Message());
	}
}

tstring CallFmtEx(const tchar* pszFormat, ...)
{
	va_list args;
	va_start(args, pszFormat);
	// The result is kept in a local so that va_end runs before the function returns.
	tstring str = Core::FmtEx(pszFormat, args);
	va_end(args);
	return str;
}

TEST(FmtTest, FmtExFormatsCallersArgumentList)
{
	EXPECT_EQ(L"1,two,three", CallFmtEx(L"%d,%s,%hs", 1, L"two", "three"));
}

#ifdef _DEBUG
TEST(FmtTest, MeasuresOnceAndAllocatesOnce)
{
	const tstring strArg(1000, L'x');

	// strArg is built before this reading, so its own allocation is not counted.
	long nBefore = Core::AllocationCount();
	tstring str = Fmt(L"%s-%d-%hs", strArg.c_str(), 12345, "narrow");
	EXPECT_EQ(nBefore + 1, Core::AllocationCount());
	// The 13 characters after strArg are two dashes, the five digits of 12345 and the six letters
	// of narrow.
	EXPECT_EQ(1000u + 13u, str.size());

	// format<> prints on the stack; only the returned string (longer than the small-string buffer)
	// is allocated.
	nBefore = Core::AllocationCount();
	tstring strNumber = Core::format(ULLONG_MAX);
	EXPECT_EQ(nBefore + 1, Core::AllocationCount());
}
#endif

// ---- format<> ------------------------------------------------------------------------------

TEST(FormatTest, FormatsEachTypeIncludingItsExtremes)
{
	// Booleans are written as digits, the same two texts that parse<bool> accepts.
	EXPECT_EQ(L"1", Core::format(true));
	EXPECT_EQ(L"0", Core::format(false));

	EXPECT_EQ(L"0", Core::format(0));
	EXPECT_EQ(L"-2147483648", Core::format(INT_MIN));
	// Ten digits and the sign make 11; a terminator counted into the string would make 12.
	EXPECT_EQ(11u, Core::format(INT_MIN).size());
	EXPECT_EQ(L"2147483647", Core::format(INT_MAX));
	EXPECT_EQ(L"4294967295", Core::format(UINT_MAX));
	// long is 32 bits wide on Windows, so its limits print like those of int.
	EXPECT_EQ(L"-2147483648", Core::format(LONG_MIN));
	EXPECT_EQ(L"4294967295", Core::format(ULONG_MAX));
	EXPECT_EQ(L"-9223372036854775808", Core::format(LLONG_MIN));
	EXPECT_EQ(L"9223372036854775807", Core::format(LLONG_MAX));
	EXPECT_EQ(L"18446744073709551615", Core::format(ULLONG_MAX));
	EXPECT_EQ(20u, Core::format(ULLONG_MAX).size());
}

// ---- parse<> -------------------------------------------------------------------------------

template<typename T>
tstring ParseFailure(const tstring& str)
{
	// Only ParseException is caught; another type of exception leaves the helper and fails the
	// test.
	try
	{
		Core::parse<T>(str);
	}
	catch (const Core::ParseException& e)
	{
		return e.Message();
	}

	// Reached when the text was accepted, so input that should be rejected fails the comparison
	// instead of passing unnoticed.
	return L"(no exception)";
}

TEST(ParseTest, Int32AcceptsWhiteSpaceAndSign)
{
	EXPECT_EQ(42, Core::parse<int>(L" 42\r\n"));
	EXPECT_EQ(42, Core::parse<int>(L"\t42 "));
	EXPECT_EQ(7, Core::parse<int>(L"+7"));
	EXPECT_EQ(-7, Core::parse<int>(L"-7"));
	EXPECT_EQ(INT_MIN, Core::parse<int>(L"-2147483648"));
	EXPECT_EQ(INT_MAX, Core::parse<int>(L"2147483647"));
	// Overflow depends on the value, not on the number of digits: 5000 leading zeros do no harm.
	EXPECT_EQ(1, Core::parse<int>(tstring(5000, L'0') + L"1"));
}

TEST(ParseTest, NulInsideTextEndsTheNumber)
{
	// The explicit length keeps the NUL and xyz in the string. What follows the NUL is ignored,
	// whereas 42abc without one is rejected below.
	EXPECT_EQ(42, Core::parse<int>(tstring(L"42 \0xyz", 7)));
}

TEST(ParseTest, Int32RejectsWithWholeTextInMessage)
{
	// Besides blank text and stray characters, the list has the values one past either limit,
	// signs without a digit, and characters that Unicode counts as spaces or digits but the parser
	// does not: the no-break space, Arabic-Indic digits and full-width digits.
	const std::vector<tstring> vBad = {
		L"", L"   ", L"42abc", L"abc", L"2147483648", L"-2147483649", L"4 2", L"+", L"-", L"- 1",
		L"0x10", L"\f42", L"\u00a042", L"42\u00a0", L"\u0663\u0664", L"\uff14\uff12", L"1.5",
		tstring(5000, L'9'),
	};

	// The message quotes the text untrimmed and uncut, even the one of 5000 digits.
	for (const tstring& str : vBad)
		EXPECT_EQ(L"Invalid number: '" + str + L"'", ParseFailure<int>(str)) << "input: " << testing::PrintToString(str);
}

TEST(ParseTest, Unsigned32WrapsMinusAndRejectsOverflow)
{
	// A minus sign is accepted and wraps modulo 2^32: 4294967296 - 1 = 4294967295. Only a
	// magnitude that does not fit is rejected.
	EXPECT_EQ(4294967295u, Core::parse<unsigned int>(L"-1"));
	EXPECT_EQ(4294967295u, Core::parse<unsigned int>(L"4294967295"));
	EXPECT_EQ(4294967295ul, Core::parse<unsigned long>(L" 4294967295 "));
	EXPECT_EQ(L"Invalid number: '4294967296'", ParseFailure<unsigned int>(L"4294967296"));
	EXPECT_EQ(L"Invalid number: ' x '", ParseFailure<unsigned int>(L" x "));
}

TEST(ParseTest, SixtyFourBitRangesAndOverflow)
{
	EXPECT_EQ(LLONG_MIN, Core::parse<long long>(L"-9223372036854775808"));
	EXPECT_EQ(LLONG_MAX, Core::parse<long long>(L" 9223372036854775807\n"));
	EXPECT_EQ(ULLONG_MAX, Core::parse<unsigned long long>(L"18446744073709551615"));
	// Wraps as for 32 bits, here to 2^64 - 1.
	EXPECT_EQ(ULLONG_MAX, Core::parse<unsigned long long>(L"-1"));

	// The three numbers here are each one past a limit. The signed range reaches one further below
	// zero, so 9223372036854775808 is valid only with a minus sign.
	EXPECT_EQ(L"Invalid number: '9223372036854775808'", ParseFailure<long long>(L"9223372036854775808"));
	EXPECT_EQ(L"Invalid number: '-9223372036854775809'", ParseFailure<long long>(L"-9223372036854775809"));
	EXPECT_EQ(L"Invalid number: '18446744073709551616'", ParseFailure<unsigned long long>(L"18446744073709551616"));
	EXPECT_EQ(L"Invalid number: '12 x'", ParseFailure<unsigned long long>(L"12 x"));
}

TEST(ParseTest, BoolAcceptsOnlyZeroAndOne)
{
	EXPECT_TRUE(Core::parse<bool>(L"1"));
	EXPECT_FALSE(Core::parse<bool>(L"0"));
	EXPECT_TRUE(Core::parse<bool>(L"  1  "));

	// The message tells the two failures apart: a number other than 0 or 1 is an invalid boolean,
	// while text that is no number at all is an invalid number.
	EXPECT_EQ(L"Invalid boolean: '2'", ParseFailure<bool>(L"2"));
	EXPECT_EQ(L"Invalid boolean: ' -1'", ParseFailure<bool>(L" -1"));
	EXPECT_EQ(L"Invalid number: 'true'", ParseFailure<bool>(L"true"));
	EXPECT_EQ(L"Invalid number: ''", ParseFailure<bool>(L""));
}

// ---- case and white space ------------------------------------------------------------------

TEST(CaseTest, MapsLettersAndLeavesTheRest)
{
	tstring str = L"abc XYZ 123 ,.;";
	Core::makeUpper(str);
	EXPECT_EQ(L"ABC XYZ 123 ,.;", str);

	Core::makeLower(str);
	EXPECT_EQ(L"abc xyz 123 ,.;", str);

	tstring strEmpty;
	Core::makeUpper(strEmpty);
	EXPECT_EQ(L"", strEmpty);
}

TEST(CaseTest, CopyFormsLeaveTheArgumentUnchanged)
{
	const tstring str = L"MiXeD";

	EXPECT_EQ(L"MIXED", Core::createUpper(str));
	EXPECT_EQ(L"mixed", Core::createLower(str));
	EXPECT_EQ(L"MiXeD", str);
}

TEST(CaseTest, NonLatinAndNulCharactersDoNotBreakMapping)
{
	tstring str(L"a\0\u4e2d\u20acb", 5);

	Core::makeUpper(str);

	ASSERT_EQ(5u, str.size());
	EXPECT_EQ(L'A', str[0]);
	EXPECT_EQ(L'\0', str[1]);
	EXPECT_EQ(L'\u4e2d', str[2]);
	EXPECT_EQ(L'\u20ac', str[3]);
	// The b after the NUL is mapped too, so the mapping covers the string's whole length.
	EXPECT_EQ(L'B', str[4]);
}

TEST(TrimTest, RemovesExactlyTheFourWhiteSpaceCharacters)
{
	tstring str = L" \t\r\na b\n\r\t ";
	Core::trim(str);
	EXPECT_EQ(L"a b", str);

	// The no-break space and the form feed are not among the four characters, so both ends stay as
	// they are.
	tstring strOther = L"\u00a0a\f";
	Core::trim(strOther);
	EXPECT_EQ(L"\u00a0a\f", strOther);

	// With nothing but white space there is no character to stop at, and the result must be empty.
	tstring strBlank = L" \t\r\n ";
	Core::trim(strBlank);
	EXPECT_EQ(L"", strBlank);

	tstring strEmpty;
	Core::trim(strEmpty);
	EXPECT_EQ(L"", strEmpty);
}

TEST(TrimTest, LeftAndRightTrimOneSideOnly)
{
	tstring strLeft = L"  x  ";
	Core::trimLeft(strLeft);
	EXPECT_EQ(L"x  ", strLeft);

	tstring strRight = L"  x  ";
	Core::trimRight(strRight);
	EXPECT_EQ(L"  x", strRight);

	tstring strBlank = L"   ";
	Core::trimRight(strBlank);
	EXPECT_EQ(L"", strBlank);
}

TEST(TrimTest, CreateTrimmedLeavesTheArgumentUnchanged)
{
	const tstring str = L"\n value \t";

	EXPECT_EQ(L"value", Core::createTrimmed(str));
	EXPECT_EQ(L"\n value \t", str);
}

} // namespace
