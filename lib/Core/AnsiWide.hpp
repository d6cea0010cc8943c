#pragma once
// Narrow/wide conversion, one character for one character: ISO 8859-1, as the classic locale's
// character-type facet maps it (a wide character above 255 becomes '?'). Never the ANSI code page,
// never multi-byte sequences: the output has the length of the input.

#include <Core/Types.hpp>
#include <iterator>
#include <string>

namespace Core
{

tchar widenChar(char c);
char narrowChar(tchar c);

tstring ansiRangeToWide(const char* pFirst, const char* pLast);
std::string wideRangeToAnsi(const tchar* pFirst, const tchar* pLast);

// Any other iterator range (for example a std::string's begin() and end()).
template<typename Iter> tstring ansiRangeToWide(Iter itFirst, Iter itLast)
{
	tstring str(static_cast<size_t>(std::distance(itFirst, itLast)), L'\0');
	for (size_t i = 0; itFirst != itLast; ++itFirst, ++i)
		str[i] = widenChar(*itFirst);
	return str;
}

template<typename Iter> std::string wideRangeToAnsi(Iter itFirst, Iter itLast)
{
	std::string str(static_cast<size_t>(std::distance(itFirst, itLast)), '\0');
	for (size_t i = 0; itFirst != itLast; ++itFirst, ++i)
		str[i] = narrowChar(*itFirst);
	return str;
}

// Owns a wide copy of narrow text: one buffer of the source length plus one, NUL-terminated.
// A null source pointer is a programming error; it yields an empty string.
class AnsiToWide
{
public:
	explicit AnsiToWide(const char* pszText);
	explicit AnsiToWide(const std::string& strText);
	~AnsiToWide();

	AnsiToWide(const AnsiToWide&) = delete;
	AnsiToWide& operator=(const AnsiToWide&) = delete;

	const tchar* c_str() const { return m_pszBuffer; }
	operator const tchar*() const { return m_pszBuffer; }

private:
	tchar* m_pszBuffer;
};

// Owns a narrow copy of wide text: one buffer of the source length plus one, NUL-terminated.
class WideToAnsi
{
public:
	explicit WideToAnsi(const tchar* pszText);
	explicit WideToAnsi(const tstring& strText);
	~WideToAnsi();

	WideToAnsi(const WideToAnsi&) = delete;
	WideToAnsi& operator=(const WideToAnsi&) = delete;

	const char* c_str() const { return m_pszBuffer; }
	operator const char*() const { return m_pszBuffer; }

private:
	char* m_pszBuffer;
};

} // namespace Core
