/*
 * Wraps a GDI device context: the constructor saves its state and RestoreState, at the latest from
 * the destructor, puts it back, so selected objects, colours and mapping last no longer than the
 * wrapper. Most methods hand their arguments to one GDI call. The 3-D borders and lines are built
 * from MoveTo and LineTo with pens chosen by SysColourPen, and they reselect the previous pen
 * themselves.
 */
#include <Tarvix/DC.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/Bitmap.hpp>
#include <Tarvix/Brush.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/MemDC.hpp>
#include <Tarvix/Pen.hpp>
#include <Core/Debug.hpp>

namespace
{

// The pen of a system colour of the 3-D look: the application's own when there is an
// application, else one made in oLocal for this drawing.
const CPen& SysColourPen(int iColour, CPen& oLocal)
{
	if (CApp::Exists())
	{
		switch (iColour)
		{
			case COLOR_3DLIGHT:      return CApp::This().LightPen();
			case COLOR_BTNHIGHLIGHT: return CApp::This().HighlightPen();
			case COLOR_BTNSHADOW:    return CApp::This().ShadowPen();
			case COLOR_3DDKSHADOW:   return CApp::This().DarkShadowPen();
			default:                 break;
		}
	}

	// The result refers to oLocal itself, so the caller must keep it alive while drawing and pass
	// a separate pen for each colour. Width 0 gives a line one pixel wide under any mapping.
	oLocal.Create(PS_SOLID, 0, ::GetSysColor(iColour));

	return oLocal;
}

} // namespace

CDC::CDC(HDC hDC, bool bRelease)
	: m_hDC(hDC), m_bRelease(bRelease), m_nSavedDC(0)
{
	// SaveDC returns 0 when it fails, and RestoreState then has nothing to undo.
	if (m_hDC != NULL)
		m_nSavedDC = ::SaveDC(m_hDC);
}

CDC::~CDC()
{
	RestoreState();
}

void CDC::RestoreState()
{
	if ((m_hDC != NULL) && (m_nSavedDC != 0))
		::RestoreDC(m_hDC, m_nSavedDC);

	// Clearing the level makes a second call do nothing, so the state can be restored early and
	// the destructor still run.
	m_nSavedDC = 0;
}

HGDIOBJ CDC::Select(const CPen& rPen)
{
	ASSERT(m_hDC != NULL);
	ASSERT(rPen.Handle() != NULL);

	// Returns the object selected before. The pen must outlive its selection, because GDI doesn't
	// delete a pen that is still selected.
	return ::SelectObject(m_hDC, rPen.Handle());
}

HGDIOBJ CDC::Select(const CBrush& rBrush)
{
	ASSERT(m_hDC != NULL);
	ASSERT(rBrush.Handle() != NULL);

	return ::SelectObject(m_hDC, rBrush.Handle());
}

HGDIOBJ CDC::Select(const CFont& rFont)
{
	ASSERT(m_hDC != NULL);
	ASSERT(rFont.Handle() != NULL);

	return ::SelectObject(m_hDC, rFont.Handle());
}

HGDIOBJ CDC::Select(const CBitmap& rBitmap)
{
	ASSERT(m_hDC != NULL);
	ASSERT(rBitmap.Handle() != NULL);

	return ::SelectObject(m_hDC, rBitmap.Handle());
}

void CDC::MoveTo(int nX, int nY)
{
	ASSERT(m_hDC != NULL);

	::MoveToEx(m_hDC, nX, nY, nullptr);
}

void CDC::LineTo(int nX, int nY)
{
	// GDI leaves out the end point but moves the current position there: from (10, 5) to (20, 5)
	// it paints x 10 to 19, and the next line starts at 20.
	ASSERT(m_hDC != NULL);

	::LineTo(m_hDC, nX, nY);
}

void CDC::Line(int nX1, int nY1, int nX2, int nY2)
{
	MoveTo(nX1, nY1);
	LineTo(nX2, nY2);
}

void CDC::TextOut(int nX, int nY, const tchar* pszText)
{
	ASSERT(m_hDC != NULL);
	ASSERT(pszText != nullptr);

	::TextOutW(m_hDC, nX, nY, pszText, static_cast<int>(wcslen(pszText)));
}

int CDC::DrawText(const CRect& rcRect, const tchar* pszText, UINT nFormat)
{
	ASSERT(m_hDC != NULL);
	ASSERT(pszText != nullptr);

	// DrawTextW may change the rectangle, as with DT_CALCRECT; the copy keeps the caller's intact.
	// The return value is the text height.
	RECT rc = rcRect;

	return ::DrawTextW(m_hDC, pszText, -1, &rc, nFormat);
}

CSize CDC::TextExtent(const tchar* pszText) const
{
	ASSERT(m_hDC != NULL);
	ASSERT(pszText != nullptr);

	SIZE size = {};

	::GetTextExtentPoint32W(m_hDC, pszText, static_cast<int>(wcslen(pszText)), &size);

	return CSize(size);
}

CSize CDC::TextExtent(const tchar* pszText, const CFont& rFont) const
{
	ASSERT(m_hDC != NULL);
	ASSERT(rFont.Handle() != NULL);

	// The font is selected only for measuring and the old one put back, so the context is left as
	// it was found.
	HGDIOBJ hOldFont = ::SelectObject(m_hDC, rFont.Handle());
	CSize   size = TextExtent(pszText);

	::SelectObject(m_hDC, hOldFont);

	return size;
}

COLORREF CDC::TextColour(COLORREF crColour)
{
	ASSERT(m_hDC != NULL);

	return ::SetTextColor(m_hDC, crColour);
}

COLORREF CDC::BkColour(COLORREF crColour)
{
	ASSERT(m_hDC != NULL);

	return ::SetBkColor(m_hDC, crColour);
}

