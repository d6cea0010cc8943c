#include <Orvid/QueryText.hpp>
#include <Core/Debug.hpp>
#include <Core/Types.hpp>
#include <string>

namespace
{

const unsigned char UTF8_MARK[]  = { 0xEF, 0xBB, 0xBF };
const unsigned char UTF16_MARK[] = { 0xFF, 0xFE };

bool StartsWith(const std::vector<unsigned char>& vBytes, const unsigned char* pMark, size_t nMark)
{
	if (vBytes.size() < nMark)
		return false;

	for (size_t i = 0; i < nMark; ++i)
		if (vBytes[i] != pMark[i])
			return false;

	return true;
}

bool IsContinuation(unsigned char c)
{
	return (c & 0xC0) == 0x80;
}

void AppendCodePoint(std::wstring& strText, unsigned long nCode)
{
	if (nCode < 0x10000)
	{
		strText += static_cast<wchar_t>(nCode);
		return;
	}

	nCode -= 0x10000;
	strText += static_cast<wchar_t>(0xD800 + (nCode >> 10));
	strText += static_cast<wchar_t>(0xDC00 + (nCode & 0x3FF));
}

// The length of the valid UTF-8 sequence at p (1 to 4) and its code point; 0 when it is not valid.
size_t DecodeSequence(const unsigned char* p, size_t nLeft, unsigned long& nCode)
{
	const unsigned char c = p[0];
	size_t nLength = 0;
	unsigned long nMin = 0;

	if (c < 0x80)
	{
		nCode = c;
		return 1;
	}
	else if ((c & 0xE0) == 0xC0) { nLength = 2; nCode = c & 0x1F; nMin = 0x80; }
	else if ((c & 0xF0) == 0xE0) { nLength = 3; nCode = c & 0x0F; nMin = 0x800; }
	else if ((c & 0xF8) == 0xF0) { nLength = 4; nCode = c & 0x07; nMin = 0x10000; }
	else
		return 0;

	if (nLeft < nLength)
		return 0;

	for (size_t i = 1; i < nLength; ++i)
	{
		if (!IsContinuation(p[i]))
			return 0;

		nCode = (nCode << 6) | (p[i] & 0x3F);
	}

	// Overlong forms and code points beyond U+10FFFF stay bytes. A surrogate (three bytes) is
	// taken: it is what EncodeUtf8() writes for a lone one, which so reads back as it was.
	if ( (nCode < nMin) || (nCode > 0x10FFFF) )
		return 0;

	return nLength;
}

std::wstring DecodeUtf8(const unsigned char* p, size_t nBytes)
{
	std::wstring strText;
	strText.reserve(nBytes);

	for (size_t i = 0; i < nBytes; )
	{
		unsigned long nCode = 0;
		const size_t nLength = DecodeSequence(p + i, nBytes - i, nCode);

		if (nLength == 0)
		{
			// Not UTF-8: the byte stays what it is.
			strText += static_cast<wchar_t>(p[i]);
			++i;
			continue;
		}

		AppendCodePoint(strText, nCode);
		i += nLength;
	}

	return strText;
}

std::wstring DecodeUtf16(const unsigned char* p, size_t nBytes)
{
	std::wstring strText;
	strText.reserve(nBytes / 2 + 1);

	for (size_t i = 0; i + 1 < nBytes; i += 2)
		strText += static_cast<wchar_t>(p[i] | (p[i + 1] << 8));

	// An odd last byte is kept as a character rather than dropped.
	if ((nBytes % 2) != 0)
		strText += static_cast<wchar_t>(p[nBytes - 1]);

	return strText;
}

std::wstring WidenBytes(const unsigned char* p, size_t nBytes)
{
	std::wstring strText(nBytes, L'\0');

	for (size_t i = 0; i < nBytes; ++i)
		strText[i] = static_cast<wchar_t>(p[i]);

	return strText;
}

bool FitsInBytes(const CString& strText)
{
	for (const tchar* p = strText; *p != L'\0'; ++p)
		if (*p > 0xFF)
			return false;

	return true;
}

// Single-byte text whose first characters are the bytes of a mark would be read back in that
// mark's encoding.
bool StartsLikeAMark(const CString& strText)
{
	const tchar* p = strText;

	return ( (p[0] == UTF16_MARK[0]) && (p[1] == UTF16_MARK[1]) )
	    || ( (p[0] == UTF8_MARK[0]) && (p[1] == UTF8_MARK[1]) && (p[2] == UTF8_MARK[2]) );
}

void AppendUtf8(std::vector<unsigned char>& vBytes, unsigned long nCode)
{
	if (nCode < 0x80)
	{
		vBytes.push_back(static_cast<unsigned char>(nCode));
	}
	else if (nCode < 0x800)
	{
		vBytes.push_back(static_cast<unsigned char>(0xC0 | (nCode >> 6)));
		vBytes.push_back(static_cast<unsigned char>(0x80 | (nCode & 0x3F)));
	}
	else if (nCode < 0x10000)
	{
		vBytes.push_back(static_cast<unsigned char>(0xE0 | (nCode >> 12)));
		vBytes.push_back(static_cast<unsigned char>(0x80 | ((nCode >> 6) & 0x3F)));
		vBytes.push_back(static_cast<unsigned char>(0x80 | (nCode & 0x3F)));
	}
	else
	{
		vBytes.push_back(static_cast<unsigned char>(0xF0 | (nCode >> 18)));
		vBytes.push_back(static_cast<unsigned char>(0x80 | ((nCode >> 12) & 0x3F)));
		vBytes.push_back(static_cast<unsigned char>(0x80 | ((nCode >> 6) & 0x3F)));
		vBytes.push_back(static_cast<unsigned char>(0x80 | (nCode & 0x3F)));
	}
}

void EncodeUtf8(const CString& strText, std::vector<unsigned char>& vBytes)
{
	const tchar* p = strText;

	for (size_t i = 0; p[i] != L'\0'; ++i)
	{
		unsigned long nCode = p[i];
		const bool bHigh = (nCode >= 0xD800) && (nCode <= 0xDBFF);

		if ( bHigh && (p[i + 1] >= 0xDC00) && (p[i + 1] <= 0xDFFF) )
		{
			nCode = 0x10000 + ((nCode - 0xD800) << 10) + (p[i + 1] - 0xDC00);
			++i;
		}

		// A lone surrogate is written as its own three bytes, so it survives a reload.
		AppendUtf8(vBytes, nCode);
	}
}

} // namespace

