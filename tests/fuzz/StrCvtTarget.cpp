// CStrCvt's parsers: a text gives the run-time conversion's value when the conversion used all of
// it, else CStrCvtException "Invalid format" (nothing converted, or something after the number),
// else "Number out of range"; nothing else may escape. For ASCII text the integer results must also
// be those of the strtol rules themselves (base prefixes, blanks, signs, ranges). Formatted values
// read back: integers exactly, doubles to within their 16 significant digits.
#include "OrvidTargets.hpp"
#include "FuzzText.hpp"
#include "ReferenceNumbers.hpp"
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrCvtException.hpp>
#include <cerrno>
#include <cmath>
#include <cwchar>

namespace Fuzz
{

namespace
{

// The first input byte selects a function by its remainder, so FUNCTION_COUNT must stay last, and
// inserting or moving an entry changes what saved inputs test.
enum Function { PARSE_INT, PARSE_UINT, PARSE_LONG, PARSE_DOUBLE, FORMAT_INTEGERS, FORMAT_DOUBLE, FUNCTION_COUNT };

// These values also go unchanged to wcstol and wcstoul as the base, so each must be one that those
// functions accept.
const int BASES[] = { CStrCvt::PARSE_ANY_FORMAT, CStrCvt::PARSE_OCTAL_ONLY, CStrCvt::PARSE_DECIMAL_ONLY,
	CStrCvt::PARSE_HEX_ONLY };

// Compared with the exception's text character by character.
const wchar_t* const INVALID_FORMAT = L"Invalid format";
const wchar_t* const OUT_OF_RANGE = L"Number out of range";

// What the parse must give: a value (as bits) or the message of its exception.
struct Outcome
{
	bool         m_bValue;
	double       m_dValue;
	// Signed results are widened with their sign, so -1 has all 64 bits set; unsigned results
	// leave the upper 32 bits zero. Each function that fills this field must follow the same form,
	// or equal numbers would compare as different.
	unsigned long long m_nValue;
	std::wstring m_strMessage;
};

Outcome RuntimeOutcome(const std::wstring& strText, Function eFunction, int nBase)
{
	Outcome oOutcome = { false, 0.0, 0, L"" };
	wchar_t* pszEnd = nullptr;

	// The conversions set errno on an error but do not clear it on success, so an old ERANGE would
	// look like an overflow.
	errno = 0;

	if (eFunction == PARSE_DOUBLE)
		oOutcome.m_dValue = wcstod(strText.c_str(), &pszEnd);
	else if (eFunction == PARSE_UINT)
		oOutcome.m_nValue = wcstoul(strText.c_str(), &pszEnd, nBase);
	else
		oOutcome.m_nValue = static_cast<unsigned long long>(static_cast<long long>(wcstol(strText.c_str(), &pszEnd, nBase)));

	// Kept at once, before another library call can change it.
	const int nErrNo = errno;

	// Format is judged before range: "99999999999x" overflows, yet counts as an invalid format
	// because of the x. An end pointer still at the start means that nothing was converted, as for
	// an empty text.
	if ((pszEnd == strText.c_str()) || (*pszEnd != L'\0'))
		oOutcome.m_strMessage = INVALID_FORMAT;
	else if (nErrNo == ERANGE)
		oOutcome.m_strMessage = OUT_OF_RANGE;
	else
		oOutcome.m_bValue = true;

	// Keeps 32 bits, the width of the other side's result; "-1" reads as 4294967295.
	if (eFunction == PARSE_UINT)
		oOutcome.m_nValue &= 0xFFFFFFFFull;

	return oOutcome;
}

// Guards the comparison with the strtol rules, which Run makes for ASCII text alone. An empty text
// passes.
bool IsAscii(const std::wstring& str)
{
	for (wchar_t c : str)
		if (c >= 0x80)
			return false;

	return true;
}

Outcome ReferenceOutcome(const std::wstring& strText, Function eFunction, int nBase)
{
	Outcome oOutcome = { false, 0.0, 0, L"" };
	const StrtolResult oResult = ReferenceStrtol(strText, nBase, eFunction == PARSE_UINT);

	// The same order of checks as in RuntimeOutcome: an end of 0 means no number was found, and an
	// end short of the size means something follows it.
	if ((oResult.m_nEnd == 0) || (oResult.m_nEnd != strText.size()))
		oOutcome.m_strMessage = INVALID_FORMAT;
	else if (oResult.m_bOverflow)
		oOutcome.m_strMessage = OUT_OF_RANGE;
	else
	{
		oOutcome.m_bValue = true;
		// Cut to int and widened again with its sign, so that the bits 0xFFFFFFFF become -1 in the
		// form Actual uses.
		oOutcome.m_nValue = (eFunction == PARSE_UINT) ? oResult.m_nValue
			: static_cast<unsigned long long>(static_cast<long long>(static_cast<int>(oResult.m_nValue)));
	}

	return oOutcome;
}

Outcome Actual(const CString& strText, Function eFunction, int nBase)
{
	Outcome oOutcome = { true, 0.0, 0, L"" };

	// Only CStrCvtException is an allowed failure; another exception passes through and is not
	// turned into an outcome.
	try
	{
		switch (eFunction)
		{
			case PARSE_INT:
				oOutcome.m_nValue = static_cast<unsigned long long>(static_cast<long long>(CStrCvt::ParseInt(strText, nBase)));
				break;
			case PARSE_UINT:
				oOutcome.m_nValue = CStrCvt::ParseUInt(strText, nBase);
				break;
			case PARSE_LONG:
				oOutcome.m_nValue = static_cast<unsigned long long>(static_cast<long long>(CStrCvt::ParseLong(strText, nBase)));
				break;
			// Stands for PARSE_DOUBLE, since Run handles the two formatting functions before it
			// gets here.
			default:
				oOutcome.m_dValue = CStrCvt::ParseDouble(strText);
				break;
		}
	}
	catch (const CStrCvtException& e)
	{
		oOutcome.m_bValue = false;
		oOutcome.m_strMessage = e.Message();

		// Code and text must belong together. Same compares only the texts, so a right message
		// with the wrong code would go unnoticed without this check.
		const bool bKnown = ((e.Error() == CStrCvtException::E_INVALID_FORMAT) && (oOutcome.m_strMessage == INVALID_FORMAT))
			|| ((e.Error() == CStrCvtException::E_OUT_OF_RANGE) && (oOutcome.m_strMessage == OUT_OF_RANGE));

		Check(bKnown, "CStrCvtException with code " + Decimal(e.Error()) + " and " + Show(e.Message()));
	}

	return oOutcome;
}

bool Same(const Outcome& a, const Outcome& b, Function eFunction)
{
	if (a.m_bValue != b.m_bValue)
		return false;

	if (!a.m_bValue)
		return a.m_strMessage == b.m_strMessage;

	// NaN is unequal even to itself, so two NaN results are matched explicitly. Zeros of different
	// sign count as equal.
	if (eFunction == PARSE_DOUBLE)
		return (a.m_dValue == b.m_dValue) || (std::isnan(a.m_dValue) && std::isnan(b.m_dValue));

	return a.m_nValue == b.m_nValue;
}

std::string ShowOutcome(const Outcome& o, Function eFunction)
{
	if (!o.m_bValue)
		return Show(o.m_strMessage);

	if (eFunction == PARSE_DOUBLE)
	{
		// Seventeen significant digits are enough to tell any two doubles apart.
		char szValue[40];
		snprintf(szValue, sizeof(szValue), "%.17g", o.m_dValue);
		return szValue;
	}

	// Shown as signed, which the sign-widened results need; unsigned ones stay below 2^32 and look
	// the same either way.
	return Decimal(static_cast<long long>(o.m_nValue));
}

class StrCvtTarget : public Target
{
public:
	const char* Name() const override { return "strcvt"; }

