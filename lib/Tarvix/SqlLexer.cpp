/*
 * Cuts one line of SQL into tokens with a hand-written scan that carries its mode from line to
 * line in a number. Lex() first finishes whatever the incoming state left open, then calls
 * ScanNormal() at each token start until the line ends. ScanNormal() sets the mode of a quote or
 * block comment and hands over to the same scanners Lex() uses for continued lines, so both cases
 * close by the same rules. The tag table is the one thing kept between calls, and DOLLAR states
 * index it, so such a state has meaning only for the lexer object that made it.
 */
#include <Tarvix/SqlLexer.hpp>
#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace
{

// Upper case, sorted for the binary search.
const wchar_t* const s_apszKeywords[] =
{
	L"ADD", L"ALL", L"ALTER", L"AND", L"ANY", L"AS", L"ASC", L"BEGIN", L"BETWEEN", L"BIGINT", L"BOOLEAN",
	L"BY", L"CASCADE", L"CASE", L"CAST", L"CHAR", L"CHECK", L"COLUMN", L"COMMIT", L"CONSTRAINT",
	L"CREATE", L"CROSS", L"CURRENT", L"DATABASE", L"DATE", L"DECIMAL", L"DECLARE", L"DEFAULT",
	L"DELETE", L"DESC", L"DISTINCT", L"DO", L"DOUBLE", L"DROP", L"ELSE", L"END", L"ESCAPE", L"EXCEPT",
	L"EXEC", L"EXECUTE", L"EXISTS", L"FALSE", L"FETCH", L"FLOAT", L"FOR", L"FOREIGN", L"FROM", L"FULL",
	L"FUNCTION", L"GRANT", L"GROUP", L"HAVING", L"IF", L"ILIKE", L"IN", L"INDEX", L"INNER", L"INSERT",
	L"INT", L"INTEGER", L"INTERSECT", L"INTO", L"IS", L"JOIN", L"KEY", L"LANGUAGE", L"LEFT", L"LIKE",
	L"LIMIT", L"NOT", L"NULL", L"NUMERIC", L"OFFSET", L"ON", L"OR", L"ORDER", L"OUTER", L"OVER",
	L"PARTITION", L"PRIMARY", L"PROCEDURE", L"REAL", L"REFERENCES", L"REPLACE", L"RETURN", L"RETURNING",
	L"RETURNS", L"REVOKE", L"RIGHT", L"ROLLBACK", L"ROW", L"ROWS", L"SCHEMA", L"SELECT", L"SET",
	L"SMALLINT", L"TABLE", L"TEMP", L"TEMPORARY", L"TEXT", L"THEN", L"TIME", L"TIMESTAMP", L"TO", L"TOP",
	L"TRANSACTION", L"TRIGGER", L"TRUE", L"TRUNCATE", L"UNION", L"UNIQUE", L"UPDATE", L"USING",
	L"VALUES", L"VARCHAR", L"VIEW", L"WHEN", L"WHERE", L"WITH",
};

// An upper bound that sizes the buffer in IsKeyword(), not the exact maximum: the longest entry
// now is TRANSACTION with 11. An entry of more than 16 characters would never be matched unless
// this grows too.
const size_t LONGEST_KEYWORD = 16;

} // namespace

CSqlLexer::CSqlLexer()
{
}

bool CSqlLexer::IsKeyword(const wchar_t* pszWord, size_t nLength)
{
	if ( (nLength == 0) || (nLength > LONGEST_KEYWORD) )
		return false;

	wchar_t szUpper[LONGEST_KEYWORD + 1];

	for (size_t i = 0; i < nLength; ++i)
	{
		// Table entries are pure ASCII, so one character beyond it rules the word out before any
		// locale-dependent upper-casing.
		if (pszWord[i] >= 0x80)
			return false;

		szUpper[i] = static_cast<wchar_t>(std::towupper(pszWord[i]));
	}

	szUpper[nLength] = L'\0';

	// The comparison must order by text, as the table is sorted; the default one would compare
	// pointers.
	return std::binary_search(std::begin(s_apszKeywords), std::end(s_apszKeywords), szUpper,
		[](const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b) < 0; });
}

