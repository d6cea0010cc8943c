#include <Orvid/QueryText.hpp>
#include <Core/Debug.hpp>
#include <Core/Types.hpp>
#include <functional>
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

// The text to write, as runs of characters one after another: a string, or the editor's pieces.
class TextRuns
{
public:
	explicit TextRuns(const CString& strText) : m_pszText(strText), m_nLength(strText.Length()), m_pPieces(nullptr) {}
	explicit TextRuns(const CTextPieces& rPieces) : m_pszText(nullptr), m_nLength(rPieces.Length()), m_pPieces(&rPieces) {}

	size_t Length() const { return m_nLength; }
	wchar_t At(size_t nPos) const { return (m_pPieces != nullptr) ? m_pPieces->CharAt(nPos) : m_pszText[nPos]; }

	template<typename Run>
	void ForEach(Run fnRun) const
	{
		if (m_pPieces != nullptr)
			m_pPieces->ForEachRun(0, m_nLength, fnRun);
		else if (m_nLength > 0)
			fnRun(m_pszText, m_nLength);
	}

private:
	const tchar*       m_pszText;
	size_t             m_nLength;
	const CTextPieces* m_pPieces;
};

bool FitsInBytes(const TextRuns& oText)
{
	bool bFits = true;

	oText.ForEach([&bFits](const wchar_t* p, size_t n)
	{
		for (size_t i = 0; bFits && (i < n); ++i)
			bFits = (p[i] <= 0xFF);
	});

	return bFits;
}

// Single-byte text whose first characters are the bytes of a mark would be read back in that
// mark's encoding.
bool StartsLikeAMark(const TextRuns& oText)
{
	auto startsWith = [&oText](const unsigned char* pMark, size_t nMark)
	{
		if (oText.Length() < nMark)
			return false;

		for (size_t i = 0; i < nMark; ++i)
			if (oText.At(i) != pMark[i])
				return false;

		return true;
	};

	return startsWith(UTF16_MARK, sizeof(UTF16_MARK)) || startsWith(UTF8_MARK, sizeof(UTF8_MARK));
}

// Bytes gathered into blocks and handed on a block at a time.
class ByteSink
{
public:
	explicit ByteSink(const std::function<void(const unsigned char*, size_t)>& fnWrite)
		: m_fnWrite(fnWrite), m_vBlock(BLOCK), m_nUsed(0) {}

	void Put(unsigned char c)
	{
		m_vBlock[m_nUsed++] = c;

		if (m_nUsed == BLOCK)
			Flush();
	}

	void Put(const unsigned char* p, size_t n)
	{
		for (size_t i = 0; i < n; ++i)
			Put(p[i]);
	}

	void Flush()
	{
		if (m_nUsed > 0)
			m_fnWrite(m_vBlock.data(), m_nUsed);

		m_nUsed = 0;
	}

private:
	enum { BLOCK = 1024 * 1024 };

	const std::function<void(const unsigned char*, size_t)>& m_fnWrite;
	std::vector<unsigned char> m_vBlock;
	size_t                     m_nUsed;
};

void PutUtf8(ByteSink& rSink, unsigned long nCode)
{
	if (nCode < 0x80)
	{
		rSink.Put(static_cast<unsigned char>(nCode));
	}
	else if (nCode < 0x800)
	{
		rSink.Put(static_cast<unsigned char>(0xC0 | (nCode >> 6)));
		rSink.Put(static_cast<unsigned char>(0x80 | (nCode & 0x3F)));
	}
	else if (nCode < 0x10000)
	{
		rSink.Put(static_cast<unsigned char>(0xE0 | (nCode >> 12)));
		rSink.Put(static_cast<unsigned char>(0x80 | ((nCode >> 6) & 0x3F)));
		rSink.Put(static_cast<unsigned char>(0x80 | (nCode & 0x3F)));
	}
	else
	{
		rSink.Put(static_cast<unsigned char>(0xF0 | (nCode >> 18)));
		rSink.Put(static_cast<unsigned char>(0x80 | ((nCode >> 12) & 0x3F)));
		rSink.Put(static_cast<unsigned char>(0x80 | ((nCode >> 6) & 0x3F)));
		rSink.Put(static_cast<unsigned char>(0x80 | (nCode & 0x3F)));
	}
}

