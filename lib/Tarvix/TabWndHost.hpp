#pragma once
// A tab control whose tabs are pages: each tab's data is the window (not owned) shown over the
// tab's display area while the tab is selected. The windows are children of the tab control's
// parent.

#include <Tarvix/TabCtrl.hpp>

class CTabWndHost : public CTabCtrl
{
public:
	CTabWndHost();
	virtual ~CTabWndHost();

	// Appends a page, hidden unless its tab is the selected one; the window must exist. Returns the
	// tab's index.
	int AddTab(const tchar* pszText, CWnd& rWnd);
	// The window of the selected tab (a selection must exist).
	CWnd& CurSel() const;
	// Selects a tab as the user would: the page being left is hidden, the new one shown at the
	// display area and focused.
	void CurSel(int iTab);
	// The index of the selected tab, or -1.
	int CurTab() const { return CTabCtrl::CurSel(); }

	// The tab control's rectangle in its parent's client coordinates, shrunk to the display area.
	CRect DisplayRect() const;

	// Hides the page being left.
	virtual void OnSelChanging() override;
	// Shows and focuses the new page at the display area.
	virtual void OnSelChange() override;
	// WM_SIZE moves the visible page to the new display area.
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
	// The page of a tab, or null.
	CWnd* TabWnd(int iTab) const;
};
