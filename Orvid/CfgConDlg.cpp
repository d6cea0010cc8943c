/*
 * Edits a connection held in m_oConfig, which the caller fills before the dialog runs.
 * OnInitDialog copies it into the controls, each browse handler replaces the text of one box, and
 * OnOk copies everything back and has Validate judge it. The copy back comes before the check, so
 * the caller may use m_oConfig only after IDOK.
 */
#include <Orvid/CfgConDlg.hpp>
#include <Orvid/Resource.h>
#include <Orvid/SelDSNDlg.hpp>
#include <Orvid/SelDriverDlg.hpp>
#include <Tarvix/Path.hpp>

const CTRLMSG CCfgConDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_CFG_SECURITY,       CBN_SELCHANGE, CCfgConDlg::OnSecurityChange),
	CMD_CTRLMSG(IDC_CFG_DSN_BROWSE,     BN_CLICKED,    CCfgConDlg::OnBrowseDSN),
	CMD_CTRLMSG(IDC_CFG_DRIVER_BROWSE,  BN_CLICKED,    CCfgConDlg::OnBrowseDriver),
	CMD_CTRLMSG(IDC_CFG_SERVER_BROWSE,  BN_CLICKED,    CCfgConDlg::OnBrowseServer),
	CMD_CTRLMSG(IDC_CFG_FILE_BROWSE,    BN_CLICKED,    CCfgConDlg::OnBrowseFile),
	CMD_CTRLMSG(IDC_CFG_SCRIPTS_BROWSE, BN_CLICKED,    CCfgConDlg::OnBrowseScripts),
	END_CTRLMSG_TABLE
};

CCfgConDlg::CCfgConDlg()
	: CDialog(IDD_CONFIGURE_CONNECTION)
{
	const CTRL aControls[] =
	{
		{ IDC_CFG_NAME,     &m_ebName },
		{ IDC_CFG_DSN,      &m_ebDSN },
		{ IDC_CFG_DRIVER,   &m_ebDriver },
		{ IDC_CFG_SERVER,   &m_ebServer },
		{ IDC_CFG_DATABASE, &m_ebDatabase },
		{ IDC_CFG_FILE,     &m_ebFile },
		{ IDC_CFG_LOGIN,    &m_ebLogin },
		{ IDC_CFG_SCRIPTS,  &m_ebScripts },
		{ IDC_CFG_SECURITY, &m_cbSecurity },
		{ 0,                nullptr },
	};

	DefineCtrlTable(aControls);
	m_pCtlMsgTable = s_aCtlMsgs;
}

CCfgConDlg::~CCfgConDlg()
{
}

void CCfgConDlg::OnInitDialog()
{
	// The list index is stored directly as the security value, so these must stay in the order of
	// the SECURITY_ constants.
	m_cbSecurity.Add(L"None");
	m_cbSecurity.Add(L"Login");
	m_cbSecurity.Add(L"Trusted");

	// Pairs each box with its setting for loading; a new text setting also needs a line in OnOk.
	const struct { CEditBox* m_pBox; const CString* m_pText; } aTexts[] =
	{
		{ &m_ebName,     &m_oConfig.m_strName },
		{ &m_ebDSN,      &m_oConfig.m_strDSN },
		{ &m_ebDriver,   &m_oConfig.m_strDriver },
		{ &m_ebServer,   &m_oConfig.m_strServer },
		{ &m_ebDatabase, &m_oConfig.m_strDatabase },
		{ &m_ebFile,     &m_oConfig.m_strFile },
		{ &m_ebLogin,    &m_oConfig.m_strLogin },
		{ &m_ebScripts,  &m_oConfig.m_strScriptsDir },
	};

	for (const auto& rText : aTexts)
	{
		rText.m_pBox->SendMessage(EM_LIMITTEXT, MAX_TEXT);
		rText.m_pBox->Text(*rText.m_pText);
	}

	const int nSecurity = m_oConfig.m_eSecurity;
	// A stored value outside the known range is shown as None, so the list starts with a valid
	// choice.
	const bool bKnown = (nSecurity >= CConConfig::SECURITY_NONE) && (nSecurity <= CConConfig::SECURITY_TRUSTED);

	m_cbSecurity.CurSel(bKnown ? nSecurity : CConConfig::SECURITY_NONE);
	// Selecting by code sends no CBN_SELCHANGE, so the login box has to be brought into line by
	// hand.
	OnSecurityChange();
}

void CCfgConDlg::OnSecurityChange()
{
	// Disabling keeps the text: switching to Trusted and back loses no login, and OnOk stores it
	// either way.
	m_ebLogin.Enable(m_cbSecurity.CurSel() == CConConfig::SECURITY_LOGIN);
}

void CCfgConDlg::OnBrowseDSN()
{
	CSelDSNDlg oDlg;

	// Cancel in the picker leaves the typed text as it was; the other browse handlers work alike.
	if (oDlg.RunModal(*this) == IDOK)
		m_ebDSN.Text(oDlg.m_strName);
}

void CCfgConDlg::OnBrowseDriver()
{
	CSelDriverDlg oDlg;

	if (oDlg.RunModal(*this) == IDOK)
		m_ebDriver.Text(oDlg.m_strName);
}

void CCfgConDlg::OnBrowseServer()
{
	CPath strComputer;

	if (strComputer.SelectComputer(*this, L"Select the server."))
		m_ebServer.Text(strComputer);
}

void CCfgConDlg::OnBrowseFile()
{
	CPath strFile;

	// The filter is a list of null-terminated pairs, a label and a pattern; the literal's own
	// final null ends the list.
	if (strFile.Select(*this, CPath::OPEN_FILE, L"All Files (*.*)\0*.*\0", nullptr, CPath::ApplicationDir()))
		m_ebFile.Text(strFile);
}

void CCfgConDlg::OnBrowseScripts()
{
	CPath strFolder;

	if (strFolder.SelectFolder(*this, L"Select the default SQL scripts folder.", CPath::ApplicationDir()))
		m_ebScripts.Text(strFolder);
}

bool CCfgConDlg::OnOk()
{
	m_oConfig.m_strName       = m_ebName.Text();
	m_oConfig.m_strDSN        = m_ebDSN.Text();
	m_oConfig.m_strDriver     = m_ebDriver.Text();
	m_oConfig.m_strServer     = m_ebServer.Text();
	m_oConfig.m_strDatabase   = m_ebDatabase.Text();
	m_oConfig.m_strFile       = m_ebFile.Text();
	m_oConfig.m_strLogin      = m_ebLogin.Text();
	m_oConfig.m_strScriptsDir = m_ebScripts.Text();
	m_oConfig.m_eSecurity     = m_cbSecurity.CurSel();

	CString strMessage;

	// Refuses a missing name, a connection with neither DSN nor driver, and a driver with neither
	// server nor file.
	if (!m_oConfig.Validate(strMessage))
	{
		// The text is passed as an argument, not as the format, so a percent sign in it would be
		// harmless.
		AlertMsg(L"%s", strMessage.c_str());
		return false;
	}

	return true;
}
