// The tool bar with flat command buttons: layout, clicks, tool tips, hover and drawing.
#include "ControlsTestUtils.hpp"
#include <Tarvix/Accel.hpp>
#include <Tarvix/CmdButton.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Tarvix/StatusBar.hpp>
#include <Tarvix/ToolBar.hpp>

using namespace ControlsTest;

namespace
{

// A tool bar that owns its buttons as members, so tests can click, hover and draw each one
// directly.
class CTestToolBar : public CToolBar
{
public:
	CTestToolBar()
	{
		static const CTRL aCtrls[] =
		{
			{ &m_oConnect,    ID_CMD_CONNECT },
			{ &m_oDisconnect, ID_CMD_DISCONNECT },
			{ nullptr,        SEPARATOR },
			{ &m_oLongTip,    ID_CMD_LONGTIP },
			{ nullptr,        0 }
		};

		m_pCtrlTable = aCtrls;
	}

	~CTestToolBar()
	{
		// The window must go here, while the button members still exist; they are already
		// destroyed when the base class destructor runs.
		if (m_hWnd != NULL)
			Destroy();
	}

	CCmdButton m_oConnect;
	CCmdButton m_oDisconnect;
	CCmdButton m_oLongTip;
};

class CToolBarTest : public CControlsTest
{
protected:
	void SetUp() override
	{
		CControlsTest::SetUp();
		m_oCmds.m_oCmdBitmaps.LoadRsc(IDB_CTRL_STRIP);
		// The rectangle has no height: the bar is expected to set its own, which the layout test
		// checks as 26.
		ASSERT_TRUE(m_oBar.Create(m_oHost, 200, CRect(0, 0, 500, 0)));
	}

	void TearDown() override
	{
		m_oFrame.SetStatusBar(nullptr);
		// The bar goes before the base class tears down, since it was created inside the host
		// window.
		if (m_oBar.Exists())
			m_oBar.Destroy();
		CControlsTest::TearDown();
	}

	CRect RectInBar(const CWnd& rWnd)
	{
		// Both corners are mapped in one call, from screen to client coordinates of the bar.
		RECT rc = rWnd.WindowRect();
		::MapWindowPoints(HWND_DESKTOP, m_oBar.Handle(), reinterpret_cast<POINT*>(&rc), 2);
		return CRect(rc);
	}

	// Asks the bar for a button's tool-tip text as the tool tip does.
	std::wstring ToolTipText(CCmdButton& rButton)
	{
		// Cleared first, so a button without a tip gives an empty string. TTF_IDISHWND says that
		// idFrom holds a window handle rather than a number.
		NMTTDISPINFOW oInfo = {};
		oInfo.hdr.hwndFrom = m_oBar.ToolTip().Handle();
		oInfo.hdr.idFrom   = reinterpret_cast<UINT_PTR>(rButton.Handle());
		oInfo.hdr.code     = TTN_NEEDTEXTW;
		oInfo.uFlags       = TTF_IDISHWND;
		// Sent, not posted, so the handler has filled the structure by the time the call returns.
		m_oBar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&oInfo));
		return oInfo.szText;
	}

	CTestToolBar m_oBar;
};

} // namespace

