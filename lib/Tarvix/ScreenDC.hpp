#pragma once
// A device context of the screen: the whole screen or a window's client area (got and released
// here), or a context someone else owns (a paint structure's, or a given handle), only wrapped.

#include <Tarvix/DC.hpp>

class CScreenDC : public CDC
{
public:
	// The whole screen.
	CScreenDC();
	// The window's client area.
	explicit CScreenDC(HWND hWnd);
	// The context of BeginPaint; not released here.
	explicit CScreenDC(const PAINTSTRUCT& oPaint);
	// A context owned elsewhere; not released here.
	explicit CScreenDC(HDC hDC);
	~CScreenDC() override;

	bool IsPrinter() const override;

	// The screen's DPI (96 unless the user has the display scaled), and a size of pixels at 96 DPI
	// at the screen's DPI: the program is DPI-aware, so sizes it sets in pixels follow the scale.
	static int Dpi();
	static int Scale(int nPixels);

private:
	HWND m_hWnd;
};
