// The SQL lexer: each kind of token, states carried from line to line, nesting and unterminated
// constructs.
#include <Tarvix/SqlLexer.hpp>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The text's lines, each token written as kind letter and text: K keyword, S string, Q quoted name,
// C comment, N number, P parameter; plain text is left out.
std::wstring Describe(const std::vector<std::wstring>& vLines, CSqlLexer::State* pEnd = nullptr)
{
	static const wchar_t s_aLetters[] = L"-KSQCNP";

	CSqlLexer        oLexer;
	CSqlLexer::State eState = CSqlLexer::START;
	std::wstring     strOut;

	for (const std::wstring& strLine : vLines)
	{
		std::vector<CSqlLexer::Token> vTokens;
		eState = oLexer.Lex(strLine.c_str(), strLine.size(), eState, &vTokens);

		for (const CSqlLexer::Token& rToken : vTokens)
			strOut += std::wstring(1, s_aLetters[rToken.m_eKind]) + L"<" + strLine.substr(rToken.m_nStart, rToken.m_nLength) + L">";

		strOut += L"|";
	}

	if (pEnd != nullptr)
		*pEnd = eState;

	return strOut;
}

struct LexCase
{
	std::vector<std::wstring> m_vLines;
	const wchar_t*            m_pszTokens;
};

} // namespace

TEST(SqlLexerTest, TokenKindsAndStatesAcrossLines)
{
	const LexCase aCases[] =
	{
		{ { L"select Name from t1 where x = 1" },      L"K<select>K<from>K<where>N<1>|" },
		{ { L"SeLeCt 3.14, .5e-3, 2E10, 7e" },          L"K<SeLeCt>N<3.14>N<.5e-3>N<2E10>N<7>|" },
		{ { L"'it''s' 'a' E'\\'x' e'y'" },              L"S<'it''s'>S<'a'>S<E'\\'x'>S<e'y'>|" },
		{ { L"\"Sel ect\" [my col] `tick` [a]]b]" },    L"Q<\"Sel ect\">Q<[my col]>Q<`tick`>Q<[a]]b]>|" },
		{ { L"x -- select 'no'", L"select" },           L"C<-- select 'no'>|K<select>|" },
		{ { L"a ${name} ${ha ve} $1" },                 L"P<${name}>P<${ha ve}>N<1>|" },
		{ { L"$$it's$$ $f$ a $$ b $f$ x" },             L"S<$$it's$$>S<$f$ a $$ b $f$>|" },
		// Carried over lines: a string, a dollar quote and a quoted name.
		{ { L"select 'one", L"two' from", L"t" },       L"K<select>S<'one>|S<two'>K<from>||" },
		{ { L"$body$ begin", L"end $x$ $body$ 1" },     L"S<$body$ begin>|S<end $x$ $body$>N<1>|" },
		{ { L"\"a", L"b\" c" },                         L"Q<\"a>|Q<b\">|" },
		// Nested comments as PostgreSQL nests them.
		{ { L"/* a /* b */ still */ select" },          L"C</* a /* b */ still */>K<select>|" },
		{ { L"/* one /*", L"two */", L"*/ from" },      L"C</* one /*>|C<two */>|C<*/>K<from>|" },
		// A name with a keyword in it, and E as a name of its own.
		{ { L"selected fromage e E" },                  L"|" },
	};

	for (const LexCase& rCase : aCases)
		EXPECT_EQ(rCase.m_pszTokens, Describe(rCase.m_vLines)) << rCase.m_vLines[0];
}

TEST(SqlLexerTest, UnterminatedConstructsEndTheTextInTheirState)
{
	const std::vector<std::wstring> avEnds[] =
	{
		{ L"select 'open" }, { L"E'esc\\" }, { L"$q$ body" }, { L"/* open" }, { L"\"name" }, { L"[name" }, { L"`name" },
	};

	for (const auto& vLines : avEnds)
	{
		CSqlLexer::State eEnd = CSqlLexer::START;
		Describe(vLines, &eEnd);
		EXPECT_NE(CSqlLexer::START, eEnd) << vLines[0];
	}

	CSqlLexer::State eEnd = CSqlLexer::START;
	EXPECT_EQ(L"C<-- only to the end>|", Describe({ L"-- only to the end" }, &eEnd));
	EXPECT_EQ(CSqlLexer::START, eEnd);
}

TEST(SqlLexerTest, StatesCompareEqualWhenTheLexerGoesOnAlike)
{
	CSqlLexer oLexer;

	// The same tag in two places gives the same state; another tag or depth does not.
	const CSqlLexer::State eTagA = oLexer.Lex(L"$a$", 3, CSqlLexer::START, nullptr);
	const CSqlLexer::State eTagB = oLexer.Lex(L"$b$", 3, CSqlLexer::START, nullptr);
	EXPECT_EQ(eTagA, oLexer.Lex(L"x $a$ y", 7, CSqlLexer::START, nullptr));
	EXPECT_NE(eTagA, eTagB);

	const CSqlLexer::State eDepth1 = oLexer.Lex(L"/*", 2, CSqlLexer::START, nullptr);
	const CSqlLexer::State eDepth2 = oLexer.Lex(L"/* /*", 5, CSqlLexer::START, nullptr);
	EXPECT_NE(eDepth1, eDepth2);
	EXPECT_EQ(eDepth1, oLexer.Lex(L"*/", 2, eDepth2, nullptr));
	EXPECT_EQ(CSqlLexer::START, oLexer.Lex(L"*/", 2, eDepth1, nullptr));
}

TEST(SqlLexerTest, KeywordsIgnoreCaseAndOnlyWholeWords)
{
	EXPECT_TRUE(CSqlLexer::IsKeyword(L"select", 6));
	EXPECT_TRUE(CSqlLexer::IsKeyword(L"WHERE", 5));
	EXPECT_TRUE(CSqlLexer::IsKeyword(L"Group", 5));
	EXPECT_FALSE(CSqlLexer::IsKeyword(L"selec", 5));
	EXPECT_FALSE(CSqlLexer::IsKeyword(L"", 0));
	EXPECT_FALSE(CSqlLexer::IsKeyword(L"s\x00E9lect", 6));
}
