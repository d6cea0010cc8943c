// The command image strip: enabled images on the button face, embossed disabled images.
#include "ControlsTestUtils.hpp"
#include <Tarvix/CmdBmp.hpp>
#include <Tarvix/ScreenDC.hpp>

using namespace ControlsTest;

// The strip (72 x 24, light grey background): image 0 has a black square at (4..9, 4..9) and a
// white one at (14..19, 4..9); image 1 a dark red square at (28..33, 4..9); image 2 a blue
// square at (52..57, 12..17).

TEST_F(CControlsTest, stripOfThreeImagesIsPreparedEnabledAndDisabled)
{
	CCmdBmp oBmp;

	EXPECT_EQ(0, oBmp.ImageCount());

	oBmp.LoadRsc(IDB_CTRL_STRIP);

	EXPECT_EQ(24, oBmp.ImageSize());
	EXPECT_EQ(3, oBmp.ImageCount());
	EXPECT_EQ(72, oBmp.Enabled().Size().cx);
	EXPECT_EQ(24, oBmp.Enabled().Size().cy);
	EXPECT_EQ(72, oBmp.Disabled().Size().cx);

	const COLORREF crFace      = ScreenColour(::GetSysColor(COLOR_BTNFACE));
	const COLORREF crShadow    = ScreenColour(::GetSysColor(COLOR_BTNSHADOW));
	const COLORREF crHighlight = ScreenColour(::GetSysColor(COLOR_BTNHIGHLIGHT));
	const COLORREF crBlack     = ScreenColour(RGB(0, 0, 0));
	const COLORREF crWhite     = ScreenColour(RGB(255, 255, 255));
	const COLORREF crRed       = ScreenColour(RGB(128, 0, 0));
	const COLORREF crBlue      = ScreenColour(RGB(0, 0, 255));

	const struct { int x; int y; COLORREF crEnabled; COLORREF crDisabled; } aPixels[] =
	{
		{  1,  1, crFace,  crFace },       // transparent grey
		{ 70, 22, crFace,  crFace },
		{  4,  4, crBlack, crShadow },     // the black square
		{  9,  9, crBlack, crShadow },
		{ 10, 10, crFace,  crHighlight },  // one pixel right and down of its corner
		{ 10,  5, crFace,  crHighlight },
		{  5, 10, crFace,  crHighlight },
		{  3,  3, crFace,  crFace },       // above and left: nothing
		{ 15,  5, crWhite, crFace },       // white vanishes from the disabled image
		{ 20, 10, crFace,  crFace },
		{ 30,  6, crRed,   crShadow },
		{ 34, 10, crFace,  crHighlight },
		{ 52, 12, crBlue,  crShadow },
		{ 58, 18, crFace,  crHighlight },
	};

	CPixelReader oEnabled(oBmp.Enabled().Handle());

	for (const auto& rPixel : aPixels)
		EXPECT_EQ(rPixel.crEnabled, oEnabled(rPixel.x, rPixel.y)) << "enabled " << rPixel.x << "," << rPixel.y;

	CPixelReader oDisabled(oBmp.Disabled().Handle());

	for (const auto& rPixel : aPixels)
		EXPECT_EQ(rPixel.crDisabled, oDisabled(rPixel.x, rPixel.y)) << "disabled " << rPixel.x << "," << rPixel.y;
}

TEST_F(CControlsTest, drawingAnImageCopiesItsSquareOfTheStrip)
{
	CCmdBmp oBmp;
	oBmp.LoadRsc(IDB_CTRL_STRIP);

	CScreenDC oScreen;
	CBitmap oTarget;
	oTarget.Create(CSize(48, 48), oScreen);

	const COLORREF crFace   = ScreenColour(::GetSysColor(COLOR_BTNFACE));
	const COLORREF crShadow = ScreenColour(::GetSysColor(COLOR_BTNSHADOW));
	const COLORREF crBlue   = ScreenColour(RGB(0, 0, 255));

	{
		HDC hMem = ::CreateCompatibleDC(oScreen.Handle());
		HGDIOBJ hOld = ::SelectObject(hMem, oTarget.Handle());
		CScreenDC oDC(hMem);

		oBmp.DrawCmd(2, oDC, CRect(0, 0, 24, 24), true);

		// Image 2 is the square from x = 48 to 72: its blue square lands at (4..9, 12..17).
		EXPECT_EQ(crBlue, ::GetPixel(hMem, 4, 12));
		EXPECT_EQ(crBlue, ::GetPixel(hMem, 9, 17));
		EXPECT_EQ(crFace, ::GetPixel(hMem, 3, 12));
		EXPECT_EQ(crFace, ::GetPixel(hMem, 10, 17));
		EXPECT_EQ(crFace, ::GetPixel(hMem, 23, 23));

		oBmp.DrawCmd(0, oDC, CRect(0, 0, 24, 24), false);
		EXPECT_EQ(crShadow, ::GetPixel(hMem, 4, 4));

		// Stretched onto a square twice the size.
		oBmp.DrawCmd(2, oDC, CRect(0, 0, 48, 48), true);
		EXPECT_EQ(crBlue, ::GetPixel(hMem, 9, 24));   // (4.5, 12) of the image
		EXPECT_EQ(crBlue, ::GetPixel(hMem, 19, 35));  // (9.5, 17.5)
		EXPECT_EQ(crFace, ::GetPixel(hMem, 6, 23));   // (3, 11.5): outside the square

		::SelectObject(hMem, hOld);
		::DeleteDC(hMem);
	}
}
