#include <Tarvix/CmdBmp.hpp>
#include <Tarvix/Brush.hpp>
#include <Tarvix/MemDC.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Core/Debug.hpp>

namespace
{

// Raster operation: the brush where the source is black, the destination where it is white.
const DWORD ROP_PSDPXAX = 0x00B8074A;

const COLORREF CLR_TRANSPARENT = RGB(192, 192, 192);
const COLORREF CLR_WHITE       = RGB(255, 255, 255);

} // namespace

CCmdBmp::CCmdBmp()
	: m_nImageSize(0)
{
}

CCmdBmp::~CCmdBmp()
{
}

void CCmdBmp::LoadRsc(int iRscID)
{
	ASSERT(m_oEnabled.Handle() == NULL);

	if (m_oEnabled.Handle() != NULL)
		return;

	CBitmap oSource;

	oSource.LoadRsc(static_cast<UINT>(iRscID));

	if (oSource.Handle() == NULL)
		return;

	const CSize size = oSource.Size();
	const int   w    = size.cx;
	const int   h    = size.cy;

	m_nImageSize = h;

	CScreenDC oScreen;
	CBitmap   oMaskA;
	CBitmap   oMaskB;

	// 1. The strips, compatible with the screen, and two monochrome masks.
	m_oEnabled.Create(size, oScreen);
	m_oDisabled.Create(size, oScreen);
	oMaskA.Create(size);
	oMaskB.Create(size);

	CMemDC oSrcDC(oScreen);
	CMemDC oEnabledDC(oScreen);
	CMemDC oDisabledDC(oScreen);
	CMemDC oMaskADC(oScreen);
	CMemDC oMaskBDC(oScreen);

	oSrcDC.Select(oSource);
	oEnabledDC.Select(m_oEnabled);
	oDisabledDC.Select(m_oDisabled);
	oMaskADC.Select(oMaskA);
	oMaskBDC.Select(oMaskB);

	// Monochrome to colour copies map 0 to the text colour and 1 to the background colour.
	oEnabledDC.TextColour(RGB(0, 0, 0));
	oEnabledDC.BkColour(CLR_WHITE);
	oDisabledDC.TextColour(RGB(0, 0, 0));
	oDisabledDC.BkColour(CLR_WHITE);
	oSrcDC.TextColour(RGB(0, 0, 0));

	// 2. Both strips in the button face colour.
	const RECT rcAll = { 0, 0, w, h };

	::FillRect(oEnabledDC.Handle(), &rcAll, ::GetSysColorBrush(COLOR_BTNFACE));
	::FillRect(oDisabledDC.Handle(), &rcAll, ::GetSysColorBrush(COLOR_BTNFACE));

	// 3. Mask A: the transparent pixels; mask B: the white ones.
	oSrcDC.BkColour(CLR_TRANSPARENT);
	::BitBlt(oMaskADC.Handle(), 0, 0, w, h, oSrcDC.Handle(), 0, 0, SRCCOPY);
	oSrcDC.BkColour(CLR_WHITE);
	::BitBlt(oMaskBDC.Handle(), 0, 0, w, h, oSrcDC.Handle(), 0, 0, SRCCOPY);

	// 4. Enabled: face where transparent, the source elsewhere.
	::BitBlt(oEnabledDC.Handle(), 0, 0, w, h, oMaskADC.Handle(), 0, 0, SRCAND);
	::BitBlt(oMaskADC.Handle(), 0, 0, w, h, NULL, 0, 0, DSTINVERT);
	::BitBlt(oSrcDC.Handle(), 0, 0, w, h, oMaskADC.Handle(), 0, 0, SRCAND);
	::BitBlt(oEnabledDC.Handle(), 0, 0, w, h, oSrcDC.Handle(), 0, 0, SRCPAINT);

	// 5. Mask A marks the transparent and the white pixels.
	::BitBlt(oMaskADC.Handle(), 0, 0, w, h, NULL, 0, 0, DSTINVERT);
	::BitBlt(oMaskADC.Handle(), 0, 0, w, h, oMaskBDC.Handle(), 0, 0, SRCPAINT);

	// 6. Disabled: the highlight through the mask one pixel right and down, then the shadow.
	CBrush oHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT));
	CBrush oShadow(::GetSysColor(COLOR_BTNSHADOW));

	HGDIOBJ hOldBrush = oDisabledDC.Select(oHighlight);
	::BitBlt(oDisabledDC.Handle(), 1, 1, w, h, oMaskADC.Handle(), 0, 0, ROP_PSDPXAX);
	oDisabledDC.Select(oShadow);
	::BitBlt(oDisabledDC.Handle(), 0, 0, w, h, oMaskADC.Handle(), 0, 0, ROP_PSDPXAX);
	::SelectObject(oDisabledDC.Handle(), hOldBrush);
}

int CCmdBmp::ImageCount() const
{
	if ( (m_oEnabled.Handle() == NULL) || (m_nImageSize <= 0) )
		return 0;

	return m_oEnabled.Size().cx / m_nImageSize;
}

void CCmdBmp::DrawCmd(int iIndex, CDC& rDC, const CRect& rcDst, bool bEnabled) const
{
	ASSERT(m_oEnabled.Handle() != NULL);
	ASSERT( (iIndex >= 0) && (iIndex < ImageCount()) );

	if ( (iIndex < 0) || (iIndex >= ImageCount()) )
		return;

	const CRect rcSrc(iIndex * m_nImageSize, 0, (iIndex + 1) * m_nImageSize, m_nImageSize);

	rDC.DrawBitmap(bEnabled ? m_oEnabled : m_oDisabled, rcSrc, rcDst, SRCCOPY);
}
