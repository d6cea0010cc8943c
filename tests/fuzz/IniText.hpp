#pragma once
// Ini files as hostile input: generated from sections, keys and values of every kind (long lines,
// duplicates, lines without '=', comments, odd blanks, NULs, every line end) and written as
// single-byte text, UTF-8 with its mark or UTF-16 with its mark. The setup script and the settings
// targets use them too.

#include "FuzzEngine.hpp"
#include <string>
#include <vector>

namespace Fuzz
{

struct IniLine
{
	std::wstring m_strSection;	// empty: a key=value line of the section above
	std::wstring m_strKey;
	std::wstring m_strValue;
	bool         m_bNoEquals = false;
};

// The text of the lines with the line end given (CR LF, LF or CR).
std::wstring IniTextOf(const std::vector<IniLine>& vLines, const std::wstring& strLineEnd);

// The bytes of the text in an encoding: 0 single bytes (characters above 255 cut to their low
// byte), 1 UTF-8 with its mark, 2 UTF-16 little-endian with its mark.
Bytes IniBytes(const std::wstring& strText, unsigned nEncoding);

// A value as hostile as the generator can make it, with the characters given as specials.
std::wstring HostileValue(Rng& rng, const std::wstring& strSpecials);

// Random noise lines of ini syntax: sections, keys, comments, stray brackets and equals signs.
std::vector<IniLine> NoiseLines(Rng& rng, size_t nMaxLines);

} // namespace Fuzz
