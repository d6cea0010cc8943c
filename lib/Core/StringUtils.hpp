#pragma once
// printf-style formatting, number and boolean formatting and parsing, case mapping and trimming.
//
// Formats follow the Microsoft run time's rules in every path: in a wide format "%s" is a wide
// string, "%hs" a narrow one, "%I64d"/"%I64u" 64-bit integers. (The standard swprintf family may be
// mingw's C99 printf, where "%s" is narrow; never use it for these formats.)

#include <Core/Types.hpp>
#include <cstdarg>

namespace Core
{

// Formats the values; raises BadLogicException on an invalid format.
tstring Fmt(const tchar* pszFormat, ...);
// The same with an argument list started by the caller (the list itself is left unread).
tstring FmtEx(const tchar* pszFormat, va_list args);

// Value to text: bool gives "1" or "0"; integers their decimal text.
template<typename T> tstring format(T value);

template<> tstring format<bool>(bool value);
template<> tstring format<int>(int value);
template<> tstring format<unsigned int>(unsigned int value);
template<> tstring format<long>(long value);
template<> tstring format<unsigned long>(unsigned long value);
template<> tstring format<long long>(long long value);
template<> tstring format<unsigned long long>(unsigned long long value);

// Text to value: optional white space, a base-10 number (optional sign), optional white space.
// Raises ParseException "Invalid number: '%s'"; bool accepts only 0 and 1 ("Invalid boolean: '%s'").
template<typename T> T parse(const tstring& str);

template<> bool parse<bool>(const tstring& str);
template<> int parse<int>(const tstring& str);
template<> unsigned int parse<unsigned int>(const tstring& str);
template<> long parse<long>(const tstring& str);
template<> unsigned long parse<unsigned long>(const tstring& str);
template<> long long parse<long long>(const tstring& str);
template<> unsigned long long parse<unsigned long long>(const tstring& str);

// Case mapping through the global locale's wide character-type facet.
void makeUpper(tstring& str);
tstring createUpper(const tstring& str);
void makeLower(tstring& str);
tstring createLower(const tstring& str);

// White space is exactly space, tab, carriage return and line feed.
void trimLeft(tstring& str);
void trimRight(tstring& str);
void trim(tstring& str);
tstring createTrimmed(const tstring& str);

} // namespace Core
