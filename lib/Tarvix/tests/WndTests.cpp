/*
 * Checks the window classes of the library against real windows, with painting captured off
 * screen. Each test gets a visible frame from the WndTest fixture. The painting tests hand a
 * wrapped memory DC of a PaintTarget straight to OnPaint and then read single pixels, so what they
 * see depends neither on WM_PAINT nor on what covers the screen. A pixel still in the background
 * colour proves that nothing was drawn there.
 */
#include "WindowTestSupport.hpp"
#include <Tarvix/Dialog.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/MainDlg.hpp>
#include <Tarvix/Pen.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Tarvix/StatusBar.hpp>
#include <gtest/gtest.h>
#include <string>

using namespace TarvixTest;

namespace
{

// Marks pixels nobody painted, so it has to differ from the system colours the tests look for;
// otherwise an unpainted pixel could pass as a drawn one.
const COLORREF BACKGROUND = RGB(1, 2, 3);

// A bitmap of the size to paint into, filled with the background colour.
class PaintTarget
{
public:
	explicit PaintTarget(const CSize& size)
	{
		HDC hScreen = GetDC(NULL);
		// The bitmap is made from the screen DC because a new memory DC holds a 1 by 1 monochrome
		// bitmap, and one made compatible with it would have no colours.
		m_hDC = CreateCompatibleDC(hScreen);
		m_hBitmap = CreateCompatibleBitmap(hScreen, size.cx, size.cy);
		ReleaseDC(NULL, hScreen);
		m_hOld = SelectObject(m_hDC, m_hBitmap);

		HBRUSH hBrush = CreateSolidBrush(BACKGROUND);
		RECT rc = { 0, 0, size.cx, size.cy };
		FillRect(m_hDC, &rc, hBrush);
		DeleteObject(hBrush);
	}

	~PaintTarget()
	{
		// The old bitmap goes back first: GDI does not delete a bitmap that is still selected into
		// a DC.
		SelectObject(m_hDC, m_hOld);
		DeleteObject(m_hBitmap);
		DeleteDC(m_hDC);
	}

	// Outside the bitmap GetPixel gives CLR_INVALID, so a wrong coordinate fails the comparison.
	COLORREF Pixel(int x, int y) const { return GetPixel(m_hDC, x, y); }

	HDC m_hDC;

private:
	HBITMAP m_hBitmap;
	HGDIOBJ m_hOld;
};

// The using-declaration makes OnPaint public, so a test can call it with a DC of its own choice.
// The other Paintable classes do the same for their bases.
class PaintableDlg : public CDialog
{
public:
	explicit PaintableDlg(bool bGravities) : CDialog(IDD_TEST_DIALOG)
	{
		static const GRAVITY s_aTable[] =
		{
			{ IDOK, NULL, RIGHT_EDGE, TOP_EDGE, RIGHT_EDGE, TOP_EDGE, CRect() },
			{ 0, NULL, 0, 0, 0, 0, CRect() },
		};
		// The table is what makes the grip appear: the grip test expects a dialog without one to
		// leave its corner unpainted.
		if (bGravities)
			DefineGravityTable(s_aTable);
	}

	using CDialog::OnPaint;
};

class PaintableMainDlg : public CMainDlg
{
public:
	PaintableMainDlg() : CMainDlg(IDD_TEST_CHILD) {}
	using CMainDlg::OnPaint;
};

class PaintableFrame : public CFrameWnd
{
public:
	explicit PaintableFrame(int iIconID) : CFrameWnd(iIconID) {}
	using CFrameWnd::OnPaint;
};

// GoogleTest builds a new fixture for each test, so a title, menu or position set by one test does
// not reach the next.
class WndTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure here makes GoogleTest skip the test body, which would otherwise work on
		// a frame without a window.
		ASSERT_TRUE(m_oApp.m_oFrame.Create());
		m_oApp.m_oFrame.Move(50, 60, 500, 400);
		m_oApp.m_oFrame.Show();
	}

	TestApp<PaintableFrame> m_oApp;
};

} // namespace

