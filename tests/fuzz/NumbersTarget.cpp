// The core number and boolean parsers: every text must give the value the rules give, or
// Core::ParseException with the rule's message and the whole text; nothing else may escape.
// Values formatted with Core::format<T> must read back unchanged, with white space around them too.
#include "OrvidTargets.hpp"
#include "FuzzText.hpp"
#include "ReferenceNumbers.hpp"
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>

namespace Fuzz
{

namespace
{

// The types, in the order the input's first byte selects them.
enum ParsedType { AS_INT, AS_UNSIGNED, AS_LONG, AS_ULONG, AS_INT64, AS_UINT64, AS_BOOL, TYPE_COUNT };

// Indexed by ParsedType, so the order here must follow the enum.
const char* const TYPE_NAMES[TYPE_COUNT] = { "int", "unsigned", "long", "unsigned long", "long long",
	"unsigned long long", "bool" };

// The two long types count as 32 bits wide, as they are on Windows. A bool falls to the default:
// it is read as an unsigned number first, and Expected then limits it to 0 and 1.
NumberType NumberTypeOf(int eType)
{
	switch (eType)
	{
		case AS_INT:
		case AS_LONG:	return NUMBER_INT32;
		case AS_INT64:	return NUMBER_INT64;
		case AS_UINT64:	return NUMBER_UINT64;
		default:		return NUMBER_UINT32;
	}
}

// The core parse of the text as the type, two's complement in 64 bits.
unsigned long long Parse(const tstring& str, int eType)
{
	switch (eType)
	{
		// Going through long long extends the sign: -1 becomes 0xFFFFFFFFFFFFFFFF, the same
		// pattern Normalise gives, so ParseText and RoundTrip can compare all types as 64-bit
		// values.
		case AS_INT:		return static_cast<unsigned long long>(static_cast<long long>(Core::parse<int>(str)));
		case AS_UNSIGNED:	return Core::parse<unsigned int>(str);
		case AS_LONG:		return static_cast<unsigned long long>(static_cast<long long>(Core::parse<long>(str)));
		case AS_ULONG:		return Core::parse<unsigned long>(str);
		case AS_INT64:		return static_cast<unsigned long long>(Core::parse<long long>(str));
		case AS_UINT64:		return Core::parse<unsigned long long>(str);
		default:			return Core::parse<bool>(str) ? 1 : 0;
	}
}

// The inverse of Parse: takes the 64-bit pattern and narrows it to the type before formatting. A
// bool looks at the lowest bit only.
tstring Format(unsigned long long nValue, int eType)
{
	switch (eType)
	{
		case AS_INT:		return Core::format<int>(static_cast<int>(nValue));
		case AS_UNSIGNED:	return Core::format<unsigned int>(static_cast<unsigned int>(nValue));
		case AS_LONG:		return Core::format<long>(static_cast<long>(nValue));
		case AS_ULONG:		return Core::format<unsigned long>(static_cast<unsigned long>(nValue));
		case AS_INT64:		return Core::format<long long>(static_cast<long long>(nValue));
		case AS_UINT64:		return Core::format<unsigned long long>(nValue);
		default:			return Core::format<bool>((nValue & 1) != 0);
	}
}

// The value as the type holds it (the 32-bit types keep their low half, sign-extended or not).
unsigned long long Normalise(unsigned long long nValue, int eType)
{
	switch (eType)
	{
		case AS_INT:
		// 0x80000000 becomes 0xFFFFFFFF80000000 here, while the unsigned case below leaves it as
		// 0x80000000.
		case AS_LONG:	return static_cast<unsigned long long>(static_cast<long long>(static_cast<int>(nValue)));
		case AS_UNSIGNED:
		case AS_ULONG:	return nValue & 0xFFFFFFFFull;
		case AS_BOOL:	return nValue & 1;
		default:		return nValue;
	}
}

// What the text must give: the value, or the message of the exception.
bool Expected(const std::wstring& strText, int eType, unsigned long long& nValue, std::wstring& strMessage)
{
	// The message quotes the text as "%s" prints it: up to its first NUL.
	const std::wstring strShown = strText.substr(0, strText.find(L'\0'));

	if (!ReferenceCoreParse(strText, NumberTypeOf(eType), nValue))
	{
		strMessage = L"Invalid number: '" + strShown + L"'";
		return false;
	}

	// A number that is no boolean has its own message: "2" gives "Invalid boolean", whereas text
	// that is no number at all has already returned "Invalid number" above.
	if ((eType == AS_BOOL) && (nValue > 1))
	{
		strMessage = L"Invalid boolean: '" + strShown + L"'";
		return false;
	}

	nValue = Normalise(nValue, eType);

	return true;
}

// The first input byte steers a run: its top bit chooses between the round trip of a value and the
// parsing of text, its low seven bits choose the type. The rest is two 32-bit halves, low one
// first, or the text. Generate and Run must agree on this layout.
class NumbersTarget : public Target
{
public:
	const char* Name() const override { return "numbers"; }

