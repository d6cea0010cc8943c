// The status bar: layout of hint bar and panels, hints, the size grip.
#include "ControlsTestUtils.hpp"
#include <Tarvix/StatusBar.hpp>

using namespace ControlsTest;

namespace
{

// Gives a window's place in its parent's client coordinates, the ones Create and Move use for
// children. The rectangle is converted from screen coordinates as two corner points, hence the
// count of 2.
CRect RectInParent(const CWnd& rWnd)
{
	RECT rc = rWnd.WindowRect();
	::MapWindowPoints(HWND_DESKTOP, ::GetParent(rWnd.Handle()), reinterpret_cast<POINT*>(&rc), 2);
	return CRect(rc);
}

} // namespace

TEST_F(CControlsTest, panelsAreRightAlignedInTheOrderAdded)
{
	// Left edges of the panels and right edge of the hint bar for a width of 500. With the grip,
	// the 100 wide panel starts at 486 - 100 = 386, the 60 wide one at 386 - 2 - 60 = 324, and the
	// hint bar ends at 324 - 2 = 322. Without it the same steps start from 500 and give 400, 338
	// and 336.
	const struct { bool bGrip; int nPanel1; int nPanel2; int nHint; } aCases[] =
	{
		{ true,  386, 324, 322 },  // 500 - 14 = 486 for the first panel
		{ false, 400, 338, 336 },
	};

	for (const auto& rCase : aCases)
	{
		SCOPED_TRACE(rCase.bGrip ? "with grip" : "without grip");

		CStatusBar oBar(rCase.bGrip);
		// The bottom of 0 lies above the top of 400, so no height can come from this rectangle;
		// the bar has to take DefaultHeight.
		ASSERT_TRUE(oBar.Create(m_oHost, 101, CRect(0, 400, 300, 0)));

		const int nHeight = CStatusBar::DefaultHeight();
		EXPECT_EQ(nHeight, oBar.WindowRect().Height());
		EXPECT_EQ(&oBar.HintBar(), oBar.ActivePanel());
		EXPECT_EQ(100, oBar.HintBar().ID());

		CLabel oPanel1, oPanel2;
		ASSERT_TRUE(oPanel1.Create(oBar, 102, CRect(0, 0, 100, 10)));
		ASSERT_TRUE(oPanel2.Create(oBar, 103, CRect(0, 0, 60, 10)));

		oBar.AddPanel(oPanel1);
		oBar.AddPanel(oPanel2);
		// The bar was created 300 wide, so the expected places hold only if this move lays the
		// panels out again.
		oBar.Move(CRect(0, 400, 500, 400 + nHeight));

		const struct { CWnd* pWnd; int nLeft; int nRight; } aPlaces[] =
		{
			{ &oPanel1, rCase.nPanel1, rCase.nPanel1 + 100 },
			{ &oPanel2, rCase.nPanel2, rCase.nPanel2 + 60 },
			{ &oBar.HintBar(), 0, rCase.nHint },
		};

		for (const auto& rPlace : aPlaces)
		{
			const CRect rc = RectInParent(*rPlace.pWnd);
			EXPECT_EQ(rPlace.nLeft, rc.left);
			EXPECT_EQ(rPlace.nRight, rc.right);
			// Two pixels stay free above each child, while its bottom edge reaches that of the
			// bar.
			EXPECT_EQ(2, rc.top);
			EXPECT_EQ(nHeight, rc.bottom);
		}

		// Laying out again does not shrink the panels.
		oBar.Move(CRect(0, 400, 500, 400 + nHeight));
		// A layout that took the gap off a panel's current width would lose a little on each pass.
		EXPECT_EQ(100, RectInParent(oPanel1).Width());

		// Removes the window and its children before the next round creates another bar with the
		// same ID in the same host.
		oBar.Destroy();
	}
}

