#include <Hadrix/DoubleText.hpp>
#include <Core/Debug.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <system_error>

// How the digits are chosen. The text is "%.Pg" for the smallest P from 6 up that reads back.
// The nearest P-digit decimal, which is what "%.Pg" prints, reads back whenever any P-digit decimal
// does, as long as the double's neighbours are equally far away on both sides; then P is the
// number of digits k of the shortest decimal that reads back (at least 6), and "%.Pg" shows those
// k digits: for k <= 6 the nearest six-digit decimal is the shortest one padded with zeros, as a
// double's neighbours lie far closer than one unit in the sixth digit. So the text is the shortest
// decimal laid out as "%g" lays out a number, which is what is written here, without the run
// time's printf (slow under Wine).
//
// The shortest decimal comes from one of two places. Most values a database holds are short
// decimals (prices, amounts, counts): for those, d * 10^s is found to be a whole number m for a
// small scale s, and m / 10^s reads back as d; the smallest such s gives the shortest decimal, and
// with at most 15 digits there is no other decimal of as few digits that reads back. Every other
// value takes std::to_chars's shortest text. Three kinds of value are left to the run time's
// printf, where "%.Pg" may show other digits than the shortest decimal: a power of two, which has a
// nearer neighbour below than above (its text is confirmed by reading it back, one digit more at a
// time); a subnormal value, whose few bits make six digits more than it needs; and a value that
// lies exactly halfway between two decimals of as many digits as it shows, a tie the run time and
// std::to_chars break differently. Short decimals are never such ties: a decimal of 15 digits or
// fewer reads back in place of a longer exact one only when that has at least 18 digits.

