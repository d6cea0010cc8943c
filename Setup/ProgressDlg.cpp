/*
 * Shows the installation's progress and keeps the windows alive during it: each setter changes its
 * control and then pumps the waiting messages.
 */
#include "ProgressDlg.hpp"
#include "SetupRsc.hpp"
#include <Tarvix/App.hpp>
#include <Core/Debug.hpp>

CProgressDlg::CProgressDlg()
	: CDialog(IDD_PROGRESS)
{
	const CTRL aCtrls[] =
	{
		{ IDC_PROGRESS_TEXT, &m_oLabel },
		{ IDC_PROGRESS_BAR,  &m_oBar   },
		{ 0,                 nullptr   }
	};

	DefineCtrlTable(aCtrls);
}

CProgressDlg::~CProgressDlg()
{
	// The label and bar members are destroyed after this body, so the window goes while they still
	// exist.
	if (m_hWnd != NULL)
		Destroy();
}

void CProgressDlg::OnInitDialog()
{
	Centre();
	Show(SW_SHOW);
}

void CProgressDlg::SetLabel(const tchar* pszText)
{
	ASSERT(pszText != nullptr);

	m_oLabel.Text(pszText);
	ProcessMessages();
}

void CProgressDlg::SetRange(int nCount)
{
	m_oBar.SetRange(0, nCount);
	ProcessMessages();
}

void CProgressDlg::SetPos(int nPos)
{
	m_oBar.SetPos(nPos);
	ProcessMessages();
}

void CProgressDlg::SetLabelAndPos(const tchar* pszText, int nPos)
{
	ASSERT(pszText != nullptr);

	// Both controls change before messages are handled, so they repaint together.
	m_oLabel.Text(pszText);
	m_oBar.SetPos(nPos);
	ProcessMessages();
}

void CProgressDlg::ProcessMessages()
{
	CApp::This().m_MainThread.ProcessMsgQueue(true);
}
