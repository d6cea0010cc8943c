/*
 * Reads and writes integers by plain digit arithmetic, calling none of the run-time library's
 * conversions, so a mistake there is not shared here. Both parsers skip blanks, take at most one
 * sign and gather digits into an unsigned 64-bit magnitude; only then is the sign applied and the
 * range of the wanted type checked. Nothing is kept between calls.
 */
#include "ReferenceNumbers.hpp"

namespace Fuzz
{

namespace
{

const unsigned long long MAX_U64 = ~0ull;

// Vertical tab and form feed are not blanks to the core parse, though they are to IsCBlank().
bool IsCoreBlank(wchar_t c)
{
	return (c == L' ') || (c == L'\t') || (c == L'\r') || (c == L'\n');
}

bool IsCBlank(wchar_t c)
{
	return (c == L' ') || ((c >= 0x09) && (c <= 0x0D));
}

int DigitValue(wchar_t c)
{
	if ((c >= L'0') && (c <= L'9'))
		return c - L'0';
	if ((c >= L'a') && (c <= L'z'))
		return c - L'a' + 10;
	if ((c >= L'A') && (c <= L'Z'))
		return c - L'A' + 10;
	// Larger than any base in use, so a character that is no digit ends the loop in Accumulate().
	return 99;
}

// Accumulates digits of the base from nPos on; returns the index after them.
size_t Accumulate(const std::wstring& str, size_t nPos, int nBase, unsigned long long& nMagnitude, bool& bOverflow)
{
	nMagnitude = 0;
	bOverflow = false;

	while ((nPos < str.size()) && (DigitValue(str[nPos]) < nBase))
	{
		const unsigned nDigit = static_cast<unsigned>(DigitValue(str[nPos]));

		// Tested before multiplying, as the product would wrap unnoticed. In base 10,
		// 1844674407370955161 may still take a 5 but not a 6. After an overflow the loop goes on,
		// so that the returned index lies past all the digits; the magnitude is then meaningless.
		if (nMagnitude > (MAX_U64 - nDigit) / static_cast<unsigned>(nBase))
			bOverflow = true;
		else
			nMagnitude = nMagnitude * static_cast<unsigned>(nBase) + nDigit;

		++nPos;
	}

	return nPos;
}

// Whether the magnitude with its sign fits the type, and the value in 64 bits.
bool Fit(unsigned long long nMagnitude, bool bNegative, NumberType eType, unsigned long long& nValue)
{
	switch (eType)
	{
		case NUMBER_INT32:
			// The negative side reaches one further: 2147483648 fits only with a minus.
			if (nMagnitude > (bNegative ? 0x80000000ull : 0x7FFFFFFFull))
				return false;
			break;

		case NUMBER_UINT32:
			if (nMagnitude > 0xFFFFFFFFull)
				return false;
			// A minus wraps instead of failing: -1 gives 4294967295. The mask turns the 4294967296
			// of -0 back into 0.
			nValue = (bNegative ? (0x100000000ull - nMagnitude) : nMagnitude) & 0xFFFFFFFFull;
			return true;

		case NUMBER_INT64:
			if (nMagnitude > (bNegative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull))
				return false;
			break;

		case NUMBER_UINT64:
			break;
	}

	nValue = bNegative ? (0 - nMagnitude) : nMagnitude;

	return true;
}

} // namespace

bool ReferenceCoreParse(const std::wstring& strText, NumberType eType, unsigned long long& nValue)
{
	size_t nPos = 0;

	while ((nPos < strText.size()) && IsCoreBlank(strText[nPos]))
		++nPos;

	bool bNegative = false;

	if ((nPos < strText.size()) && ((strText[nPos] == L'+') || (strText[nPos] == L'-')))
		bNegative = (strText[nPos++] == L'-');

	// A digit must follow the sign at once, so "-" and "+ 5" fail.
	if ((nPos >= strText.size()) || (strText[nPos] < L'0') || (strText[nPos] > L'9'))
		return false;

	unsigned long long nMagnitude = 0;
	bool bOverflow = false;

	nPos = Accumulate(strText, nPos, 10, nMagnitude, bOverflow);

	while ((nPos < strText.size()) && IsCoreBlank(strText[nPos]))
		++nPos;

	// The end of the text or a NUL ends the number.
	if ((nPos < strText.size()) && (strText[nPos] != L'\0'))
		return false;

	return !bOverflow && Fit(nMagnitude, bNegative, eType, nValue);
}

StrtolResult ReferenceStrtol(const std::wstring& strText, int nBase, bool bUnsigned)
{
	StrtolResult oResult = { 0, 0, false };
	size_t nPos = 0;

	while ((nPos < strText.size()) && IsCBlank(strText[nPos]))
		++nPos;

	bool bNegative = false;

	if ((nPos < strText.size()) && ((strText[nPos] == L'+') || (strText[nPos] == L'-')))
		bNegative = (strText[nPos++] == L'-');

	const bool bHexPrefix = (nPos + 1 < strText.size()) && (strText[nPos] == L'0')
		&& ((strText[nPos + 1] == L'x') || (strText[nPos + 1] == L'X'));

	// The prefix counts only with a hex digit behind it. Otherwise "0xg" converts just its 0 and
	// ends at index 1.
	if (((nBase == 0) || (nBase == 16)) && bHexPrefix && (nPos + 2 < strText.size())
		&& (DigitValue(strText[nPos + 2]) < 16))
	{
		nBase = 16;
		nPos += 2;
	}
	else if (nBase == 0)
	{
		nBase = ((nPos < strText.size()) && (strText[nPos] == L'0')) ? 8 : 10;
	}

	unsigned long long nMagnitude = 0;
	bool bOverflow = false;
	const size_t nDigits = nPos;

	nPos = Accumulate(strText, nPos, nBase, nMagnitude, bOverflow);

	if (nPos == nDigits)
		return oResult;		// no conversion: the end is the start

	oResult.m_nEnd = nPos;

	unsigned long long nValue = 0;

	// An overflow leaves the value at 0, with the end already past the digits.
	if (bOverflow || !Fit(nMagnitude, bNegative, bUnsigned ? NUMBER_UINT32 : NUMBER_INT32, nValue))
		oResult.m_bOverflow = true;
	else
		oResult.m_nValue = nValue;

	return oResult;
}

std::wstring ReferenceDecimal(unsigned long long nValue, NumberType eType)
{
	bool bNegative = false;
	unsigned long long nMagnitude = nValue;

	// Drops the upper half, so a sign-extended and a zero-extended -1 give the same text.
	if ((eType == NUMBER_INT32) || (eType == NUMBER_UINT32))
		nMagnitude &= 0xFFFFFFFFull;

	if ((eType == NUMBER_INT32) && (nMagnitude & 0x80000000ull))
	{
		bNegative = true;
		nMagnitude = 0x100000000ull - nMagnitude;
	}
	else if ((eType == NUMBER_INT64) && (nMagnitude >> 63))
	{
		bNegative = true;
		nMagnitude = 0 - nMagnitude;
	}

	std::wstring str;

	do
	{
		str.insert(str.begin(), static_cast<wchar_t>(L'0' + nMagnitude % 10));
		nMagnitude /= 10;
	} while (nMagnitude != 0);

	return bNegative ? L"-" + str : str;
}

std::vector<std::wstring> ReferenceCommaPieces(const std::wstring& strText)
{
	// There is one piece more than there are commas: "1," ends with an empty one.
	std::vector<std::wstring> vPieces(1);

	for (wchar_t c : strText)
	{
		if (c == L',')
			vPieces.push_back(std::wstring());
		else
			vPieces.back() += c;
	}

	return vPieces;
}

} // namespace Fuzz