TEST_F(WndTest, WindowMessageBoxesAreOwnedByTheWindow)
{
	BoxCatcher oBoxes;
	// The answers match the calls below in order; the third, IDCANCEL, belongs to QueryMsg.
	oBoxes.Answer(IDOK);
	oBoxes.Answer(IDOK);
	oBoxes.Answer(IDCANCEL);
	oBoxes.Answer(IDOK);

	CFrameWnd& rFrame = m_oApp.m_oFrame;
	EXPECT_EQ(IDOK, rFrame.AlertMsg(L"Alert %s", L"text"));
	EXPECT_EQ(IDOK, rFrame.NotifyMsg(L"Notify %d", 2));
	EXPECT_EQ(IDCANCEL, rFrame.QueryMsg(L"Save first?"));
	EXPECT_EQ(IDOK, rFrame.FatalMsg(L"Fatal"));

	// Fatal on a mismatch, since the loop indexes four boxes.
	ASSERT_EQ(4u, oBoxes.m_vBoxes.size());
	const wchar_t* apszTexts[] = { L"Alert text", L"Notify 2", L"Save first?", L"Fatal" };
	const wchar_t* apszIcons[] = { IDI_WARNING, IDI_INFORMATION, IDI_QUESTION, IDI_ERROR };

	for (size_t i = 0; i < 4; ++i)
	{
		EXPECT_EQ(apszTexts[i], oBoxes.m_vBoxes[i].m_strText);
		EXPECT_EQ(L"Test App", oBoxes.m_vBoxes[i].m_strCaption);
		EXPECT_EQ(rFrame.m_hWnd, oBoxes.m_vBoxes[i].m_hOwner);
		// System icons are shared, so loading one again gives the same handle and handles can be
		// compared.
		EXPECT_EQ(LoadIconW(NULL, apszIcons[i]), oBoxes.m_vBoxes[i].m_hIcon);
		EXPECT_EQ(i == 2, oBoxes.m_vBoxes[i].m_bHasCancel);
	}
}

TEST_F(WndTest, WrappersCallTheirWin32Functions)
{
	CFrameWnd& rFrame = m_oApp.m_oFrame;

	rFrame.Title(L"New title");
	EXPECT_STREQ(L"New title", rFrame.Title().c_str());
	EXPECT_TRUE(rFrame.IsVisible());

	// The placement is the restored rectangle, also while maximised.
	CRect rcNormal = rFrame.WindowRect();
	rFrame.Show(SW_MAXIMIZE);
	EXPECT_EQ(rcNormal, rFrame.Placement());
	rFrame.Show(SW_RESTORE);

	// Centred over the desktop when there is no parent.
	rFrame.Move(0, 0, 300, 200);
	rFrame.Centre();
	CRect rcDesktop;
	GetWindowRect(GetDesktopWindow(), &rcDesktop);
	CRect rcCentred = rFrame.WindowRect();
	// On a desktop 1920 wide starting at 0, the left edge is (1920 - 300) / 2 = 810.
	EXPECT_EQ(rcDesktop.left + (rcDesktop.Width() - 300) / 2, rcCentred.left);
	EXPECT_EQ(rcDesktop.top + (rcDesktop.Height() - 200) / 2, rcCentred.top);

	// A window larger than the screen keeps its top left corner on it.
	rFrame.Move(0, 0, rcDesktop.Width() + 200, rcDesktop.Height() + 100);
	// Plain centring would put the left edge at -200 / 2 = -100 and the top at -100 / 2 = -50 from
	// the desktop's corner.
	rFrame.Centre();
	EXPECT_EQ(rcDesktop.left, rFrame.WindowRect().left);
	EXPECT_EQ(rcDesktop.top, rFrame.WindowRect().top);

	CWnd oDesktopChild(GetDesktopWindow());
	EXPECT_EQ(GetDesktopWindow(), oDesktopChild.Handle());
	EXPECT_EQ(static_cast<HWND>(NULL), CWnd::g_oDesktop.m_hWnd);
}

TEST_F(WndTest, ApplicationDrawingObjectsAreMadeOnceInTheSystemColours)
{
	const CFont& rFont = m_oApp.DefaultFont();
	EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT), rFont.Handle());
	// A stock object belongs to the system, so the wrapper must not count as its owner.
	EXPECT_FALSE(rFont.Owner());
	EXPECT_EQ(&rFont, &m_oApp.DefaultFont());

	struct Case { const CPen& rPen; int iColour; };
	const Case aCases[] =
	{
		{ m_oApp.LightPen(), COLOR_3DLIGHT }, { m_oApp.HighlightPen(), COLOR_BTNHIGHLIGHT },
		{ m_oApp.ShadowPen(), COLOR_BTNSHADOW }, { m_oApp.DarkShadowPen(), COLOR_3DDKSHADOW },
	};

	for (const Case& oCase : aCases)
	{
		LOGPEN oPen = {};
		ASSERT_NE(0, GetObjectW(oCase.rPen.Handle(), sizeof(oPen), &oPen));
		EXPECT_EQ(GetSysColor(oCase.iColour), oPen.lopnColor);
		// Width 0 is GDI's one-pixel pen, whatever the mapping mode.
		EXPECT_EQ(0, oPen.lopnWidth.x);
		EXPECT_TRUE(oCase.rPen.Owner());
	}

	EXPECT_EQ(&m_oApp.ShadowPen(), &m_oApp.ShadowPen());
}

