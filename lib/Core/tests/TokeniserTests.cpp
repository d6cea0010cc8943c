/*
 * Checks both uses of Core::Tokeniser: the static Split, which appends all tokens to a vector, and
 * an object that is asked for one token after another. A table of texts, separators and flags pins
 * down the splitting rules, and the other tests cover NUL characters, empty text, reading past the
 * end and long input. Most splits go through a local helper that also checks the returned size.
 */
#include <Core/Tokeniser.hpp>
#include <Core/Exception.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Core::Tokeniser;
typedef std::vector<tstring> Tokens;

Tokens Split(const tstring& str, const tstring& seps, int nFlags)
{
	Tokens vTokens;
	// The result is the size of the whole vector, not the number of tokens added; the two agree
	// here because the vector starts empty.
	size_t nSize = Tokeniser::Split(str, seps, nFlags, vTokens);
	EXPECT_EQ(vTokens.size(), nSize);
	return vTokens;
}

// The text is held as a plain pointer and so ends at its first NUL; text with a NUL inside has a
// test of its own.
struct SplitCase
{
	const tchar* pszText;
	const tchar* pszSeps;
	int          nFlags;
	Tokens       vExpected;
};

TEST(TokeniserTest, SplitsByTheFlags)
{
	const int MERGE = Tokeniser::MERGE_RUNS;
	const int KEEP = Tokeniser::KEEP_SEPARATORS;

	// Without MERGE_RUNS each separator ends a token, so n separators give n + 1 tokens, empty
	// ones included. With it a run counts as one separator, but a run at either end still leaves
	// an empty token there.
	const SplitCase aCases[] = {
		{ L"a,b",       L",",   0,            { L"a", L"b" } },
		{ L"a,,b",      L",",   0,            { L"a", L"", L"b" } },
		{ L"a,",        L",",   0,            { L"a", L"" } },
		{ L",",         L",",   0,            { L"", L"" } },
		{ L"abc",       L",",   0,            { L"abc" } },
		{ L"a,b;c",     L",;",  0,            { L"a", L"b", L"c" } },
		{ L"a,b",       L",",   KEEP,         { L"a", L",", L"b" } },
		{ L"a,;b",      L",;",  KEEP,         { L"a", L",", L"", L";", L"b" } },
		{ L"a,;b",      L",;",  KEEP | MERGE, { L"a", L",;", L"b" } },
		{ L",a",        L",",   KEEP,         { L"", L",", L"a" } },
		{ L",,a",       L",",   MERGE,        { L"", L"a" } },
		{ L"a,,",       L",",   MERGE,        { L"a", L"" } },
		{ L"a,,,b",     L",",   MERGE,        { L"a", L"b" } },
		{ L"a b",       L"",    0,            { L"a b" } },
		{ L"\u4e2d\u20ac\u00e9", L"\u20ac", 0, { L"\u4e2d", L"\u00e9" } },
	};

	for (const SplitCase& oCase : aCases)
		EXPECT_EQ(oCase.vExpected, Split(oCase.pszText, oCase.pszSeps, oCase.nFlags))
		    << "text '" << testing::PrintToString(tstring(oCase.pszText)) << "' flags " << oCase.nFlags;
}

TEST(TokeniserTest, NulIsAnOrdinaryCharacter)
{
	const tstring str(L"a\0b,c", 5);

	// The extra parentheses keep the macro from taking the commas inside the braces as its own.
	EXPECT_EQ((Tokens{ tstring(L"a\0b", 3), L"c" }), Split(str, L",", 0));
	// The separator is built by length, since a literal holding just a NUL would convert to an
	// empty string.
	EXPECT_EQ((Tokens{ L"a", L"b,c" }), Split(str, tstring(1, L'\0'), 0));
}

TEST(TokeniserTest, SplitOfEmptyStringAppendsNothing)
{
	Tokens vTokens = { L"earlier" };

	// Empty text gives no token at all, not one empty token; the 1 returned is the earlier entry.
	EXPECT_EQ(1u, Tokeniser::Split(L"", L",", 0, vTokens));
	EXPECT_EQ(Tokens{ L"earlier" }, vTokens);

	EXPECT_EQ(3u, Tokeniser::Split(L"x,y", L",", 0, vTokens));
	EXPECT_EQ((Tokens{ L"earlier", L"x", L"y" }), vTokens);
}

TEST(TokeniserTest, NextTokenPastTheEndThrows)
{
	const tstring str = L"a,b";
	Tokeniser oTokeniser(str, L",");

	ASSERT_TRUE(oTokeniser.MoreTokens());
	EXPECT_EQ(L"a", oTokeniser.NextToken());
	ASSERT_TRUE(oTokeniser.MoreTokens());
	EXPECT_EQ(L"b", oTokeniser.NextToken());
	EXPECT_FALSE(oTokeniser.MoreTokens());

	try
	{
		// An empty token is a valid result, so the end has to be reported by an exception.
		oTokeniser.NextToken();
		FAIL() << "no exception";
	}
	catch (const Core::BadLogicException& e)
	{
		EXPECT_STREQ(L"Attempted to iterate past the end of a Tokeniser", e.Message());
	}

	const tstring strEmpty;
	Tokeniser oEmpty(strEmpty, L",");
	EXPECT_FALSE(oEmpty.MoreTokens());
	EXPECT_THROW(oEmpty.NextToken(), Core::BadLogicException);
}

TEST(TokeniserTest, LongTextWithManySeparators)
{
	tstring str;
	for (int i = 0; i < 20000; ++i)
		str += L"tok,";

	// The text ends in a separator, so 20000 separators give 20001 tokens, the last one empty.
	Tokens vTokens = Split(str, L",", 0);
	ASSERT_EQ(20001u, vTokens.size());
	EXPECT_EQ(L"tok", vTokens[19999]);
	EXPECT_EQ(L"", vTokens[20000]);

	// Kept separators: each token, its separator, and the empty token after the last one.
	vTokens = Split(str, L",", Tokeniser::KEEP_SEPARATORS | Tokeniser::MERGE_RUNS);
	// 2 * 20000 + 1 entries: the separators are at the odd indexes, the last of them at 39999.
	ASSERT_EQ(40001u, vTokens.size());
	EXPECT_EQ(L",", vTokens[39999]);
	EXPECT_EQ(L"", vTokens[40000]);
}

} // namespace
