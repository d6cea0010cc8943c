// Menus: the frame menu, its items, pop-ups and a tracked context menu.
#include "ControlsTestUtils.hpp"
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/PopupMenu.hpp>

using namespace ControlsTest;

TEST_F(CControlsTest, frameMenuItemsTextsAndStates)
{
	CFrameMenu oMenu;
	oMenu.LoadRsc(IDM_CTRL_MENU);

	ASSERT_TRUE(oMenu.Exists());
	EXPECT_EQ(2, oMenu.ItemCount());
	EXPECT_STREQ(L"&File", oMenu.ItemText(0).c_str());
	EXPECT_STREQ(L"&Edit", oMenu.ItemText(1).c_str());

	CPopupMenu oFile = oMenu.Popup(0);
	EXPECT_EQ(::GetSubMenu(oMenu.Handle(), 0), oFile.Handle());
	EXPECT_EQ(4, oFile.ItemCount());
	EXPECT_STREQ(L"&Connect...\tCtrl+D", oFile.ItemText(0).c_str());
	EXPECT_STREQ(L"", oFile.ItemText(2).c_str());  // the separator

	// Texts of any length, set by command through the menu bar.
	const std::wstring strLong(1000, L'm');
	oMenu.SetItemText(ID_CMD_DISCONNECT, L"&2 Sales");
	EXPECT_STREQ(L"&2 Sales", oFile.ItemText(1).c_str());
	oMenu.SetItemText(ID_CMD_DISCONNECT, strLong.c_str());
	EXPECT_EQ(strLong, oFile.ItemText(1).c_str());
	EXPECT_EQ(static_cast<UINT>(ID_CMD_DISCONNECT), ::GetMenuItemID(oFile.Handle(), 1));

	oMenu.EnableCmd(ID_CMD_CONNECT, false);
	EXPECT_FALSE(oMenu.IsCmdEnabled(ID_CMD_CONNECT));
	EXPECT_EQ(static_cast<UINT>(MF_GRAYED), ::GetMenuState(oMenu.Handle(), ID_CMD_CONNECT, MF_BYCOMMAND) & MF_GRAYED);
	oMenu.EnableCmd(ID_CMD_CONNECT, true);
	EXPECT_TRUE(oMenu.IsCmdEnabled(ID_CMD_CONNECT));
	EXPECT_FALSE(oMenu.IsCmdEnabled(3999));  // no such item

	oMenu.CheckCmd(ID_CMD_COPY, true);
	EXPECT_EQ(static_cast<UINT>(MF_CHECKED), ::GetMenuState(oMenu.Handle(), ID_CMD_COPY, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(CControlsTest, setPopupReplacesAnItemWithASubMenu)
{
	CFrameMenu oMenu;
	oMenu.LoadRsc(IDM_CTRL_MENU);

	HMENU hScripts = ::CreatePopupMenu();
	::AppendMenuW(hScripts, MF_STRING, 305, L"report.sql");
	CMenu oScripts(hScripts);

	oMenu.SetPopup(1, oScripts, L"&Scripts");

	EXPECT_STREQ(L"&Scripts", oMenu.ItemText(1).c_str());
	EXPECT_EQ(hScripts, ::GetSubMenu(oMenu.Handle(), 1));
	EXPECT_STREQ(L"report.sql", oMenu.Popup(1).ItemText(0).c_str());
}

TEST_F(CControlsTest, loadingTheFrameMenuAgainDestroysThePreviousOne)
{
	CFrameMenu oMenu;
	oMenu.LoadRsc(IDM_CTRL_MENU);
	HMENU hFirst = oMenu.Handle();

	oMenu.LoadRsc(IDM_CTRL_MENU);

	EXPECT_NE(hFirst, oMenu.Handle());
	EXPECT_FALSE(::IsMenu(hFirst));
	EXPECT_TRUE(::IsMenu(oMenu.Handle()));
}

namespace
{

HWND s_hKeysTo = NULL;
HMENU s_hTracked = NULL;
int s_nTicksLeft = 0;
int s_nLitWhenPosted = -2;	// the item lit when the last Down was posted; -2: none posted yet
bool s_bKeysPosted = false;

int LitItem(HMENU hMenu)
{
	for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
		if ((::GetMenuState(hMenu, i, MF_BYPOSITION) & MF_HILITE) != 0)
			return i;

	return -1;
}

// Inside the menu's own loop, a tick at a time: Down until the second item is highlighted, then
// Return, as a person watching the menu would. The next Down goes only once the menu has read the
// last one (its highlight moved): Downs sent faster than a loaded machine reads them ran past the
// second item. A menu that never shows the second item gets Escape.
void CALLBACK ChooseSecond(HWND, UINT, UINT_PTR nTimerID, DWORD)
{
	const int nLit = LitItem(s_hTracked);

	if ( (nLit == 1) || (s_nTicksLeft-- == 0) )
	{
		::KillTimer(NULL, nTimerID);
		::PostMessageW(s_hKeysTo, WM_KEYDOWN, (nLit == 1) ? VK_RETURN : VK_ESCAPE, 0);
		s_bKeysPosted = true;
		return;
	}

	if ( (s_nLitWhenPosted != -2) && (nLit == s_nLitWhenPosted) )
		return;

	s_nLitWhenPosted = nLit;
	::PostMessageW(s_hKeysTo, WM_KEYDOWN, VK_DOWN, 0);
}

// Tracks the menu and chooses its second item. Another program's window coming up on the shared
// display takes the activation and closes a menu before its keys are read: then the keys are let
// go of and the menu is tracked again.
UINT TrackChoosingSecond(CPopupMenu& oPopup, const CWnd& oOwner)
{
	UINT nChosen = 0;

	for (int nTry = 0; (nTry < 3) && (nChosen == 0); ++nTry)
	{
		::SetForegroundWindow(oOwner.Handle());
		s_hTracked = oPopup.Handle();
		s_nTicksLeft = 50;
		s_nLitWhenPosted = -2;
		s_bKeysPosted = false;
		::SetTimer(NULL, 0, 50, &ChooseSecond);

		nChosen = oPopup.TrackMenu(oOwner, CPoint(50, 50));

		MSG oMsg;
		const DWORD dwStart = ::GetTickCount();

		while (!s_bKeysPosted && (::GetTickCount() - dwStart < 3000))
			if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT) == WAIT_OBJECT_0)
				while (::PeekMessageW(&oMsg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE))
					::DispatchMessageW(&oMsg);

		while (::PeekMessageW(&oMsg, s_hKeysTo, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
			;
	}

	return nChosen;
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR nTimerID, DWORD)
{
	::KillTimer(NULL, nTimerID);
	::EndMenu();
}

} // namespace

TEST_F(CControlsTest, trackedPopupMenuReturnsTheChosenCommandOrZero)
{
	CPopupMenu oPopup(IDM_CTRL_MENU);  // the first sub-menu of the resource

	ASSERT_TRUE(oPopup.Exists());
	EXPECT_EQ(4, oPopup.ItemCount());

	s_hKeysTo = m_oHost.Handle();
	EXPECT_EQ(static_cast<UINT>(ID_CMD_DISCONNECT), TrackChoosingSecond(oPopup, m_oHost));

	::SetTimer(NULL, 0, 50, &CloseMenu);
	EXPECT_EQ(0u, oPopup.TrackMenu(m_oHost, CPoint(50, 50)));

	// The choice is returned, not sent as a command.
	Pump(m_oApp);
	EXPECT_TRUE(m_oCmds.m_vRuns.empty());
}
