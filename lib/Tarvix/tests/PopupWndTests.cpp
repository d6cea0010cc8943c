/*
 * Sends real window messages to CPopupWnd objects and checks which handlers run, with what
 * arguments, and what SendMessage returns. The handlers of RecordingWnd, ChildCtrl and TableWnd
 * write one line per call through Record into the shared list s_vCalls, and the tests compare that
 * list with expected texts. Creating a window already records calls, so tests clear the list just
 * before the message they examine. PopupWndTest empties it before each test and supplies the
 * TestApp whose frame, commands and caption the later tests use.
 */
#include "WindowTestSupport.hpp"
#include <Tarvix/PopupWnd.hpp>
#include <Tarvix/StatusBar.hpp>
#include <Tarvix/WndMap.hpp>
#include <Tarvix/DC.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace TarvixTest;

namespace
{

// Shared by all the windows in these tests, so the order of entries shows the order of calls
// across parent and child.
std::vector<std::wstring> s_vCalls;

// Formats like printf and appends the result. The compiler does not convert variable arguments to
// suit the format, so each specifier has to match what is passed.
void Record(const wchar_t* pszFormat, ...)
{
	va_list args;
	va_start(args, pszFormat);
	s_vCalls.push_back(Core::FmtEx(pszFormat, args));
	va_end(args);
}

// A window recording the handlers that run and their arguments.
class RecordingWnd : public CPopupWnd
{
public:
	// WM_USER + 3 is 0x403, the message number that the expected exception reports contain.
	enum
	{
		WM_NESTED_OUTER = WM_USER + 1, WM_NESTED_INNER = WM_USER + 2, WM_THROW = WM_USER + 3,
		WM_SET_RESULT = WM_USER + 4,
	};

	int  m_nThrowKind = 0;
	bool m_bEraseOverride = false;
	// Starts at -1, a value no handler here returns, so a nested send that never ran would show.
	LRESULT m_lInnerResult = -1;

	void GetClassParams(WNDCLASSW& rParams) override
	{
		// The base fills in the defaults first; the changes must follow it or they would be
		// overwritten.
		CPopupWnd::GetClassParams(rParams);
		rParams.lpszClassName = L"RecordingWnd";
	}

	void GetCreateParams(WNDCREATE& rParams) override
	{
		CPopupWnd::GetCreateParams(rParams);
		// Must equal the name set in GetClassParams, since the window is created from the class
		// registered under it.
		rParams.pszClassName = L"RecordingWnd";
		rParams.pszTitle     = L"Recording";
		rParams.dwStyle      = WS_OVERLAPPEDWINDOW;
		rParams.rcPos        = CRect(10, 10, 310, 210);
	}

