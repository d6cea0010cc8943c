/*
 * Keeps a frame window and the dialog inside it in step. The dialog's window has to exist before
 * OnCreate() runs, which sizes the frame from it; afterwards a resizable frame fits the dialog to
 * its client area on each resize. Focus and destruction are passed on to the dialog too.
 */
#include <Tarvix/DlgFrame.hpp>
#include <Tarvix/Dialog.hpp>
#include <Core/Debug.hpp>

CDlgFrame::CDlgFrame(int iIconID, CDialog& rDialog, bool bFixedSize)
	: CFrameWnd(iIconID), m_rDialog(rDialog), m_bFixedSize(bFixedSize)
{
}

CDlgFrame::~CDlgFrame()
{
}

void CDlgFrame::GetCreateParams(WNDCREATE& rParams)
{
	CFrameWnd::GetCreateParams(rParams);

	// Replaces the base class's style instead of adding to it, so no sizing border or maximise box
	// remains.
	if (m_bFixedSize)
		rParams.dwStyle = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

void CDlgFrame::OnCreate(const CRect& rcClient)
{
	CFrameWnd::OnCreate(rcClient);

	if (m_rDialog.m_hWnd == NULL)
		return;

	CRect rcDialog = m_rDialog.WindowRect();

	int nToolBar   = 0;
	int nStatusBar = 0;
	HWND hToolBar   = ToolBarWnd();
	HWND hStatusBar = StatusBarWnd();

	if (hToolBar != NULL)
	{
		CRect rcBar;
		::GetWindowRect(hToolBar, &rcBar);
		nToolBar = rcBar.Height();
	}

	if (hStatusBar != NULL)
	{
		CRect rcBar;
		::GetWindowRect(hStatusBar, &rcBar);
		nStatusBar = rcBar.Height();
	}

	int nBorderX = ::GetSystemMetrics(m_bFixedSize ? SM_CXDLGFRAME : SM_CXFRAME);
	int nBorderY = ::GetSystemMetrics(m_bFixedSize ? SM_CYDLGFRAME : SM_CYFRAME);
	int nMenu    = ( (m_pMenu != nullptr) || (::GetMenu(m_hWnd) != NULL) )
	             ? ::GetSystemMetrics(SM_CYMENU) : 0;

	// Works outwards from the dialog: bars, caption, menu and a border on both sides are added to
	// its size.
	int nWidth  = rcDialog.Width() + 2 * nBorderX;
	int nHeight = rcDialog.Height() + nToolBar + nStatusBar + ::GetSystemMetrics(SM_CYCAPTION)
	            + nMenu + 2 * nBorderY;

	CRect rcFrame = WindowRect();

	Move(rcFrame.left, rcFrame.top, nWidth, nHeight);

	if (hToolBar != NULL)
		m_rDialog.Move(0, nToolBar, rcDialog.Width(), rcDialog.Height());
}

void CDlgFrame::OnResize(int iFlag, const CSize& rNewSize)
{
	CFrameWnd::OnResize(iFlag, rNewSize);

	if ( (!m_bFixedSize) && (m_rDialog.m_hWnd != NULL) )
		m_rDialog.Move(ClientRect());
}

void CDlgFrame::OnFocus()
{
	if (m_rDialog.m_hWnd != NULL)
		m_rDialog.Focus();
}

void CDlgFrame::OnDestroy()
{
	// The dialog is destroyed before the base class does its own cleanup.
	if (m_rDialog.m_hWnd != NULL)
		m_rDialog.Destroy();

	CFrameWnd::OnDestroy();
}
