#include <Core/StringUtils.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <locale>

// msvcrt's own printf functions (Microsoft format semantics), declared by <wchar.h>:
//   _vscwprintf counts the characters a format produces; _vsnwprintf prints at most n characters
//   and returns -1 when the text does not fit.

namespace Core
{

namespace
{

inline bool IsWhiteSpace(tchar c)
{
	return (c == L' ') || (c == L'\t') || (c == L'\r') || (c == L'\n');
}

inline bool IsDigit(tchar c)
{
	return (c >= L'0') && (c <= L'9');
}

// Prints one value into a stack buffer of N characters.
template<size_t N, typename T>
tstring FormatValue(const tchar* pszFormat, T value)
{
	tchar szBuffer[N];

	int nResult = _snwprintf(szBuffer, N, pszFormat, value);

	if (nResult < 0)
		throw BadLogicException(Fmt(L"Insufficient sized buffer passed in format<>(). Result: %d", nResult));

	return tstring(szBuffer, static_cast<size_t>(nResult));
}

// The run-time conversions, one per result type (end pointer out, base 10, errno on overflow).
inline long Convert(const tchar* psz, tchar** ppszEnd, long*)
{
	return wcstol(psz, ppszEnd, 10);
}

inline unsigned long Convert(const tchar* psz, tchar** ppszEnd, unsigned long*)
{
	return wcstoul(psz, ppszEnd, 10);
}

inline long long Convert(const tchar* psz, tchar** ppszEnd, long long*)
{
	return _wcstoi64(psz, ppszEnd, 10);
}

inline unsigned long long Convert(const tchar* psz, tchar** ppszEnd, unsigned long long*)
{
	return _wcstoui64(psz, ppszEnd, 10);
}

[[noreturn]] void ThrowInvalidNumber(const tstring& str)
{
	throw ParseException(Fmt(L"Invalid number: '%s'", str.c_str()));
}

// White space, a base-10 number, white space; the number is converted as the type R and the
// text is rejected unless everything between the white space is an optional sign and ASCII digits
// (so the run time's own white-space skipping and non-ASCII digits never sneak in).
template<typename R>
R ParseNumber(const tstring& str)
{
	const tchar* psz = str.c_str();

	while (IsWhiteSpace(*psz))
		++psz;

	const tchar* pszDigits = psz;

	if ((*pszDigits == L'+') || (*pszDigits == L'-'))
		++pszDigits;

	if (!IsDigit(*pszDigits))
		ThrowInvalidNumber(str);

	const tchar* pszDigitsEnd = pszDigits;

	while (IsDigit(*pszDigitsEnd))
		++pszDigitsEnd;

	tchar* pszEnd = nullptr;

	errno = 0;
	R value = Convert(psz, &pszEnd, static_cast<R*>(nullptr));

	if ((errno != 0) || (pszEnd != pszDigitsEnd))
		ThrowInvalidNumber(str);

	const tchar* pszRest = pszEnd;

	while (IsWhiteSpace(*pszRest))
		++pszRest;

	// A NUL ends the number check, whether it is the terminator or inside the string.
	if (*pszRest != L'\0')
		ThrowInvalidNumber(str);

	return value;
}

const std::ctype<tchar>& CharFacet()
{
	return std::use_facet<std::ctype<tchar>>(std::locale());
}

} // namespace

tstring Fmt(const tchar* pszFormat, ...)
{
	va_list args;
	va_start(args, pszFormat);

	try
	{
		tstring str = FmtEx(pszFormat, args);
		va_end(args);
		return str;
	}
	catch (...)
	{
		va_end(args);
		throw;
	}
}

tstring FmtEx(const tchar* pszFormat, va_list args)
{
	ASSERT(pszFormat != nullptr);

	if (pszFormat == nullptr)
		return tstring();

	va_list argsCount;
	va_copy(argsCount, args);
	int nLength = _vscwprintf(pszFormat, argsCount);
	va_end(argsCount);

	if (nLength < 0)
		throw BadLogicException(Fmt(L"Invalid format or buffer size used in Fmt(). Result: %d", nLength));

	if (nLength == 0)
		return tstring();

	tstring str(static_cast<size_t>(nLength), L'\0');

	va_list argsPrint;
	va_copy(argsPrint, args);
	int nResult = _vsnwprintf(&str[0], static_cast<size_t>(nLength), pszFormat, argsPrint);
	va_end(argsPrint);

	if (nResult < 0)
		throw BadLogicException(Fmt(L"Invalid format or buffer size used in Fmt(). Result: %d", nResult));

	ASSERT(static_cast<size_t>(nResult) == static_cast<size_t>(nLength));

	return str;
}

template<> tstring format<bool>(bool value)
{
	return value ? L"1" : L"0";
}

template<> tstring format<int>(int value)
{
	return FormatValue<12>(L"%d", value);
}

template<> tstring format<unsigned int>(unsigned int value)
{
	return FormatValue<12>(L"%u", value);
}

template<> tstring format<long>(long value)
{
	return FormatValue<12>(L"%ld", value);
}

template<> tstring format<unsigned long>(unsigned long value)
{
	return FormatValue<12>(L"%lu", value);
}

template<> tstring format<long long>(long long value)
{
	return FormatValue<21>(L"%I64d", value);
}

template<> tstring format<unsigned long long>(unsigned long long value)
{
	return FormatValue<22>(L"%I64u", value);
}

static_assert(sizeof(long) == 4, "long must be 32 bits");
static_assert(sizeof(long long) == 8, "long long must be 64 bits");

template<> int parse<int>(const tstring& str)
{
	return static_cast<int>(ParseNumber<long>(str));
}

template<> unsigned int parse<unsigned int>(const tstring& str)
{
	return static_cast<unsigned int>(ParseNumber<unsigned long>(str));
}

template<> long parse<long>(const tstring& str)
{
	return ParseNumber<long>(str);
}

template<> unsigned long parse<unsigned long>(const tstring& str)
{
	return ParseNumber<unsigned long>(str);
}

template<> long long parse<long long>(const tstring& str)
{
	return ParseNumber<long long>(str);
}

template<> unsigned long long parse<unsigned long long>(const tstring& str)
{
	return ParseNumber<unsigned long long>(str);
}

template<> bool parse<bool>(const tstring& str)
{
	unsigned int nValue = parse<unsigned int>(str);

	if (nValue > 1)
		throw ParseException(Fmt(L"Invalid boolean: '%s'", str.c_str()));

	return (nValue == 1);
}

void makeUpper(tstring& str)
{
	if (str.empty())
		return;

	CharFacet().toupper(&str[0], &str[0] + str.size());
}

tstring createUpper(const tstring& str)
{
	tstring strCopy(str);
	makeUpper(strCopy);
	return strCopy;
}

void makeLower(tstring& str)
{
	if (str.empty())
		return;

	CharFacet().tolower(&str[0], &str[0] + str.size());
}

tstring createLower(const tstring& str)
{
	tstring strCopy(str);
	makeLower(strCopy);
	return strCopy;
}

void trimLeft(tstring& str)
{
	size_t nFirst = 0;

	while ((nFirst < str.size()) && IsWhiteSpace(str[nFirst]))
		++nFirst;

	str.erase(0, nFirst);
}

void trimRight(tstring& str)
{
	size_t nEnd = str.size();

	while ((nEnd > 0) && IsWhiteSpace(str[nEnd - 1]))
		--nEnd;

	str.erase(nEnd);
}

void trim(tstring& str)
{
	trimLeft(str);
	trimRight(str);
}

tstring createTrimmed(const tstring& str)
{
	tstring strCopy(str);
	trim(strCopy);
	return strCopy;
}

} // namespace Core
