#pragma once
// Text in fuzz inputs: inputs hold UTF-16 code units (little-endian, so byte mutations change
// characters), structured inputs hold fields one after the other, and generated text is pieced
// together from character classes: letters, digits of several scripts, blanks that count as white
// space and blanks that do not, controls, NUL, Latin-1, surrogates (paired and lone), signs,
// boundary numbers, long runs and the characters each target cares about.

#include "FuzzEngine.hpp"
#include <cstdint>
#include <string>
#include <vector>

namespace Fuzz
{

// The code units of the bytes from nFrom on (an odd last byte is dropped).
std::wstring Units(const Bytes& vBytes, size_t nFrom = 0);
Bytes UnitBytes(const std::wstring& str);
void AppendUnits(Bytes& vBytes, const std::wstring& str);
// Each word as code-unit bytes, for a target's dictionary.
std::vector<Bytes> UnitWords(const std::vector<std::wstring>& vWords);

// Reads the fields of a structured input in order; past the end it gives zeros and empty texts.
class Reader
{
public:
	explicit Reader(const Bytes& vBytes) : m_vBytes(vBytes), m_nPos(0) {}

	unsigned char Byte();
	uint16_t Word();
	uint32_t Dword();
	// A 16-bit length in code units, then the units.
	std::wstring Text();
	// Everything that is left.
	std::wstring RestText();
	Bytes RestBytes();
	bool AtEnd() const { return m_nPos >= m_vBytes.size(); }

private:
	const Bytes& m_vBytes;
	size_t       m_nPos;
};

// Writes fields in the form Reader reads.
class Writer
{
public:
	void Byte(unsigned nValue) { m_vBytes.push_back(static_cast<unsigned char>(nValue)); }
	void Word(unsigned nValue);
	void Dword(uint32_t nValue);
	void Text(const std::wstring& str);
	void RestText(const std::wstring& str) { AppendUnits(m_vBytes, str); }
	void RestBytes(const Bytes& v) { m_vBytes.insert(m_vBytes.end(), v.begin(), v.end()); }

	const Bytes& Result() const { return m_vBytes; }

private:
	Bytes m_vBytes;
};

// Texts of integers at and around the limits of the 32- and 64-bit types, in several notations.
const std::vector<std::wstring>& BoundaryNumbers();

// Up to nMaxPieces pieces from the character classes, the target's own characters (strSpecials)
// and words (vWords).
std::wstring RandomText(Rng& rng, const std::wstring& strSpecials, const std::vector<std::wstring>& vWords,
	size_t nMaxPieces);
// One character of any class.
wchar_t RandomChar(Rng& rng, const std::wstring& strSpecials);

// Printable forms for messages: other characters escaped, long texts shortened.
std::string Show(const std::wstring& str);
std::string Show(const Bytes& vBytes);
std::string Show(const wchar_t* psz);
std::string Decimal(long long nValue);

} // namespace Fuzz
