/*
 * Tracks which tool-bar button is under the mouse and paints command buttons to match. A mouse
 * move makes a button hot through one static pointer shared by the buttons and starts its timer;
 * the timer then polls the cursor and cools the button once the mouse has gone. Painting compares
 * the same pointer with this object to choose a flat or raised look, and gets the image from the
 * application's command control by control id.
 */
#include <Tarvix/CmdButton.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/CmdControl.hpp>
#include <Tarvix/DC.hpp>
#include <Core/Debug.hpp>

CCmdButton* CCmdButton::g_pHotButton = nullptr;

CCmdButton::CCmdButton(bool bOnToolbar)
	: m_bOnToolbar(bOnToolbar), m_bTimerRunning(false)
{
}

CCmdButton::~CCmdButton()
{
	if (g_pHotButton == this)
		g_pHotButton = nullptr;
}

void CCmdButton::GetCreateParams(WNDCREATE& rParams)
{
	CButton::GetCreateParams(rParams);

	rParams.dwStyle |= BS_OWNERDRAW;
}

void CCmdButton::OnHover()
{
	if (!m_bOnToolbar || (g_pHotButton == this))
		return;

	// The old hot button needs a repaint too, because it reads g_pHotButton when it draws its
	// border.
	if ( (g_pHotButton != nullptr) && g_pHotButton->Exists() )
		g_pHotButton->Invalidate(true);

	g_pHotButton = this;
	Invalidate(true);

	if (!m_bTimerRunning)
	{
		StartTimer(TIMER_ID, TIMER_INTERVAL);
		m_bTimerRunning = true;
	}
}

void CCmdButton::OnHoverTimer()
{
	ASSERT(m_bOnToolbar);

	POINT ptCursor = {};

	::GetCursorPos(&ptCursor);

	// A button holding the capture, as during a press, stays hot even while the cursor is outside
	// it.
	if ( (::GetCapture() == m_hWnd) || (::WindowFromPoint(ptCursor) == m_hWnd) )
		return;

	StopTimer(TIMER_ID);
	m_bTimerRunning = false;

	// Another button may have become hot since the last tick; then only this timer ends and the
	// pointer is left alone.
	if (g_pHotButton == this)
	{
		g_pHotButton = nullptr;
		Invalidate(true);
	}
}

LRESULT CCmdButton::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	switch (uMsg)
	{
		case WM_MOUSEMOVE:
			OnHover();
			break;

		case WM_TIMER:
			if ( (wParam == TIMER_ID) && m_bOnToolbar )
			{
				OnHoverTimer();
				MsgHandled(true);
				MsgResult(0);
				return 0;
			}
			break;

		// The timer and the shared pointer must not outlive the window, even when the object does.
		case WM_NCDESTROY:
			if (m_bTimerRunning)
			{
				StopTimer(TIMER_ID);
				m_bTimerRunning = false;
			}

			if (g_pHotButton == this)
				g_pHotButton = nullptr;
			break;

		default:
			break;
	}

	return CButton::WindowProc(hWnd, uMsg, wParam, lParam);
}

void CCmdButton::OnDrawItem(UINT iID, UINT iAction, UINT iState, CDC& rDC, UINT /*iItem*/,
	const CRect& rcItem)
{
	if ( (iAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0 )
		return;

	const bool bPressed = (iState & ODS_SELECTED) != 0;
	const bool bEnabled = (iState & ODS_DISABLED) == 0;
	const bool bHot     = (g_pHotButton == this);
	const bool bCapture = (::GetCapture() == m_hWnd);

	::FillRect(rDC.Handle(), &rcItem, ::GetSysColorBrush(COLOR_BTNFACE));

	// The image centred at its own size (never larger than the button), one pixel right and
	// down while pressed.
	CCmdControl& rCmds = CApp::This().m_rCmdControl;
	int nSize = rCmds.m_oCmdBitmaps.ImageSize();

	// With no strip loaded or a button too small, the shorter side is used instead: a size of 32
	// in a 24 x 22 button becomes 22, placed 1 pixel from the left and 0 from the top.
	if ( (nSize <= 0) || (nSize > rcItem.Width()) || (nSize > rcItem.Height()) )
		nSize = (rcItem.Width() < rcItem.Height()) ? rcItem.Width() : rcItem.Height();

	CRect rcImage(rcItem.left + (rcItem.Width() - nSize) / 2, rcItem.top + (rcItem.Height() - nSize) / 2,
		0, 0);

	rcImage.right  = rcImage.left + nSize;
	rcImage.bottom = rcImage.top + nSize;

	if (bPressed)
		rcImage.Offset(1, 1);

	if (rCmds.CmdBmpIndex(iID) != -1)
		rCmds.DrawCmd(iID, rDC, rcImage, bEnabled);

	if (m_bOnToolbar && !bPressed && !bHot && !bCapture)
		return;

	rDC.Border3D(rcItem, !bPressed, !m_bOnToolbar);
}
