/*
 * Lets the user pick a saved connection from App.m_apConConfigs and collects the login and
 * password for it. Each combo item carries its connection's index as item data, so an item's
 * position is never taken for an index into the list. OnInitDialog() fills the combo and selects
 * the preset connection; each new selection runs ShowSelected(), which sets up the two text boxes.
 * OnOk() copies the choice and the typed texts into the public members, where the caller reads
 * them after RunModal().
 */
#include <Orvid/ConnectDlg.hpp>
#include <Orvid/ManageDatabasesDialog.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Core/Debug.hpp>

const CTRLMSG CConnectDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_CONNECT_DATABASE, CBN_SELCHANGE, CConnectDlg::OnSelChange),
	CMD_CTRLMSG(IDC_CONNECT_MANAGE,   BN_CLICKED,    CConnectDlg::OnManage),
	END_CTRLMSG_TABLE
};

CConnectDlg::CConnectDlg()
	: CDialog(IDD_CONNECT), m_nConnection(Core::npos)
{
	const CTRL aControls[] =
	{
		{ IDOK,                 &m_oOK },
		{ IDC_CONNECT_DATABASE, &m_cbDatabase },
		{ IDC_LOGIN,            &m_ebLogin },
		{ IDC_PASSWORD,         &m_ebPassword },
		{ 0,                    nullptr },
	};

	DefineCtrlTable(aControls);
	m_pCtlMsgTable = s_aCtlMsgs;
}

CConnectDlg::~CConnectDlg()
{
}

void CConnectDlg::OnInitDialog()
{
	ASSERT( (m_nConnection == Core::npos) || (m_nConnection < App.m_apConConfigs.size()) );

	m_ebLogin.SendMessage(EM_LIMITTEXT, MAX_LOGIN);
	m_ebPassword.SendMessage(EM_LIMITTEXT, MAX_LOGIN);
	m_ebLogin.Enable(false);
	m_ebPassword.Enable(false);

	FillConnections();

	if (m_cbDatabase.Count() > 0)
	{
		// With no preset connection the first item stays chosen, as no item holds Core::npos.
		int nItem = 0;

		// The item of the preset connection itself (names may differ in case only).
		for (int i = 0; i < m_cbDatabase.Count(); ++i)
			if (static_cast<size_t>(m_cbDatabase.SendMessage(CB_GETITEMDATA, i)) == m_nConnection)
				nItem = i;

		m_cbDatabase.CurSel(nItem);
		ShowSelected();

		// Posted, not sent, so that the focus moves after the dialog manager has set its own
		// initial focus.
		if (m_ebPassword.IsEnabled())
			PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_ebPassword.Handle()), TRUE);
	}

	m_oOK.Enable(m_cbDatabase.Count() > 0);
}

void CConnectDlg::FillConnections()
{
	m_cbDatabase.Reset();

	for (size_t i = 0; i < App.m_apConConfigs.size(); ++i)
	{
		const int nItem = m_cbDatabase.Add(App.m_apConConfigs[i]->m_strName);

		m_cbDatabase.SendMessage(CB_SETITEMDATA, nItem, static_cast<LPARAM>(i));
	}
}

size_t CConnectDlg::SelectedConnection() const
{
	const int nItem = m_cbDatabase.CurSel();

	if (nItem < 0)
		return Core::npos;

	// A CB_ERR (-1) becomes the largest size_t here, which the callers' range checks reject like
	// Core::npos.
	return static_cast<size_t>(m_cbDatabase.SendMessage(CB_GETITEMDATA, nItem));
}

void CConnectDlg::ShowSelected()
{
	const size_t nConnection = SelectedConnection();

	if (nConnection >= App.m_apConConfigs.size())
		return;

	const CConConfig& rConfig = *App.m_apConConfigs[nConnection];
	const bool bLogin = (rConfig.m_eSecurity == CConConfig::SECURITY_LOGIN);

	m_ebLogin.Text(rConfig.m_strLogin);
	// A password typed for one connection is not carried over to the next one selected.
	m_ebPassword.Text(L"");
	m_ebLogin.Enable(bLogin);
	m_ebPassword.Enable(bLogin);
}

void CConnectDlg::OnSelChange()
{
	ShowSelected();
}

void CConnectDlg::OnManage()
{
	// Manage Databases belongs to this dialog, which waits for it. Owned by the main window it
	// would leave this dialog usable beside it (confirmed, it would pick from a list about to be
	// replaced), and its end would enable and raise the main window over this dialog.
	if (!ManageDatabasesDialog::EditAppConnections(*this))
		return;

	// The list has been replaced, so the indices held by the old items no longer count.
	FillConnections();

	if (m_cbDatabase.Count() > 0)
	{
		// Selecting an item from code raises no CBN_SELCHANGE, so the boxes are updated by a
		// direct call.
		m_cbDatabase.CurSel(0);
		ShowSelected();
	}
	else
	{
		m_ebLogin.Text(L"");
		m_ebPassword.Text(L"");
		m_ebLogin.Enable(false);
		m_ebPassword.Enable(false);
	}

	m_oOK.Enable(m_cbDatabase.Count() > 0);
}

bool CConnectDlg::OnOk()
{
	ASSERT(m_cbDatabase.Count() > 0);
	ASSERT(m_cbDatabase.CurSel() >= 0);

	const size_t nConnection = SelectedConnection();

	if (nConnection >= App.m_apConConfigs.size())
		return false;

	// Set only here: after Cancel the member still holds the caller's preset.
	m_nConnection = nConnection;
	m_strLogin    = m_ebLogin.Text();
	m_strPassword = m_ebPassword.Text();

	return true;
}
