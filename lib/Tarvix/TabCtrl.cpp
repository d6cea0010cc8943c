/*
 * Wraps the common tab control in message calls and turns its selection notifications into virtual
 * hooks. Each tab carries one LPARAM that AddTab() stores and TabData() reads back, while the
 * count and the selection are asked of the control each time. The window must exist before tabs
 * are added or queried.
 */
#include <Tarvix/TabCtrl.hpp>
#include <Core/Debug.hpp>

CTabCtrl::CTabCtrl()
{
}

CTabCtrl::~CTabCtrl()
{
}

int CTabCtrl::AddTab(const tchar* pszText, LPARAM lData)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	TCITEMW oItem = {};

	oItem.mask    = TCIF_TEXT | TCIF_PARAM;
	oItem.pszText = const_cast<tchar*>((pszText != nullptr) ? pszText : L"");
	oItem.lParam  = lData;

	// An insertion index equal to the count appends: with 3 tabs, the new one gets index 3.
	return static_cast<int>(SendMessage(TCM_INSERTITEMW, TabCount(),
		reinterpret_cast<LPARAM>(&oItem)));
}

LPARAM CTabCtrl::TabData(int iTab) const
{
	ASSERT(m_hWnd != NULL);

	TCITEMW oItem = {};

	oItem.mask = TCIF_PARAM;

	// A failed query gives 0, the same result as a tab stored with 0.
	if (!SendMessage(TCM_GETITEMW, iTab, reinterpret_cast<LPARAM>(&oItem)))
		return 0;

	return oItem.lParam;
}

int CTabCtrl::TabCount() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(TCM_GETITEMCOUNT));
}

int CTabCtrl::CurSel() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(TCM_GETCURSEL));
}

void CTabCtrl::CurSel(int iTab)
{
	ASSERT(m_hWnd != NULL);

	SendMessage(TCM_SETCURSEL, iTab);
}

void CTabCtrl::OnReflectedCtlMsg(NMHDR& rMsgHdr)
{
	CStdWnd::OnReflectedCtlMsg(rMsgHdr);

	if (rMsgHdr.code == static_cast<UINT>(TCN_SELCHANGING))
		OnSelChanging();
	else if (rMsgHdr.code == static_cast<UINT>(TCN_SELCHANGE))
		OnSelChange();
}

void CTabCtrl::OnSelChanging()
{
}

void CTabCtrl::OnSelChange()
{
}

void CTabCtrl::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = WC_TABCONTROLW;
	rParams.dwStyle     |= WS_BORDER;
	rParams.dwExStyle   |= WS_EX_CLIENTEDGE;
}
