/*
 * Ties a page window to each tab by storing its address as the tab's data. Both selection hooks
 * look up the page through the current selection, so the hiding one has to run before the
 * selection changes and the showing one after it. Since only the address is kept, a page object
 * must outlive its tab.
 */
#include <Tarvix/TabWndHost.hpp>
#include <Core/Debug.hpp>

CTabWndHost::CTabWndHost()
{
}

CTabWndHost::~CTabWndHost()
{
}

int CTabWndHost::AddTab(const tchar* pszText, CWnd& rWnd)
{
	ASSERT(rWnd.Exists());

	const int iTab = CTabCtrl::AddTab(pszText, reinterpret_cast<LPARAM>(&rWnd));

	// A page shows only while its tab is selected.
	if ( (iTab != CTabCtrl::CurSel()) && rWnd.Exists() )
		rWnd.Show(SW_HIDE);

	return iTab;
}

CWnd* CTabWndHost::TabWnd(int iTab) const
{
	// With no selection the index is -1, which ends here as null, so the hooks can pass the
	// selection straight in.
	if ( (iTab < 0) || (iTab >= TabCount()) )
		return nullptr;

	return reinterpret_cast<CWnd*>(TabData(iTab));
}

CWnd& CTabWndHost::CurSel() const
{
	CWnd* pWnd = TabWnd(CTabCtrl::CurSel());

	ASSERT(pWnd != nullptr);

	return *pWnd;
}

void CTabWndHost::CurSel(int iTab)
{
	// Setting the selection by message sends no notification, so the hooks are called by hand
	// around it.
	OnSelChanging();
	CTabCtrl::CurSel(iTab);
	OnSelChange();
}

CRect CTabWndHost::DisplayRect() const
{
	ASSERT(m_hWnd != NULL);

	RECT rc = WindowRect();

	::MapWindowPoints(HWND_DESKTOP, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rc), 2);

	// FALSE turns a window rectangle into its display area; TRUE does the reverse.
	SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));

	return CRect(rc);
}

void CTabWndHost::OnSelChanging()
{
	CWnd* pWnd = TabWnd(CTabCtrl::CurSel());

	if ( (pWnd != nullptr) && pWnd->Exists() )
		::SetWindowPos(pWnd->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
			SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void CTabWndHost::OnSelChange()
{
	CWnd* pWnd = TabWnd(CTabCtrl::CurSel());

	if ( (pWnd != nullptr) && pWnd->Exists() )
	{
		const CRect rcDisplay = DisplayRect();

		::SetWindowPos(pWnd->Handle(), NULL, rcDisplay.left, rcDisplay.top, rcDisplay.Width(),
			rcDisplay.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
		pWnd->Focus();
	}
}

LRESULT CTabWndHost::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	if (uMsg == WM_SIZE)
	{
		CWnd* pWnd = TabWnd(CTabCtrl::CurSel());

		if ( (pWnd != nullptr) && pWnd->Exists() )
			pWnd->Move(DisplayRect(), true);
	}

	return CTabCtrl::WindowProc(hWnd, uMsg, wParam, lParam);
}