	std::vector<Bytes> Dictionary() const override { return UnitWords(BoundaryNumbers()); }

	Bytes Generate(Rng& rng) override
	{
		Writer oInput;

		oInput.Byte(rng.Below(FUNCTION_COUNT));
		oInput.Byte(rng.Below(4));

		// Eight raw bytes suit the formatting functions: a double takes all of them, an integer
		// the first four. The function byte is drawn independently, so a parser may get these
		// bytes as its text.
		if (rng.OneIn(3))
		{
			oInput.Dword(static_cast<uint32_t>(rng.Next()));
			oInput.Dword(static_cast<uint32_t>(rng.Next()));
			return oInput.Result();
		}

		std::wstring strText;

		if (rng.OneIn(3))
			strText += RandomText(rng, L" \t\x0B\x0C\r\n", std::vector<std::wstring>(), 2);

		strText += rng.OneIn(2) ? rng.Pick(BoundaryNumbers())
			: RandomText(rng, L"0123456789abcdefxX+-.eE", BoundaryNumbers(), 4);

		// Something after the number is the usual way to an invalid format.
		if (rng.OneIn(4))
			strText += RandomText(rng, L" x.", std::vector<std::wstring>(), 2);

		oInput.RestText(strText);

		return oInput.Result();
	}

	void Run(const Bytes& vInput) override
	{
		Reader oInput(vInput);
		const Function eFunction = static_cast<Function>(oInput.Byte() % FUNCTION_COUNT);
		const int nBase = BASES[oInput.Byte() % 4];

		if (eFunction == FORMAT_INTEGERS)
			return FormatIntegers(oInput.Dword());

		if (eFunction == FORMAT_DOUBLE)
		{
			// The low half is read in its own statement, which fixes the order of the two reads.
			const unsigned long long nLow = oInput.Dword();
			const unsigned long long nBits = nLow | (static_cast<unsigned long long>(oInput.Dword()) << 32);
			double dValue;

			// Copies the bits as they are, so infinities, NaN and subnormal values can all occur.
			memcpy(&dValue, &nBits, sizeof(dValue));
			return FormatDouble(dValue);
		}

		// The functions take a C string: it ends at the first NUL.
		std::wstring strText = oInput.RestText();
		// Without a NUL, find gives npos and substr keeps the whole text. With one, the rest must
		// go, or the strtol rules would judge characters that wcstol never sees.
		strText = strText.substr(0, strText.find(L'\0'));

		const CString str(strText);
		const Outcome oActual = Actual(str, eFunction, nBase);
		const Outcome oRuntime = RuntimeOutcome(strText, eFunction, nBase);
		const std::string strCase = std::string((eFunction == PARSE_INT) ? "ParseInt" : (eFunction == PARSE_UINT)
			? "ParseUInt" : (eFunction == PARSE_LONG) ? "ParseLong" : "ParseDouble") + "(" + Show(strText)
			+ ((eFunction == PARSE_DOUBLE) ? "" : ", base " + Decimal(nBase)) + ")";

		Check(Same(oActual, oRuntime, eFunction), strCase + " gave " + ShowOutcome(oActual, eFunction)
			+ ", the run-time conversion " + ShowOutcome(oRuntime, eFunction));

		if ((eFunction != PARSE_DOUBLE) && IsAscii(strText))
		{
			const Outcome oReference = ReferenceOutcome(strText, eFunction, nBase);

			Check(Same(oActual, oReference, eFunction), strCase + " gave " + ShowOutcome(oActual, eFunction)
				+ ", the strtol rules " + ShowOutcome(oReference, eFunction));
		}
	}

private:
	static void FormatIntegers(uint32_t nValue)
	{
		const int nSigned = static_cast<int>(nValue);
		const CString strInt = CStrCvt::FormatInt(nSigned);
		const CString strUInt = CStrCvt::FormatUInt(nValue);

		Check(std::wstring(strInt.c_str()) == ReferenceDecimal(nValue, NUMBER_INT32), "FormatInt gave " + Show(strInt.c_str()));
		// Both functions must give one text for the same 32 bits: 4294967295 is expected as "-1",
		// which ParseUInt has to read back as 4294967295 below.
		Check(strUInt == strInt, "FormatUInt(" + Decimal(nValue) + ") gave " + Show(strUInt.c_str()));
		Check(CStrCvt::FormatLong(nSigned) == strInt, "FormatLong gave another text than FormatInt");

		// Decimal text has no leading 0 or 0x, so detecting the base must give the same number as
		// asking for decimal.
		for (int nBase : { CStrCvt::PARSE_ANY_FORMAT, CStrCvt::PARSE_DECIMAL_ONLY })
		{
			Check(CStrCvt::ParseInt(strInt, nBase) == nSigned, "FormatInt(" + Decimal(nSigned) + ") does not read back");
			Check(CStrCvt::ParseLong(strInt, nBase) == nSigned, "FormatLong(" + Decimal(nSigned) + ") does not read back");
			Check(CStrCvt::ParseUInt(strUInt, nBase) == nValue, "FormatUInt(" + Decimal(nValue) + ") does not read back");
		}
	}

