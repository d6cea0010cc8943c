#pragma once
// The lists of a setup script. A list named by a singular word W lives in the section "Ws"; its
// key "Count" gives the number of items (0 when missing) and the items are the keys "W[0]" to
// "W[Count-1]". A missing item reads as an empty string, so the list always has Count items.

#include <Tarvix/IniFile.hpp>
#include <Tarvix/StrArray.hpp>

CStrArray ReadScriptList(const CIniFile& rScript, const tchar* pszItem);