	void OnCreate(const CRect& rc) override { Record(L"OnCreate %d %d", rc.Width(), rc.Height()); }
	void OnResize(int iFlag, const CSize& sz) override { Record(L"OnResize %d %d %d", iFlag, sz.cx, sz.cy); }
	void OnTimer(UINT iID) override { Record(L"OnTimer %u", iID); }
	void OnShow(bool b) override { Record(L"OnShow %d", b); }
	void OnDestroy() override { Record(L"OnDestroy"); }
	void OnCommand(UINT iID) override { Record(L"OnCommand %u", iID); }
	void OnFocus() override { Record(L"OnFocus"); }
	void OnFocusLost() override { Record(L"OnFocusLost"); }
	void OnActivate(bool b) override { Record(L"OnActivate %d", b); }
	void OnCaptureChanged() override { Record(L"OnCaptureChanged"); }
	void OnLeftButtonUp(const CPoint& pt, UINT n) override { Record(L"OnLeftButtonUp %d %d %u", pt.x, pt.y, n); }
	void OnLeftButtonDblClick(const CPoint& pt, UINT n) override { Record(L"OnLeftButtonDblClick %d %d %u", pt.x, pt.y, n); }
	void OnRightButtonDown(const CPoint& pt, UINT n) override { Record(L"OnRightButtonDown %d %d %u", pt.x, pt.y, n); }
	void OnRightButtonDblClick(const CPoint& pt, UINT n) override { Record(L"OnRightButtonDblClick %d %d %u", pt.x, pt.y, n); }
	void OnKeyUp(WPARAM w, LPARAM l) override { Record(L"OnKeyUp %u %ld", w, l); }
	void OnVertScroll(UINT iCode, UINT iPos, HWND) override { Record(L"OnVertScroll %u %u", iCode, iPos); }
	void OnLeftButtonDown(const CPoint& pt, UINT n) override { Record(L"OnLeftButtonDown %d %d %u", pt.x, pt.y, n); }
	void OnRightButtonUp(const CPoint& pt, UINT n) override { Record(L"OnRightButtonUp %d %d %u", pt.x, pt.y, n); }
	void OnMouseMove(const CPoint& pt, UINT n) override { Record(L"OnMouseMove %d %d %u", pt.x, pt.y, n); }
	void OnKeyDown(WPARAM w, LPARAM l) override { Record(L"OnKeyDown %u %ld", w, l); }
	void OnChar(WPARAM w, LPARAM l) override { Record(L"OnChar %u %ld", w, l); }
	void OnHorizScroll(UINT iCode, UINT iPos, HWND) override { Record(L"OnHorizScroll %u %u", iCode, iPos); }
	// The offset from WM_APP is recorded, so WM_APP + 3 reads as 3 in the expected text.
	void OnAppMsg(UINT uMsg, WPARAM w, LPARAM l) override { Record(L"OnAppMsg %u %u %ld", uMsg - WM_APP, w, l); }
	void OnRegisteredMsg(UINT, WPARAM w, LPARAM) override { Record(L"OnRegisteredMsg %u", w); }
	void OnSelectMenuCmd(UINT iID) override { Record(L"OnSelectMenuCmd %u", iID); }
	// A menu handle differs from run to run, so the menu is identified by the ID of its first
	// item.
	void OnSelectPopupMenu(HMENU h) override { Record(L"OnSelectPopupMenu %u", GetMenuItemID(h, 0)); }
	void OnSelectSysMenu() override { Record(L"OnSelectSysMenu"); }
	void OnMenuSelectNone() override { Record(L"OnMenuSelectNone"); }
	// Records the sizes as they arrive, then overwrites both through the references so the test
	// can see them travel back to the sender.
	void OnMeasureItem(UINT iID, UINT iItem, UINT& w, UINT& h) override
		{ Record(L"OnMeasureItem %u %u %u %u", iID, iItem, w, h); w = 55; h = 66; }

	void OnEraseBackground(CDC& rDC) override
	{
		// With the flag set the override does nothing at all, which must still count as having
		// erased the background.
		if (!m_bEraseOverride)
			CPopupWnd::OnEraseBackground(rDC);
	}

	void OnUserMsg(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/) override
	{
		switch (uMsg)
		{
			case WM_NESTED_OUTER:
				// The result is set before the nested send on purpose: if the inner message shared
				// its storage, the 22 would replace this 11.
				MsgHandled(true);
				MsgResult(11);
				m_lInnerResult = SendMessage(WM_NESTED_INNER);
				break;

			case WM_NESTED_INNER:
				MsgHandled(true);
				MsgResult(22);
				break;

			case WM_SET_RESULT:
				MsgHandled(true);
				MsgResult(static_cast<LRESULT>(wParam));
				break;

			case WM_THROW:
				// Only the result is set before the throw, so the test can tell that it survives
				// the exception. Kinds 1 and 2 throw exceptions that carry a text; other values
				// throw a plain int, which has none.
				MsgResult(5);
				if (m_nThrowKind == 1) throw Core::Exception(L"Handler failed");
				if (m_nThrowKind == 2) throw std::runtime_error("runtime trouble");
				throw 3;
		}
	}
};

// A child control object: reports what is reflected to it.
class ChildCtrl : public CPopupWnd
{
public:
	HBRUSH m_hBrush = NULL;

