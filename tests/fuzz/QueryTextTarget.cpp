// The query-file decoder and encoder. Decoding any bytes must take the encoding from the mark,
// give the characters the well-formed UTF-8 table or the UTF-16 units or the bytes give (a byte
// that starts no well-formed sequence stays the character of its value), and end every line with
// CR LF. Any text must survive encoding and decoding unchanged in the encoding EncodeQuery settles
// on, since that one can hold it.
#include "OrvidTargets.hpp"
#include "FuzzText.hpp"
#include <Orvid/QueryText.hpp>

namespace Fuzz
{

namespace
{

const char* const ENCODING_NAMES[] = { "single-byte", "UTF-16", "UTF-8" };

bool InRange(unsigned char c, unsigned char nLow, unsigned char nHigh)
{
	return (c >= nLow) && (c <= nHigh);
}

// The length of the sequence at p by the table of well-formed UTF-8 (Unicode, table 3-7), with
// the three-byte forms of the surrogates too (so that text holding a lone surrogate, which
// EncodeQuery writes that way, reads back), or 0.
size_t SequenceLength(const unsigned char* p, size_t nLeft)
{
	const unsigned char c = p[0];
	auto Tail = [&](size_t i) { return (i < nLeft) && InRange(p[i], 0x80, 0xBF); };

	if (c < 0x80)
		return 1;
	if (InRange(c, 0xC2, 0xDF))
		return Tail(1) ? 2 : 0;
	if (c == 0xE0)
		return ((nLeft > 1) && InRange(p[1], 0xA0, 0xBF) && Tail(2)) ? 3 : 0;
	if (InRange(c, 0xE1, 0xEF))
		return (Tail(1) && Tail(2)) ? 3 : 0;
	if (c == 0xF0)
		return ((nLeft > 1) && InRange(p[1], 0x90, 0xBF) && Tail(2) && Tail(3)) ? 4 : 0;
	if (InRange(c, 0xF1, 0xF3))
		return (Tail(1) && Tail(2) && Tail(3)) ? 4 : 0;
	if (c == 0xF4)
		return ((nLeft > 1) && InRange(p[1], 0x80, 0x8F) && Tail(2) && Tail(3)) ? 4 : 0;

	return 0;
}

std::wstring ReferenceUtf8(const unsigned char* p, size_t nBytes)
{
	std::wstring str;

	for (size_t i = 0; i < nBytes; )
	{
		const size_t nLength = SequenceLength(p + i, nBytes - i);

		if (nLength == 0)
		{
			str += static_cast<wchar_t>(p[i++]);
			continue;
		}

		unsigned long nCode = (nLength == 1) ? p[i] : (p[i] & (0x7F >> nLength));

		for (size_t k = 1; k < nLength; ++k)
			nCode = (nCode << 6) | (p[i + k] & 0x3F);

		if (nCode >= 0x10000)
		{
			str += static_cast<wchar_t>(0xD800 + ((nCode - 0x10000) >> 10));
			str += static_cast<wchar_t>(0xDC00 + ((nCode - 0x10000) & 0x3FF));
		}
		else
		{
			str += static_cast<wchar_t>(nCode);
		}

		i += nLength;
	}

	return str;
}

// Every CR, LF and CR LF becomes CR LF; the text ends at its first NUL (it becomes a CString).
std::wstring Lines(const std::wstring& strText)
{
	std::wstring str;

	for (size_t i = 0; (i < strText.size()) && (strText[i] != L'\0'); ++i)
	{
		if ((strText[i] == L'\r') || (strText[i] == L'\n'))
		{
			str += L"\r\n";

			if ((strText[i] == L'\r') && (i + 1 < strText.size()) && (strText[i + 1] == L'\n'))
				++i;
		}
		else
		{
			str += strText[i];
		}
	}

	return str;
}

std::wstring ReferenceDecode(const Bytes& v, QueryEncoding& eEncoding)
{
	if ((v.size() >= 2) && (v[0] == 0xFF) && (v[1] == 0xFE))
	{
		eEncoding = QUERY_UTF16;

		std::wstring str = Units(v, 2);

		if ((v.size() % 2) != 0)
			str += static_cast<wchar_t>(v.back());

		return Lines(str);
	}

	if ((v.size() >= 3) && (v[0] == 0xEF) && (v[1] == 0xBB) && (v[2] == 0xBF))
	{
		eEncoding = QUERY_UTF8;
		return Lines(ReferenceUtf8(v.data() + 3, v.size() - 3));
	}

	eEncoding = QUERY_SINGLE_BYTE;

	return Lines(std::wstring(v.begin(), v.end()));
}

class QueryTextTarget : public Target
{
public:
	const char* Name() const override { return "querytext"; }

