#pragma once
// Splitting a text as the run-time library's tokeniser does: the tokens are the runs of
// characters between separators; runs of separators, and separators at either end, give no token.

#include <Tarvix/StrArray.hpp>

CStrArray SplitTokens(const tchar* pszText, tchar cSep);
