#pragma once
// Splits SQL text into the kinds of token a query editor colours, one line at a time.
//
// Lex() takes one line (without its line break) and the state at its start, and gives the state at
// the start of the next line, so an editor keeps one state per line and re-lexes from an edited line
// only until a line starts in the state it had before. The states: plain SQL; inside '...' (with ''
// inside), E'...' (backslash escapes too), $tag$...$tag$, "...", [...] or `...`; or inside /* */
// comments nested to some depth, as PostgreSQL nests them. A state is a number that compares equal
// when the lexer would go on alike; the tags of dollar quotes are kept by the lexer for that.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSqlLexer
{
public:
	typedef uint32_t State;

	enum TokenKind { PLAIN, KEYWORD, STRING, QUOTED_NAME, COMMENT, NUMBER, PARAMETER, KIND_COUNT };

	struct Token
	{
		size_t    m_nStart;
		size_t    m_nLength;
		TokenKind m_eKind;
	};

	// The state at the start of the text.
	static constexpr State START = 0;

	CSqlLexer();

	// Lexes one line starting in eState; appends its tokens (only those that are not PLAIN) when
	// pTokens is given. Returns the state at the start of the next line.
	State Lex(const wchar_t* pszLine, size_t nLength, State eState, std::vector<Token>* pTokens);

	// Whether the word is an SQL keyword (any case).
	static bool IsKeyword(const wchar_t* pszWord, size_t nLength);

private:
	enum Mode { NORMAL, QUOTED, ESCAPED, DOLLAR, DOUBLE_QUOTED, BRACKETED, BACK_QUOTED, BLOCK_COMMENT };

	std::vector<std::wstring> m_vTags;

	static State MakeState(Mode eMode, uint32_t nData) { return static_cast<State>(eMode) | (nData << 4); }
	static Mode  StateMode(State eState) { return static_cast<Mode>(eState & 0xF); }
	static uint32_t StateData(State eState) { return eState >> 4; }

	uint32_t TagIndex(const wchar_t* pszTag, size_t nLength);

	// Each scans from nPos in its mode; returns where the token ends and sets eState to the state
	// there (NORMAL when it closed).
	size_t ScanQuoted(const wchar_t* p, size_t n, size_t nPos, wchar_t chClose, bool bEscapes, State& eState) const;
	size_t ScanDollar(const wchar_t* p, size_t n, size_t nPos, State& eState) const;
	size_t ScanComment(const wchar_t* p, size_t n, size_t nPos, State& eState) const;

	// A token that starts in plain SQL at nPos: its kind and end; eState as above.
	size_t ScanNormal(const wchar_t* p, size_t n, size_t nPos, TokenKind& eKind, State& eState);

	static bool IsNameStart(wchar_t ch);
	static bool IsNameChar(wchar_t ch);
	static bool IsDigit(wchar_t ch) { return (ch >= L'0') && (ch <= L'9'); }
};
