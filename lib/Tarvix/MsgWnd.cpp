/*
 * Sorts window messages into calls of virtual handlers and makes sure that each one ends with a
 * handled flag and a result. WindowProc tries the numeric message ranges first and then a switch,
 * whose cases either report for themselves and return, or break to a shared ending that reports
 * "handled, 0". Control messages take a second path: the control's own object, found through the
 * window map, is called before this window's table is searched. Handlers left at their defaults do
 * nothing, give a neutral answer or pass the message to DefaultWndProc.
 */
#include <Tarvix/MsgWnd.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Tarvix/WndMap.hpp>
#include <Core/Debug.hpp>

#include <Tarvix/CmdCtrl.hpp>

namespace
{

CPoint PointFromLParam(LPARAM lParam)
{
	// The casts to short keep the sign, as screen coordinates can be negative left of or above the
	// primary monitor: a low word of 0xFFF6 gives x = -10, not 65526.
	return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

} // namespace

CMsgWnd::CMsgWnd()
	: m_pbMsgHandled(nullptr), m_plMsgResult(nullptr), m_pCtlMsgTable(nullptr)
{
}

CMsgWnd::~CMsgWnd()
{
}

void CMsgWnd::MsgHandled(bool bHandled)
{
	ASSERT(m_pbMsgHandled != nullptr);

	// Outside a message the pointer is null, and the call then changes nothing if ASSERT lets it
	// pass.
	if (m_pbMsgHandled != nullptr)
		*m_pbMsgHandled = bHandled;
}

void CMsgWnd::MsgResult(LRESULT lResult)
{
	ASSERT(m_plMsgResult != nullptr);

	if (m_plMsgResult != nullptr)
		*m_plMsgResult = lResult;
}

LRESULT CMsgWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	ASSERT(m_pbMsgHandled != nullptr);
	ASSERT(m_plMsgResult != nullptr);

	// The range hooks see their messages first. A hook that marks its message handled keeps its
	// result; otherwise the message also gets the default processing.
	bool bRangeMsg = true;

	if ( (uMsg >= WM_USER) && (uMsg < WM_APP) )
		OnUserMsg(uMsg, wParam, lParam);
	else if ( (uMsg >= WM_APP) && (uMsg < 0xC000) )
		OnAppMsg(uMsg, wParam, lParam);
	else if ( (uMsg >= 0xC000) && (uMsg < 0xFFFF) )
		OnRegisteredMsg(uMsg, wParam, lParam);
	else
		bRangeMsg = false;

	if (bRangeMsg)
	{
		// An empty hook leaves the flag as the calling procedure set it, so that flag must start
		// false for the default processing to run.
		if (!*m_pbMsgHandled)
			DefaultWndProc(hWnd, uMsg, wParam, lParam);

		return 0;
	}

	// A case that breaks has its flag and result overwritten after the switch, so a result set by
	// OnTimer, for example, is lost. A handler whose result matters needs a case that returns.
	switch (uMsg)
	{
		case WM_DESTROY:
			OnDestroy();
			break;

		case WM_SIZE:
			OnResize(static_cast<int>(wParam), CSize(LOWORD(lParam), HIWORD(lParam)));
			break;

		case WM_ENABLE:
			break;

		case WM_PAINT:
		{
			PAINTSTRUCT oPaint;

			::BeginPaint(hWnd, &oPaint);

			// EndPaint must match BeginPaint even when OnPaint throws. The inner block also
			// destroys oDC before EndPaint releases the context it wraps.
			try
			{
				CScreenDC oDC(oPaint);
				OnPaint(oDC);
			}
			catch (...)
			{
				::EndPaint(hWnd, &oPaint);
				throw;
			}

			::EndPaint(hWnd, &oPaint);
			break;
		}

		case WM_ERASEBKGND:
		{
			// Reported before the handler runs, so "erased" is only the preset answer: the default
			// handler goes through DefaultWndProc, which then sets its own.
			MsgHandled(true);
			MsgResult(1);

			CScreenDC oDC(reinterpret_cast<HDC>(wParam));
			OnEraseBackground(oDC);
			return 0;
		}

		case WM_SHOWWINDOW:
			OnShow(wParam != 0);
			break;

		case WM_SETCURSOR:
			OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
			return 0;

		case WM_DRAWITEM:
		{
			DRAWITEMSTRUCT* pInfo = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);

			ASSERT(pInfo != nullptr);

			// For a menu item hwndItem holds a menu handle, not a window, so it can't be looked up
			// in the window map.
			if ( (pInfo != nullptr) && (pInfo->CtlType != ODT_MENU) )
			{
				CMsgWnd* pCtrl = CWndMap::This().Find(pInfo->hwndItem);

				ASSERT(pCtrl != nullptr);

				if (pCtrl != nullptr)
				{
					CScreenDC oDC(pInfo->hDC);
					pCtrl->OnDrawItem(pInfo->CtlID, pInfo->itemAction, pInfo->itemState, oDC,
						pInfo->itemID, CRect(pInfo->rcItem));
				}
			}
			break;
		}

