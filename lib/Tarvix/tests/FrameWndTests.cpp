/*
 * Drives frame windows with real Windows messages and checks which handlers run, in which order,
 * and how the windows are laid out. ScriptedFrame writes each handler call to the shared list
 * s_vCalls, which the tests compare with the expected sequence and clear between steps. The first
 * group covers closing, session end, DPI change, dropped files and keyboard filtering. The second
 * covers CDlgFrame, which is fitted around a dialog, resizes it when the frame is resizable and
 * leaves room for a tool bar and a status bar.
 */
#include "WindowTestSupport.hpp"
#include <Tarvix/Accel.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/DlgFrame.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/MainDlg.hpp>
#include <Tarvix/StatusBar.hpp>
#include <Tarvix/ToolBar.hpp>
#include <Tarvix/WndMap.hpp>
#include <Core/StringUtils.hpp>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <string>
#include <vector>

using namespace TarvixTest;

namespace
{

// Shared by all ScriptedFrame objects. SetUp empties it, but creating a window can add entries
// afterwards, so tests that need an exact list clear it again before the step they check.
std::vector<std::wstring> s_vCalls;

class ScriptedFrame : public CFrameWnd
{
public:
	explicit ScriptedFrame(int iIconID) : CFrameWnd(iIconID) {}

	// Closing is refused until a test sets this.
	bool m_bAllowClose = false;

	bool OnQueryClose() override { s_vCalls.push_back(L"OnQueryClose"); return m_bAllowClose; }
	void OnClose() override { s_vCalls.push_back(L"OnClose"); }
	void OnDestroy() override
	{
		// Records whether the menu is still attached, since the tests expect the frame to have
		// detached it before this handler runs.
		s_vCalls.push_back(GetMenu(m_hWnd) == NULL ? L"OnDestroy without menu" : L"OnDestroy with menu");
	}
	void OnDropFile(int iFile, const tchar* pszPath) override
	{
		s_vCalls.push_back(Core::Fmt(L"OnDropFile %d %s", iFile, pszPath));
	}
	void OnCommand(UINT iCmdID) override { s_vCalls.push_back(Core::Fmt(L"OnCommand %u", iCmdID)); }
	void OnActivateApp(bool b) override { s_vCalls.push_back(Core::Fmt(L"OnActivateApp %d", b)); }
};

class FrameWndTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		s_vCalls.clear();
		ASSERT_TRUE(m_oApp.m_oFrame.Create());
		// The frame gets a menu so that the "without menu" entry in OnDestroy can show something;
		// with no menu set it would be true anyway.
		HMENU hMenu = CreateMenu();
		AppendMenuW(hMenu, MF_STRING, 100, L"&Test");
		SetMenu(m_oApp.m_oFrame.m_hWnd, hMenu);
	}

	TestApp<ScriptedFrame> m_oApp;
	ScriptedFrame& Frame() { return m_oApp.m_oFrame; }
};

// A drop of the files, as the shell hands it over (the receiver frees it with DragFinish).
HDROP MakeDrop(const std::vector<std::wstring>& vFiles)
{
	// Counts one terminator per path plus one more that ends the list. For "ab" and "c" that is 1
	// + 3 + 2 = 6 characters.
	size_t nChars = 1;
	for (const std::wstring& str : vFiles)
		nChars += str.size() + 1;

	// GHND fills the block with zeros, so the final terminator is in place without being written.
	HGLOBAL hDrop = GlobalAlloc(GHND, sizeof(DROPFILES) + nChars * sizeof(wchar_t));
	DROPFILES* pDrop = static_cast<DROPFILES*>(GlobalLock(hDrop));
	// Offset of the first path from the start of the block; the list follows directly behind the
	// header.
	pDrop->pFiles = sizeof(DROPFILES);
	pDrop->fWide  = TRUE;

	wchar_t* pszNext = reinterpret_cast<wchar_t*>(pDrop + 1);
	for (const std::wstring& str : vFiles)
	{
		wcscpy(pszNext, str.c_str());
		pszNext += str.size() + 1;
	}

	GlobalUnlock(hDrop);
	return static_cast<HDROP>(hDrop);
}

} // namespace

