/*
 * Drives the system progress control by messages, so the window must exist first.
 */
#include <Tarvix/ProgressBar.hpp>
#include <Core/Debug.hpp>
#include <commctrl.h>

CProgressBar::CProgressBar()
{
}

CProgressBar::~CProgressBar()
{
}

void CProgressBar::SetRange(int nLower, int nUpper)
{
	ASSERT(m_hWnd != NULL);

	// Bounds must lie within 0 to 65535: 70000 would arrive as 4464.
	SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper));
}

void CProgressBar::SetPos(int nPos)
{
	ASSERT(m_hWnd != NULL);

	SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos));
}

void CProgressBar::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = PROGRESS_CLASSW;
}