TEST_F(WndTest, DialogGripIsThreeRaisedRidgesInTheCorner)
{
	PaintableDlg oDialog(true);
	ASSERT_TRUE(oDialog.Create(m_oApp.m_oFrame));

	CRect rcClient = oDialog.ClientRect();
	PaintTarget oTarget(rcClient.Size());
	{
		CScreenDC oDC(oTarget.m_hDC);
		oDialog.OnPaint(oDC);
	}

	// The last column and row inside the client area, as right and bottom are exclusive.
	const int cx = rcClient.right - 1;
	const int cy = rcClient.bottom - 1;
	const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
	const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
	const COLORREF crHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
	// Counted leftwards from the corner: face, shadow, shadow, highlight, three times over.
	const COLORREF aExpected[12] = { crFace, crShadow, crShadow, crHighlight, crFace, crShadow,
		crShadow, crHighlight, crFace, crShadow, crShadow, crHighlight };

	// Line i starts at (cx - i - 1, cy) and runs up to the right.
	for (int i = 0; i < 12; ++i)
	{
		EXPECT_EQ(aExpected[i], oTarget.Pixel(cx - i - 1, cy)) << i;
		EXPECT_EQ(aExpected[i], oTarget.Pixel(cx - i - 1 + i / 2, cy - i / 2)) << i;
	}

	EXPECT_EQ(BACKGROUND, oTarget.Pixel(cx - 13, cy));
	EXPECT_EQ(BACKGROUND, oTarget.Pixel(cx - 20, cy - 20));
	EXPECT_EQ(CRect(cx - 12, cy - 12, cx + 1, cy + 1), oDialog.GripRect());

	// Nothing without gravities.
	PaintableDlg oPlain(false);
	ASSERT_TRUE(oPlain.Create(m_oApp.m_oFrame));
	PaintTarget oPlainTarget(oPlain.ClientRect().Size());
	{
		CScreenDC oDC(oPlainTarget.m_hDC);
		oPlain.OnPaint(oDC);
	}
	EXPECT_EQ(BACKGROUND, oPlainTarget.Pixel(oPlain.ClientRect().right - 2, oPlain.ClientRect().bottom - 1));

	oDialog.Destroy();
	oPlain.Destroy();
}

TEST_F(WndTest, MainDialogDrawsSeparatorsForTheFramesMenuAndStatusBar)
{
	CFrameWnd& rFrame = m_oApp.m_oFrame;
	PaintableMainDlg oDialog;
	ASSERT_TRUE(oDialog.Create(rFrame));

	CRect rcClient = oDialog.ClientRect();
	const int x = rcClient.Width() / 2;
	const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
	const COLORREF crHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);

	// A bare frame: no lines.
	{
		// Each painting gets a fresh target, so lines from one cannot show up in the other. The DC
		// wrapper is declared after the target and so is gone before the target deletes the DC.
		PaintTarget oTarget(rcClient.Size());
		CScreenDC oDC(oTarget.m_hDC);
		oDialog.OnPaint(oDC);
		EXPECT_EQ(BACKGROUND, oTarget.Pixel(x, 0));
		EXPECT_EQ(BACKGROUND, oTarget.Pixel(x, rcClient.bottom - 2));
	}

	// With a menu and a status bar: etched lines at the top and above the bottom.
	HMENU hMenu = CreateMenu();
	AppendMenuW(hMenu, MF_STRING, 100, L"&Test");
	// The menu now belongs to the frame's window and is destroyed with it.
	SetMenu(rFrame.m_hWnd, hMenu);
	CStatusBar oStatusBar(false);
	ASSERT_TRUE(oStatusBar.Create(rFrame, 101, CRect(0, 0, 300, 20)));
	rFrame.SetStatusBar(&oStatusBar);
	{
		PaintTarget oTarget(rcClient.Size());
		CScreenDC oDC(oTarget.m_hDC);
		oDialog.OnPaint(oDC);
		EXPECT_EQ(crShadow, oTarget.Pixel(x, 0));
		EXPECT_EQ(crHighlight, oTarget.Pixel(x, 1));
		EXPECT_EQ(crShadow, oTarget.Pixel(x, rcClient.bottom - 2));
		EXPECT_EQ(crHighlight, oTarget.Pixel(x, rcClient.bottom - 1));
		EXPECT_EQ(BACKGROUND, oTarget.Pixel(x, rcClient.bottom / 2));
	}

	// The bar is a local while the frame lives until the fixture ends, so the frame is made to let
	// go of it first.
	rFrame.SetStatusBar(nullptr);
	oDialog.Destroy();
}

// Samples the middle column only: two dark rows at the top and a highlight in the last row make
// the sunken look, and the centre must stay unpainted.
TEST_F(WndTest, FramePaintsASunkenBorderAroundItsClientArea)
{
	PaintableFrame& rFrame = m_oApp.m_oFrame;
	CRect rcClient = rFrame.ClientRect();
	PaintTarget oTarget(rcClient.Size());
	{
		CScreenDC oDC(oTarget.m_hDC);
		rFrame.OnPaint(oDC);
	}

	EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), oTarget.Pixel(rcClient.Width() / 2, 0));
	EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), oTarget.Pixel(rcClient.Width() / 2, 1));
	EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), oTarget.Pixel(rcClient.Width() / 2, rcClient.bottom - 1));
	EXPECT_EQ(BACKGROUND, oTarget.Pixel(rcClient.Width() / 2, rcClient.bottom / 2));
}