bool CSqlLexer::IsNameStart(wchar_t ch)
{
	// Everything from 0x80 up counts as a letter, including both halves of a surrogate pair, so a
	// name is never split inside one.
	return ((ch >= L'a') && (ch <= L'z')) || ((ch >= L'A') && (ch <= L'Z')) || (ch == L'_') || (ch >= 0x80);
}

bool CSqlLexer::IsNameChar(wchar_t ch)
{
	return IsNameStart(ch) || IsDigit(ch) || (ch == L'$');
}

// Equal tags get the same index, which keeps states comparable across lines. Entries are only
// appended, never moved or removed, so an index held in an editor's saved state stays valid.
uint32_t CSqlLexer::TagIndex(const wchar_t* pszTag, size_t nLength)
{
	const std::wstring strTag(pszTag, nLength);

	for (size_t i = 0; i < m_vTags.size(); ++i)
	{
		if (m_vTags[i] == strTag)
			return static_cast<uint32_t>(i);
	}

	m_vTags.push_back(strTag);
	return static_cast<uint32_t>(m_vTags.size() - 1);
}

// Expects eState to hold the open mode already: it is written only on closing, so running off the
// line leaves the mode in force for the next one.
size_t CSqlLexer::ScanQuoted(const wchar_t* p, size_t n, size_t nPos, wchar_t chClose, bool bEscapes, State& eState) const
{
	while (nPos < n)
	{
		const wchar_t ch = p[nPos++];

		if ( bEscapes && (ch == L'\\') )
		{
			// An escape at the end of the line escapes the line break.
			if (nPos < n)
				++nPos;
		}
		else if (ch == chClose)
		{
			// A doubled closing character stands for itself.
			if ( (nPos < n) && (p[nPos] == chClose) )
			{
				++nPos;
			}
			else
			{
				eState = START;
				return nPos;
			}
		}
	}

	return n;
}

size_t CSqlLexer::ScanDollar(const wchar_t* p, size_t n, size_t nPos, State& eState) const
{
	const std::wstring& strTag = m_vTags[StateData(eState)];
	// The closing mark is the tag and its two dollar signs: 2 characters for $$, 6 for $body$.
	const size_t        nClose = strTag.size() + 2;

	while (nPos < n)
	{
		const wchar_t* pDollar = std::wmemchr(p + nPos, L'$', n - nPos);

		if (pDollar == nullptr)
			break;

		nPos = static_cast<size_t>(pDollar - p);

		// The length test comes first because it keeps the two reads after it inside the line.
		if ( (nPos + nClose <= n) && (p[nPos + nClose - 1] == L'$')
			&& (std::wmemcmp(p + nPos + 1, strTag.c_str(), strTag.size()) == 0) )
		{
			eState = START;
			return nPos + nClose;
		}

		// Moves on by one character only, since the dollar that ends a failed match may begin the
		// real mark: with tag a, the text $x$a$ fails at 0 and closes at 2.
		++nPos;
	}

	return n;
}

size_t CSqlLexer::ScanComment(const wchar_t* p, size_t n, size_t nPos, State& eState) const
{
	uint32_t nDepth = StateData(eState);

	while (nPos < n)
	{
		if ( (p[nPos] == L'*') && (nPos + 1 < n) && (p[nPos + 1] == L'/') )
		{
			nPos += 2;

			if (--nDepth == 0)
			{
				eState = START;
				return nPos;
			}
		}
		else if ( (p[nPos] == L'/') && (nPos + 1 < n) && (p[nPos + 1] == L'*') )
		{
			nPos += 2;
			++nDepth;
		}
		else
		{
			++nPos;
		}
	}

	// The depth travels in the state: starting at depth 1, a line that opens one more comment and
	// closes none ends at depth 2, and two closing marks are then needed.
	eState = MakeState(BLOCK_COMMENT, nDepth);
	return n;
}

