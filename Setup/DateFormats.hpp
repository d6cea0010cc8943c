#pragma once
// The text forms of dates and times (the nFormat argument of every ToString).

enum DateTimeFormat
{
	FMT_ISO       = 1,	// 2004-03-05, 14:07:09
	FMT_WIN_SHORT = 2,	// the user's short date; the user's time, 24-hour, without seconds
	FMT_WIN_LONG  = 3,	// the user's long date; the user's time, 24-hour, with seconds
};
