#pragma once
// A LOGFONTW with its text form for settings: comma-separated fields in three lengths
// (face and height; + weight, italic, underline, strike-out; + the remaining eight fields).

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>
#include <windows.h>

class CWnd;

class CLogFont : public tagLOGFONTW
{
public:
	// Field counts of the text form.
	enum
	{
		FMT_MINIMAL = 2,
		FMT_SHORT   = 6,
		FMT_FULL    = 14,
	};

	// All zero, character set DEFAULT_CHARSET.
	CLogFont();
	// The font's description; the handle must be non-null.
	explicit CLogFont(HFONT hFont);
	// The face name (non-null, at most 31 characters) and height, the rest as the default.
	CLogFont(const tchar* pszFace, int nHeight);

	// The text form with the given number of fields (FMT_MINIMAL, FMT_SHORT or FMT_FULL).
	CString Format(int nFields) const;
	// Reads the text form. A field that does not convert writes a trace line and gives false;
	// the fields read before it keep their new values.
	bool Parse(const tchar* pszFont);
	// The font dialog (screen fonts that exist) over the parent; true when confirmed, and then
	// this structure holds the choice.
	bool Select(HWND hParent);
	bool Select(const CWnd& rParent);
};
