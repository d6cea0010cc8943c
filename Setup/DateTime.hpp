#pragma once
// A date and a time of day on the local clock: the CDate value plus the CTime value, with no
// time-zone or daylight-saving adjustment (64 bits wide, as CDate).

#include "Date.hpp"
#include "Time.hpp"
#include <Tarvix/String.hpp>
#include <cstdint>

class CDateTime
{
public:
	// 1 January 1970, midnight.
	CDateTime();
	CDateTime(int nDay, int nMonth, int nYear, int nHours, int nMinutes, int nSeconds);
	CDateTime(const CDate& oDate, const CTime& oTime);
	// The local date and time of an instant given as seconds since 1970 (universal time), as the
	// run-time library's local-time conversion gives it; an instant that conversion cannot hold
	// is taken as universal time.
	static CDateTime FromUTC(int64_t tUTC);

	static CDateTime Current();

	CDate Date() const;
	CTime Time() const;

	// The date part's text, then "T" when the date format is FMT_ISO and one space otherwise, then
	// the time part's text.
	CString ToString(int nDateFormat, int nTimeFormat) const;
	// "YYYY-MM-DDTHH:MM:SS" (exactly 19 characters): true and the value set, or false and the
	// value unchanged.
	bool FromString(const tchar* pszText);

	int64_t Value() const { return m_tDateTime; }

	bool operator==(const CDateTime& oOther) const { return m_tDateTime == oOther.m_tDateTime; }
	bool operator!=(const CDateTime& oOther) const { return m_tDateTime != oOther.m_tDateTime; }

	int64_t m_tDateTime;
};