TEST_F(FrameWndTest, ClassTitleStyleAndIconComeFromTheDefaults)
{
	wchar_t szClass[64] = L"";
	GetClassNameW(Frame().m_hWnd, szClass, 64);

	EXPECT_STREQ(L"FrameWnd", szClass);
	EXPECT_EQ(L"Test App", std::wstring(Frame().Title().c_str()));
	EXPECT_EQ(static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN),
		Frame().Style() & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
	EXPECT_NE(0u, GetClassLongPtrW(Frame().m_hWnd, GCLP_HICON));
	// A class background may be a system colour index plus one instead of a real brush, which is
	// the form expected here.
	EXPECT_EQ(static_cast<ULONG_PTR>(COLOR_BTNSHADOW + 1), GetClassLongPtrW(Frame().m_hWnd, GCLP_HBRBACKGROUND));

	// Without bars the frame's client area is the window's.
	CRect rcClient;
	GetClientRect(Frame().m_hWnd, &rcClient);
	EXPECT_EQ(rcClient, Frame().ClientRect());
}

TEST_F(FrameWndTest, CloseRefusedLeavesTheFrameOpenAcceptedDestroysItAndQuitsWithZero)
{
	Frame().SendMessage(WM_CLOSE);
	EXPECT_TRUE(IsWindow(Frame().m_hWnd));
	EXPECT_EQ(std::vector<std::wstring>{ L"OnQueryClose" }, s_vCalls);
	// PumpMessages() gives -1 when it met no WM_QUIT, so a refused close must not end the program.
	EXPECT_EQ(-1, PumpMessages());

	s_vCalls.clear();
	Frame().m_bAllowClose = true;
	// The handle is kept in a local, because m_hWnd is NULL once the window is destroyed.
	HWND hWnd = Frame().m_hWnd;
	EXPECT_EQ(0, SendMessageW(hWnd, WM_CLOSE, 0, 0));

	const std::vector<std::wstring> vExpected = { L"OnQueryClose", L"OnClose", L"OnDestroy without menu" };
	EXPECT_EQ(vExpected, s_vCalls);
	EXPECT_FALSE(IsWindow(hWnd));
	EXPECT_EQ(static_cast<HWND>(NULL), Frame().m_hWnd);
	EXPECT_EQ(0, PumpMessages());  // WM_QUIT with code 0
}

TEST_F(FrameWndTest, TheLoopEndsWithZeroWhenTheFrameCloses)
{
	Frame().m_bAllowClose = true;
	// Posted before the loop starts, so it waits in the queue until Run() fetches it. Without the
	// resulting quit message, Run() would not return.
	Frame().PostMessage(WM_CLOSE);

	m_oApp.Run();
	EXPECT_EQ(0, m_oApp.m_MainThread.Result());
	EXPECT_FALSE(Frame().Exists());
}

TEST_F(FrameWndTest, SessionEndAsksAndClosesOnlyWhenItEnds)
{
	// The answer of OnQueryClose becomes the message's result: 0 objects to the end of the
	// session, 1 agrees.
	EXPECT_EQ(0, Frame().SendMessage(WM_QUERYENDSESSION));
	Frame().m_bAllowClose = true;
	EXPECT_EQ(1, Frame().SendMessage(WM_QUERYENDSESSION));

	s_vCalls.clear();
	Frame().SendMessage(WM_ENDSESSION, FALSE);
	EXPECT_TRUE(Frame().Exists());
	EXPECT_TRUE(s_vCalls.empty());

	Frame().SendMessage(WM_ENDSESSION, TRUE);
	EXPECT_FALSE(Frame().Exists());
	// OnQueryClose is missing from the list on purpose: the question belongs to
	// WM_QUERYENDSESSION, and the frame does not ask again when the session really ends.
	const std::vector<std::wstring> vExpected = { L"OnClose", L"OnDestroy without menu" };
	EXPECT_EQ(vExpected, s_vCalls);
}