TEST_F(CToolBarTest, buttonsAndSeparatorsAreLaidOutFromTheLeft)
{
	// The two pixels of the sunken line at the top plus the 24 pixels of a button.
	EXPECT_EQ(26, m_oBar.WindowRect().Height());

	// The buttons are 24 wide and touch each other. The separator takes the 12 pixels from 48 to
	// 59, so the third button starts at 60.
	const struct { CCmdButton* pButton; int nLeft; } aCases[] =
	{
		{ &m_oBar.m_oConnect, 0 }, { &m_oBar.m_oDisconnect, 24 }, { &m_oBar.m_oLongTip, 60 },
	};

	for (const auto& rCase : aCases)
	{
		const CRect rc = RectInBar(*rCase.pButton);
		EXPECT_EQ(rCase.nLeft, rc.left);
		EXPECT_EQ(2, rc.top);
		EXPECT_EQ(24, rc.Width());
		EXPECT_EQ(24, rc.Height());
		// The button type is a number in the low style bits, not a flag, so the mask has to be
		// applied before comparing.
		EXPECT_EQ(static_cast<LONG>(BS_OWNERDRAW), ::GetWindowLongW(rCase.pButton->Handle(), GWL_STYLE) & BS_TYPEMASK);
	}

	// Sunken lines across the top and in the middle of the separator (x = 48 + 6).
	::RedrawWindow(m_oBar.Handle(), nullptr, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

	const COLORREF crShadow    = ScreenColour(::GetSysColor(COLOR_BTNSHADOW));
	const COLORREF crHighlight = ScreenColour(::GetSysColor(COLOR_BTNHIGHLIGHT));
	const COLORREF crFace      = ScreenColour(::GetSysColor(COLOR_BTNFACE));

	HDC hDC = ::GetDC(m_oBar.Handle());
	EXPECT_EQ(crShadow, ::GetPixel(hDC, 200, 0));
	EXPECT_EQ(crHighlight, ::GetPixel(hDC, 200, 1));
	EXPECT_EQ(crFace, ::GetPixel(hDC, 200, 2));
	// The separator is a shadow column at 54 with a highlight column to its right; the column
	// before it stays in the face colour.
	EXPECT_EQ(crShadow, ::GetPixel(hDC, 54, 10));
	EXPECT_EQ(crHighlight, ::GetPixel(hDC, 55, 10));
	EXPECT_EQ(crFace, ::GetPixel(hDC, 53, 10));
	EXPECT_EQ(crFace, ::GetPixel(hDC, 54, 3));   // the line starts 4 pixels down
	::ReleaseDC(m_oBar.Handle(), hDC);

	// One tool for each button; the separator has none.
	EXPECT_EQ(3, m_oBar.ToolTip().ToolCount());
	EXPECT_NE(0, ::GetWindowLongW(m_oBar.ToolTip().Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
	EXPECT_EQ(0, ::GetWindowLongW(m_oBar.ToolTip().Handle(), GWL_STYLE) & WS_CHILD);
}

TEST_F(CToolBarTest, clickingAButtonRunsTheCommandOfTheSameId)
{
	// The clicks run against the order of the table, so the recorded commands must follow the
	// clicks and not the layout.
	m_oBar.m_oDisconnect.Click();
	m_oBar.m_oConnect.Click();
	Pump(m_oApp);

	EXPECT_EQ((std::vector<std::wstring>{ L"disconnect", L"connect" }), m_oCmds.m_vRuns);
}

TEST_F(CToolBarTest, toolTipTextsComeFromTheCommandHints)
{
	EXPECT_EQ(L"Connect", ToolTipText(m_oBar.m_oConnect));
	// This command has a hint, which the hover test reads from the status bar, but no tip text.
	EXPECT_EQ(L"", ToolTipText(m_oBar.m_oDisconnect));

	// A tip longer than the tool tip's buffer is cut to 79 characters.
	const std::wstring strTip = ToolTipText(m_oBar.m_oLongTip);
	// The text field of the notification holds 80 characters, and the last one is needed for the
	// terminator.
	EXPECT_EQ(79u, strTip.length());
	EXPECT_EQ(std::wstring(L"0123456789012345678901234567890123456789012345678901234567890123456789012345678"), strTip);
}

TEST_F(CToolBarTest, hoveringShowsHintsAndRaisesOneButtonAtATime)
{
	CStatusBar oStatus(true);
	ASSERT_TRUE(oStatus.Create(m_oHost, 101, CRect(0, 400, 500, 0)));
	m_oFrame.SetStatusBar(&oStatus);

	// The real cursor goes where the mouse moves: a hot button whose timer finds the cursor away
	// goes flat, which under load can happen before the test looks.
	const auto Hover = [](const CWnd& rWnd, int x, int y)
	{
		POINT ptCursor = { x, y };
		::ClientToScreen(rWnd.Handle(), &ptCursor);
		::SetCursorPos(ptCursor.x, ptCursor.y);
		rWnd.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
	};

	Hover(m_oBar.m_oConnect, 5, 5);
	Pump(m_oApp);
	EXPECT_EQ(&m_oBar.m_oConnect, CCmdButton::HotButton());
	EXPECT_STREQ(L"Connect to a database", oStatus.HintBar().Hint().c_str());

	Hover(m_oBar.m_oDisconnect, 5, 5);
	Pump(m_oApp);
	EXPECT_EQ(&m_oBar.m_oDisconnect, CCmdButton::HotButton());
	EXPECT_STREQ(L"Disconnect from the current database", oStatus.HintBar().Hint().c_str());

	// Over the bar between the buttons: no control, no hint.
	Hover(m_oBar, 54, 10);
	Pump(m_oApp);
	EXPECT_STREQ(L"", oStatus.HintBar().Hint().c_str());

	// Keep the real cursor away from the bar.
	POINT ptAway = { 300, 300 };
	::ClientToScreen(m_oHost.Handle(), &ptAway);
	::SetCursorPos(ptAway.x, ptAway.y);

	// The cursor is elsewhere, so the hot button goes flat within about 100 ms.
	Pump(m_oApp, 400);
	EXPECT_EQ(nullptr, CCmdButton::HotButton());
}

TEST_F(CToolBarTest, flatButtonsShowABorderOnlyWhenHotOrPressed)
{
	const COLORREF crFace      = ScreenColour(::GetSysColor(COLOR_BTNFACE));
	const COLORREF crHighlight = ScreenColour(::GetSysColor(COLOR_BTNHIGHLIGHT));
	const COLORREF crShadow    = ScreenColour(::GetSysColor(COLOR_BTNSHADOW));
	const COLORREF crBlack     = ScreenColour(RGB(0, 0, 0));

	CScreenDC oScreen;
	CBitmap oTarget;
	// Drawing into a memory bitmap of the button's size keeps the pixels independent of what
	// covers the window on the screen.
	oTarget.Create(CSize(24, 24), oScreen);

	HDC hMem = ::CreateCompatibleDC(oScreen.Handle());
	HGDIOBJ hOld = ::SelectObject(hMem, oTarget.Handle());

	CCmdButton& rButton = m_oBar.m_oConnect;  // image 0: a black square at (4..9, 4..9)

	// The square covers 4 to 9, so normally (4,4) is black and (10,10) is face. Pressed, the image
	// moves one pixel right and down to cover 5 to 10, which swaps the two. Disabled, a shadow
	// copy stays at 4 to 9 above a highlight copy moved by one pixel, so (4,4) is shadow and
	// (10,10) highlight.
	const struct { const char* pszCase; bool bHot; UINT iState; COLORREF crCorner; COLORREF cr4; COLORREF cr10; } aCases[] =
	{
		{ "flat",     false, 0,             crFace,      crBlack,  crFace },
		{ "hot",      true,  0,             crHighlight, crBlack,  crFace },
		{ "pressed",  true,  ODS_SELECTED,  crShadow,    crFace,   crBlack },
		{ "disabled", false, ODS_DISABLED,  crFace,      crShadow, crHighlight },
	};

	for (const auto& rCase : aCases)
	{
		SCOPED_TRACE(rCase.pszCase);

		// Being hot is not part of the item state passed to the drawing call; it has to come from
		// a mouse move, which is sent so that it takes effect at once.
		if (rCase.bHot)
			rButton.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));

		CScreenDC oDC(hMem);
		rButton.OnDrawItem(ID_CMD_CONNECT, ODA_DRAWENTIRE, rCase.iState, oDC, 0, CRect(0, 0, 24, 24));

		EXPECT_EQ(rCase.crCorner, ::GetPixel(hMem, 0, 0));
		EXPECT_EQ(rCase.cr4, ::GetPixel(hMem, 4, 4));
		EXPECT_EQ(rCase.cr10, ::GetPixel(hMem, 10, 10));

		// Without this step the button would enter the next row still hot, and "disabled" expects
		// a flat corner.
		if (rCase.bHot)
		{
			// Another button becomes hot: this one is flat again.
			m_oBar.m_oDisconnect.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
			EXPECT_NE(&rButton, CCmdButton::HotButton());
		}
	}

	::SelectObject(hMem, hOld);
	::DeleteDC(hMem);
}

namespace
{

// A frame with the bars, menu and accelerators, laid out as a program's main window.
class CFrameBarsTest : public CControlsTest
{
protected:
	CFrameBarsTest()
		: m_oStatus(true)
	{
	}

	void SetUp() override
	{
		CControlsTest::SetUp();
		m_oCmds.m_oCmdBitmaps.LoadRsc(IDB_CTRL_STRIP);

		// The frame comes first because both bars are created as its children; each is then handed
		// to the frame, which places it.
		ASSERT_TRUE(m_oFrame.Create());
		m_oMenu.LoadRsc(IDM_CTRL_MENU);
		m_oFrame.SetMenu(&m_oMenu);
		m_oAccel.LoadRsc(IDA_CTRL_ACCEL);
		m_oFrame.SetAccel(&m_oAccel);
		ASSERT_TRUE(m_oStatus.Create(m_oFrame, 101, CRect(0, 0, 100, 0)));
		m_oFrame.SetStatusBar(&m_oStatus);
		ASSERT_TRUE(m_oBar.Create(m_oFrame, 200, CRect(0, 0, 100, 0)));
		m_oFrame.SetToolBar(&m_oBar);

		// The bars were created 100 pixels wide; sizing the frame is what lays them out over its
		// client width.
		m_oFrame.Move(CRect(0, 0, 640, 480));
		m_oFrame.Show();
		Pump(m_oApp);
	}

	void TearDown() override
	{
		// The frame belongs to the base fixture and outlives the members declared here, so it must
		// drop its pointers to them before they are destroyed.
		m_oFrame.SetToolBar(nullptr);
		m_oFrame.SetStatusBar(nullptr);
		m_oFrame.SetAccel(nullptr);
		m_oFrame.SetMenu(nullptr);

		if (m_oFrame.Exists())
			m_oFrame.Destroy();

		CControlsTest::TearDown();
	}

	CRect RectInFrame(const CWnd& rWnd)
	{
		RECT rc = rWnd.WindowRect();
		::MapWindowPoints(HWND_DESKTOP, m_oFrame.Handle(), reinterpret_cast<POINT*>(&rc), 2);
		return CRect(rc);
	}

	CFrameMenu   m_oMenu;
	CAccel       m_oAccel;
	CStatusBar   m_oStatus;
	CTestToolBar m_oBar;
};

} // namespace

TEST_F(CFrameBarsTest, barsFrameTheClientAreaOfTheFrame)
{
	RECT rcClient;
	::GetClientRect(m_oFrame.Handle(), &rcClient);

	const CRect rcBar = RectInFrame(m_oBar);
	EXPECT_EQ(0, rcBar.left);
	EXPECT_EQ(0, rcBar.top);
	EXPECT_EQ(rcClient.right, rcBar.right);
	EXPECT_EQ(26, rcBar.bottom);

	const int nHeight = CStatusBar::DefaultHeight();
	// The status bar keeps its default height and is placed from the bottom edge of the client
	// area upwards.
	const CRect rcStatus = RectInFrame(m_oStatus);
	EXPECT_EQ(0, rcStatus.left);
	EXPECT_EQ(rcClient.bottom - nHeight, rcStatus.top);
	EXPECT_EQ(rcClient.right, rcStatus.right);
	EXPECT_EQ(rcClient.bottom, rcStatus.bottom);

	// The hint bar follows the status bar's width, less the grip.
	EXPECT_EQ(rcClient.right - 14, m_oStatus.HintBar().WindowRect().Width());

	// Unlike GetClientRect above, the frame's own ClientRect leaves out the bars, so it gives the
	// area left for a view.
	const CRect rcInner = m_oFrame.ClientRect();
	EXPECT_EQ(26, rcInner.top);
	EXPECT_EQ(rcClient.bottom - nHeight, rcInner.bottom);
}

TEST_F(CFrameBarsTest, keysButtonsAndMenusRunCommandsAndShowHints)
{
	// An accelerator key and a button, through the main thread's loop and filters.
	m_oFrame.PostMessage(WM_KEYDOWN, VK_F3, 0x003D0001);
	Pump(m_oApp);
	m_oBar.m_oConnect.Click();
	Pump(m_oApp);

	EXPECT_EQ((std::vector<std::wstring>{ L"execute", L"connect" }), m_oCmds.m_vRuns);

	// The UI update greys what is not possible.
	m_oCmds.m_bConnected = false;
	// Changing the flag alone does nothing to the menu; the items follow only when UpdateUI runs.
	m_oCmds.UpdateUI();
	EXPECT_FALSE(m_oMenu.IsCmdEnabled(ID_CMD_DISCONNECT));
	m_oCmds.m_bConnected = true;
	m_oCmds.UpdateUI();
	EXPECT_TRUE(m_oMenu.IsCmdEnabled(ID_CMD_DISCONNECT));

	// Hints: a highlighted menu item, a hovered button, a closed menu.
	m_oFrame.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_CMD_DISCONNECT, MF_STRING),
		reinterpret_cast<LPARAM>(m_oMenu.Handle()));
	EXPECT_STREQ(L"Disconnect from the current database", m_oStatus.HintBar().Hint().c_str());

	m_oBar.m_oConnect.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
	Pump(m_oApp);
	EXPECT_STREQ(L"Connect to a database", m_oStatus.HintBar().Hint().c_str());

	// Flags of 0xFFFF with a null menu handle are how Windows reports that a menu was closed.
	m_oFrame.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
	EXPECT_STREQ(L"", m_oStatus.HintBar().Hint().c_str());
}