namespace
{

const int DEFAULT_PRECISION = 6;	// "%g"
const int MAX_PRECISION = 17;		// always reads back

// The short decimals: whole numbers below 10^15 (so that no other decimal of as many digits reads
// back, and d * 10^s stays far below 2^53, where rounding it finds the nearest whole number), at
// scales up to 10^22 (the largest power of ten a double holds exactly).
const double MAX_SHORT = 1e15;
const double MIN_SHORT = 1e-7;
const int MAX_SCALE = 22;

const double POWERS_OF_TEN[MAX_SCALE + 1] =
{
	1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16,
	1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// A decimal: its significant digits (no leading or trailing zeros) as characters, and the power
// of ten of the first one.
struct Decimal
{
	char	m_szDigits[24];
	int		m_nDigits;
	int		m_nExponent;
};

#if defined(__i386__) && !defined(__SSE2_MATH__)
// The x87 unit rounds to the precision its control word names, which the run time may leave at
// 64 bits: while this lives it rounds every result to a double's 53 bits, as IEEE arithmetic does.
class CDoubleRounding
{
public:
	CDoubleRounding()
	{
		__asm__ __volatile__ ("fnstcw %0" : "=m" (m_nSaved) : : "memory");
		const unsigned short nControl = static_cast<unsigned short>((m_nSaved & ~0x0300) | 0x0200);
		__asm__ __volatile__ ("fldcw %0" : : "m" (nControl) : "memory");
	}

	~CDoubleRounding()
	{
		__asm__ __volatile__ ("fldcw %0" : : "m" (m_nSaved) : "memory");
	}

private:
	unsigned short m_nSaved;
};
#else
// SSE2 arithmetic rounds every double to double already.
class CDoubleRounding
{
public:
	CDoubleRounding() {}
	~CDoubleRounding() {}
};
#endif

//! Writes the decimal digits of n (below 10^8) into psz, nWidth of them with leading zeros.
void WriteDigits(uint32_t n, int nWidth, char* psz)
{
	for (int i = nWidth - 1; i >= 0; --i)
	{
		psz[i] = static_cast<char>('0' + (n % 10));
		n /= 10;
	}
}

// Whole numbers below 2^52 are rounded to and taken from doubles by adding 2^52: the sum's
// mantissa bits are the whole number (without the x87 unit's slow changes of rounding mode that a
// conversion or std::floor makes). Both need double rounding (CDoubleRounding).
const double TWO_TO_52 = 4503599627370496.0;

//! The nearest whole number to 0 <= d < 2^51 (a tie may go either way).
double Round(double dValue)
{
	return (dValue + TWO_TO_52) - TWO_TO_52;
}

//! A whole number 0 <= d < 2^32 as an integer.
uint32_t WholeBits(double dWhole)
{
	const double dShifted = dWhole + TWO_TO_52;
	uint64_t nBits = 0;

	memcpy(&nBits, &dShifted, sizeof(nBits));
	return static_cast<uint32_t>(nBits);
}

//! The digits of the whole number m (1 <= m < 10^15, held exactly), without trailing zeros.
void SetDigits(double dWhole, Decimal& oDecimal)
{
	// Two halves of eight digits at most, so the digits are found in 32 bits: the rounded
	// dWhole / 10^8 is a whole number, or lies within 10^-8 of one and never halfway.
	double dHigh = Round(dWhole / 1e8);

	if (dHigh * 1e8 > dWhole)
		dHigh -= 1.0;

	const uint32_t nHigh = WholeBits(dHigh);
	const uint32_t nLow = WholeBits(dWhole - dHigh * 1e8);
	char szDigits[16];
	int nLength = 0;

	if (nHigh > 0)
	{
		int nWidth = 1;

		for (uint32_t n = nHigh; n >= 10; n /= 10)
			++nWidth;

		WriteDigits(nHigh, nWidth, szDigits);
		WriteDigits(nLow, 8, szDigits + nWidth);
		nLength = nWidth + 8;
	}
	else
	{
		int nWidth = 1;

		for (uint32_t n = nLow; n >= 10; n /= 10)
			++nWidth;

		WriteDigits(nLow, nWidth, szDigits);
		nLength = nWidth;
	}

	oDecimal.m_nExponent += nLength - 1;

	while ((nLength > 1) && (szDigits[nLength - 1] == '0'))
		--nLength;

	memcpy(oDecimal.m_szDigits, szDigits, static_cast<size_t>(nLength));
	oDecimal.m_nDigits = nLength;
}

//! The shortest decimal of a positive value when it has at most 15 digits at a scale up to
//! 10^22; false otherwise. Needs double rounding (CDoubleRounding).
__attribute__((noinline)) bool ShortDecimal(double dValue, Decimal& oDecimal)
{
	// Below this a short decimal would need a scale beyond 10^22 to reach 15 digits: not worth
	// the tries.
	if (dValue < MIN_SHORT)
		return false;

	for (int nScale = 0; nScale <= MAX_SCALE; ++nScale)
	{
		const double dScaled = dValue * POWERS_OF_TEN[nScale];

		if (dScaled >= MAX_SHORT)
			return false;

		const double dWhole = Round(dScaled);

		// A decimal reader gives the double nearest to m / 10^s, which is the rounded quotient.
		if ((dWhole >= 1.0) && (dWhole / POWERS_OF_TEN[nScale] == dValue))
		{
			oDecimal.m_nExponent = -nScale;
			SetDigits(dWhole, oDecimal);
			return true;
		}
	}

	return false;
}

//! The shortest decimal of a positive finite value, by std::to_chars.
void ShortestDecimal(double dValue, Decimal& oDecimal)
{
	char szText[DOUBLE_TEXT_SIZE];
	const std::to_chars_result oResult = std::to_chars(szText, szText + sizeof(szText), dValue,
													   std::chars_format::scientific);
	const char* psz = szText;
	int nDigits = 0;

	for (; (psz != oResult.ptr) && (*psz != 'e'); ++psz)
	{
		if ((*psz >= '0') && (*psz <= '9'))
			oDecimal.m_szDigits[nDigits++] = *psz;
	}

	while ((nDigits > 1) && (oDecimal.m_szDigits[nDigits - 1] == '0'))
		--nDigits;

	oDecimal.m_nDigits = nDigits;

	// The exponent: 'e', a sign, then its digits.
	int nExponent = 0;
	const bool bNegative = (psz + 1 < oResult.ptr) && (psz[1] == '-');

	for (psz += 2; psz < oResult.ptr; ++psz)
		nExponent = nExponent * 10 + (*psz - '0');

	oDecimal.m_nExponent = bNegative ? -nExponent : nExponent;
}

uint64_t BitsOf(double dValue)
{
	uint64_t nBits = 0;

	memcpy(&nBits, &dValue, sizeof(nBits));
	return nBits;
}

//! A normal double whose mantissa bits are all zero: its lower neighbour is nearer than its upper.
bool IsPowerOfTwo(double dValue)
{
	const uint64_t nBits = BitsOf(dValue);

	return ((nBits & 0x000FFFFFFFFFFFFFull) == 0) && (((nBits >> 52) & 0x7FF) > 1);
}

//! A subnormal double has fewer significant bits than a normal one: "%g" may then show six digits
//! where fewer read back (4.94066e-324 for 5e-324).
bool IsSubnormal(double dValue)
{
	return ((BitsOf(dValue) >> 52) & 0x7FF) == 0;
}

//! Whether "%.Pg" of a positive double meets a tie: its exact value halfway between two decimals
//! of P digits (P = max(6, the shortest decimal's digits)). The run time rounds a tie away from
//! zero, std::to_chars to the even digit. A double's exact decimal has as many fractional digits
//! as it has fractional bits, the last one a 5, so it ties when those and its whole digits make
//! P + 1. (Below 1 the exact decimal is far longer than 18 digits, and from 2^53 up it is whole.)
bool MayTie(double dValue, int nDigits)
{
	const int nPrecision = (nDigits <= DEFAULT_PRECISION) ? DEFAULT_PRECISION : nDigits;

	if ((dValue < 1.0) || (dValue >= 9007199254740992.0))
		return false;

	const uint64_t nBits = BitsOf(dValue);
	const int nExponent = static_cast<int>((nBits >> 52) & 0x7FF) - 1023;
	uint64_t nMantissa = (nBits & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull;
	int nFractionBits = 52 - nExponent;

	while ((nFractionBits > 0) && ((nMantissa & 1) == 0))
	{
		nMantissa >>= 1;
		--nFractionBits;
	}

	if (nFractionBits <= 0)
		return false;

	int nWholeDigits = 1;

	while ((nWholeDigits < MAX_SCALE) && (dValue >= POWERS_OF_TEN[nWholeDigits]))
		++nWholeDigits;

	return nWholeDigits + nFractionBits == nPrecision + 1;
}

size_t PrintPrecision(double dValue, int nPrecision, tchar (&szText)[DOUBLE_TEXT_SIZE])
{
	const int nLength = _snwprintf(szText, DOUBLE_TEXT_SIZE, L"%.*g", nPrecision, dValue);

	ASSERT((nLength > 0) && (nLength < static_cast<int>(DOUBLE_TEXT_SIZE)));

	szText[DOUBLE_TEXT_SIZE - 1] = L'\0';

	return (nLength > 0) ? static_cast<size_t>(nLength) : wcslen(szText);
}

//! Whether the text reads back as exactly the value, by the standard's correctly rounded reading.
//! (mingw's wcstod misreads about one shortest text in ten thousand, e.g. 0.05363279817382181.)
//! std::from_chars reads short decimals with one multiplication, which is exact only with double
//! rounding: with the x87 unit's 64 bits "3.8222244e25" read as 3.8222243999999998e+25.
bool ReadsBack(const tchar* pszText, double dValue)
{
	CDoubleRounding oRounding;

	char szText[DOUBLE_TEXT_SIZE];
	size_t nLength = 0;

	for (; (pszText[nLength] != L'\0') && (nLength < DOUBLE_TEXT_SIZE); ++nLength)
		szText[nLength] = static_cast<char>(pszText[nLength]);

	double dRead = 0.0;
	const std::from_chars_result oResult = std::from_chars(szText, szText + nLength, dRead);

	return (oResult.ec == std::errc()) && (oResult.ptr == szText + nLength)
		&& (memcmp(&dRead, &dValue, sizeof(dValue)) == 0);
}

//! The run time's "%.Pg" for the smallest P from nShortest (at least 6) that reads back.
size_t PrintShortest(double dValue, int nShortest, tchar (&szText)[DOUBLE_TEXT_SIZE])
{
	int nPrecision = (nShortest <= DEFAULT_PRECISION) ? DEFAULT_PRECISION : nShortest;
	size_t nLength = PrintPrecision(dValue, nPrecision, szText);

	while (!ReadsBack(szText, dValue) && (nPrecision < MAX_PRECISION))
	{
		++nPrecision;
		nLength = PrintPrecision(dValue, nPrecision, szText);
	}

	return nLength;
}

size_t CopyName(const tchar* pszName, tchar (&szText)[DOUBLE_TEXT_SIZE])
{
	const size_t nLength = wcslen(pszName);

	wmemcpy(szText, pszName, nLength + 1);
	return nLength;
}

//! The decimal as "%.Pg" shows it with P = max(6, digits): in exponent form when the exponent is
//! below -4 or at least P, with the run time's sign and at least three exponent digits; trailing
//! zeros and a bare point are not shown.
size_t LayOut(bool bNegative, const Decimal& oDecimal, tchar (&szText)[DOUBLE_TEXT_SIZE])
{
	const int nPrecision = (oDecimal.m_nDigits <= DEFAULT_PRECISION) ? DEFAULT_PRECISION : oDecimal.m_nDigits;
	const int nExponent = oDecimal.m_nExponent;
	const char* pszDigits = oDecimal.m_szDigits;
	const int nDigits = oDecimal.m_nDigits;
	tchar* p = szText;

	if (bNegative)
		*p++ = L'-';

	if ((nExponent < -4) || (nExponent >= nPrecision))
	{
		*p++ = static_cast<tchar>(pszDigits[0]);

		if (nDigits > 1)
		{
			*p++ = L'.';
			for (int i = 1; i < nDigits; ++i)
				*p++ = static_cast<tchar>(pszDigits[i]);
		}

		*p++ = L'e';
		*p++ = (nExponent < 0) ? L'-' : L'+';

		const int nMagnitude = (nExponent < 0) ? -nExponent : nExponent;

		*p++ = static_cast<tchar>(L'0' + nMagnitude / 100);
		*p++ = static_cast<tchar>(L'0' + (nMagnitude / 10) % 10);
		*p++ = static_cast<tchar>(L'0' + nMagnitude % 10);
	}
	else if (nExponent < 0)
	{
		*p++ = L'0';
		*p++ = L'.';
		for (int i = -1; i > nExponent; --i)
			*p++ = L'0';
		for (int i = 0; i < nDigits; ++i)
			*p++ = static_cast<tchar>(pszDigits[i]);
	}
	else
	{
		for (int i = 0; i <= nExponent; ++i)
			*p++ = (i < nDigits) ? static_cast<tchar>(pszDigits[i]) : L'0';

		if (nDigits > nExponent + 1)
		{
			*p++ = L'.';
			for (int i = nExponent + 1; i < nDigits; ++i)
				*p++ = static_cast<tchar>(pszDigits[i]);
		}
	}

	*p = L'\0';
	return static_cast<size_t>(p - szText);
}

} // namespace

size_t DoubleText(double dValue, tchar (&szText)[DOUBLE_TEXT_SIZE])
{
	if (std::isnan(dValue))
		return CopyName(L"NaN", szText);

	if (std::isinf(dValue))
		return CopyName((dValue < 0) ? L"-Infinity" : L"Infinity", szText);

	const bool bNegative = std::signbit(dValue);
	const double dMagnitude = std::fabs(dValue);

	if (dMagnitude == 0.0)
		return CopyName(bNegative ? L"-0" : L"0", szText);

	Decimal oDecimal;
	bool bShort = false;

	{
		CDoubleRounding oRounding;

		bShort = ShortDecimal(dMagnitude, oDecimal);
	}

	if (!bShort)
	{
		ShortestDecimal(dMagnitude, oDecimal);

		if (IsPowerOfTwo(dValue) || IsSubnormal(dValue) || MayTie(dMagnitude, oDecimal.m_nDigits))
			return PrintShortest(dValue, oDecimal.m_nDigits, szText);
	}

	return LayOut(bNegative, oDecimal, szText);
}
