#pragma once
// The device-context base: the handle, whether it must be released, the drawing operations and the
// library's 3-D borders and lines. The kinds (screen, memory, printer) make and release the handle;
// each saves the context's state when it is made and restores it before it lets the context go.

#include <Core/Types.hpp>
#include <Tarvix/Point.hpp>
#include <Tarvix/Rect.hpp>
#include <Tarvix/Size.hpp>
#include <windows.h>

class CPen;
class CBrush;
class CFont;
class CBitmap;

class CDC
{
public:
	virtual ~CDC();
	virtual bool IsPrinter() const = 0;

	HDC Handle() const { return m_hDC; }

	// SelectObject; each returns the object selected before. The object must have a handle.
	HGDIOBJ Select(const CPen& rPen);
	HGDIOBJ Select(const CBrush& rBrush);
	HGDIOBJ Select(const CFont& rFont);
	HGDIOBJ Select(const CBitmap& rBitmap);

	void MoveTo(int nX, int nY);
	void LineTo(int nX, int nY);
	void Line(int nX1, int nY1, int nX2, int nY2);

	// TextOutW with the text's length (the name is TextOutW after the system's macro).
	void TextOut(int nX, int nY, const tchar* pszText);
	// DrawTextW with length -1 (the name is DrawTextW after the system's macro).
	int DrawText(const CRect& rcRect, const tchar* pszText, UINT nFormat);
	CSize TextExtent(const tchar* pszText) const;
	// The extent in the font; the font is selected for the measure only.
	CSize TextExtent(const tchar* pszText, const CFont& rFont) const;

	COLORREF TextColour(COLORREF crColour);
	COLORREF BkColour(COLORREF crColour);
	int BkMode(int nMode);

	// PatBlt over the rectangle with the selected brush.
	void Fill(const CRect& rcRect, DWORD dwRop);
	// MM_ANISOTROPIC mapping of the window extent onto the viewport extent.
	void SetMapping(const CSize& szViewport, const CSize& szWindow);

	// StretchBlt of the bitmap's source rectangle onto the destination.
	void DrawBitmap(const CBitmap& rBitmap, const CRect& rcSrc, const CRect& rcDst, DWORD dwRop);
	// The mask with SRCAND, then the image with SRCPAINT.
	void DrawMaskedBitmap(const CBitmap& rImage, const CBitmap& rMask, const CRect& rcSrc,
		const CRect& rcDst);

	// A one- or two-pixel 3-D frame just inside the rectangle.
	void Border3D(const CRect& rcRect, bool bRaised, bool bThick);
	// Two-pixel 3-D separators: highlight then shadow when raised, shadow then highlight (etched)
	// when sunken.
	void HLine3D(int nLeft, int nRight, int nY, bool bRaised);
	void VLine3D(int nX, int nTop, int nBottom, bool bRaised);

protected:
	// Takes the context and saves its state; bRelease tells whether the kind must free it.
	CDC(HDC hDC, bool bRelease);

	// Restores the state saved at construction (once).
	void RestoreState();

	HDC  m_hDC;
	bool m_bRelease;
	int  m_nSavedDC;

private:
	// The two lines of a 3-D separator: the first from (x1, y1) to (x2, y2), the second beside it,
	// moved by (nDX, nDY).
	void Line3D(int nX1, int nY1, int nX2, int nY2, int nDX, int nDY, bool bRaised);

	CDC(const CDC&) = delete;
	CDC& operator=(const CDC&) = delete;
};
