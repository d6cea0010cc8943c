#pragma once
// The command images: a strip of square images side by side (the height of the strip is the side
// of one image), prepared twice from a bitmap resource: enabled, with the transparent light grey
// RGB(192, 192, 192) replaced by the button face colour, and disabled, embossed in the shadow colour
// with a highlight copy one pixel right and down.

#include <Tarvix/Bitmap.hpp>
#include <Tarvix/Rect.hpp>

class CDC;

class CCmdBmp
{
public:
	CCmdBmp();
	~CCmdBmp();

	// Prepares both strips from the bitmap resource; requires no strips yet.
	void LoadRsc(int iRscID);

	// Copies image iIndex of the enabled or disabled strip onto rcDst (stretched).
	void DrawCmd(int iIndex, CDC& rDC, const CRect& rcDst, bool bEnabled) const;

	int ImageSize() const { return m_nImageSize; }
	// The number of images in the strip (0 before LoadRsc).
	int ImageCount() const;

	const CBitmap& Enabled() const { return m_oEnabled; }
	const CBitmap& Disabled() const { return m_oDisabled; }

private:
	int     m_nImageSize;
	CBitmap m_oEnabled;
	CBitmap m_oDisabled;

	CCmdBmp(const CCmdBmp&) = delete;
	CCmdBmp& operator=(const CCmdBmp&) = delete;
};
