#pragma once
// The probe checked on a program that makes known objects: its counts must rise by exactly the
// events, pens, windows, menus, accelerator tables and icons the program made.

#include <string>

// Prints what it saw; true when every count rose by what was made. Throws CSoakFailure.
bool CheckProbe(const std::wstring& strProbe, const std::wstring& strTarget);
