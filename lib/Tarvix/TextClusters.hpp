#pragma once
// The characters as a person sees them in UTF-16 text: a surrogate pair, a base with its combining
// marks and variation selectors, a sequence joined by zero-width joiners, or CR LF, moves and
// deletes as one.

#include <cstddef>

class CTextClusters
{
public:
	// Where the cluster that starts at i ends (i < n).
	static size_t Next(const wchar_t* p, size_t n, size_t i);
	// Where the cluster that ends at i starts (0 < i <= n).
	static size_t Previous(const wchar_t* p, size_t n, size_t i);

	// Whether the unit joins the character before it.
	static bool IsJoining(wchar_t ch);
	static bool IsHighSurrogate(wchar_t ch) { return (ch >= 0xD800) && (ch <= 0xDBFF); }
	static bool IsLowSurrogate(wchar_t ch) { return (ch >= 0xDC00) && (ch <= 0xDFFF); }

private:
	// The units of the code point at i (1 or 2).
	static size_t CodePointLength(const wchar_t* p, size_t n, size_t i);
	// An emoji skin-tone modifier (U+1F3FB to U+1F3FF) at i.
	static bool IsModifierAt(const wchar_t* p, size_t n, size_t i);
};