TEST_F(FrameWndTest, OnAScreenOfAnotherDpiTheFrameTakesTheRectangleProposed)
{
	RECT rcSuggested = { 40, 30, 40 + 600, 30 + 450 };

	// Carries the new DPI in both halves of wParam and the proposed window rectangle, here 600 by
	// 450 at (40, 30), in lParam. The frame must take over position and size unchanged.
	Frame().SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&rcSuggested));

	RECT rcWindow = {};
	GetWindowRect(Frame().m_hWnd, &rcWindow);
	EXPECT_EQ(CRect(rcSuggested), CRect(rcWindow));
}

TEST_F(FrameWndTest, DroppedFilesArriveInOrder)
{
	HDROP hDrop = MakeDrop({ L"C:\\one.sql", L"C:\\two words.sql", L"Z:\\tmp\\three.txt" });

	Frame().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));

	const std::vector<std::wstring> vExpected =
	{
		L"OnDropFile 0 C:\\one.sql", L"OnDropFile 1 C:\\two words.sql", L"OnDropFile 2 Z:\\tmp\\three.txt",
	};
	EXPECT_EQ(vExpected, s_vCalls);

	// A path longer than the 260-character buffer is left out, not cut short.
	s_vCalls.clear();
	const std::wstring strLong = L"C:\\" + std::wstring(300, L'x') + L".sql";
	hDrop = MakeDrop({ L"C:\\first.sql", strLong, L"C:\\third.sql" });
	Frame().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));

	// The third file keeps its index 2 although the second was skipped, so the indexes passed to
	// OnDropFile can have gaps.
	const std::vector<std::wstring> vWithLong = { L"OnDropFile 0 C:\\first.sql", L"OnDropFile 2 C:\\third.sql" };
	EXPECT_EQ(vWithLong, s_vCalls);
}

TEST_F(FrameWndTest, FilterTranslatesAcceleratorsAndActiveDialogKeys)
{
	MSG oMsg = { Frame().m_hWnd, WM_KEYDOWN, VK_F5, 0x003F0001, 0, { 0, 0 } };

	// Without an accelerator table the filter must return false, leaving the message to normal
	// dispatch.
	EXPECT_FALSE(Frame().ProcessMessage(oMsg));

	CAccel oAccel;
	oAccel.LoadRsc(IDR_TEST_ACCEL);
	Frame().SetAccel(&oAccel);

	s_vCalls.clear();
	EXPECT_TRUE(Frame().ProcessMessage(oMsg));
	EXPECT_EQ(std::vector<std::wstring>{ L"OnCommand 4005" }, s_vCalls);

	// The frame's filter is in the main thread's chain, so the loop translates it too.
	s_vCalls.clear();
	Frame().PostMessage(WM_KEYDOWN, VK_F5, 0x003F0001);
	// WM_QUIT is delivered only after the messages already posted, so the key press is handled
	// before Run() returns.
	PostQuitMessage(0);
	m_oApp.Run();
	EXPECT_EQ(std::vector<std::wstring>{ L"OnCommand 4005" }, s_vCalls);
	// The frame was given a pointer to a local object and outlives it, so the pointer has to be
	// cleared before the test ends. The same goes for the active dialog below.
	Frame().SetAccel(nullptr);

	// A modeless dialog set active gets its keyboard navigation.
	CDialog oDialog(IDD_TEST_DIALOG);
	ASSERT_TRUE(oDialog.Create(Frame()));
	MSG oTab = { GetDlgItem(oDialog.m_hWnd, IDC_TEST_LIST), WM_KEYDOWN, VK_TAB, 0x000F0001, 0, { 0, 0 } };
	// The dialog exists but is not set as active, so its Tab key is not treated as navigation yet.
	EXPECT_FALSE(Frame().ProcessMessage(oTab));
	Frame().SetActiveDlg(&oDialog);
	EXPECT_TRUE(Frame().ProcessMessage(oTab));
	Frame().SetActiveDlg(nullptr);
	oDialog.Destroy();
}