	// Sixteen digits cannot hold every double: values next to the largest round up past it, and
	// subnormal values underflow when read; the run-time conversion reports both as out of range.
	static void FormatDouble(double dValue)
	{
		if (!std::isfinite(dValue))
			return;

		const CString strText = CStrCvt::FormatDouble(dValue);

		// The limit lies well below the largest double, about 1.8e308, to leave room for rounding
		// up. Zero is let through by name because isnormal is false for it, though it must read
		// back.
		if ((std::fabs(dValue) > 1e308) || ((dValue != 0.0) && !std::isnormal(dValue)))
		{
			try
			{
				// Reading without an exception is accepted as well; only a failure other than out
				// of range is reported.
				CStrCvt::ParseDouble(strText);
			}
			catch (const CStrCvtException& e)
			{
				Check(e.Error() == CStrCvtException::E_OUT_OF_RANGE, "FormatDouble gave " + Show(strText.c_str())
					+ ", which reads as " + Show(e.Message()));
			}

			return;
		}

		const double dRead = CStrCvt::ParseDouble(strText);
		const double dError = std::fabs(dRead - dValue);

		char szValue[40];
		snprintf(szValue, sizeof(szValue), "%.17g", dValue);

		// Rounding to 16 significant digits moves a value by at most 5e-16 of its size, so 1e-15
		// leaves room for the rounding when it is read.
		Check((dError == 0.0) || (dError <= std::fabs(dValue) * 1e-15), std::string("FormatDouble(") + szValue + ") gave "
			+ Show(strText.c_str()) + ", which reads back as another value");
	}
};

} // namespace

std::unique_ptr<Target> MakeStrCvtTarget()
{
	return std::unique_ptr<Target>(new StrCvtTarget);
}

} // namespace Fuzz
