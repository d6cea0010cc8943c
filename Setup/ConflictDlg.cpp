#include "ConflictDlg.hpp"
#include "SetupRsc.hpp"

const CTRLMSG CConflictDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDYES,       BN_CLICKED, CConflictDlg::OnYes),
	CMD_CTRLMSG(IDC_YES_ALL, BN_CLICKED, CConflictDlg::OnYesAll),
	CMD_CTRLMSG(IDNO,        BN_CLICKED, CConflictDlg::OnNo),
	CMD_CTRLMSG(IDC_NO_ALL,  BN_CLICKED, CConflictDlg::OnNoAll),
	END_CTRLMSG_TABLE
};

CConflictDlg::CConflictDlg()
	: CDialog(IDD_CONFLICT)
{
	const CTRL aCtrls[] =
	{
		{ IDC_EXISTING_FILE, &m_oExistingFile },
		{ IDC_EXISTING_INFO, &m_oExistingInfo },
		{ IDC_SOURCE_FILE,   &m_oSourceFile   },
		{ IDC_SOURCE_INFO,   &m_oSourceInfo   },
		{ 0,                 nullptr          }
	};

	DefineCtrlTable(aCtrls);

	m_pCtlMsgTable = s_aCtlMsgs;
}

CConflictDlg::~CConflictDlg()
{
}

void CConflictDlg::OnInitDialog()
{
	m_oExistingFile.Text(m_strExistingFile);
	m_oExistingInfo.Text(m_strExistingInfo);
	m_oSourceFile.Text(m_strSourceFile);
	m_oSourceInfo.Text(m_strSourceInfo);

	// The system would give the focus to the first button, which then takes Enter: Cancel, the
	// default answer, takes it (once the system is done with the dialog's start).
	PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)), TRUE);
}

void CConflictDlg::OnYes()
{
	EndDialog(IDYES);
}

void CConflictDlg::OnYesAll()
{
	EndDialog(IDC_YES_ALL);
}

void CConflictDlg::OnNo()
{
	EndDialog(IDNO);
}

void CConflictDlg::OnNoAll()
{
	EndDialog(IDC_NO_ALL);
}