		case WM_MEASUREITEM:
		{
			MEASUREITEMSTRUCT* pInfo = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);

			ASSERT(pInfo != nullptr);

			if ( (pInfo != nullptr) && (pInfo->CtlType != ODT_MENU) )
			{
				// The handler gets copies preset with the incoming sizes, so one that changes
				// nothing leaves the item's size as it was.
				UINT iWidth  = pInfo->itemWidth;
				UINT iHeight = pInfo->itemHeight;

				OnMeasureItem(pInfo->CtlID, pInfo->itemID, iWidth, iHeight);

				pInfo->itemWidth  = iWidth;
				pInfo->itemHeight = iHeight;
			}
			break;
		}

		case WM_HELP:
		{
			HELPINFO* pInfo = reinterpret_cast<HELPINFO*>(lParam);

			if (pInfo != nullptr)
				OnHelp(*pInfo);
			break;
		}

		case WM_NOTIFY:
		{
			NMHDR* pMsgHdr = reinterpret_cast<NMHDR*>(lParam);

			ASSERT(pMsgHdr != nullptr);

			if (pMsgHdr == nullptr)
			{
				DefaultWndProc(hWnd, uMsg, wParam, lParam);
				return 0;
			}

			// The returned value becomes the result; anything a handler sets through MsgResult
			// meanwhile is overwritten.
			LRESULT lResult = OnCtlNotify(*pMsgHdr);

			MsgHandled(true);
			MsgResult(lResult);
			return 0;
		}

		// The ending after the switch still uses this object's members, so an OnNCDestroy override
		// must not delete the object.
		case WM_NCDESTROY:
			OnNCDestroy();
			break;

		case WM_NCHITTEST:
			OnHitTest(PointFromLParam(lParam));
			return 0;

		// Menu and accelerator commands carry no control window, so lParam is 0 for them.
		case WM_COMMAND:
			if (lParam != 0)
				OnCtlMsg(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
			else
				OnCommand(LOWORD(wParam));
			break;

		case WM_TIMER:
			OnTimer(static_cast<UINT>(wParam));
			break;

		case WM_HSCROLL:
			OnHorizScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
			break;

		case WM_VSCROLL:
			OnVertScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
			break;

		case WM_CTLCOLOREDIT:
		case WM_CTLCOLORLISTBOX:
		case WM_CTLCOLORBTN:
		case WM_CTLCOLORSCROLLBAR:
		case WM_CTLCOLORSTATIC:
			OnCtlColour(uMsg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
			return 0;

		default:
			DefaultWndProc(hWnd, uMsg, wParam, lParam);
			return 0;
	}

	MsgHandled(true);
	MsgResult(0);

	return 0;
}

void CMsgWnd::OnCreate(const CRect& /*rcClient*/)
{
}

void CMsgWnd::OnActivate(bool /*bActivating*/)
{
}

void CMsgWnd::OnEraseBackground(CDC& rDC)
{
	DefaultWndProc(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(rDC.Handle()), 0);
}

void CMsgWnd::OnPaint(CDC& /*rDC*/)
{
}

void CMsgWnd::OnResize(int /*iFlag*/, const CSize& /*rNewSize*/)
{
}

void CMsgWnd::OnTimer(UINT /*iTimerID*/)
{
}

void CMsgWnd::OnShow(bool /*bShowing*/)
{
}

void CMsgWnd::OnDestroy()
{
}

void CMsgWnd::OnNCDestroy()
{
	// A repeated call finds the handle already NULL and does nothing.
	if (m_hWnd != NULL)
	{
		CWndMap::This().Remove(*this);
		m_hWnd = NULL;
	}
}

void CMsgWnd::OnHorizScroll(UINT /*iCode*/, UINT /*iPos*/, HWND /*hScrollBar*/)
{
}

void CMsgWnd::OnVertScroll(UINT /*iCode*/, UINT /*iPos*/, HWND /*hScrollBar*/)
{
}

void CMsgWnd::OnCommand(UINT iCmdID)
{
	// Without an application object the command is dropped, yet WindowProc still reports it as
	// handled.
	if (CApp::Exists())
		CApp::This().m_rCmdControl.Execute(iCmdID);
}

