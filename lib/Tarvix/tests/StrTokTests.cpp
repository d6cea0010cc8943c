/*
 * Checks how a text is cut into tokens, all at once into an array and one token at a time. A table
 * of texts, separators and flags runs through a helper that joins the array into one string, so a
 * single comparison covers both the number and the content of the tokens. The other tests check
 * stepping by hand, appending to a filled array and a large input.
 */
#include <Tarvix/StrTok.hpp>
#include <Tarvix/StrArray.hpp>
#include <gtest/gtest.h>

namespace
{

// The tokens of a text, joined with '|' (an empty token shows as nothing between two bars);
// "<none>" when there is no token at all.
tstring Tokens(const tchar* pszText, const tchar* pszSeps, int nFlags)
{
	CStrArray astr;

	// The array is new, so a returned size of zero means no token. The marker keeps that apart
	// from a single empty token, which would join to an empty string.
	if (CStrTok::Split(pszText, pszSeps, astr, nFlags) == 0)
		return L"<none>";

	tstring str;

	for (size_t i = 0; i < astr.Size(); ++i)
		str += ((i > 0) ? L"|" : L"") + tstring(astr[i].c_str());

	return str;
}

} // namespace

TEST(StrTokTests, SplitsAccordingToTheFlags)
{
	struct Case
	{
		const tchar* m_pszText;
		const tchar* m_pszSeps;
		int          m_nFlags;
		const tchar* m_pszTokens;
	};

	const int MERGE  = CStrTok::MERGE_SEPS;
	const int RETURN = CStrTok::RETURN_SEPS;

	// Separators stand between tokens, so a lone "," gives two empty ones. MERGE_SEPS makes one
	// separator of a run but keeps the empty token at either end: ",,a" gives "|a".
	const Case aCases[] =
	{
		{ L"a,b",       L",",  0,              L"a|b"       },
		{ L"a,,b",      L",",  0,              L"a||b"      },
		{ L"a,b,",      L",",  0,              L"a|b|"      },
		{ L",a",        L",",  0,              L"|a"        },
		{ L"abc",       L",",  0,              L"abc"       },
		{ L"",          L",",  0,              L"<none>"    },
		{ L",",         L",",  0,              L"|"         },
		{ L"a;b,c",     L",;", 0,              L"a|b|c"     },
		{ L"a,,b",      L",",  MERGE,          L"a|b"       },
		{ L",,a",       L",",  MERGE,          L"|a"        },
		{ L"a,,",       L",",  MERGE,          L"a|"        },
		{ L"a,b",       L",",  RETURN,         L"a|,|b"     },
		{ L"a,,b",      L",",  RETURN,         L"a|,||,|b"  },
		{ L"a,,b",      L",",  MERGE | RETURN, L"a|,,|b"    },
		{ L"a b",       L"",   0,              L"a b"       },
		{ L"\x3B1,\x20AC", L",", 0,            L"\x3B1|\x20AC" },
	};

	for (const Case& oCase : aCases)
		EXPECT_EQ(oCase.m_pszTokens, Tokens(oCase.m_pszText, oCase.m_pszSeps, oCase.m_nFlags))
			<< L"'" << oCase.m_pszText << L"' flags " << oCase.m_nFlags;
}

TEST(StrTokTests, TokenByTokenAndTheCharacterSplit)
{
	CStrTok oTokens(L"x=1", L"=", 0);

	ASSERT_TRUE(oTokens.MoreTokens());
	EXPECT_EQ(L"x", tstring(oTokens.NextToken()));
	ASSERT_TRUE(oTokens.MoreTokens());
	EXPECT_EQ(L"1", tstring(oTokens.NextToken()));
	EXPECT_FALSE(oTokens.MoreTokens());

	EXPECT_FALSE(CStrTok(L"", L",", 0).MoreTokens());

	// The split appends to what the array holds and returns its size.
	CStrArray astr;
	astr.Add(L"before");
	EXPECT_EQ(4u, CStrTok::Split(L"1,,3", L',', astr));
	EXPECT_EQ(L"", tstring(astr[2]));
	EXPECT_EQ(L"3", tstring(astr[3]));
	// An empty text adds no token, so the size stays at 4.
	EXPECT_EQ(4u, CStrTok::Split(L"", L',', astr));
}

TEST(StrTokTests, LongTextSplitsIntoEveryPiece)
{
	tstring strText;

	for (int i = 0; i < 10000; ++i)
		strText += L"ab,";

	CStrArray astr;
	// The text ends with its 10000th comma, so an empty piece follows the last "ab".
	EXPECT_EQ(10001u, CStrTok::Split(strText.c_str(), L',', astr));
	EXPECT_EQ(L"ab", tstring(astr[9999]));
	EXPECT_EQ(L"", tstring(astr[10000]));
}