	// Registers a class of its own and creates the control inside rParent, which must already have
	// a window because its handle is used here.
	bool Create(CWnd& rParent, int iID)
	{
		WNDCLASSW oClass = {};
		GetClassParams(oClass);
		oClass.lpszClassName = L"ChildCtrl";
		if (!RegisterClass(oClass))
			return false;

		WNDCREATE oParams = {};
		GetCreateParams(oParams);
		oParams.pszClassName = L"ChildCtrl";
		oParams.dwStyle      = WS_CHILD | WS_VISIBLE;
		oParams.rcPos        = CRect(0, 0, 40, 20);
		oParams.hParent      = rParent.m_hWnd;
		// For a child window the menu field carries the control ID. The cast through INT_PTR
		// widens the int to pointer size first.
		oParams.hMenu        = reinterpret_cast<HMENU>(static_cast<INT_PTR>(iID));
		return CPopupWnd::Create(oParams);
	}

	void OnReflectedCtlMsg(UINT iCode) override { Record(L"child code %u", iCode); }
	void OnReflectedCtlMsg(NMHDR& rHdr) override { Record(L"child notify %d", static_cast<int>(rHdr.code)); }
	HBRUSH OnReflectedCtlClr(UINT uMsg, HDC) override { Record(L"child colour %X", uMsg); return m_hBrush; }
	void OnDrawItem(UINT iID, UINT iAction, UINT iState, CDC& rDC, UINT iItem, const CRect& rc) override
	{
		// The device context is recorded as 1 or 0 for present or absent, since its handle value
		// cannot be predicted.
		Record(L"child draw %u %u %u %d %u %d,%d,%d,%d", iID, iAction, iState, rDC.Handle() != NULL,
			iItem, rc.left, rc.top, rc.right, rc.bottom);
	}
};

// A parent with a control-message table.
class TableWnd : public RecordingWnd
{
public:
	// The base keeps just a pointer, so the table is static and outlives each window.
	TableWnd() { m_pCtlMsgTable = s_aTable; }

	void OnFirstClick() { Record(L"table first"); }
	void OnSecondClick() { Record(L"table second"); }
	void OnOtherCode() { Record(L"table other code"); }
	LRESULT OnClickNotify(NMHDR& rHdr) { Record(L"table notify %u", rHdr.idFrom); return 77; }

	static const CTRLMSG s_aTable[];
};

// The order matters. The first entry has the right ID but another code, which shows that both are
// compared; the two BN_CLICKED entries then show that the search stops at the first match. The end
// marker must stay last.
const CTRLMSG TableWnd::s_aTable[] =
{
	CMD_CTRLMSG(500, BN_DOUBLECLICKED, TableWnd::OnOtherCode),
	CMD_CTRLMSG(500, BN_CLICKED, TableWnd::OnFirstClick),
	CMD_CTRLMSG(500, BN_CLICKED, TableWnd::OnSecondClick),
	NFY_CTRLMSG(500, NM_CLICK, TableWnd::OnClickNotify),
	END_CTRLMSG_TABLE
};

class PopupWndTest : public ::testing::Test
{
protected:
	void SetUp() override { s_vCalls.clear(); }

	TestApp<> m_oApp;
};

} // namespace

TEST_F(PopupWndTest, CreateMapsSubclassesAndCallsOnCreate)
{
	RecordingWnd oWnd;
	// Counted before creation, so the check at the end proves that both windows left the map
	// again.
	size_t nMapped = CWndMap::This().Count();

	ASSERT_TRUE(oWnd.Create());
	ASSERT_NE(static_cast<HWND>(NULL), oWnd.m_hWnd);
	EXPECT_EQ(&oWnd, CWndMap::This().Find(oWnd.m_hWnd));
	EXPECT_EQ(reinterpret_cast<LONG_PTR>(&CPopupWnd::PopupWndProc), GetWindowLongPtrW(oWnd.m_hWnd, GWLP_WNDPROC));

	CRect rcClient;
	GetClientRect(oWnd.m_hWnd, &rcClient);
	ASSERT_FALSE(s_vCalls.empty());
	// The size is the client area, smaller than the 300 by 200 window because of its frame. The
	// last entry is compared because creation may record other calls first.
	EXPECT_EQ(Core::Fmt(L"OnCreate %d %d", rcClient.Width(), rcClient.Height()), s_vCalls.back());

	// The class is registered once; a second window of it is created as well.
	RecordingWnd oSecond;
	EXPECT_TRUE(oSecond.Create());

	oWnd.Destroy();
	oSecond.Destroy();
	EXPECT_EQ(static_cast<HWND>(NULL), oWnd.m_hWnd);
	EXPECT_EQ(nMapped, CWndMap::This().Count());
	EXPECT_EQ(L"OnDestroy", s_vCalls.back());
}