namespace
{

// Counts the frame recalculations of one window, which a menu-bar redraw makes.
class CFrameChangeCounter
{
public:
	explicit CFrameChangeCounter(HWND hWnd)
	{
		// The hook procedure gets no pointer to the object, so the window and the count are static
		// and only one counter may exist at a time. Both are set before the hook is installed.
		s_hWnd   = hWnd;
		s_nCount = 0;
		// The hook covers only the calling thread, so the window must belong to that thread.
		m_hHook  = ::SetWindowsHookExW(WH_CALLWNDPROC, &CFrameChangeCounter::Hook, NULL, ::GetCurrentThreadId());
	}

	~CFrameChangeCounter() { ::UnhookWindowsHookEx(m_hHook); }

	bool Hooked() const { return m_hHook != NULL; }

	// The recalculations since the last call.
	int Take()
	{
		const int nCount = s_nCount;
		s_nCount = 0;
		return nCount;
	}

private:
	HHOOK m_hHook;

	static HWND s_hWnd;
	static int  s_nCount;

	static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
	{
		const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);

		// The hook code is tested first because the structure may be read only for HC_ACTION. The
		// window test leaves out child windows, which get this message too.
		if ( (nCode == HC_ACTION) && (pMsg->hwnd == s_hWnd) && (pMsg->message == WM_NCCALCSIZE) )
			++s_nCount;