// The order of the tests matters where first characters overlap: ${ goes before the dollar quote,
// and E' before names. The result is always past nPos, which is what lets the loop in Lex() end.
size_t CSqlLexer::ScanNormal(const wchar_t* p, size_t n, size_t nPos, TokenKind& eKind, State& eState)
{
	const wchar_t ch   = p[nPos];
	const wchar_t next = (nPos + 1 < n) ? p[nPos + 1] : L'\0';

	eState = START;

	if ( (ch == L'-') && (next == L'-') )
	{
		eKind = COMMENT;
		return n;
	}

	if ( (ch == L'/') && (next == L'*') )
	{
		eKind  = COMMENT;
		eState = MakeState(BLOCK_COMMENT, 1);
		return ScanComment(p, n, nPos + 2, eState);
	}

	if ( (ch == L'$') && (next == L'{') )
	{
		const wchar_t* pClose = std::wmemchr(p + nPos, L'}', n - nPos);

		eKind = PARAMETER;
		return (pClose == nullptr) ? n : static_cast<size_t>(pClose - p) + 1;
	}

	if (ch == L'$')
	{
		// $tag$ with a tag that is empty or a name; $1 and the like are positional parameters.
		size_t nEnd = nPos + 1;

		if ( (nEnd < n) && IsNameStart(p[nEnd]) )
		{
			// IsNameChar() accepts a dollar sign, so it is excluded here; otherwise the scan would
			// run over the one that ends the tag.
			while ( (nEnd < n) && IsNameChar(p[nEnd]) && (p[nEnd] != L'$') )
				++nEnd;
		}

		if ( (nEnd < n) && (p[nEnd] == L'$') )
		{
			eKind  = STRING;
			eState = MakeState(DOLLAR, TagIndex(p + nPos + 1, nEnd - nPos - 1));
			return ScanDollar(p, n, nEnd + 1, eState);
		}

		eKind = PLAIN;
		return nPos + 1;
	}

	// Seen only at a token start: in nameE'x' the name scan takes the E, and an ordinary string
	// without backslash escapes follows.
	if ( (ch == L'E' || ch == L'e') && (next == L'\'') )
	{
		eKind  = STRING;
		eState = MakeState(ESCAPED, 0);
		return ScanQuoted(p, n, nPos + 2, L'\'', true, eState);
	}

	if (IsNameStart(ch))
	{
		size_t nEnd = nPos + 1;

		while ( (nEnd < n) && IsNameChar(p[nEnd]) )
			++nEnd;

		eKind = IsKeyword(p + nPos, nEnd - nPos) ? KEYWORD : PLAIN;
		return nEnd;
	}

	if ( IsDigit(ch) || ((ch == L'.') && IsDigit(next)) )
	{
		size_t nEnd = nPos;

		while ( (nEnd < n) && IsDigit(p[nEnd]) )
			++nEnd;

		if ( (nEnd < n) && (p[nEnd] == L'.') )
		{
			++nEnd;

			while ( (nEnd < n) && IsDigit(p[nEnd]) )
				++nEnd;
		}

		// The exponent is taken only when a digit follows, directly or after a sign: 1.5e-3 is one
		// number, while in 1em the number ends after the 1.
		if ( (nEnd + 1 < n) && ((p[nEnd] == L'e') || (p[nEnd] == L'E'))
			&& (IsDigit(p[nEnd + 1]) || (((p[nEnd + 1] == L'+') || (p[nEnd + 1] == L'-')) && (nEnd + 2 < n) && IsDigit(p[nEnd + 2]))) )
		{
			nEnd += 2;

			while ( (nEnd < n) && IsDigit(p[nEnd]) )
				++nEnd;
		}

		eKind = NUMBER;
		return nEnd;
	}

	struct Quote { wchar_t m_chOpen; wchar_t m_chClose; Mode m_eMode; TokenKind m_eKind; };
	static const Quote s_aQuotes[] =
	{
		{ L'\'', L'\'', QUOTED,        STRING },
		{ L'"',  L'"',  DOUBLE_QUOTED, QUOTED_NAME },
		{ L'[',  L']',  BRACKETED,     QUOTED_NAME },
		{ L'`',  L'`',  BACK_QUOTED,   QUOTED_NAME },
	};

	for (const Quote& rQuote : s_aQuotes)
	{
		if (ch == rQuote.m_chOpen)
		{
			eKind  = rQuote.m_eKind;
			// The mode is set before the scan because ScanQuoted() leaves it alone when the quote
			// stays open.
			eState = MakeState(rQuote.m_eMode, 0);
			return ScanQuoted(p, n, nPos + 1, rQuote.m_chClose, false, eState);
		}
	}

	eKind = PLAIN;
	return nPos + 1;
}