	size_t MaxSize() const override { return 16384; }

	std::vector<Bytes> Dictionary() const override
	{
		return { { 0xFF, 0xFE }, { 0xEF, 0xBB, 0xBF }, { 0xED, 0xA0, 0x80 }, { 0xED, 0xBF, 0xBF }, { 0xF4, 0x8F, 0xBF, 0xBF },
			{ 0xF4, 0x90, 0x80, 0x80 }, { 0xC0, 0x80 }, { 0xE0, 0x80, 0x80 }, { 0xC3, 0xA9 }, { 0xE2, 0x82, 0xAC },
			{ 0xF0, 0x9F, 0x98, 0x80 }, { '\r' }, { '\n' }, { 0xFF, 0xFE, 0x0D, 0x00 } };
	}

	Bytes Generate(Rng& rng) override
	{
		Writer oInput;
		const std::wstring strText = RandomText(rng, L"\r\n\xFF\xFE\xEF\xBB\xBF", std::vector<std::wstring>(), 16);

		if (rng.OneIn(2))
		{
			oInput.Byte(1);
			oInput.Byte(rng.Below(3));
			oInput.RestText(strText);
			return oInput.Result();
		}

		QueryEncoding eEncoding = static_cast<QueryEncoding>(rng.Below(3));
		Bytes v = EncodeQuery(CString(strText.substr(0, strText.find(L'\0'))), eEncoding);

		if (rng.OneIn(2) && !v.empty())
			v.resize(rng.Below(static_cast<uint32_t>(v.size() + 1)));

		oInput.Byte(0);
		oInput.RestBytes(v);

		return oInput.Result();
	}

	void Run(const Bytes& vInput) override
	{
		Reader oInput(vInput);
		const unsigned nMode = oInput.Byte();

		if (nMode & 1)
		{
			const unsigned nEncoding = oInput.Byte() % 3;

			RoundTrip(Lines(oInput.RestText()), static_cast<QueryEncoding>(nEncoding));
			return;
		}

		const std::vector<unsigned char> vBytes = oInput.RestBytes();
		QueryEncoding eExpected = QUERY_SINGLE_BYTE;
		const std::wstring strExpected = ReferenceDecode(vBytes, eExpected);
		QueryEncoding eEncoding = QUERY_SINGLE_BYTE;
		const CString strText = DecodeQuery(vBytes, eEncoding);
		const std::string strCase = "DecodeQuery(" + Show(vBytes) + ")";

		Check(eEncoding == eExpected, strCase + " took the encoding " + ENCODING_NAMES[eEncoding % 3]);
		Check(std::wstring(strText.c_str()) == strExpected, strCase + " gave " + Show(strText.c_str()) + ", expected "
			+ Show(strExpected));

		RoundTrip(strExpected, eEncoding);
	}

private:
	static void RoundTrip(const std::wstring& strText, QueryEncoding eEncoding)
	{
		QueryEncoding eWritten = eEncoding;
		const std::vector<unsigned char> vBytes = EncodeQuery(CString(strText), eWritten);
		QueryEncoding eRead = QUERY_SINGLE_BYTE;
		const CString strRead = DecodeQuery(vBytes, eRead);
		const std::string strCase = "the text " + Show(strText) + " in " + ENCODING_NAMES[eEncoding];

		Check((eWritten == eEncoding) || ((eEncoding == QUERY_SINGLE_BYTE) && (eWritten == QUERY_UTF8)),
			strCase + " was written as " + ENCODING_NAMES[eWritten % 3]);
		Check(eRead == eWritten, strCase + " was written as " + ENCODING_NAMES[eWritten % 3] + " and read as "
			+ ENCODING_NAMES[eRead % 3]);
		Check(std::wstring(strRead.c_str()) == strText, strCase + " came back as " + Show(strRead.c_str()));
	}
};

} // namespace

std::unique_ptr<Target> MakeQueryTextTarget()
{
	return std::unique_ptr<Target>(new QueryTextTarget);
}

} // namespace Fuzz
