/*
 * Turns numbers, times and system error codes into text and parses numbers back. The parse
 * functions share one pattern: check the arguments, clear errno, call the C library, then let
 * CheckParse() judge where the conversion stopped and whether it overflowed. Failed parses are
 * reported by CStrCvtException.
 */
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrCvtException.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <stdlib.h>
#include <time.h>

namespace
{

// Checks the end of a conversion: something was converted, nothing follows it, no overflow.
void CheckParse(const tchar* pszValue, const tchar* pszEnd, int nErrNo)
{
	// No digits at all (an empty or blank text) is not a number.
	if ((pszEnd == pszValue) || (*pszEnd != L'\0'))
		throw CStrCvtException(CStrCvtException::E_INVALID_FORMAT);

	// Format is judged before range, so an overlong number followed by a letter counts as an
	// invalid format.
	if (nErrNo == ERANGE)
		throw CStrCvtException(CStrCvtException::E_OUT_OF_RANGE);
}

bool IsBase(int nFlags)
{
	return (nFlags == CStrCvt::PARSE_ANY_FORMAT) || (nFlags == CStrCvt::PARSE_OCTAL_ONLY)
	    || (nFlags == CStrCvt::PARSE_DECIMAL_ONLY) || (nFlags == CStrCvt::PARSE_HEX_ONLY);
}

// nChars includes the terminator and must not exceed the 32 characters of szBuffer. A date such as
// 2024-01-31 has 10 characters and needs 11; with the time it has 19 and needs 20.
CString FormatTime(__time64_t tValue, const tchar* pszFormat, size_t nChars, const tchar* pszFunction)
{
	tchar            szBuffer[32] = { L'\0' };
	const struct tm* pTime        = _localtime64(&tValue);

	// A time the run time cannot convert (before 1970, or after 3000) gives no text either.
	if ((pTime == nullptr) || (wcsftime(szBuffer, nChars, pszFormat, pTime) == 0))
		throw Core::BadLogicException(Core::Fmt(L"Insufficient buffer size used in %s", pszFunction));

	return CString(szBuffer);
}

} // namespace

CString CStrCvt::FormatInt(int nValue)
{
	return CString(Core::Fmt(L"%d", nValue));
}

CString CStrCvt::FormatUInt(unsigned int nValue)
{
	// 4294967295 is written as "-1", which wcstoul() in ParseUInt() converts back to 4294967295.
	return CString(Core::Fmt(L"%d", static_cast<int>(nValue)));
}

CString CStrCvt::FormatLong(long nValue)
{
	return CString(Core::Fmt(L"%ld", nValue));
}

CString CStrCvt::FormatDouble(double dValue)
{
	// _gcvt() writes at most 16 digits, a sign, a point and an exponent of "e+308".
	char szBuffer[_CVTBUFSIZE] = { '\0' };

	_gcvt(dValue, 16, szBuffer);

	CString str;

	for (const char* psz = szBuffer; *psz != '\0'; ++psz)
		str += static_cast<tchar>(static_cast<unsigned char>(*psz));

	return str;
}

CString CStrCvt::FormatDate(__time64_t tValue)
{
	return FormatTime(tValue, L"%Y-%m-%d", 11, L"CStrCvt::FormatDate()");
}

CString CStrCvt::FormatDateTime(__time64_t tValue)
{
	return FormatTime(tValue, L"%Y-%m-%d %H:%M:%S", 20, L"CStrCvt::FormatDateTime()");
}

CString CStrCvt::FormatError(DWORD dwError)
{
	tchar*      pszMessage = nullptr;
	const DWORD dwFlags    = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
	                       | FORMAT_MESSAGE_IGNORE_INSERTS;

	// With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
	// pszMessage, hence the cast of a pointer to the pointer. That buffer must be freed with
	// LocalFree(), also when the copy throws.
	const DWORD nLength = ::FormatMessageW(dwFlags, NULL, dwError, LANG_USER_DEFAULT,
		reinterpret_cast<tchar*>(&pszMessage), 0, NULL);

	CString str;

	if ((nLength != 0) && (pszMessage != nullptr))
	{
		try
		{
			str.Copy(pszMessage, nLength);
		}
		catch (...)
		{
			::LocalFree(pszMessage);
			throw;
		}
	}

	if (pszMessage != nullptr)
		::LocalFree(pszMessage);

	// System messages usually end in a line break, which is removed here.
	str.Trim(true, true);

	return str;
}

int CStrCvt::ParseInt(const tchar* pszValue, int nFlags)
{
	// On Windows long and int are both 32 bits, so the cast loses nothing and ParseLong() has
	// already caught an overflow.
	return static_cast<int>(ParseLong(pszValue, nFlags));
}

long CStrCvt::ParseLong(const tchar* pszValue, int nFlags)
{
	ASSERT(pszValue != nullptr);
	ASSERT(IsBase(nFlags));

	if ((pszValue == nullptr) || !IsBase(nFlags))
		throw CStrCvtException(CStrCvtException::E_INVALID_FORMAT);

	tchar* pszEnd = nullptr;

	// The C library sets errno on overflow but does not clear it on success, so an old ERANGE
	// would be taken for a new one. With PARSE_ANY_FORMAT "0x1F" gives 31 and "017" gives 15.
	errno = 0;
	const long nValue = wcstol(pszValue, &pszEnd, nFlags);
	CheckParse(pszValue, pszEnd, errno);

	return nValue;
}

unsigned int CStrCvt::ParseUInt(const tchar* pszValue, int nFlags)
{
	ASSERT(pszValue != nullptr);
	ASSERT(IsBase(nFlags));

	if ((pszValue == nullptr) || !IsBase(nFlags))
		throw CStrCvtException(CStrCvtException::E_INVALID_FORMAT);

	tchar* pszEnd = nullptr;

	errno = 0;
	const unsigned long nValue = wcstoul(pszValue, &pszEnd, nFlags);
	CheckParse(pszValue, pszEnd, errno);

	return static_cast<unsigned int>(nValue);
}

double CStrCvt::ParseDouble(const tchar* pszValue)
{
	ASSERT(pszValue != nullptr);

	if (pszValue == nullptr)
		throw CStrCvtException(CStrCvtException::E_INVALID_FORMAT);

	tchar* pszEnd = nullptr;

	errno = 0;
	const double dValue = wcstod(pszValue, &pszEnd);
	CheckParse(pszValue, pszEnd, errno);

	return dValue;
}
