/*
 * Keeps a time of day as one integer, seconds since midnight, and converts it to and from hours,
 * minutes and seconds, the local clock and text. Get takes the integer apart for the text forms:
 * ISO text is printed directly, while the user's formats go through a SYSTEMTIME and
 * SystemTimeText. FromString checks the ranges before it calls Set, because Set does no more than
 * assert them.
 */
#include "Time.hpp"
#include "Date.hpp"
#include "LocaleText.hpp"
#include "TokenSplit.hpp"
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/StrCvt.hpp>
#include <cwchar>

namespace
{

bool IsValidTime(int nHours, int nMinutes, int nSeconds)
{
	return (nHours >= 0) && (nHours <= 23) && (nMinutes >= 0) && (nMinutes <= 59)
	    && (nSeconds >= 0) && (nSeconds <= 59);
}

} // namespace

CTime::CTime()
	: m_tTime(0)
{
}

CTime::CTime(int nHours, int nMinutes, int nSeconds)
	: m_tTime(0)
{
	Set(nHours, nMinutes, nSeconds);
}

void CTime::Set(int nHours, int nMinutes, int nSeconds)
{
	ASSERT( (nHours >= 0) && (nHours <= 23) );
	ASSERT( (nMinutes >= 0) && (nMinutes <= 59) );
	ASSERT( (nSeconds >= 0) && (nSeconds <= 59) );

	// 14:07:09 becomes 14 * 3600 + 7 * 60 + 9 = 50829.
	m_tTime = nHours * 3600 + nMinutes * 60 + nSeconds;
}

void CTime::Get(int& nHours, int& nMinutes, int& nSeconds) const
{
	nHours   = m_tTime / 3600;
	// 50829 / 60 gives 847 whole minutes, and % 60 takes off the 14 full hours, leaving 7.
	nMinutes = (m_tTime / 60) % 60;
	nSeconds = m_tTime % 60;
}

CTime CTime::FromValue(int64_t tValue)
{
	CTime oTime;

	// Whole days are taken off by floor division, so a value before the epoch still lands in
	// 0..86399: -3600 is in day -1, and -3600 + 86400 = 82800, which is 23:00.
	oTime.m_tTime = static_cast<int>(tValue - CDate::FloorDiv(tValue, CDate::SECONDS_PER_DAY)
	                                          * CDate::SECONDS_PER_DAY);

	return oTime;
}

CTime CTime::Current()
{
	SYSTEMTIME oNow = {};
	::GetLocalTime(&oNow);

	return CTime(oNow.wHour, oNow.wMinute, oNow.wSecond);
}

SYSTEMTIME CTime::ToSystemTime() const
{
	int nHours, nMinutes, nSeconds;

	Get(nHours, nMinutes, nSeconds);

	SYSTEMTIME oTime = {};

	oTime.wYear      = 1970;
	oTime.wMonth     = 1;
	oTime.wDay       = 1;
	oTime.wDayOfWeek = 4;	// a Thursday
	oTime.wHour      = static_cast<WORD>(nHours);
	oTime.wMinute    = static_cast<WORD>(nMinutes);
	oTime.wSecond    = static_cast<WORD>(nSeconds);

	return oTime;
}

CString CTime::ToString(int nFormat) const
{
	if (nFormat == FMT_ISO)
	{
		int nHours, nMinutes, nSeconds;

		Get(nHours, nMinutes, nSeconds);

		// Eight characters and a terminator; _snwprintf writes no terminator when the text fills
		// all eight, so it is set by hand below.
		tchar szText[9] = L"";
		const int nResult = _snwprintf(szText, 8, L"%02d:%02d:%02d", nHours, nMinutes, nSeconds);

		if (nResult < 0)
			throw Core::BadLogicException(Core::Fmt(
				L"Insufficient buffer size used in CTime::ToString(). Result: %d", nResult));

		szText[8] = L'\0';

		return CString(szText);
	}

	if (nFormat == FMT_WIN_SHORT)
		return SystemTimeText(ToSystemTime(),
			TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT);

	if (nFormat == FMT_WIN_LONG)
		return SystemTimeText(ToSystemTime(), TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT);

	throw Core::InvalidArgException(L"Invalid string format requested");
}

bool CTime::FromString(const tchar* pszText)
{
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		return false;

	const size_t nLength = wcslen(pszText);

	// The length alone does not demand two digits per part: "1:2:3" has 5 characters and passes as
	// 01:02:03.
	if ( (nLength < 5) || (nLength > 8) )
		return false;

	const CStrArray astrParts = SplitTokens(pszText, L':');

	if ( (astrParts.Size() < 2) || (astrParts.Size() > 3) )
		return false;

	const int nHours   = CStrCvt::ParseInt(astrParts[0], CStrCvt::PARSE_DECIMAL_ONLY);
	const int nMinutes = CStrCvt::ParseInt(astrParts[1], CStrCvt::PARSE_DECIMAL_ONLY);
	const int nSeconds = (astrParts.Size() == 3)
	                   ? CStrCvt::ParseInt(astrParts[2], CStrCvt::PARSE_DECIMAL_ONLY) : 0;

	// Returning before Set leaves the old time in place, for example for "24:07:09".
	if (!IsValidTime(nHours, nMinutes, nSeconds))
		return false;

	Set(nHours, nMinutes, nSeconds);

	return true;
}

CString CTime::TimeSeparator()
{
	return LocaleText(LOCALE_STIME);
}