CString NormaliseLineEnds(const tchar* pszText, size_t nLength)
{
	// The characters the bare CRs and LFs add.
	size_t nAdded = 0;

	for (size_t i = 0; i < nLength; ++i)
	{
		if (pszText[i] == L'\r')
		{
			if ( (i + 1 < nLength) && (pszText[i + 1] == L'\n') )
				++i;
			else
				++nAdded;
		}
		else if (pszText[i] == L'\n')
		{
			++nAdded;
		}
	}

	CString strText;

	if (nAdded == 0)
	{
		strText.Copy(pszText, nLength);
		return strText;
	}

	strText.BufferSize(nLength + nAdded + 1);

	tchar* pszOut = strText.Buffer();

	for (size_t i = 0; i < nLength; ++i)
	{
		const tchar c = pszText[i];

		if ( (c == L'\r') || (c == L'\n') )
		{
			*pszOut++ = L'\r';
			*pszOut++ = L'\n';

			if ( (c == L'\r') && (i + 1 < nLength) && (pszText[i + 1] == L'\n') )
				++i;
		}
		else
		{
			*pszOut++ = c;
		}
	}

	*pszOut = L'\0';
	return strText;
}

size_t FindNulCharacter(const std::vector<unsigned char>& vBytes)
{
	const size_t nBytes = vBytes.size();

	if (!StartsWith(vBytes, UTF16_MARK, sizeof(UTF16_MARK)))
	{
		// Single-byte text and UTF-8 alike: a zero byte is never part of another character.
		for (size_t i = 0; i < nBytes; ++i)
			if (vBytes[i] == 0)
				return i;

		return Core::npos;
	}

	for (size_t i = sizeof(UTF16_MARK); i + 1 < nBytes; i += 2)
		if ( (vBytes[i] == 0) && (vBytes[i + 1] == 0) )
			return i;

	// An odd last byte is read as a character of its own.
	if ( (nBytes % 2 != 0) && (vBytes[nBytes - 1] == 0) )
		return nBytes - 1;

	return Core::npos;
}

