#pragma once
// A time of day: seconds since midnight, 0 to 86399.

#include "DateFormats.hpp"
#include <Tarvix/String.hpp>
#include <cstdint>
#include <windows.h>

class CTime
{
public:
	// Midnight.
	CTime();
	CTime(int nHours, int nMinutes, int nSeconds);

	// Preconditions: hours 0..23, minutes 0..59, seconds 0..59.
	void Set(int nHours, int nMinutes, int nSeconds);
	void Get(int& nHours, int& nMinutes, int& nSeconds) const;

	// The time of day on the local clock.
	static CTime Current();

	// FMT_ISO "14:07:09", or the user's time format in 24-hour form without a time marker, without
	// (FMT_WIN_SHORT) or with (FMT_WIN_LONG) seconds. Any other format raises
	// Core::InvalidArgException.
	CString ToString(int nFormat) const;
	// "HH:MM" or "HH:MM:SS" (5 to 8 characters; a run of ':' counts as one): true and the time
	// set, or false and the time unchanged. A part that is not a number raises CStrCvtException.
	bool FromString(const tchar* pszText);

	static CString TimeSeparator();

	int Value() const { return m_tTime; }

	// The time of day of a value (seconds since some midnight).
	static CTime FromValue(int64_t tValue);

	bool operator==(const CTime& oOther) const { return m_tTime == oOther.m_tTime; }
	bool operator!=(const CTime& oOther) const { return m_tTime != oOther.m_tTime; }

	int m_tTime;

private:
	// The system's record of the time on 1 January 1970.
	SYSTEMTIME ToSystemTime() const;
};