namespace
{

class HostedDlg : public CMainDlg
{
public:
	HostedDlg() : CMainDlg(IDD_TEST_CHILD) {}
};

class HostFrame : public CDlgFrame
{
public:
	HostFrame(bool bFixed) : CDlgFrame(IDI_TEST_ICON, m_oDialog, bFixed) {}

	HostedDlg m_oDialog;

protected:
	void OnCreate(const CRect& rcClient) override
	{
		// The dialog has to exist before the base class runs, because CDlgFrame::OnCreate fits the
		// frame around it.
		m_oDialog.Create(*this);
		CDlgFrame::OnCreate(rcClient);
	}
};

} // namespace

TEST(DlgFrameTest, FixedFrameFitsAroundItsDialog)
{
	TestApp<> oApp;
	HostFrame oFrame(true);

	ASSERT_TRUE(oFrame.Create());
	ASSERT_TRUE(oFrame.m_oDialog.Exists());
	EXPECT_TRUE(oFrame.m_oDialog.IsChild());
	EXPECT_EQ(0u, oFrame.Style() & WS_THICKFRAME);

	CRect rcDialog = oFrame.m_oDialog.WindowRect();
	CRect rcFrame = oFrame.WindowRect();
	// The expected frame is the dialog plus a fixed border on both sides, and in height the
	// caption as well.
	EXPECT_EQ(rcDialog.Width() + 2 * GetSystemMetrics(SM_CXDLGFRAME), rcFrame.Width());
	EXPECT_EQ(rcDialog.Height() + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
		rcFrame.Height());

	HWND hDialog = oFrame.m_oDialog.m_hWnd;
	oFrame.Destroy();
	// Destroying the frame takes its child dialog along, and the dialog object must notice that
	// its window is gone.
	EXPECT_FALSE(IsWindow(hDialog));
	EXPECT_FALSE(oFrame.m_oDialog.Exists());
	// Messages still queued on this thread would otherwise reach the next test.
	TestApp<>::DrainQueue();
}

TEST(DlgFrameTest, ResizableFrameMakesItsDialogFollow)
{
	TestApp<> oApp;
	HostFrame oFrame(false);

	ASSERT_TRUE(oFrame.Create());
	EXPECT_NE(0u, oFrame.Style() & WS_THICKFRAME);

	CRect rcFrame = oFrame.WindowRect();
	// Growing the frame by 60 and 40 pixels must resize the dialog within the call, as no messages
	// are pumped before the check.
	oFrame.Move(rcFrame.left, rcFrame.top, rcFrame.Width() + 60, rcFrame.Height() + 40);

	CRect rcDialog = oFrame.m_oDialog.WindowRect();
	// Converts both corners from screen coordinates to the frame's client coordinates, which
	// ClientRect() uses.
	MapWindowPoints(NULL, oFrame.m_hWnd, reinterpret_cast<POINT*>(&rcDialog), 2);
	EXPECT_EQ(oFrame.ClientRect(), rcDialog);

	// The focus goes on to the dialog.
	oFrame.Show();
	oFrame.SendMessage(WM_SETFOCUS);
	HWND hFocus = GetFocus();
	// The dialog may pass the focus on to one of its controls, so either counts.
	EXPECT_TRUE((hFocus == oFrame.m_oDialog.m_hWnd) || IsChild(oFrame.m_oDialog.m_hWnd, hFocus));

	oFrame.Destroy();
	TestApp<>::DrainQueue();
}

namespace
{

// A resizable dialog frame with a tool bar and a status bar, made as a program's main window is.
class BarsFrame : public CDlgFrame
{
public:
	BarsFrame() : CDlgFrame(IDI_TEST_ICON, m_oDialog, false), m_oStatusBar(false) {}

