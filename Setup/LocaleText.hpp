#pragma once
// Texts of the user's locale settings and the system's date and time formatting.

#include <Tarvix/String.hpp>
#include <windows.h>

// GetLocaleInfoW of the user's default locale; empty when the setting cannot be read.
CString LocaleText(LCTYPE nType);

// GetDateFormatW / GetTimeFormatW of the user's default locale with the flags given. The length
// is asked of the system first and a buffer of exactly that size is used; empty on failure.
CString SystemDateText(const SYSTEMTIME& oTime, DWORD nFlags);
CString SystemTimeText(const SYSTEMTIME& oTime, DWORD nFlags);
