/*
 * Lays out a row of controls from a table and links them to the application's command table.
 * Creation and painting walk the same table with the same widths, one placing the controls and the
 * other drawing the separators. Clicks go to the parent as commands, and tool-tip texts are
 * fetched by control id when the tip asks for them. Hover hints take another path: the bar filters
 * the main thread's messages, finds the control under the mouse and passes it to OnHoverControl().
 */
#include <Tarvix/ToolBar.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/CmdControl.hpp>
#include <Tarvix/DC.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/StatusBar.hpp>
#include <Tarvix/WndMap.hpp>
#include <Core/Debug.hpp>

CToolBar::CToolBar()
	: m_pCtrlTable(nullptr)
{
	CApp::This().m_MainThread.AddMsgFilter(this);
}

CToolBar::~CToolBar()
{
	// The application object may already be gone when the bar is destroyed, and its filter list
	// with it.
	if (CApp::Exists())
		CApp::This().m_MainThread.RemoveMsgFilter(this);
}

void CToolBar::GetClassParams(WNDCLASSW& rParams)
{
	CCtrlWnd::GetClassParams(rParams);

	rParams.lpszClassName = L"ToolBar";
	// A class background may be a system colour index plus one in place of a brush handle.
	rParams.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

void CToolBar::GetCreateParams(WNDCREATE& rParams)
{
	CCtrlWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"ToolBar";
	rParams.rcPos.bottom = rParams.rcPos.top + HEIGHT;
}

void CToolBar::OnCreate(const CRect& rcClient)
{
	CCtrlWnd::OnCreate(rcClient);

	m_oToolTip.Create(*this, TOOLTIP_ID, CRect());

	if (m_pCtrlTable == nullptr)
		return;

	// OnPaint() repeats these steps, so a change of widths must be made in both. Control,
	// separator, control gives x = 0, 24 and 36.
	int x = 0;
	const int y = 2;

	for (const CTRL* pEntry = m_pCtrlTable; pEntry->m_iID != 0; ++pEntry)
	{
		if (pEntry->m_iID == SEPARATOR)
		{
			x += SEP_WIDTH;
			continue;
		}

		ASSERT(pEntry->m_pCtrlWnd != nullptr);

		if (pEntry->m_pCtrlWnd == nullptr)
			continue;

		pEntry->m_pCtrlWnd->Create(*this, pEntry->m_iID, CRect(x, y, x + CTRL_SIZE, y + CTRL_SIZE));
		x += CTRL_SIZE;

		if (m_oToolTip.Exists() && pEntry->m_pCtrlWnd->Exists())
			m_oToolTip.AddTool(TTF_IDISHWND | TTF_SUBCLASS, *this,
				reinterpret_cast<UINT_PTR>(pEntry->m_pCtrlWnd->Handle()), nullptr,
				LPSTR_TEXTCALLBACKW);
	}
}

void CToolBar::OnPaint(CDC& rDC)
{
	const CRect rcClient = ClientRect();

	rDC.HLine3D(rcClient.left, rcClient.right, rcClient.top, false);

	if (m_pCtrlTable == nullptr)
		return;

	int x = 0;

	for (const CTRL* pEntry = m_pCtrlTable; pEntry->m_iID != 0; ++pEntry)
	{
		if (pEntry->m_iID == SEPARATOR)
		{
			// The line stands in the middle of the gap: a separator starting at x = 24 is drawn at
			// 30.
			rDC.VLine3D(x + SEP_WIDTH / 2, rcClient.top + 4, rcClient.bottom - 2, false);
			x += SEP_WIDTH;
		}
		else
		{
			x += CTRL_SIZE;
		}
	}
}

void CToolBar::OnCtlMsg(UINT iID, UINT iCode, HWND hControl)
{
	CCtrlWnd::OnCtlMsg(iID, iCode, hControl);

	if ( (iCode == BN_CLICKED) && (m_hWnd != NULL) )
	{
		// Notification code 0 and a null control handle give the message the form of a menu
		// command. Posting lets the button finish its click before the command runs.
		HWND hParent = ::GetParent(m_hWnd);

		if (hParent != NULL)
			::PostMessageW(hParent, WM_COMMAND, MAKEWPARAM(iID, 0), 0);
	}
}

LRESULT CToolBar::OnCtlNotify(NMHDR& rMsgHdr)
{
	if ( (rMsgHdr.code == static_cast<UINT>(TTN_NEEDTEXTW)) && m_oToolTip.Exists()
	  && (rMsgHdr.hwndFrom == m_oToolTip.Handle()) )
	{
		NMTTDISPINFOW& rInfo = reinterpret_cast<NMTTDISPINFOW&>(rMsgHdr);

		ASSERT((rInfo.uFlags & TTF_IDISHWND) != 0);

		if ((rInfo.uFlags & TTF_IDISHWND) != 0)
		{
			// With TTF_IDISHWND, idFrom holds the control's window handle, not its id, so the id
			// is looked up from it.
			const int iCtrlID = ::GetDlgCtrlID(reinterpret_cast<HWND>(rMsgHdr.idFrom));
			const CString strTip = CApp::This().m_rCmdControl.CmdToolTipStr(static_cast<UINT>(iCtrlID));
			// One place is kept for the terminator; longer texts are cut to fit szText.
			const size_t nMax = sizeof(rInfo.szText) / sizeof(rInfo.szText[0]) - 1;
			const size_t nLength = (strTip.Length() < nMax) ? strTip.Length() : nMax;

			for (size_t i = 0; i < nLength; ++i)
				rInfo.szText[i] = strTip[i];

			rInfo.szText[nLength] = L'\0';
			rInfo.lpszText = rInfo.szText;
		}

		return 0;
	}

	return CCtrlWnd::OnCtlNotify(rMsgHdr);
}

bool CToolBar::ProcessMessage(MSG& rMsg)
{
	if ( (rMsg.message != WM_MOUSEMOVE) || (m_hWnd == NULL) || (rMsg.hwnd == NULL) )
		return false;

	HWND hChild = NULL;

	if (rMsg.hwnd == m_hWnd)
	{
		// The casts keep the sign, since coordinates can be negative while the mouse is captured.
		const POINT pt = { static_cast<short>(LOWORD(rMsg.lParam)), static_cast<short>(HIWORD(rMsg.lParam)) };

		// A disabled control gets no mouse input, so a move over it arrives at the bar; this call
		// finds disabled children too. A point on bare background returns the bar itself.
		hChild = ::ChildWindowFromPoint(m_hWnd, pt);

		if (hChild == m_hWnd)
			hChild = NULL;
	}
	else if (::GetParent(rMsg.hwnd) == m_hWnd)
	{
		hChild = rMsg.hwnd;
	}
	else
	{
		return false;
	}

	CMsgWnd*  pWnd  = (hChild != NULL) ? CWndMap::This().Find(hChild) : nullptr;
	// A null pointer or a window of another type gives null here, which clears the hint.
	CCtrlWnd* pCtrl = dynamic_cast<CCtrlWnd*>(pWnd);

	// The tool tip is a pop-up of the bar, not one of its controls.
	if (pCtrl == &m_oToolTip)
		pCtrl = nullptr;

	OnHoverControl(pCtrl);

	return false;
}

void CToolBar::OnHoverControl(CCtrlWnd* pCtrl)
{
	if (!CApp::Exists())
		return;

	CStatusBar* pStatusBar = CApp::This().m_rMainWnd.StatusBar();

	if (pStatusBar == nullptr)
		return;

	if (pCtrl != nullptr)
		pStatusBar->Hint(CApp::This().m_rCmdControl.CmdHintStr(static_cast<UINT>(pCtrl->ID())).c_str());
	else
		pStatusBar->Hint(L"");
}