		// The call must be passed on so that other hooks see it; Windows ignores the first
		// argument.
		return ::CallNextHookEx(NULL, nCode, wParam, lParam);
	}
};

HWND CFrameChangeCounter::s_hWnd   = NULL;
int  CFrameChangeCounter::s_nCount = 0;

} // namespace

TEST_F(CFrameBarsTest, theMenuBarIsRedrawnOnlyWhenOneOfItsOwnItemsChanged)
{
	CFrameChangeCounter oCounter(m_oFrame.Handle());
	ASSERT_TRUE(oCounter.Hooked());
	const HMENU hBar = m_oMenu.Handle();

	// Each row is judged against the state the row before it left, so the order matters. The first
	// row expects no redraw and so relies on both items being enabled after SetUp.
	const struct { bool bConnected; bool bSecondBarItem; bool bRedrawn; } aSteps[] =
	{
		{ true,  true,  false },	// nothing changed
		{ false, true,  false },	// an item of a drop-down menu only
		{ true,  true,  false },
		{ true,  false, true },		// an item of the bar
		{ true,  false, false },
		{ false, true,  true },		// both
	};

	for (size_t i = 0; i < sizeof(aSteps) / sizeof(aSteps[0]); ++i)
	{
		m_oCmds.m_bConnected     = aSteps[i].bConnected;
		m_oCmds.m_bSecondBarItem = aSteps[i].bSecondBarItem;
		// Drops what was counted before this step, so only the update below is measured.
		oCounter.Take();
		m_oCmds.UpdateUI();

		// Only whether a redraw happened is compared, since one redraw may recalculate the frame
		// more than once.
		EXPECT_EQ(aSteps[i].bRedrawn, oCounter.Take() > 0) << "step " << i;
		EXPECT_EQ(aSteps[i].bConnected, m_oMenu.IsCmdEnabled(ID_CMD_DISCONNECT)) << "step " << i;
		// The item is looked up by position, counted from zero, so 1 is the second item of the
		// bar.
		EXPECT_EQ(aSteps[i].bSecondBarItem, (::GetMenuState(hBar, 1, MF_BYPOSITION) & MF_GRAYED) == 0) << "step " << i;
	}
}
