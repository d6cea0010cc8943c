// The tab host: tabs as pages over the display area.
#include "ControlsTestUtils.hpp"

using namespace ControlsTest;

namespace
{

CRect RectInParent(const CWnd& rWnd)
{
	RECT rc = rWnd.WindowRect();
	::MapWindowPoints(HWND_DESKTOP, ::GetParent(rWnd.Handle()), reinterpret_cast<POINT*>(&rc), 2);
	return CRect(rc);
}

void ExpectAt(const CRect& rcExpected, const CWnd& rWnd)
{
	const CRect rcActual = RectInParent(rWnd);
	EXPECT_EQ(rcExpected.left, rcActual.left);
	EXPECT_EQ(rcExpected.top, rcActual.top);
	EXPECT_EQ(rcExpected.right, rcActual.right);
	EXPECT_EQ(rcExpected.bottom, rcActual.bottom);
}

// A click on a tab, as the user makes it.
void ClickTab(CTabWndHost& rTabs, int iTab)
{
	RECT rcTab;
	rTabs.SendMessage(TCM_GETITEMRECT, iTab, reinterpret_cast<LPARAM>(&rcTab));
	const LPARAM lPoint = MAKELPARAM((rcTab.left + rcTab.right) / 2, (rcTab.top + rcTab.bottom) / 2);
	rTabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
	rTabs.SendMessage(WM_LBUTTONUP, 0, lPoint);
}

} // namespace

TEST_F(CDialogTest, tabHostShowsOnePageAtTheDisplayArea)
{
	CTabWndHost& rTabs = m_oDlg.m_oTabs;

	EXPECT_EQ(0, rTabs.AddTab(L"Query", m_oDlg.m_oPage1));
	EXPECT_EQ(1, rTabs.AddTab(L"Results", m_oDlg.m_oPage2));
	EXPECT_EQ(2, rTabs.TabCount());
	EXPECT_EQ(reinterpret_cast<LPARAM>(&m_oDlg.m_oPage2), rTabs.TabData(1));

	::SetActiveWindow(m_oHost.Handle());
	rTabs.CurSel(0);

	// The display area lies inside the tab control.
	const CRect rcDisplay = rTabs.DisplayRect();
	const CRect rcTabs = RectInParent(rTabs);
	EXPECT_GT(rcDisplay.left, rcTabs.left);
	EXPECT_GT(rcDisplay.top, rcTabs.top);
	EXPECT_LT(rcDisplay.right, rcTabs.right);
	EXPECT_LT(rcDisplay.bottom, rcTabs.bottom);

	EXPECT_EQ(&m_oDlg.m_oPage1, &rTabs.CurSel());
	EXPECT_TRUE(m_oDlg.m_oPage1.IsVisible());
	ExpectAt(rcDisplay, m_oDlg.m_oPage1);
	EXPECT_EQ(m_oDlg.m_oPage1.Handle(), ::GetFocus());

	// The user switches to the second tab.
	ClickTab(rTabs, 1);

	EXPECT_EQ(1, rTabs.CurTab());
	EXPECT_EQ(&m_oDlg.m_oPage2, &rTabs.CurSel());
	EXPECT_FALSE(m_oDlg.m_oPage1.IsVisible());
	EXPECT_TRUE(m_oDlg.m_oPage2.IsVisible());
	ExpectAt(rcDisplay, m_oDlg.m_oPage2);
	EXPECT_EQ(m_oDlg.m_oPage2.Handle(), ::GetFocus());

	// Resizing the tab control resizes the visible page with it.
	rTabs.Move(CRect(rcTabs.left, rcTabs.top, rcTabs.right + 40, rcTabs.bottom + 30));

	const CRect rcGrown = rTabs.DisplayRect();
	EXPECT_EQ(rcDisplay.Width() + 40, rcGrown.Width());
	EXPECT_EQ(rcDisplay.Height() + 30, rcGrown.Height());
	ExpectAt(rcGrown, m_oDlg.m_oPage2);

	// And back by program.
	rTabs.CurSel(0);
	EXPECT_TRUE(m_oDlg.m_oPage1.IsVisible());
	EXPECT_FALSE(m_oDlg.m_oPage2.IsVisible());
	ExpectAt(rcGrown, m_oDlg.m_oPage1);
}