	std::vector<Bytes> Dictionary() const override { return UnitWords(BoundaryNumbers()); }

	Bytes Generate(Rng& rng) override
	{
		Writer oInput;

		if (rng.OneIn(4))
		{
			oInput.Byte(0x80 | rng.Below(TYPE_COUNT));
			oInput.Dword(static_cast<uint32_t>(rng.Next()));
			// The high half is random, zero or all ones, so the 64-bit types also get values near
			// zero on both sides: all ones over 0xFFFFFFFF is -1 as a long long.
			oInput.Dword(static_cast<uint32_t>(rng.OneIn(2) ? rng.Next() : (rng.OneIn(2) ? 0 : ~0u)));
			return oInput.Result();
		}

		oInput.Byte(rng.Below(TYPE_COUNT));

		std::wstring strText;

		if (rng.OneIn(3))
			strText += RandomText(rng, L" \t\r\n", std::vector<std::wstring>(), 2);

		if (rng.OneIn(3))
			strText += L"+-"[rng.Below(2)];

		strText += rng.OneIn(2) ? rng.Pick(BoundaryNumbers()) : RandomText(rng, L"0123456789", BoundaryNumbers(), 3);

		// The length of 6 is given because the set holds a NUL: without it the string would end
		// after the line feed and lose both the NUL and the x.
		if (rng.OneIn(3))
			strText += RandomText(rng, std::wstring(L" \t\r\n\0x", 6), std::vector<std::wstring>(), 2);

		oInput.RestText(strText);

		return oInput.Result();
	}

	void Run(const Bytes& vInput) override
	{
		Reader oInput(vInput);
		const unsigned nSelector = oInput.Byte();
		// The remainder makes every byte a valid type, mutated ones included: 0x85 has the top bit
		// set and 5 below it, a round trip of unsigned long long.
		const int eType = static_cast<int>((nSelector & 0x7F) % TYPE_COUNT);

		if (nSelector & 0x80)
			RoundTrip(oInput, eType);
		else
			ParseText(oInput.RestText(), eType);
	}

private:
	static void ParseText(const std::wstring& strText, int eType)
	{
		const tstring str(strText);
		unsigned long long nExpected = 0;
		std::wstring strMessage;
		const bool bValid = Expected(strText, eType, nExpected, strMessage);
		const std::string strCase = std::string("parse<") + TYPE_NAMES[eType] + ">(" + Show(strText) + ")";

		// Only ParseException is caught, so an exception of another type leaves Run. Both ways out
		// are checked against bValid: a value where an error was due fails just as an error where
		// a value was due.
		try
		{
			const unsigned long long nValue = Parse(str, eType);

			Check(bValid, strCase + " gave a value where it must raise " + Show(strMessage));
			// The comparison is made on the unsigned patterns, but the message casts both to
			// signed, so a large unsigned long long appears as a negative number.
			Check(nValue == nExpected, strCase + " gave " + Decimal(static_cast<long long>(nValue)) + ", expected "
				+ Decimal(static_cast<long long>(nExpected)));
		}
		catch (const Core::ParseException& e)
		{
			Check(!bValid, strCase + " raised " + Show(e.Message()) + " where the value is "
				+ Decimal(static_cast<long long>(nExpected)));
			Check(e.Message() == strMessage, strCase + " raised " + Show(e.Message()) + ", expected "
				+ Show(strMessage));
		}
	}

	static void RoundTrip(Reader& oInput, int eType)
	{
		// Read in a statement of its own: two Dword calls within one expression could run in
		// either order and swap the halves.
		const unsigned long long nLow = oInput.Dword();
		const unsigned long long nValue = Normalise(nLow | (static_cast<unsigned long long>(oInput.Dword()) << 32), eType);
		const tstring strText = Format(nValue, eType);
		const std::string strCase = std::string("format<") + TYPE_NAMES[eType] + ">(" + Decimal(static_cast<long long>(nValue)) + ")";

		// The formatted text is compared with the reference before it is read back, so an error
		// that Format and Parse share cannot cancel itself out.
		if (eType != AS_BOOL)
			Check(strText == ReferenceDecimal(nValue, NumberTypeOf(eType)), strCase + " gave " + Show(strText));
		else
			Check(strText == (nValue ? L"1" : L"0"), strCase + " gave " + Show(strText));

		Check(Parse(strText, eType) == nValue, strCase + " does not read back");
		Check(Parse(L" \t" + strText + L"\r\n", eType) == nValue, strCase + " with blanks around does not read back");
	}
};

} // namespace

std::unique_ptr<Target> MakeNumbersTarget()
{
	return std::unique_ptr<Target>(new NumbersTarget);
}

} // namespace Fuzz