TEST_F(PopupWndTest, MessagesReachTheirHandlersWithTheirArguments)
{
	RecordingWnd oWnd;
	ASSERT_TRUE(oWnd.Create());
	// The system assigns this number at run time, so it cannot be a constant in the table.
	UINT uRegistered = RegisterWindowMessageW(L"TarvixTestRegistered");

	struct Case { UINT uMsg; WPARAM wParam; LPARAM lParam; const wchar_t* pszCall; };
	// Arguments are unpacked from the message words: a mouse position of -3, -4 must keep its
	// sign, and 0xC03F0001 prints as -1069613055 when read as a signed 32-bit value. The minimised
	// WM_ACTIVATE row has a non-zero wParam although its low word says inactive, so testing the
	// whole value would give the wrong answer.
	const Case aCases[] =
	{
		{ WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(120, 80), L"OnResize 2 120 80" },
		{ WM_TIMER, 17, 0, L"OnTimer 17" },
		{ WM_SHOWWINDOW, TRUE, 0, L"OnShow 1" },
		{ WM_COMMAND, MAKEWPARAM(104, 0), 0, L"OnCommand 104" },
		{ WM_SETFOCUS, 0, 0, L"OnFocus" },
		{ WM_KILLFOCUS, 0, 0, L"OnFocusLost" },
		{ WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0, L"OnActivate 1" },
		{ WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0, L"OnActivate 0" },
		{ WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, TRUE), 0, L"OnActivate 0" },  // minimised: still inactive
		{ WM_CAPTURECHANGED, 0, 0, L"OnCaptureChanged" },
		{ WM_LBUTTONUP, 0, MAKELPARAM(1, 2), L"OnLeftButtonUp 1 2 0" },
		{ WM_LBUTTONDBLCLK, MK_CONTROL, MAKELPARAM(3, 4), L"OnLeftButtonDblClick 3 4 8" },
		{ WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(9, 10), L"OnRightButtonDown 9 10 2" },
		{ WM_RBUTTONDBLCLK, 0, MAKELPARAM(11, 12), L"OnRightButtonDblClick 11 12 0" },
		{ WM_KEYUP, VK_F5, static_cast<LPARAM>(0xC03F0001u), L"OnKeyUp 116 -1069613055" },
		{ WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0, L"OnVertScroll 1 0" },
		{ WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6), L"OnLeftButtonDown 5 6 1" },
		{ WM_RBUTTONUP, 0, MAKELPARAM(7, 8), L"OnRightButtonUp 7 8 0" },
		{ WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(-3, -4), L"OnMouseMove -3 -4 4" },
		{ WM_KEYDOWN, VK_F5, 0x3F0001, L"OnKeyDown 116 4128769" },
		{ WM_CHAR, L'x', 1, L"OnChar 120 1" },
		{ WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 33), 0, L"OnHorizScroll 5 33" },
		{ WM_APP + 3, 9, 10, L"OnAppMsg 3 9 10" },
		{ uRegistered, 12, 0, L"OnRegisteredMsg 12" },
		{ WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0, L"OnMenuSelectNone" },
		{ WM_MENUSELECT, MAKEWPARAM(203, 0), 0, L"OnSelectMenuCmd 203" },
		{ WM_MENUSELECT, MAKEWPARAM(0, MF_SEPARATOR), 0, L"OnMenuSelectNone" },
		{ WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_SYSMENU), 0, L"OnSelectSysMenu" },
	};

	for (const Case& oCase : aCases)
	{
		s_vCalls.clear();
		EXPECT_EQ(0, oWnd.SendMessage(oCase.uMsg, oCase.wParam, oCase.lParam));
		// Exactly one call is demanded, so a message that also reached a second handler fails. The
		// assertion also guards the index below against an empty list.
		ASSERT_EQ(1u, s_vCalls.size()) << std::hex << oCase.uMsg;
		EXPECT_EQ(oCase.pszCall, s_vCalls[0]);
	}

	// A popup menu item names its sub-menu.
	HMENU hMenu = CreateMenu();
	HMENU hSub = CreatePopupMenu();
	AppendMenuW(hSub, MF_STRING, 101, L"&Open");
	AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), L"&File");
	s_vCalls.clear();
	// With MF_POPUP the low word is a position in the menu, not a command ID. Position 0 is the
	// File item, so the handler gets its sub-menu, whose first item is 101.
	oWnd.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(hMenu));
	EXPECT_EQ(std::vector<std::wstring>{ L"OnSelectPopupMenu 101" }, s_vCalls);
	// The menu was never attached to a window, so the test must free it; the sub-menu goes with
	// it.
	DestroyMenu(hMenu);

	// Owner-drawn sizes are written back.
	MEASUREITEMSTRUCT oMeasure = { ODT_LISTBOX, 300, 4, 10, 20, 0 };
	s_vCalls.clear();
	oWnd.SendMessage(WM_MEASUREITEM, 300, reinterpret_cast<LPARAM>(&oMeasure));
	EXPECT_EQ(std::vector<std::wstring>{ L"OnMeasureItem 300 4 10 20" }, s_vCalls);
	EXPECT_EQ(55u, oMeasure.itemWidth);
	EXPECT_EQ(66u, oMeasure.itemHeight);

	// Unhandled messages get DefWindowProc's answer.
	CRect rcWindow = oWnd.WindowRect();
	// Hit testing takes screen coordinates, and a point 40 across and 5 down from the window's
	// corner lies in the title bar.
	EXPECT_EQ(HTCAPTION, oWnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcWindow.left + 40, rcWindow.top + 5)));
	EXPECT_EQ(static_cast<LRESULT>(oWnd.Title().Length()), oWnd.SendMessage(WM_GETTEXTLENGTH));

	oWnd.Destroy();
}