TEST_F(CControlsTest, hintsShowTheHintBarInTheMainArea)
{
	CStatusBar oBar(true);
	ASSERT_TRUE(oBar.Create(m_oHost, 101, CRect(0, 400, 500, 0)));

	CLabel oProgress;
	ASSERT_TRUE(oProgress.Create(oBar, 110, CRect(0, 0, 50, 10)));
	oProgress.Text(L"50%");

	oBar.ShowPanel(oProgress);
	EXPECT_EQ(&oProgress, oBar.ActivePanel());
	EXPECT_TRUE(oProgress.IsVisible());
	EXPECT_FALSE(oBar.HintBar().IsVisible());
	// The shown panel takes over the hint bar's area, so its right edge no longer follows from the
	// width of 50 it was created with.
	EXPECT_EQ(RectInParent(oBar.HintBar()).right, RectInParent(oProgress).right);

	oBar.Hint(L"Ready");
	// Setting a hint must also bring the hint bar back, or the text would go to a hidden window.
	EXPECT_EQ(&oBar.HintBar(), oBar.ActivePanel());
	EXPECT_TRUE(oBar.HintBar().IsVisible());
	EXPECT_FALSE(oProgress.IsVisible());
	EXPECT_STREQ(L"Ready", oBar.HintBar().Hint().c_str());

	// What the user sees: text in the hint area, and none once the hint is empty.
	const COLORREF crFace = ScreenColour(::GetSysColor(COLOR_BTNFACE));
	// Counts the pixels that differ from the face colour in the top left 60 by 16 area. The forced
	// repaint comes first, because otherwise the pixels of the previous hint could still be there.
	const auto InkedPixels = [&]() {
		::RedrawWindow(oBar.HintBar().Handle(), nullptr, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
		HDC hDC = ::GetDC(oBar.HintBar().Handle());
		int nInked = 0;
		for (int y = 0; y < 16; ++y)
			for (int x = 0; x < 60; ++x)
				if (::GetPixel(hDC, x, y) != crFace)
					++nInked;
		::ReleaseDC(oBar.HintBar().Handle(), hDC);
		return nInked;
	};

	// The exact count depends on the font, so a low bound out of 960 pixels is enough to show
	// text.
	EXPECT_GT(InkedPixels(), 20);
	oBar.Hint(L"");
	EXPECT_EQ(0, InkedPixels());

	oBar.Hint(ID_CMD_DISCONNECT);
	EXPECT_STREQ(L"Disconnect from the current database", oBar.HintBar().Hint().c_str());

	// Texts of any length and content paint without harm.
	const std::wstring strLong(10000, L'h');
	for (const wchar_t* psz : { L"", L"tab\there\r\nand lines", strLong.c_str() })
	{
		oBar.Hint(psz);
		oBar.HintBar().Update();
		EXPECT_EQ(std::wstring(psz), oBar.HintBar().Hint().c_str());
	}

	// Menu hints of the windows reach the main window's status bar.
	m_oFrame.SetStatusBar(&oBar);
	// The low word carries the item's ID and the high word its flags.
	m_oHost.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_CMD_CONNECT, MF_STRING), 0);
	EXPECT_STREQ(L"Connect to a database", oBar.HintBar().Hint().c_str());
	// Flags of 0xFFFF with a null menu handle are how Windows reports that the menu has closed,
	// and the hint must then go.
	m_oHost.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
	EXPECT_STREQ(L"", oBar.HintBar().Hint().c_str());
	// The bar is a local object, so the frame has to let go of its pointer before the bar is
	// destroyed.
	m_oFrame.SetStatusBar(nullptr);
}

TEST_F(CControlsTest, sizeGripIsDrawnAndHitTestedInTheCorner)
{
	CStatusBar oGrip(true);
	CStatusBar oPlain(false);
	ASSERT_TRUE(oGrip.Create(m_oHost, 101, CRect(0, 300, 400, 0)));
	ASSERT_TRUE(oPlain.Create(m_oHost, 102, CRect(0, 350, 400, 0)));

	for (CStatusBar* pBar : { &oGrip, &oPlain })
	{
		const CRect rcClient = pBar->ClientRect();
		POINT ptCorner = { rcClient.right - 3, rcClient.bottom - 3 };
		// This point and the next one straddle the edge of the grip: in a client area 400 wide, x
		// = 388 still hits it and x = 387 does not. All points are converted because WM_NCHITTEST
		// takes screen coordinates.
		POINT ptInside = { rcClient.right - 12, rcClient.bottom - 12 };
		POINT ptOutside = { rcClient.right - 13, rcClient.bottom - 3 };
		::ClientToScreen(pBar->Handle(), &ptCorner);
		::ClientToScreen(pBar->Handle(), &ptInside);
		::ClientToScreen(pBar->Handle(), &ptOutside);

		const LRESULT nExpected = pBar->SizeGrip() ? HTBOTTOMRIGHT : HTCLIENT;
		EXPECT_EQ(nExpected, pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCorner.x, ptCorner.y)));
		EXPECT_EQ(nExpected, pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptInside.x, ptInside.y)));
		EXPECT_EQ(HTCLIENT, pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptOutside.x, ptOutside.y)));
	}

	// The ridges of the grip: shadow, shadow, highlight, face from the corner inwards.
	::RedrawWindow(m_oHost.Handle(), nullptr, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);

	const CRect rcClient = oGrip.ClientRect();
	// The last column inside the client area, as the right edge of a rectangle is exclusive.
	const int cx = rcClient.right - 1;
	const int cy = rcClient.bottom - 1;

	HDC hDC = ::GetDC(oGrip.Handle());
	EXPECT_EQ(ScreenColour(::GetSysColor(COLOR_BTNSHADOW)), ::GetPixel(hDC, cx - 1, cy));
	EXPECT_EQ(ScreenColour(::GetSysColor(COLOR_BTNSHADOW)), ::GetPixel(hDC, cx - 2, cy));
	EXPECT_EQ(ScreenColour(::GetSysColor(COLOR_BTNHIGHLIGHT)), ::GetPixel(hDC, cx - 3, cy));
	// The same ridge seen along the right edge, as the grip runs diagonally.
	EXPECT_EQ(ScreenColour(::GetSysColor(COLOR_BTNHIGHLIGHT)), ::GetPixel(hDC, cx, cy - 3));
	EXPECT_EQ(ScreenColour(::GetSysColor(COLOR_BTNFACE)), ::GetPixel(hDC, cx - 4, cy));
	// Fits a pattern that repeats every 4 pixels: highlights at 3, 7 and 11 from the corner.
	EXPECT_EQ(ScreenColour(::GetSysColor(COLOR_BTNHIGHLIGHT)), ::GetPixel(hDC, cx - 11, cy));
	::ReleaseDC(oGrip.Handle(), hDC);

	// No grip while the frame is maximised.
	m_oHost.Show(SW_MAXIMIZE);
	// Read again, since maximising the host may have changed the bar's size.
	const CRect rcMax = oGrip.ClientRect();
	POINT ptCorner = { rcMax.right - 3, rcMax.bottom - 3 };
	::ClientToScreen(oGrip.Handle(), &ptCorner);
	EXPECT_EQ(HTCLIENT, oGrip.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCorner.x, ptCorner.y)));
}