CSqlLexer::State CSqlLexer::Lex(const wchar_t* pszLine, size_t nLength, State eState, std::vector<Token>* pTokens)
{
	const wchar_t* p    = pszLine;
	const size_t   n    = nLength;
	size_t         nPos = 0;

	// Offsets count from the start of the line. Tokens join only when they touch: 'a'E'b' gives
	// one STRING of length 7, while a blank between the two keeps them apart.
	auto addToken = [pTokens](size_t nStart, size_t nEnd, TokenKind eKind)
	{
		if ( (pTokens != nullptr) && (eKind != PLAIN) && (nEnd > nStart) )
		{
			// Neighbours of one kind (keywords apart) join into one token.
			if ( !pTokens->empty() && (pTokens->back().m_eKind == eKind)
				&& (pTokens->back().m_nStart + pTokens->back().m_nLength == nStart) && (eKind != KEYWORD) )
				pTokens->back().m_nLength += nEnd - nStart;
			else
				pTokens->push_back(Token{ nStart, nEnd - nStart, eKind });
		}
	};

	// A line that starts inside a string, quoted name or comment goes on with it first.
	switch (StateMode(eState))
	{
		case NORMAL:
			break;

		case QUOTED:        nPos = ScanQuoted(p, n, 0, L'\'', false, eState); addToken(0, nPos, STRING);      break;
		case ESCAPED:       nPos = ScanQuoted(p, n, 0, L'\'', true,  eState); addToken(0, nPos, STRING);      break;
		case DOUBLE_QUOTED: nPos = ScanQuoted(p, n, 0, L'"',  false, eState); addToken(0, nPos, QUOTED_NAME); break;
		case BRACKETED:     nPos = ScanQuoted(p, n, 0, L']',  false, eState); addToken(0, nPos, QUOTED_NAME); break;
		case BACK_QUOTED:   nPos = ScanQuoted(p, n, 0, L'`',  false, eState); addToken(0, nPos, QUOTED_NAME); break;
		case DOLLAR:        nPos = ScanDollar(p, n, 0, eState);               addToken(0, nPos, STRING);      break;
		case BLOCK_COMMENT: nPos = ScanComment(p, n, 0, eState);              addToken(0, nPos, COMMENT);     break;
	}

	while (nPos < n)
	{
		const wchar_t ch = p[nPos];

		if ( (ch == L' ') || (ch == L'\t') || (ch == L'\r') )
		{
			++nPos;
			continue;
		}

		TokenKind eKind = PLAIN;
		State     eNext = START;
		const size_t nEnd = ScanNormal(p, n, nPos, eKind, eNext);

		addToken(nPos, nEnd, eKind);
		nPos   = nEnd;
		eState = eNext;
	}

	// An empty line returns the state it was given, so an open string or comment passes through
	// it.
	return eState;
}
