#pragma once
// CStrTok: splits a text at separator characters (any one of them separates).

#include <Tarvix/String.hpp>

class CStrArray;

class CStrTok
{
public:
	enum Flags
	{
		MERGE_SEPS  = 0x0001,	// A run of separators counts as one.
		RETURN_SEPS = 0x0002,	// Separators are returned as tokens of their own.
	};

	// The text is not copied: keep it alive and unchanged while the tokeniser is used.
	CStrTok(const tchar* pszString, const tchar* pszSeps, int nFlags = 0);

	bool MoreTokens() const;
	// The next token; requires MoreTokens().
	CString NextToken();

	// Append every token to the array; return its size. Both texts non-null.
	static size_t Split(const tchar* pszString, const tchar* pszSeps, CStrArray& astrTokens, int nFlags = 0);
	static size_t Split(const tchar* pszString, tchar cSep, CStrArray& astrTokens, int nFlags = 0);

private:
	enum State
	{
		NO_MORE    = -1,
		TEXT_NEXT  = 1,
		SEPS_NEXT  = 2,
	};

	const tchar* m_pszString;
	CString      m_strSeps;
	int          m_nFlags;
	int          m_nState;

	bool IsSeparator(tchar cChar) const;
};
