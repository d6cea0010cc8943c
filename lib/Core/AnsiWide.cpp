#include <Core/AnsiWide.hpp>
#include <Core/Debug.hpp>

#include <cstring>
#include <cwchar>

// The mapping is the one of the classic locale's character-type facet as the C++ standard library
// defines it, written out: a byte widens to the character with the same code (0 to 255), a
// character from 0 to 255 narrows to the byte with the same value, every wider character to '?'.
// It is written out because libstdc++'s facet on this run time goes through the C library
// (btowc/wctob) and so through the ANSI code page: it widens the byte 0x80 to the euro sign,
// narrows U+0080 to '?' and U+20AC to 0x80, and best-fits U+0100 to 'A', whatever the locale.

namespace Core
{

tchar widenChar(char c)
{
	return static_cast<tchar>(static_cast<unsigned char>(c));
}

char narrowChar(tchar c)
{
	return (static_cast<unsigned int>(c) <= 0xFFu) ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
}

namespace
{

void WidenInto(const char* pFirst, const char* pLast, tchar* pTarget)
{
	for (; pFirst != pLast; ++pFirst, ++pTarget)
		*pTarget = widenChar(*pFirst);
}

void NarrowInto(const tchar* pFirst, const tchar* pLast, char* pTarget)
{
	for (; pFirst != pLast; ++pFirst, ++pTarget)
		*pTarget = narrowChar(*pFirst);
}

tchar* NewWideBuffer(const char* pFirst, size_t nLength)
{
	tchar* pszBuffer = new tchar[nLength + 1];
	WidenInto(pFirst, pFirst + nLength, pszBuffer);
	pszBuffer[nLength] = L'\0';
	return pszBuffer;
}

char* NewAnsiBuffer(const tchar* pFirst, size_t nLength)
{
	char* pszBuffer = new char[nLength + 1];
	NarrowInto(pFirst, pFirst + nLength, pszBuffer);
	pszBuffer[nLength] = '\0';
	return pszBuffer;
}

} // namespace

tstring ansiRangeToWide(const char* pFirst, const char* pLast)
{
	ASSERT(pFirst <= pLast);

	if ((pFirst == nullptr) || (pLast <= pFirst))
		return tstring();

	tstring str(static_cast<size_t>(pLast - pFirst), L'\0');
	WidenInto(pFirst, pLast, &str[0]);
	return str;
}

std::string wideRangeToAnsi(const tchar* pFirst, const tchar* pLast)
{
	ASSERT(pFirst <= pLast);

	if ((pFirst == nullptr) || (pLast <= pFirst))
		return std::string();

	std::string str(static_cast<size_t>(pLast - pFirst), '\0');
	NarrowInto(pFirst, pLast, &str[0]);
	return str;
}

AnsiToWide::AnsiToWide(const char* pszText)
	: m_pszBuffer(nullptr)
{
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		pszText = "";

	m_pszBuffer = NewWideBuffer(pszText, strlen(pszText));
}

AnsiToWide::AnsiToWide(const std::string& strText)
	: m_pszBuffer(NewWideBuffer(strText.data(), strText.size()))
{
}

AnsiToWide::~AnsiToWide()
{
	delete[] m_pszBuffer;
}

WideToAnsi::WideToAnsi(const tchar* pszText)
	: m_pszBuffer(nullptr)
{
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		pszText = L"";

	m_pszBuffer = NewAnsiBuffer(pszText, wcslen(pszText));
}

WideToAnsi::WideToAnsi(const tstring& strText)
	: m_pszBuffer(NewAnsiBuffer(strText.data(), strText.size()))
{
}

WideToAnsi::~WideToAnsi()
{
	delete[] m_pszBuffer;
}

} // namespace Core
