#pragma once
// A calendar date: the seconds from 1 January 1970 to 00:00 of the date, counting every day as
// 86400 seconds, so the value is always a multiple of 86400 (0 is 1 January 1970).
//
// The value is 64 bits wide and computed from the calendar itself, so every date of the years the
// checks allow (1901 to 2099) has one, also outside the span of a 32-bit time value (which ends on
// 19 January 2038); within that span the values are the ones of the run-time library's conversion.

#include "DateFormats.hpp"
#include <Tarvix/String.hpp>
#include <cstdint>
#include <windows.h>

class CDate
{
public:
	enum
	{
		MIN_YEAR        = 1901,
		MAX_YEAR        = 2099,
		SECONDS_PER_DAY = 86400,
	};

	// 1 January 1970.
	CDate();
	CDate(int nDay, int nMonth, int nYear);

	// Preconditions: year MIN_YEAR..MAX_YEAR, month 1..12, day 1..DaysInMonth().
	void Set(int nDay, int nMonth, int nYear);
	void Get(int& nDay, int& nMonth, int& nYear) const;

	// Today on the local clock.
	static CDate Current();

	// 0 = Monday .. 6 = Sunday.
	int DayOfWeek() const;
	// 1..12.
	int Month() const;

	// The days of the month; the preconditions of Set() (0 for an invalid month).
	static int DaysInMonth(int nMonth, int nYear);

	// FMT_ISO "2004-03-05", or the user's short or long date format. Any other format raises
	// Core::InvalidArgException.
	CString ToString(int nFormat) const;
	// "YYYY-MM-DD" (exactly 10 characters; a run of '-' counts as one): true and the date set, or
	// false and the date unchanged. A part that is not a number raises CStrCvtException.
	bool FromString(const tchar* pszText);

	// The user's date order: 0 month-day-year, 1 day-month-year, 2 year-month-day (2 when the
	// setting cannot be read); any other setting raises Core::BadLogicException.
	static int DateOrder();
	static CString DateSeparator();

	// The locale's day name (0 = Monday .. 6) and month name (0 = January .. 11), full or abbreviated.
	static CString DayName(int nDay, bool bFull);
	static CString MonthName(int nMonth, bool bFull);
	CString DayName(bool bFull) const;
	CString MonthName(bool bFull) const;

	int64_t Value() const { return m_tDate; }

	// The date of a value (a date-time value's day); the part below a day is dropped.
	static CDate FromValue(int64_t tValue);

	// The system's record of the date (time of day 00:00:00).
	SYSTEMTIME ToSystemTime() const;

	bool operator==(const CDate& oOther) const { return m_tDate == oOther.m_tDate; }
	bool operator!=(const CDate& oOther) const { return m_tDate != oOther.m_tDate; }

	int64_t m_tDate;

	// The day number of a calendar date (0 is 1 January 1970) and back; any year.
	static int64_t DayNumber(int nDay, int nMonth, int nYear);
	static void CalendarDate(int64_t nDayNumber, int& nDay, int& nMonth, int& nYear);
	// Division rounding down, also for values before 1970.
	static int64_t FloorDiv(int64_t nValue, int64_t nDivisor);
};
