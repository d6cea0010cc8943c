#pragma once
// CStrCvt: conversions between values and their text.

#include <Tarvix/String.hpp>
#include <windows.h>
#include <ctime>

class CStrCvt
{
public:
	// The number base a parse accepts.
	enum ParseFlags
	{
		PARSE_ANY_FORMAT   = 0,		// the prefix decides: 0x hexadecimal, 0 octal, else decimal
		PARSE_OCTAL_ONLY   = 8,
		PARSE_DECIMAL_ONLY = 10,
		PARSE_HEX_ONLY     = 16,
	};

	// Decimal text. All three use the signed conversion, so an unsigned value above 2147483647 is
	// written as a negative number (ParseUInt() reads it back unchanged).
	static CString FormatInt(int nValue);
	static CString FormatUInt(unsigned int nValue);
	static CString FormatLong(long nValue);
	// 16 significant digits.
	static CString FormatDouble(double dValue);
	// Local time as "%Y-%m-%d" / "%Y-%m-%d %H:%M:%S".
	static CString FormatDate(__time64_t tValue);
	static CString FormatDateTime(__time64_t tValue);
	// The system's message text for the code, trimmed; empty when the system has none.
	static CString FormatError(DWORD dwError);

	// Leading white space is skipped; anything after the number, or no number at all, raises
	// CStrCvtException "Invalid format"; overflow raises "Number out of range".
	static int           ParseInt(const tchar* pszValue, int nFlags = PARSE_ANY_FORMAT);
	static unsigned int  ParseUInt(const tchar* pszValue, int nFlags = PARSE_ANY_FORMAT);
	static long          ParseLong(const tchar* pszValue, int nFlags = PARSE_ANY_FORMAT);
	static double        ParseDouble(const tchar* pszValue);
};
