#pragma once
// A GDI font: a stock font (not owned), one made from a LOGFONT (owned) or a given handle. Copies
// share the handle without owning it. Fonts are kept in settings in the CLogFont text form or as
// the name of a stock font.

#include <Core/Types.hpp>
#include <Tarvix/LogFont.hpp>
#include <Tarvix/String.hpp>
#include <windows.h>

class CWnd;

class CFont
{
public:
	// No font yet.
	CFont();
	// Shares the source's handle without owning it; the source must not own its handle.
	CFont(const CFont& oSource);
	CFont& operator=(const CFont& oSource);
	~CFont();

	// A stock font (DEFAULT_GUI_FONT, ANSI_FIXED_FONT, ...), not owned.
	bool Create(int iStockID);
	// A stock font of a fixed size made for 96 DPI (ANSI_FIXED_FONT) at nDpi: the stock font
	// itself at 96 (not owned), otherwise a font of its LOGFONT with the height and width scaled
	// (owned).
	bool CreateForDpi(int iStockID, int nDpi);
	// CreateFontIndirectW, owned.
	bool Create(const CLogFont& oLogFont);
	// Takes the handle (non-null), owned or not.
	void Create(HFONT hFont, bool bOwner);

	// The font dialog over the parent, starting from a default CLogFont; on confirmation the chosen
	// font is created.
	bool Select(HWND hParent);
	bool Select(const CWnd& rParent);

	// The text form of the font's LOGFONT; requires a handle.
	CString Format(int nFields) const;

	// A text with a comma is the CLogFont text form (the font is created, owned); otherwise it
	// names a stock font, compared without regard to case. False when neither works.
	static bool Parse(const tchar* pszFont, CFont& rFont);

	HFONT Handle() const { return m_hFont; }
	bool Owner() const { return m_bOwner; }

private:
	HFONT m_hFont;
	bool  m_bOwner;

	void Release();
};