void EncodeUtf8(const TextRuns& oText, ByteSink& rSink)
{
	// A pair may be split between two runs: its high half waits for the next character.
	unsigned long nHigh = 0;

	oText.ForEach([&rSink, &nHigh](const wchar_t* p, size_t n)
	{
		for (size_t i = 0; i < n; ++i)
		{
			const unsigned long nCode = p[i];

			if (nHigh != 0)
			{
				if ( (nCode >= 0xDC00) && (nCode <= 0xDFFF) )
				{
					PutUtf8(rSink, 0x10000 + ((nHigh - 0xD800) << 10) + (nCode - 0xDC00));
					nHigh = 0;
					continue;
				}

				// A lone surrogate is written as its own three bytes, so it survives a reload.
				PutUtf8(rSink, nHigh);
				nHigh = 0;
			}

			if ( (nCode >= 0xD800) && (nCode <= 0xDBFF) )
				nHigh = nCode;
			else
				PutUtf8(rSink, nCode);
		}
	});

	if (nHigh != 0)
		PutUtf8(rSink, nHigh);
}

void Encode(const TextRuns& oText, QueryEncoding& eEncoding, ByteSink& rSink)
{
	if ( (eEncoding == QUERY_SINGLE_BYTE) && (!FitsInBytes(oText) || StartsLikeAMark(oText)) )
		eEncoding = QUERY_UTF8;

	switch (eEncoding)
	{
		case QUERY_UTF16:
			rSink.Put(UTF16_MARK, sizeof(UTF16_MARK));
			oText.ForEach([&rSink](const wchar_t* p, size_t n)
			{
				for (size_t i = 0; i < n; ++i)
				{
					rSink.Put(static_cast<unsigned char>(p[i] & 0xFF));
					rSink.Put(static_cast<unsigned char>(p[i] >> 8));
				}
			});
			break;

		case QUERY_UTF8:
			rSink.Put(UTF8_MARK, sizeof(UTF8_MARK));
			EncodeUtf8(oText, rSink);
			break;

		default:
			oText.ForEach([&rSink](const wchar_t* p, size_t n)
			{
				for (size_t i = 0; i < n; ++i)
					rSink.Put(static_cast<unsigned char>(p[i]));
			});
			break;
	}

	rSink.Flush();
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

namespace
{

// The characters that making every line end of single-byte text CR LF adds: one for each bare CR
// or LF.
size_t BareLineEnds(const std::vector<unsigned char>& vBytes)
{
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

	return nAdded;
}

// Copies single-byte text to pOut (bytes, or widened to UTF-16) with every line end CR LF; pOut
// has room for its bytes and BareLineEnds() more.
template<typename TChar>
void CopyWithCrLf(const std::vector<unsigned char>& vBytes, TChar* pOut)
{
	const size_t nBytes = vBytes.size();

	for (size_t i = 0; i < nBytes; ++i)
	{
		const unsigned char c = vBytes[i];

		if ( (c == '\r') || (c == '\n') )
		{
			*pOut++ = static_cast<TChar>('\r');
			*pOut++ = static_cast<TChar>('\n');

			if ( (c == '\r') && (i + 1 < nBytes) && (vBytes[i + 1] == '\n') )
				++i;
		}
		else
		{
			*pOut++ = static_cast<TChar>(c);
		}
	}
}

} // namespace

bool IsSingleByteQuery(const std::vector<unsigned char>& vBytes)
{
	return !StartsWith(vBytes, UTF16_MARK, sizeof(UTF16_MARK)) && !StartsWith(vBytes, UTF8_MARK, sizeof(UTF8_MARK));
}

std::vector<unsigned char> NormaliseByteLineEnds(std::vector<unsigned char>&& vBytes)
{
	const size_t nAdded = BareLineEnds(vBytes);

	if (nAdded == 0)
		return std::move(vBytes);

	std::vector<unsigned char> vText(vBytes.size() + nAdded);
	CopyWithCrLf(vBytes, vText.data());
	return vText;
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

	nLength = vBytes.size() + BareLineEnds(vBytes);
	vText.resize(nLength + nSpare);
	CopyWithCrLf(vBytes, vText.data());
	return vText;
}

std::vector<unsigned char> EncodeQuery(const CString& strText, QueryEncoding& eEncoding)
{
	std::vector<unsigned char> vBytes;
	const std::function<void(const unsigned char*, size_t)> fnWrite = [&vBytes](const unsigned char* p, size_t n)
	{
		vBytes.insert(vBytes.end(), p, p + n);
	};
	ByteSink oSink(fnWrite);

	Encode(TextRuns(strText), eEncoding, oSink);
	return vBytes;
}

void WriteQuery(CStream& rStream, const CTextPieces& rText, QueryEncoding& eEncoding)
{
	const std::function<void(const unsigned char*, size_t)> fnWrite = [&rStream](const unsigned char* p, size_t n)
	{
		rStream.Write(p, n);
	};
	ByteSink oSink(fnWrite);

	Encode(TextRuns(rText), eEncoding, oSink);
}