int CDC::BkMode(int nMode)
{
	ASSERT(m_hDC != NULL);

	return ::SetBkMode(m_hDC, nMode);
}

void CDC::Fill(const CRect& rcRect, DWORD dwRop)
{
	ASSERT(m_hDC != NULL);

	::PatBlt(m_hDC, rcRect.left, rcRect.top, rcRect.Width(), rcRect.Height(), dwRop);
}

void CDC::SetMapping(const CSize& szViewport, const CSize& szWindow)
{
	// The mode comes first because GDI ignores extents set under a fixed mapping mode. With a
	// window of 100 x 100 and a viewport of 200 x 50, logical (10, 10) lands on device offset (20,
	// 5).
	ASSERT(m_hDC != NULL);

	::SetMapMode(m_hDC, MM_ANISOTROPIC);
	::SetWindowExtEx(m_hDC, szWindow.cx, szWindow.cy, nullptr);
	::SetViewportExtEx(m_hDC, szViewport.cx, szViewport.cy, nullptr);
}

void CDC::DrawBitmap(const CBitmap& rBitmap, const CRect& rcSrc, const CRect& rcDst, DWORD dwRop)
{
	ASSERT(m_hDC != NULL);
	ASSERT(rBitmap.Handle() != NULL);

	// A bitmap can be selected into only one context at a time, so rBitmap must not be selected
	// elsewhere during this call.
	CMemDC oMemDC(*this);

	oMemDC.Select(rBitmap);

	::StretchBlt(m_hDC, rcDst.left, rcDst.top, rcDst.Width(), rcDst.Height(),
		oMemDC.Handle(), rcSrc.left, rcSrc.top, rcSrc.Width(), rcSrc.Height(), dwRop);
}

void CDC::DrawMaskedBitmap(const CBitmap& rImage, const CBitmap& rMask, const CRect& rcSrc,
	const CRect& rcDst)
{
	// The order matters: AND keeps the destination where the mask is white and blackens it where
	// the mask is black, then OR adds the image. The image must be black where the mask is white,
	// or its colours mix with the background.
	DrawBitmap(rMask, rcSrc, rcDst, SRCAND);
	DrawBitmap(rImage, rcSrc, rcDst, SRCPAINT);
}

void CDC::Border3D(const CRect& rcRect, bool bRaised, bool bThick)
{
	ASSERT(m_hDC != NULL);

	const int nLeft   = rcRect.left;
	const int nTop    = rcRect.top;
	const int nRight  = rcRect.right;
	const int nBottom = rcRect.bottom;

	// One slot per colour, since up to four pens are in use together when there is no application.
	CPen oLocal[4];

	const CPen& oOuterTL = SysColourPen(bRaised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW, oLocal[0]);
	const CPen& oOuterBR = SysColourPen(bRaised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT, oLocal[1]);
	const CPen& oInnerTL = SysColourPen(bRaised ? COLOR_3DLIGHT : COLOR_3DDKSHADOW, oLocal[2]);
	const CPen& oInnerBR = SysColourPen(bRaised ? COLOR_BTNSHADOW : COLOR_3DLIGHT, oLocal[3]);

	HGDIOBJ hOldPen = ::GetCurrentObject(m_hDC, OBJ_PEN);

	// The inner frame lies one pixel inside the outer one. For a rectangle from (0, 0) to (20, 10)
	// it runs from (1, 8) up to (1, 1) and right to (18, 1), then in the other colour down to (18,
	// 8) and back.
	if (bThick)
	{
		Select(oInnerTL);
		MoveTo(nLeft + 1, nBottom - 2);
		LineTo(nLeft + 1, nTop + 1);
		LineTo(nRight - 2, nTop + 1);

		Select(oInnerBR);
		LineTo(nRight - 2, nBottom - 2);
		LineTo(nLeft + 1, nBottom - 2);
	}

	Select(oOuterTL);
	MoveTo(nLeft, nBottom - 1);
	LineTo(nLeft, nTop);
	LineTo(nRight - 1, nTop);

	// Drawing goes on from the top right corner, which the line before left unpainted, so that
	// corner takes this colour, while the bottom left one keeps the first. The -1 keeps the lines
	// inside the rectangle, whose right and bottom edges are exclusive.
	Select(oOuterBR);
	LineTo(nRight - 1, nBottom - 1);
	LineTo(nLeft, nBottom - 1);

	::SelectObject(m_hDC, hOldPen);
}

void CDC::HLine3D(int nLeft, int nRight, int nY, bool bRaised)
{
	// The second line lies one pixel lower: nLeft 10, nRight 50 and nY 20 paint x 10 to 49 in rows
	// 20 and 21.
	Line3D(nLeft, nY, nRight, nY, 0, 1, bRaised);
}

void CDC::VLine3D(int nX, int nTop, int nBottom, bool bRaised)
{
	Line3D(nX, nTop, nX, nBottom, 1, 0, bRaised);
}

void CDC::Line3D(int nX1, int nY1, int nX2, int nY2, int nDX, int nDY, bool bRaised)
{
	ASSERT(m_hDC != NULL);

	CPen oLocal[2];

	// Shadow before highlight looks like a groove, the reverse like a ridge.
	const CPen& oFirst  = SysColourPen(bRaised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW, oLocal[0]);
	const CPen& oSecond = SysColourPen(bRaised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT, oLocal[1]);

	HGDIOBJ hOldPen = ::GetCurrentObject(m_hDC, OBJ_PEN);

	Select(oFirst);
	Line(nX1, nY1, nX2, nY2);
	Select(oSecond);
	Line(nX1 + nDX, nY1 + nDY, nX2 + nDX, nY2 + nDY);

	::SelectObject(m_hDC, hOldPen);
}