TEST_F(PopupWndTest, NestedMessageKeepsItsOwnResult)
{
	RecordingWnd oWnd;
	ASSERT_TRUE(oWnd.Create());

	EXPECT_EQ(11, oWnd.SendMessage(RecordingWnd::WM_NESTED_OUTER));
	// The inner 22 came back from the nested SendMessage while the outer sender still received 11.
	EXPECT_EQ(22, oWnd.m_lInnerResult);
	EXPECT_EQ(1234, oWnd.SendMessage(RecordingWnd::WM_SET_RESULT, 1234));
	// Both pointers are set just while a message is being handled, so they must be null again once
	// the outermost call returns.
	EXPECT_EQ(nullptr, oWnd.m_pbMsgHandled);
	EXPECT_EQ(nullptr, oWnd.m_plMsgResult);

	oWnd.Destroy();
}

TEST_F(PopupWndTest, ControlNotificationsAreReflectedFirstThenTheFirstTableEntryRuns)
{
	TableWnd oParent;
	ChildCtrl oChild;
	// The parent comes first because the child is created with its handle.
	ASSERT_TRUE(oParent.Create());
	ASSERT_TRUE(oChild.Create(oParent, 500));
	s_vCalls.clear();

	EXPECT_EQ(0, oParent.SendMessage(WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), reinterpret_cast<LPARAM>(oChild.m_hWnd)));
	// The child sees the code first (BN_CLICKED is 0), then one table entry runs; the second entry
	// for the same code leaves no trace.
	const std::vector<std::wstring> vCommand = { L"child code 0", L"table first" };
	EXPECT_EQ(vCommand, s_vCalls);

	s_vCalls.clear();
	NMHDR oHdr = { oChild.m_hWnd, 500, static_cast<UINT>(NM_CLICK) };
	// The value returned by the table handler becomes the answer to the message, unlike the
	// reflected call, which returns nothing. NM_CLICK is -2, hence the text recorded by the child.
	EXPECT_EQ(77, oParent.SendMessage(WM_NOTIFY, 500, reinterpret_cast<LPARAM>(&oHdr)));
	const std::vector<std::wstring> vNotify = { L"child notify -2", L"table notify 500" };
	EXPECT_EQ(vNotify, s_vCalls);

	// No entry: reflected only, result 0.
	s_vCalls.clear();
	oHdr.code = static_cast<UINT>(NM_DBLCLK);
	EXPECT_EQ(0, oParent.SendMessage(WM_NOTIFY, 500, reinterpret_cast<LPARAM>(&oHdr)));
	EXPECT_EQ(std::vector<std::wstring>{ L"child notify -3" }, s_vCalls);

	// Colour requests: the control's brush, or the default processing.
	HDC hDC = GetDC(oParent.m_hWnd);
	oChild.m_hBrush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
	EXPECT_EQ(reinterpret_cast<LRESULT>(oChild.m_hBrush),
		oParent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(oChild.m_hWnd)));
	oChild.m_hBrush = NULL;
	// The system is asked directly for its brush, so a null from the child can be compared with
	// the real default.
	LRESULT lDefault = DefWindowProcW(oParent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
		reinterpret_cast<LPARAM>(oChild.m_hWnd));
	EXPECT_EQ(lDefault, oParent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
		reinterpret_cast<LPARAM>(oChild.m_hWnd)));

	// Owner drawing goes to the control's object.
	s_vCalls.clear();
	DRAWITEMSTRUCT oDraw = { ODT_BUTTON, 500, 3, ODA_DRAWENTIRE, ODS_SELECTED, oChild.m_hWnd, hDC, { 1, 2, 30, 40 }, 0 };
	oParent.SendMessage(WM_DRAWITEM, 500, reinterpret_cast<LPARAM>(&oDraw));
	// After the ID come action 1, state 1 and 1 for a valid device context, then item 3 and its
	// rectangle.
	EXPECT_EQ(std::vector<std::wstring>{ L"child draw 500 1 1 1 3 1,2,30,40" }, s_vCalls);
	// For menus the item handle field holds a menu and not a window, so the type must be checked
	// before the child is looked up. The handle is left pointing at the child here to show that it
	// is ignored.
	oDraw.CtlType = ODT_MENU;
	s_vCalls.clear();
	oParent.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&oDraw));
	EXPECT_TRUE(s_vCalls.empty());
	ReleaseDC(oParent.m_hWnd, hDC);

	oParent.Destroy();
	// Windows destroys child windows with their parent, and the child object must notice that by
	// clearing its handle.
	EXPECT_EQ(static_cast<HWND>(NULL), oChild.m_hWnd);
}

