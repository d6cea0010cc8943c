/*
 * Fetches locale, date and time texts through one helper, which hides the system's two-step
 * protocol of asking for a size and then for the text.
 */
#include "LocaleText.hpp"
#include <vector>

namespace
{

// Asks for the length (terminator included), then fills a buffer of exactly that size.
template<typename Fn>
CString QueryText(Fn fnQuery)
{
	const int nSize = fnQuery(nullptr, 0);

	if (nSize <= 0)
		return CString();

	std::vector<tchar> vBuffer(static_cast<size_t>(nSize), L'\0');

	// The second call can fail although the first succeeded, for instance when the user's setting
	// has grown longer in between.
	if (fnQuery(vBuffer.data(), nSize) <= 0)
		return CString();

	// Guarantees a terminator for the conversion below.
	vBuffer.back() = L'\0';

	return CString(vBuffer.data());
}

} // namespace

CString LocaleText(LCTYPE nType)
{
	return QueryText([nType](tchar* pszBuffer, int nSize)
		{ return ::GetLocaleInfoW(LOCALE_USER_DEFAULT, nType, pszBuffer, nSize); });
}

CString SystemDateText(const SYSTEMTIME& oTime, DWORD nFlags)
{
	return QueryText([&oTime, nFlags](tchar* pszBuffer, int nSize)
		{ return ::GetDateFormatW(LOCALE_USER_DEFAULT, nFlags, &oTime, nullptr, pszBuffer, nSize); });
}

CString SystemTimeText(const SYSTEMTIME& oTime, DWORD nFlags)
{
	return QueryText([&oTime, nFlags](tchar* pszBuffer, int nSize)
		{ return ::GetTimeFormatW(LOCALE_USER_DEFAULT, nFlags, &oTime, nullptr, pszBuffer, nSize); });
}
