/*
 * Turns texts into fuzz input bytes and back, makes hostile random texts and prints both for
 * messages. Units and AppendUnits fix the byte order, low byte first, and Reader and Writer follow
 * it, so fields come back intact when they are read in the order they were written. RandomText
 * joins pieces drawn from the character tables, RandomChar and BoundaryNumbers, and takes its
 * choices from the Rng it is given.
 */
#include "FuzzText.hpp"
#include <cstdio>

namespace Fuzz
{

std::wstring Units(const Bytes& vBytes, size_t nFrom)
{
	std::wstring str;

	// The test adds to i instead of subtracting from the size, which would wrap round for empty
	// input. The bytes 41 00 42 give the one unit 0x0041.
	for (size_t i = nFrom; i + 1 < vBytes.size(); i += 2)
		str += static_cast<wchar_t>(vBytes[i] | (vBytes[i + 1] << 8));

	return str;
}

Bytes UnitBytes(const std::wstring& str)
{
	Bytes v;

	AppendUnits(v, str);

	return v;
}

void AppendUnits(Bytes& vBytes, const std::wstring& str)
{
	// Units go in as they are, with no check for pairs, so lone surrogates and NULs survive the
	// way to bytes and back. 0x20AC becomes AC 20.
	for (wchar_t c : str)
	{
		vBytes.push_back(static_cast<unsigned char>(c & 0xFF));
		vBytes.push_back(static_cast<unsigned char>(c >> 8));
	}
}

std::vector<Bytes> UnitWords(const std::vector<std::wstring>& vWords)
{
	std::vector<Bytes> v;

	for (const std::wstring& str : vWords)
		v.push_back(UnitBytes(str));

	return v;
}

unsigned char Reader::Byte()
{
	// The position stays put at the end, so it never passes the size however many fields are asked
	// for.
	return (m_nPos < m_vBytes.size()) ? m_vBytes[m_nPos++] : 0;
}

uint16_t Reader::Word()
{
	// The low byte is read in a statement of its own because the operands of | may be evaluated in
	// either order. Dword does the same with its low word.
	const unsigned nLow = Byte();

	return static_cast<uint16_t>(nLow | (Byte() << 8));
}

uint32_t Reader::Dword()
{
	const uint32_t nLow = Word();

	return nLow | (static_cast<uint32_t>(Word()) << 16);
}

std::wstring Reader::Text()
{
	const size_t nUnits = Word();
	std::wstring str;

	// The length comes from the input and can claim more than is there, so the loop also stops
	// when fewer than two bytes are left. The bytes 05 00 41 00 42 give "A" and leave 42 for the
	// next read.
	for (size_t i = 0; (i < nUnits) && (m_nPos + 1 < m_vBytes.size()); ++i)
		str += static_cast<wchar_t>(Word());

	return str;
}

std::wstring Reader::RestText()
{
	const std::wstring str = Units(m_vBytes, m_nPos);

	// This also uses up an odd last byte, which Units left out, so AtEnd holds afterwards.
	m_nPos = m_vBytes.size();

	return str;
}

Bytes Reader::RestBytes()
{
	const Bytes v((m_nPos < m_vBytes.size()) ? m_vBytes.begin() + static_cast<ptrdiff_t>(m_nPos) : m_vBytes.end(),
		m_vBytes.end());

	m_nPos = m_vBytes.size();

	return v;
}

void Writer::Word(unsigned nValue)
{
	Byte(nValue & 0xFF);
	Byte((nValue >> 8) & 0xFF);
}

void Writer::Dword(uint32_t nValue)
{
	Word(nValue & 0xFFFF);
	Word(nValue >> 16);
}

void Writer::Text(const std::wstring& str)
{
	// The length field has 16 bits. A longer text is cut to 65535 units so that the length matches
	// what follows and the next field is read from the right place.
	const size_t nUnits = (str.size() < 0xFFFF) ? str.size() : 0xFFFF;

	Word(static_cast<unsigned>(nUnits));
	AppendUnits(m_vBytes, str.substr(0, nUnits));
}

const std::vector<std::wstring>& BoundaryNumbers()
{
	// Built on the first call and shared by later ones. Besides integers it holds malformed forms
	// such as 0xg and 1-, and floating-point texts.
	static const std::vector<std::wstring> s_vNumbers = {
		L"0", L"-0", L"+0", L"1", L"-1", L"+1", L"2", L"9", L"10", L"127", L"128", L"255", L"256",
		L"32767", L"32768", L"65535", L"65536", L"2147483647", L"2147483648", L"-2147483647",
		L"-2147483648", L"-2147483649", L"4294967295", L"4294967296", L"-4294967295", L"-4294967296",
		L"9223372036854775807", L"9223372036854775808", L"-9223372036854775808", L"-9223372036854775809",
		L"18446744073709551615", L"18446744073709551616", L"-18446744073709551615", L"99999999999999999999999",
		L"00000000000000000000000000000000000042", L"0x0", L"0x7FFFFFFF", L"0x80000000", L"0xFFFFFFFF",
		L"0x100000000", L"0x", L"0X1f", L"-0x1", L"0xg", L"077", L"0777777777777", L"08", L"09", L"0b1",
		L"1.5", L"1e308", L"1e309", L"-1e-400", L"4.9e-324", L"nan", L"inf", L"-inf", L"1.#INF", L"1.#QNAN",
		L"+-1", L"--1", L"1-", L"1 2", L" 42\r\n", L"\t-7 ",
	};

	return s_vNumbers;
}

namespace
{

const wchar_t OTHER_BLANKS[] = { 0x00A0, 0x000B, 0x000C, 0x0085, 0x1680, 0x2000, 0x2007, 0x200B, 0x2028, 0x3000,
	0xFEFF, 0x001C, 0x001F };
const wchar_t OTHER_DIGITS[] = { 0xFF10, 0xFF15, 0xFF19, 0x0660, 0x0669, 0x06F0, 0x0966, 0x09E6, 0x00B2, 0x00B3,
	0x00B9, 0x2070, 0x2079, 0x2460 };
const wchar_t SIGNS[] = { L'+', L'-', 0x2212, 0xFE63, 0xFF0D, 0xFF0B, 0x2012 };

template<typename T, size_t N> T PickFrom(const T (&aValues)[N], Rng& rng)
{
	return aValues[rng.Below(N)];
}

wchar_t Letter(Rng& rng)
{
	return static_cast<wchar_t>((rng.OneIn(2) ? L'a' : L'A') + rng.Below(26));
}

wchar_t Digit(Rng& rng)
{
	return static_cast<wchar_t>(L'0' + rng.Below(10));
}

} // namespace

wchar_t RandomChar(Rng& rng, const std::wstring& strSpecials)
{
	// The classes have equal chances, 1 in 12, so NUL comes up as often as a letter. Case 10 gives
	// 0xD800 to 0xDFFF, a single half of a surrogate pair.
	switch (rng.Below(12))
	{
		case 0:  return Letter(rng);
		case 1:  return Digit(rng);
		case 2:  return L" \t\r\n"[rng.Below(4)];
		case 3:  return PickFrom(OTHER_BLANKS, rng);
		case 4:  return strSpecials.empty() ? L'.' : strSpecials[rng.Below(static_cast<uint32_t>(strSpecials.size()))];
		case 5:  return static_cast<wchar_t>(1 + rng.Below(31));
		case 6:  return L'\0';
		case 7:  return static_cast<wchar_t>(0x80 + rng.Below(0x80));
		case 8:  return PickFrom(OTHER_DIGITS, rng);
		case 9:  return PickFrom(SIGNS, rng);
		case 10: return static_cast<wchar_t>(0xD800 + rng.Below(0x800));
		default: return static_cast<wchar_t>(rng.Below(0x10000));
	}
}

std::wstring RandomText(Rng& rng, const std::wstring& strSpecials, const std::vector<std::wstring>& vWords,
	size_t nMaxPieces)
{
	std::wstring str;
	// The added 1 makes nMaxPieces itself possible: 3 gives 0 to 3 pieces, and no pieces give an
	// empty text.
	const size_t nPieces = rng.Below(static_cast<uint32_t>(nMaxPieces + 1));

	for (size_t p = 0; p < nPieces; ++p)
	{
		switch (rng.Below(16))
		{
			case 0:
			case 1:
				for (int i = rng.Between(1, 8); i > 0; --i)
					str += Letter(rng);
				break;

			case 2:
				for (int i = rng.Between(1, 12); i > 0; --i)
					str += Digit(rng);
				break;

			case 3:
				str += L" \t\r\n"[rng.Below(4)];
				break;

			case 4:
				str += PickFrom(OTHER_BLANKS, rng);
				break;

			case 5:
			case 6:
				// With nothing to draw from the piece is skipped, so a text can have fewer pieces
				// than nPieces.
				if (!strSpecials.empty())
					str += strSpecials[rng.Below(static_cast<uint32_t>(strSpecials.size()))];
				break;

			case 7:
			case 8:
				if (!vWords.empty())
					str += rng.Pick(vWords);
				break;

			case 9:
				str += rng.OneIn(3) ? L'\0' : static_cast<wchar_t>(1 + rng.Below(31));
				break;

			case 10:
				str += static_cast<wchar_t>(0x80 + rng.Below(0x80));
				break;

			case 11:
				str += PickFrom(OTHER_DIGITS, rng);
				break;

			case 12:	// a pair, a lone high or a lone low surrogate
			{
				// 0 passes both tests below and gives a pair, 1 gives the high half alone and 2
				// the low half alone.
				const uint32_t nKind = rng.Below(3);

				if (nKind != 2)
					str += static_cast<wchar_t>(0xD800 + rng.Below(0x400));
				if (nKind != 1)
					str += static_cast<wchar_t>(0xDC00 + rng.Below(0x400));
				break;
			}

			case 13:
				str += PickFrom(SIGNS, rng);
				break;

			case 14:
				str += rng.Pick(BoundaryNumbers());
				break;

			default:	// a long run of one character
				// One run in eight has 256 to 3255 characters, the others 1 to 64.
				str.append(rng.OneIn(8) ? 256 + rng.Below(3000) : 1 + rng.Below(64), RandomChar(rng, strSpecials));
				break;
		}
	}

	return str;
}

std::string Show(const std::wstring& str)
{
	const size_t nMax = 160;
	std::string strOut = "\"";

	for (size_t i = 0; i < str.size(); ++i)
	{
		// Tested before the character is added, so a text of exactly 160 characters is shown whole
		// and one of 161 is cut after 160.
		if (i == nMax)
		{
			strOut += "\"... (" + Decimal(static_cast<long long>(str.size())) + " characters)";
			return strOut;
		}

		const wchar_t c = str[i];

		if ((c >= 0x20) && (c < 0x7F) && (c != L'"') && (c != L'\\'))
		{
			strOut += static_cast<char>(c);
		}
		else
		{
			char szEscape[12];

			if (c == L'"' || c == L'\\')
				snprintf(szEscape, sizeof(szEscape), "\\%c", static_cast<char>(c));
			else if (c < 0x100)
				snprintf(szEscape, sizeof(szEscape), "\\x%02X", static_cast<unsigned>(c));
			else
				snprintf(szEscape, sizeof(szEscape), "\\u%04X", static_cast<unsigned>(c));

			strOut += szEscape;
		}
	}

	return strOut + "\"";
}

std::string Show(const wchar_t* psz)
{
	// A null pointer shows without quotes, which tells it from the text "(null)".
	return (psz != nullptr) ? Show(std::wstring(psz)) : std::string("(null)");
}

std::string Show(const Bytes& vBytes)
{
	const size_t nMax = 96;
	std::string strOut;
	char szByte[4];

	for (size_t i = 0; (i < vBytes.size()) && (i < nMax); ++i)
	{
		snprintf(szByte, sizeof(szByte), "%02X", vBytes[i]);
		strOut += (i == 0) ? "" : " ";
		strOut += szByte;
	}

	if (vBytes.size() > nMax)
		strOut += " ... (" + Decimal(static_cast<long long>(vBytes.size())) + " bytes)";

	return strOut;
}

std::string Decimal(long long nValue)
{
	// The longest value, -9223372036854775808, takes 20 characters and the closing NUL.
	char szNumber[24];

	snprintf(szNumber, sizeof(szNumber), "%lld", nValue);

	return szNumber;
}

} // namespace Fuzz