TEST_F(PopupWndTest, ExceptionsInHandlersAreReportedWithTheMessageAndGoNoFurther)
{
	RecordingWnd oWnd;
	ASSERT_TRUE(oWnd.Create());

	struct Case { int nKind; const wchar_t* pszFormat; };
	// The parameters 10 and 11 appear as 0x0000000A and 0x0000000B. The %p is filled in later,
	// when the window handle is known.
	const Case aCases[] =
	{
		{ 1, L"Unexpected exception caught in PopupWndProc()\n\nMessage: H=0x%p M=0x00000403 W=0x0000000A L=0x0000000B\n\nHandler failed" },
		{ 2, L"Unexpected exception caught in PopupWndProc()\n\nMessage: H=0x%p M=0x00000403 W=0x0000000A L=0x0000000B\n\nruntime trouble" },
		{ 3, L"Unexpected unknown exception caught in PopupWndProc()\n\nMessage: H=0x%p M=0x00000403 W=0x0000000A L=0x0000000B" },
	};

	for (const Case& oCase : aCases)
	{
		// A new catcher for each round starts with an empty list, so the count of one box belongs
		// to this exception alone.
		BoxCatcher oBoxes;
		oWnd.m_nThrowKind = oCase.nKind;

		// The result as the handler left it before throwing.
		EXPECT_EQ(5, oWnd.SendMessage(RecordingWnd::WM_THROW, 10, 11));

		ASSERT_EQ(1u, oBoxes.m_vBoxes.size());
		EXPECT_EQ(Core::Fmt(oCase.pszFormat, oWnd.m_hWnd), oBoxes.m_vBoxes[0].m_strText);
		EXPECT_EQ(L"Test App", oBoxes.m_vBoxes[0].m_strCaption);
		// The pointer has to be reset on the exception path too, or it would refer to a finished
		// call.
		EXPECT_EQ(nullptr, oWnd.m_pbMsgHandled);
	}

	// The window still works.
	EXPECT_EQ(11, oWnd.SendMessage(RecordingWnd::WM_NESTED_OUTER));
	oWnd.Destroy();
}