CString DecodeQuery(const std::vector<unsigned char>& vBytes, QueryEncoding& eEncoding)
{
	std::wstring strText;

	if (StartsWith(vBytes, UTF16_MARK, sizeof(UTF16_MARK)))
	{
		eEncoding = QUERY_UTF16;
		strText = DecodeUtf16(vBytes.data() + 2, vBytes.size() - 2);
	}
	else if (StartsWith(vBytes, UTF8_MARK, sizeof(UTF8_MARK)))
	{
		eEncoding = QUERY_UTF8;
		strText = DecodeUtf8(vBytes.data() + 3, vBytes.size() - 3);
	}
	else
	{
		eEncoding = QUERY_SINGLE_BYTE;
		strText = WidenBytes(vBytes.data(), vBytes.size());
	}

	return NormaliseLineEnds(strText.data(), strText.size());
}

std::vector<wchar_t> DecodeQuery(const std::vector<unsigned char>& vBytes, QueryEncoding& eEncoding, size_t nSpare,
	size_t& nLength)
{
	std::vector<wchar_t> vText;

	if ( StartsWith(vBytes, UTF16_MARK, sizeof(UTF16_MARK)) || StartsWith(vBytes, UTF8_MARK, sizeof(UTF8_MARK)) )
	{
		const CString strText = DecodeQuery(vBytes, eEncoding);
		nLength = strText.Length();
		vText.reserve(nLength + nSpare);
		vText.assign(strText.c_str(), strText.c_str() + nLength);
		return vText;
	}

	// Single-byte text: widened and its line ends made CR LF in one pass, into the block itself.
	eEncoding = QUERY_SINGLE_BYTE;

	const size_t nBytes = vBytes.size();
	size_t       nAdded = 0;

	for (size_t i = 0; i < nBytes; ++i)
	{
		if (vBytes[i] == '\r')
		{
			if ( (i + 1 < nBytes) && (vBytes[i + 1] == '\n') )
				++i;
			else
				++nAdded;
		}
		else if (vBytes[i] == '\n')
		{
			++nAdded;
		}
	}

	nLength = nBytes + nAdded;
	vText.resize(nLength + nSpare);

	wchar_t* pOut = vText.data();

	for (size_t i = 0; i < nBytes; ++i)
	{
		const unsigned char c = vBytes[i];

		if ( (c == '\r') || (c == '\n') )
		{
			*pOut++ = L'\r';
			*pOut++ = L'\n';

			if ( (c == '\r') && (i + 1 < nBytes) && (vBytes[i + 1] == '\n') )
				++i;
		}
		else
		{
			*pOut++ = static_cast<wchar_t>(c);
		}
	}

	return vText;
}

std::vector<unsigned char> EncodeQuery(const CString& strText, QueryEncoding& eEncoding)
{
	std::vector<unsigned char> vBytes;
	const tchar* const pszText = strText;
	const size_t nLength = strText.Length();

	if ( (eEncoding == QUERY_SINGLE_BYTE) && (!FitsInBytes(strText) || StartsLikeAMark(strText)) )
		eEncoding = QUERY_UTF8;

	switch (eEncoding)
	{
		case QUERY_UTF16:
			vBytes.resize(sizeof(UTF16_MARK) + 2 * nLength);
			vBytes[0] = UTF16_MARK[0];
			vBytes[1] = UTF16_MARK[1];
			for (size_t i = 0; i < nLength; ++i)
			{
				vBytes[sizeof(UTF16_MARK) + 2 * i]     = static_cast<unsigned char>(pszText[i] & 0xFF);
				vBytes[sizeof(UTF16_MARK) + 2 * i + 1] = static_cast<unsigned char>(pszText[i] >> 8);
			}
			break;

		case QUERY_UTF8:
			vBytes.reserve(sizeof(UTF8_MARK) + nLength + nLength / 2);
			vBytes.assign(UTF8_MARK, UTF8_MARK + sizeof(UTF8_MARK));
			EncodeUtf8(strText, vBytes);
			break;

		default:
			vBytes.resize(nLength);
			for (size_t i = 0; i < nLength; ++i)
				vBytes[i] = static_cast<unsigned char>(pszText[i]);
			break;
	}

	return vBytes;
}
