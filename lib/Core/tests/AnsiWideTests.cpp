/*
 * Checks the conversions between narrow bytes and wide characters against ISO 8859-1, where the
 * codes 0 to 255 keep their number and a higher code becomes a question mark. The range functions
 * return standard strings, while the holder types convert on construction and lend the result as a
 * C string. In debug builds the allocation counter also shows what a conversion costs.
 */
#include <Core/AnsiWide.hpp>
#include <Core/Debug.hpp>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace
{

std::string AllBytes()
{
	// The string includes the byte 0, so the tests that use it also show that a range is not cut
	// at a NUL.
	std::string str(256, '\0');
	for (int i = 0; i < 256; ++i)
		str[i] = static_cast<char>(i);
	return str;
}

tstring AllLatin1()
{
	tstring str(256, L'\0');
	for (int i = 0; i < 256; ++i)
		str[i] = static_cast<tchar>(i);
	return str;
}

TEST(AnsiWideTest, RangesMapLatin1OneToOne)
{
	const std::string strBytes = AllBytes();
	const tstring strWide = AllLatin1();

	EXPECT_EQ(strWide, Core::ansiRangeToWide(strBytes.data(), strBytes.data() + strBytes.size()));
	EXPECT_EQ(strBytes, Core::wideRangeToAnsi(strWide.data(), strWide.data() + strWide.size()));

	// The iterator forms give the same.
	EXPECT_EQ(strWide, Core::ansiRangeToWide(strBytes.begin(), strBytes.end()));
	EXPECT_EQ(strBytes, Core::wideRangeToAnsi(strWide.begin(), strWide.end()));
}

TEST(AnsiWideTest, CharactersAbove255BecomeQuestionMarksKeepingTheLength)
{
	const tstring str = L"a\u20acb\u0100\u4e2d\uffff";

	EXPECT_EQ("a?b???", Core::wideRangeToAnsi(str.data(), str.data() + str.size()));
	EXPECT_STREQ("a?b???", Core::WideToAnsi(str));
}

TEST(AnsiWideTest, MappingIgnoresTheRunTimeLocale)
{
	// The programs set the run time's locale to the user's (an ANSI code page such as 1252, where
	// the byte 0x80 is the euro sign); the conversion stays ISO 8859-1.
	ASSERT_NE(nullptr, setlocale(LC_ALL, ""));

	const char szBytes[] = "\x80\xe9";
	const tstring strEuro = L"\u20ac\u0080";

	EXPECT_EQ(L"\u0080\u00e9", Core::ansiRangeToWide(szBytes, szBytes + 2));
	EXPECT_EQ("?\x80", Core::wideRangeToAnsi(strEuro.data(), strEuro.data() + 2));

	// The locale belongs to the whole process, so it is put back for the tests that run later.
	setlocale(LC_ALL, "C");
}

TEST(AnsiWideTest, EmptyRangesAndTexts)
{
	const char* pszEmpty = "";
	const tchar* pszWideEmpty = L"";

	EXPECT_EQ(L"", Core::ansiRangeToWide(pszEmpty, pszEmpty));
	EXPECT_EQ("", Core::wideRangeToAnsi(pszWideEmpty, pszWideEmpty));
	EXPECT_STREQ(L"", Core::AnsiToWide(""));
	EXPECT_STREQ("", Core::WideToAnsi(L""));
	EXPECT_STREQ(L"", Core::AnsiToWide(std::string()));
	EXPECT_STREQ("", Core::WideToAnsi(tstring()));
}

TEST(AnsiWideTest, HoldersConvertCStringsAndStandardStrings)
{
	EXPECT_STREQ(L"Caf\u00e9", Core::AnsiToWide("Caf\xe9"));
	EXPECT_STREQ(L"Caf\u00e9", Core::AnsiToWide(std::string("Caf\xe9")).c_str());
	EXPECT_STREQ("Caf\xe9", Core::WideToAnsi(L"Caf\u00e9"));
	EXPECT_STREQ("Caf\xe9", Core::WideToAnsi(tstring(L"Caf\u00e9")).c_str());
}

TEST(AnsiWideTest, StandardStringHoldersConvertPastAnInnerNul)
{
	// The length is given because construction from the bare literal would stop at the NUL.
	const std::string strNarrow("ab\0cd", 5);
	Core::AnsiToWide oWide(strNarrow);
	// Six characters are compared: the five of the text and the terminator that the holder must
	// add. The narrow check below does the same with four plus one.
	EXPECT_EQ(0, memcmp(L"ab\0cd", oWide.c_str(), 6 * sizeof(tchar)));

	const tstring strWide(L"ab\0\u20ac", 4);
	Core::WideToAnsi oNarrow(strWide);
	EXPECT_EQ(0, memcmp("ab\0?", oNarrow.c_str(), 5));
}

TEST(AnsiWideTest, LongTextConverts)
{
	// No character here is zero, so strlen on the converted text must see the full million.
	const tstring strWide(1000000, L'\u00ff');

	Core::WideToAnsi oNarrow(strWide);
	EXPECT_EQ(strWide.size(), strlen(oNarrow));

	Core::AnsiToWide oBack(oNarrow.c_str());
	EXPECT_EQ(strWide, tstring(oBack));
}

#ifdef _DEBUG
TEST(AnsiWideTest, EachConversionAllocatesOneBuffer)
{
	const tstring strWide(1000, L'w');
	const std::string strNarrow(1000, 'n');

	// The counter is a running total that frees do not lower, so a difference of one means exactly
	// one call of operator new.
	long nBefore = Core::AllocationCount();
	{
		Core::WideToAnsi oNarrow(strWide);
		EXPECT_EQ(nBefore + 1, Core::AllocationCount());
	}

	nBefore = Core::AllocationCount();
	{
		Core::AnsiToWide oWide(strNarrow.c_str());
		EXPECT_EQ(nBefore + 1, Core::AllocationCount());
	}

	nBefore = Core::AllocationCount();
	// At 1000 characters the result cannot fit a string's internal buffer. The single allocation
	// is thus the result itself, with no temporary copy or regrowth.
	std::string strResult = Core::wideRangeToAnsi(strWide.data(), strWide.data() + strWide.size());
	EXPECT_EQ(nBefore + 1, Core::AllocationCount());

	nBefore = Core::AllocationCount();
	tstring strWideResult = Core::ansiRangeToWide(strNarrow.data(), strNarrow.data() + strNarrow.size());
	EXPECT_EQ(nBefore + 1, Core::AllocationCount());
}
#endif

} // namespace