TEST_F(PopupWndTest, EraseBackgroundDefaultsToTheSystemAnswerAnOverrideCountsAsErased)
{
	RecordingWnd oWnd;
	ASSERT_TRUE(oWnd.Create());

	// Without a class brush the system erases nothing and answers 0.
	SetClassLongPtrW(oWnd.m_hWnd, GCLP_HBRBACKGROUND, 0);
	HDC hDC = GetDC(oWnd.m_hWnd);

	EXPECT_EQ(0, oWnd.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC)));
	oWnd.m_bEraseOverride = true;
	// The same window and brush now give 1, so the answer comes from the override and not from the
	// system.
	EXPECT_EQ(1, oWnd.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC)));

	ReleaseDC(oWnd.m_hWnd, hDC);
	// The brush belongs to the window class, which all RecordingWnd windows share, so it is put
	// back for windows created later. A system colour is passed as its index plus one.
	SetClassLongPtrW(oWnd.m_hWnd, GCLP_HBRBACKGROUND, COLOR_WINDOW + 1);
	oWnd.Destroy();
}

TEST_F(PopupWndTest, CommandsWithoutControlGoToTheApplicationsCommandTable)
{
	ASSERT_TRUE(m_oApp.m_oFrame.Create());

	m_oApp.m_oFrame.SendMessage(WM_COMMAND, 4010);
	// The high word is 1 for an accelerator and 0 for a menu, so the command ID must be taken from
	// the low word.
	m_oApp.m_oFrame.SendMessage(WM_COMMAND, MAKEWPARAM(4023, 1));  // as from an accelerator
	m_oApp.m_oFrame.SendMessage(WM_COMMAND, 4999);                 // covered by no entry

	// The unknown 4999 leaves no trace. The extra parentheses keep the macro from splitting the
	// list at its comma.
	EXPECT_EQ((std::vector<UINT>{ 4010, 4023 }), m_oApp.m_oCommands.m_vRun);
}

TEST_F(PopupWndTest, MenuSelectionShowsHintsInTheMainWindowsStatusBar)
{
	CFrameWnd& rFrame = m_oApp.m_oFrame;
	ASSERT_TRUE(rFrame.Create());

	CStatusBar oStatusBar(false);
	ASSERT_TRUE(oStatusBar.Create(rFrame, 101, CRect(0, 0, 300, 20)));
	// The frame is given the address of a local object, so it has to be detached before the test
	// ends.
	rFrame.SetStatusBar(&oStatusBar);

	HMENU hMenu = CreateMenu();
	HMENU hSub = CreatePopupMenu();
	AppendMenuW(hSub, MF_STRING, 4005, L"&Refresh");
	AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), L"&Test");
	HMENU hEmpty = CreatePopupMenu();
	AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hEmpty), L"&Empty");

	struct Case { WPARAM wParam; HMENU hMenu; const wchar_t* pszHint; };
	const Case aCases[] =
	{
		{ MAKEWPARAM(0, MF_POPUP), hMenu, L"Test menu group" },          // first item 4005 -> 4000
		{ MAKEWPARAM(4005, MF_STRING), hSub, L"Refresh the test" },      // the text before \n
		{ MAKEWPARAM(0, 0xFFFF), NULL, L"" },                             // menu closed
		{ MAKEWPARAM(0, MF_POPUP | MF_SYSMENU), NULL, L"System Menu" },
		{ MAKEWPARAM(1, MF_POPUP), hMenu, L"" },                          // no command in it
	};

	for (const Case& oCase : aCases)
	{
		// A known text is set before each message, so an expected empty hint proves that the bar
		// was cleared and not merely left alone.
		oStatusBar.Hint(L"before");
		rFrame.SendMessage(WM_MENUSELECT, oCase.wParam, reinterpret_cast<LPARAM>(oCase.hMenu));
		EXPECT_STREQ(oCase.pszHint, oStatusBar.HintBar().Hint().c_str()) << std::hex << oCase.wParam;
	}

	// The frame belongs to the fixture and outlives the status bar, so it must let go of the
	// pointer first.
	rFrame.SetStatusBar(nullptr);
	DestroyMenu(hMenu);
	rFrame.Destroy();
}