LRESULT CMsgWnd::OnCtlNotify(NMHDR& rMsgHdr)
{
	if (rMsgHdr.hwndFrom != NULL)
	{
		CMsgWnd* pCtrl = CWndMap::This().Find(rMsgHdr.hwndFrom);

		LRESULT lAnswer = 0;

		if ( (pCtrl != nullptr) && pCtrl->AnswerReflectedCtlMsg(rMsgHdr, lAnswer) )
			return lAnswer;

		if (pCtrl != nullptr)
			pCtrl->OnReflectedCtlMsg(rMsgHdr);
	}

	if (m_pCtlMsgTable == nullptr)
		return 0;

	// An id of 0 ends the search, so a control with id 0 can't be served by the table.
	for (const CTRLMSG* pEntry = m_pCtlMsgTable; pEntry->m_iCtrlID != 0; ++pEntry)
	{
		if ( (pEntry->m_iMsgType == WM_NOTIFY) && (pEntry->m_iCtrlID == rMsgHdr.idFrom)
		  && (pEntry->m_iMsgCode == rMsgHdr.code) )
		{
			// The pointer must regain its real type before the call, because calling it through
			// the stored type is undefined.
			PFNNFYMSGHANDLER pfnHandler = LoadNfyHandler(pEntry->m_pfnHandler);

			return (this->*pfnHandler)(rMsgHdr);
		}
	}

	return 0;
}

void CMsgWnd::OnCtlMsg(UINT iID, UINT iCode, HWND hControl)
{
	if (hControl != NULL)
	{
		CMsgWnd* pCtrl = CWndMap::This().Find(hControl);

		if (pCtrl != nullptr)
			pCtrl->OnReflectedCtlMsg(iCode);
	}

	if (m_pCtlMsgTable == nullptr)
		return;

	for (const CTRLMSG* pEntry = m_pCtlMsgTable; pEntry->m_iCtrlID != 0; ++pEntry)
	{
		if ( (pEntry->m_iMsgType == WM_COMMAND) && (pEntry->m_iCtrlID == iID)
		  && (pEntry->m_iMsgCode == iCode) )
		{
			(this->*(pEntry->m_pfnHandler))();
			return;
		}
	}
}

void CMsgWnd::OnReflectedCtlMsg(NMHDR& /*rMsgHdr*/)
{
}

void CMsgWnd::OnReflectedCtlMsg(UINT /*iCode*/)
{
}

bool CMsgWnd::AnswerReflectedCtlMsg(NMHDR& /*rMsgHdr*/, LRESULT& /*lResult*/)
{
	return false;
}

void CMsgWnd::OnMeasureItem(UINT /*iID*/, UINT /*iItem*/, UINT& /*iWidth*/, UINT& /*iHeight*/)
{
}

void CMsgWnd::OnDrawItem(UINT /*iID*/, UINT /*iAction*/, UINT /*iState*/, CDC& /*rDC*/,
	UINT /*iItem*/, const CRect& /*rcItem*/)
{
}

void CMsgWnd::OnSetCursor(HWND hWnd, UINT iHitCode, UINT iMouseMsg)
{
	DefaultWndProc(m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd),
		MAKELPARAM(iHitCode, iMouseMsg));
}

void CMsgWnd::OnCtlColour(UINT iCtlClrMsg, HDC hDC, HWND hControl)
{
	CMsgWnd* pCtrl = (hControl != NULL) ? CWndMap::This().Find(hControl) : nullptr;
	// A control without an object, or one that returns no brush, gets the default colours.
	HBRUSH hBrush = (pCtrl != nullptr) ? pCtrl->OnReflectedCtlClr(iCtlClrMsg, hDC) : NULL;

	if (hBrush != NULL)
	{
		MsgHandled(true);
		MsgResult(reinterpret_cast<LRESULT>(hBrush));
		return;
	}

	DefaultWndProc(m_hWnd, iCtlClrMsg, reinterpret_cast<WPARAM>(hDC),
		reinterpret_cast<LPARAM>(hControl));
}

HBRUSH CMsgWnd::OnReflectedCtlClr(UINT /*iCtlClrMsg*/, HDC /*hDC*/)
{
	return NULL;
}

void CMsgWnd::OnHelp(HELPINFO& /*rInfo*/)
{
}

void CMsgWnd::OnUserMsg(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

void CMsgWnd::OnAppMsg(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

void CMsgWnd::OnRegisteredMsg(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

void CMsgWnd::OnHitTest(const CPoint& ptCursor)
{
	// Packing keeps the low 16 bits of each coordinate, which restores the original lParam: -10
	// becomes 0xFFF6 again.
	DefaultWndProc(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptCursor.x, ptCursor.y));
}