	HostedDlg  m_oDialog;
	CToolBar   m_oToolBar;
	CStatusBar m_oStatusBar;
	// The dialog's size before the frame lays it out, kept so that the test can compare it with
	// the final client area.
	CSize      m_szDialog;

protected:
	void OnCreate(const CRect& rcClient) override
	{
		// Both bars are created and registered before the base class runs, so that its sizing can
		// include them. The width of 100 is only a start value; the layout stretches the bars to
		// the frame's width.
		m_oToolBar.Create(*this, 102, CRect(0, 0, 100, CToolBar::HEIGHT));
		SetToolBar(&m_oToolBar);
		m_oStatusBar.Create(*this, 101, CRect(0, 0, 100, CStatusBar::DefaultHeight()));
		SetStatusBar(&m_oStatusBar);
		m_oDialog.Create(*this);
		m_szDialog = m_oDialog.WindowRect().Size();
		CDlgFrame::OnCreate(rcClient);
	}
};

// Returns the child's window rectangle in the parent's client coordinates, so it can be compared
// with the frame's layout directly.
CRect RectIn(HWND hParent, const CWnd& rChild)
{
	CRect rc = rChild.WindowRect();
	MapWindowPoints(NULL, hParent, reinterpret_cast<POINT*>(&rc), 2);
	return rc;
}

} // namespace

TEST(DlgFrameTest, BarsTakeTheTopAndBottomAndTheDialogFillsTheRest)
{
	TestApp<> oApp;
	BarsFrame oFrame;

	ASSERT_TRUE(oFrame.Create());
	oFrame.Show();

	CRect rcWhole;
	GetClientRect(oFrame.m_hWnd, &rcWhole);
	const int nToolBar = CToolBar::HEIGHT;
	const int nStatusBar = CStatusBar::DefaultHeight();

	// ClientRect() is the part between the bars, not the whole client area. In a client area 300
	// high with bars of 30 and 20, it would run from 30 to 280.
	EXPECT_EQ(CRect(0, nToolBar, rcWhole.right, rcWhole.bottom - nStatusBar), oFrame.ClientRect());
	EXPECT_EQ(CRect(0, 0, rcWhole.right, nToolBar), RectIn(oFrame.m_hWnd, oFrame.m_oToolBar));
	EXPECT_EQ(CRect(0, rcWhole.bottom - nStatusBar, rcWhole.right, rcWhole.bottom),
		RectIn(oFrame.m_hWnd, oFrame.m_oStatusBar));
	EXPECT_EQ(oFrame.ClientRect(), RectIn(oFrame.m_hWnd, oFrame.m_oDialog));

	// The frame was sized around the dialog.
	EXPECT_EQ(oFrame.m_szDialog, oFrame.ClientRect().Size());

	// Resizing keeps the layout.
	CRect rcFrame = oFrame.WindowRect();
	oFrame.Move(rcFrame.left, rcFrame.top, rcFrame.Width() + 50, rcFrame.Height() + 20);
	GetClientRect(oFrame.m_hWnd, &rcWhole);
	EXPECT_EQ(CRect(0, rcWhole.bottom - nStatusBar, rcWhole.right, rcWhole.bottom),
		RectIn(oFrame.m_hWnd, oFrame.m_oStatusBar));
	EXPECT_EQ(oFrame.ClientRect(), RectIn(oFrame.m_hWnd, oFrame.m_oDialog));

	// A hidden bar no longer counts.
	oFrame.m_oStatusBar.Show(SW_HIDE);
	// Hiding a child does not change the frame's own size, so rcWhole is still valid, and the free
	// area now reaches its bottom edge.
	EXPECT_EQ(rcWhole.bottom, oFrame.ClientRect().bottom);

	// The frame was given pointers to both bars; they are taken back before the windows are
	// destroyed.
	oFrame.SetToolBar(nullptr);
	oFrame.SetStatusBar(nullptr);
	oFrame.Destroy();
	TestApp<>::DrainQueue();
}
