#pragma once
// The text of query files: the encodings a file is read in and written back in.
//
// A file is UTF-16 little-endian when it starts with FF FE, UTF-8 when it starts with EF BB BF, and
// single-byte text otherwise (each byte the character of the same code). Bytes that are no valid
// UTF-8 keep their value as characters, so nothing is lost. Every line end (CR LF, a bare LF or a
// bare CR) is read as CR LF, the line end of the editor.

#include <Tarvix/Stream.hpp>
#include <Tarvix/String.hpp>
#include <Tarvix/TextPieces.hpp>
#include <vector>

enum QueryEncoding
{
	QUERY_SINGLE_BYTE = 0,
	QUERY_UTF16       = 1,	// little-endian, with its mark
	QUERY_UTF8        = 2,	// with its mark
};

// The text of a file's bytes, and the encoding they were in.
CString DecodeQuery(const std::vector<unsigned char>& vBytes, QueryEncoding& eEncoding);
// The same into a block with nSpare characters of room after the text, which is the first nLength
// characters (for an editor to take over: single-byte text, the usual case, is written once).
std::vector<wchar_t> DecodeQuery(const std::vector<unsigned char>& vBytes, QueryEncoding& eEncoding, size_t nSpare,
	size_t& nLength);

// Whether the bytes are single-byte text (they start with no mark).
bool IsSingleByteQuery(const std::vector<unsigned char>& vBytes);
// Single-byte text with every bare LF and bare CR made CR LF: the block itself when there is none.
std::vector<unsigned char> NormaliseByteLineEnds(std::vector<unsigned char>&& vBytes);

// The bytes of the text in the encoding. Single-byte text whose characters do not all fit in a
// byte, or whose first characters are the bytes of a mark, is written as UTF-8 instead, and
// eEncoding says so. A lone surrogate is written in UTF-8 as its three bytes, which read back.
std::vector<unsigned char> EncodeQuery(const CString& strText, QueryEncoding& eEncoding);
// The same bytes written to the stream a block at a time, straight from the text's pieces.
void WriteQuery(CStream& rStream, const CTextPieces& rText, QueryEncoding& eEncoding);

// The offset in the file's bytes where its first NUL character starts, or Core::npos when it holds
// none. The editor's text ends at a NUL, so a text holding one cannot be shown or saved whole.
size_t FindNulCharacter(const std::vector<unsigned char>& vBytes);

// Every bare LF and bare CR becomes CR LF.
CString NormaliseLineEnds(const tchar* pszText, size_t nLength);
