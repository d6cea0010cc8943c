/*
 * Splits a text at one separator character, then drops the empty tokens from what CStrTok::Split
 * returns.
 */
#include "TokenSplit.hpp"
#include <Tarvix/StrTok.hpp>

CStrArray SplitTokens(const tchar* pszText, tchar cSep)
{
	CStrArray astrTokens;
	CStrArray astrParts;

	CStrTok::Split(pszText, cSep, astrTokens, CStrTok::MERGE_SEPS);

	for (size_t i = 0; i < astrTokens.Size(); ++i)
		if (!astrTokens[i].Empty())
			astrParts.Add(astrTokens[i]);

	return astrParts;
}
