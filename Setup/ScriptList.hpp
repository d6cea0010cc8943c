#pragma once
// The lists of a setup script. A list named by a singular word W lives in the section "Ws"; its
// key "Count" gives the number of items (0 when missing) and the items are the keys "W[0]" to
// "W[Count-1]". A missing item reads as an empty string.
//
// A script's count may be far beyond the items it holds (a damaged or hostile script says
// 2147483647): neither reader reads or keeps an item for every index the count allows.

#include <Tarvix/IniFile.hpp>
#include <Tarvix/StrArray.hpp>

// The items in order, up to and with the first empty one, which ends the list: a list whose
// items all have values has Count of them.
CStrArray ReadScriptList(const CIniFile& rScript, const tchar* pszItem);

// The items that are not empty, in order. Only the indexes that the section's keys hold are read.
CStrArray ReadScriptItems(const CIniFile& rScript, const tchar* pszItem);
