/*
 * Draws lines along the dialog's edges to set it off from the bars of its frame window.
 */
#include <Tarvix/MainDlg.hpp>
#include <Tarvix/DC.hpp>
#include <Tarvix/FrameWnd.hpp>

CMainDlg::CMainDlg(int iRscID)
	: CDialog(iRscID)
{
}

CMainDlg::~CMainDlg()
{
}

void CMainDlg::OnPaint(CDC& rDC)
{
	CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(m_pParent);

	if (pFrame == nullptr)
		return;

	CRect rcClient = ClientRect();
	// A menu attached to the window directly counts as well.
	bool bMenu = (pFrame->Menu() != nullptr)
	          || ( (pFrame->m_hWnd != NULL) && (::GetMenu(pFrame->m_hWnd) != NULL) );

	if ( (pFrame->ToolBar() != nullptr) || bMenu )
		rDC.HLine3D(rcClient.left, rcClient.right, rcClient.top, false);

	if (pFrame->StatusBar() != nullptr)
		rDC.HLine3D(rcClient.left, rcClient.right, rcClient.bottom - 2, false);
}
