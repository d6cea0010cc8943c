/*
 * Holds a date and a time of day as one count of seconds, the sum of the two parts' values. Date()
 * and Time() pass that sum to the FromValue of each part to split it again. The count stands for
 * local clock time, so a UTC value has to enter through FromUTC.
 */
#include "DateTime.hpp"
#include "TokenSplit.hpp"
#include <Core/Debug.hpp>
#include <cwchar>
#include <ctime>

CDateTime::CDateTime()
	: m_tDateTime(0)
{
}

CDateTime::CDateTime(int nDay, int nMonth, int nYear, int nHours, int nMinutes, int nSeconds)
	: m_tDateTime(CDate(nDay, nMonth, nYear).Value() + CTime(nHours, nMinutes, nSeconds).Value())
{
}

CDateTime::CDateTime(const CDate& oDate, const CTime& oTime)
	: m_tDateTime(oDate.Value() + oTime.Value())
{
}

CDateTime CDateTime::FromUTC(int64_t tUTC)
{
	__time64_t tValue = static_cast<__time64_t>(tUTC);
	const struct tm* pLocal = _localtime64(&tValue);

	CDateTime oResult;

	// The run-time library returns null for a value it cannot convert; the UTC value is then kept
	// without a shift to local time.
	if (pLocal == nullptr)
	{
		oResult.m_tDateTime = tUTC;
		return oResult;
	}

	// The local calendar fields are encoded again as plain seconds, so 12:00 local time lies 43200
	// seconds into its day. tm_mon counts from 0 and tm_year from 1900.
	oResult.m_tDateTime = CDate::DayNumber(pLocal->tm_mday, pLocal->tm_mon + 1, pLocal->tm_year + 1900)
	                      * CDate::SECONDS_PER_DAY
	                    + pLocal->tm_hour * 3600 + pLocal->tm_min * 60 + pLocal->tm_sec;

	return oResult;
}

CDateTime CDateTime::Current()
{
	return CDateTime(CDate::Current(), CTime::Current());
}

CDate CDateTime::Date() const
{
	return CDate::FromValue(m_tDateTime);
}

CTime CDateTime::Time() const
{
	return CTime::FromValue(m_tDateTime);
}

CString CDateTime::ToString(int nDateFormat, int nTimeFormat) const
{
	CString strText = Date().ToString(nDateFormat);

	strText += (nDateFormat == FMT_ISO) ? L"T" : L" ";
	strText += Time().ToString(nTimeFormat);

	return strText;
}

bool CDateTime::FromString(const tchar* pszText)
{
	ASSERT(pszText != nullptr);

	if ( (pszText == nullptr) || (wcslen(pszText) != 19) )
		return false;

	const CStrArray astrParts = SplitTokens(pszText, L'T');

	if (astrParts.Size() != 2)
		return false;

	// Parsed into locals, so a valid date followed by a bad time leaves this object unchanged.
	CDate oDate;
	CTime oTime;

	if (!oDate.FromString(astrParts[0]) || !oTime.FromString(astrParts[1]))
		return false;

	m_tDateTime = oDate.Value() + oTime.Value();

	return true;
}
