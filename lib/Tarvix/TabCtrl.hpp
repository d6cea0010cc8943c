#pragma once
// A tab control. A change of tab by the user calls OnSelChanging() for the tab being left, then
// OnSelChange() for the new one.

#include <Tarvix/StdWnd.hpp>

class CTabCtrl : public CStdWnd
{
public:
	CTabCtrl();
	virtual ~CTabCtrl();

	// Appends a tab with the text and data; returns its index.
	int    AddTab(const tchar* pszText, LPARAM lData);
	LPARAM TabData(int iTab) const;
	int    TabCount() const;
	// The selected tab, or -1.
	int    CurSel() const;
	// Selects the tab (no notifications are sent).
	void   CurSel(int iTab);

	// TCN_SELCHANGING calls OnSelChanging(), TCN_SELCHANGE OnSelChange().
	virtual void OnReflectedCtlMsg(NMHDR& rMsgHdr) override;
	using CStdWnd::OnReflectedCtlMsg;

	virtual void OnSelChanging();
	virtual void OnSelChange();

	// "SysTabControl32" with a border and a client edge.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
