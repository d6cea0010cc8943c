#include <Hadrix/DoubleText.hpp>
#include <Core/Debug.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <system_error>

// How the digits are chosen. std::to_chars gives the shortest decimal that reads back as the
// double, k significant digits, without a trial parse. The nearest N-digit decimal, which is what
// "%.Ng" prints, reads back whenever any N-digit decimal does, as long as the double's neighbours
// are equally far away on both sides: so "%g" reads back exactly when k <= 6, and otherwise
// "%.kg" is the shortest that does. Only a power of two has a nearer neighbour below than above;
// its text is confirmed by reading it back, one digit more at a time.

namespace
{

const int DEFAULT_PRECISION = 6;	// "%g"
const int MAX_PRECISION = 17;		// always reads back

//! Significant digits of the shortest decimal that reads back as the (finite) value.
int ShortestDigits(double dValue)
{
	char szDigits[DOUBLE_TEXT_SIZE];
	const std::to_chars_result oResult = std::to_chars(szDigits, szDigits + sizeof(szDigits), dValue,
													   std::chars_format::scientific);
	int nDigits = 0;

	for (const char* psz = szDigits; (psz != oResult.ptr) && (*psz != 'e'); ++psz)
	{
		if ((*psz >= '0') && (*psz <= '9'))
			++nDigits;
	}

	return nDigits;
}

//! A normal double whose mantissa bits are all zero: its lower neighbour is nearer than its upper.
bool IsPowerOfTwo(double dValue)
{
	uint64_t nBits = 0;

	memcpy(&nBits, &dValue, sizeof(nBits));

	const uint64_t nMantissa = nBits & 0x000FFFFFFFFFFFFFull;
	const uint64_t nExponent = (nBits >> 52) & 0x7FF;

	return (nMantissa == 0) && (nExponent > 1);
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
bool ReadsBack(const tchar* pszText, double dValue)
{
	char szText[DOUBLE_TEXT_SIZE];
	size_t nLength = 0;

	for (; (pszText[nLength] != L'\0') && (nLength < DOUBLE_TEXT_SIZE); ++nLength)
		szText[nLength] = static_cast<char>(pszText[nLength]);

	double dRead = 0.0;
	const std::from_chars_result oResult = std::from_chars(szText, szText + nLength, dRead);

	return (oResult.ec == std::errc()) && (oResult.ptr == szText + nLength)
		&& (memcmp(&dRead, &dValue, sizeof(dValue)) == 0);
}

size_t CopyName(const tchar* pszName, tchar (&szText)[DOUBLE_TEXT_SIZE])
{
	const size_t nLength = wcslen(pszName);

	wmemcpy(szText, pszName, nLength + 1);
	return nLength;
}

} // namespace

size_t DoubleText(double dValue, tchar (&szText)[DOUBLE_TEXT_SIZE])
{
	if (std::isnan(dValue))
		return CopyName(L"NaN", szText);

	if (std::isinf(dValue))
		return CopyName((dValue < 0) ? L"-Infinity" : L"Infinity", szText);

	const int nShortest = ShortestDigits(dValue);
	int nPrecision = (nShortest <= DEFAULT_PRECISION) ? DEFAULT_PRECISION : nShortest;
	size_t nLength = PrintPrecision(dValue, nPrecision, szText);

	if (IsPowerOfTwo(dValue))
	{
		while (!ReadsBack(szText, dValue) && (nPrecision < MAX_PRECISION))
		{
			++nPrecision;
			nLength = PrintPrecision(dValue, nPrecision, szText);
		}
	}

	return nLength;
}
