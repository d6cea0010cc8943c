/*
 * Fills the options dialog from the installation script, keeps dependent controls in step and runs
 * the installation from what they hold. Button clicks reach the handlers through the message
 * table, and the handlers for the check boxes and radio buttons pass on to the Update methods,
 * which read the controls' current state. OnInstall calls RunInstallation, where Options() takes a
 * snapshot of the controls for CInstaller. The result comes back as text, empty for success, and
 * either outcome ends by closing the main window.
 */
#include "AppDlg.hpp"
#include "AboutDlg.hpp"
#include "FolderIterator.hpp"
#include "Installer.hpp"
#include "ProgressDlg.hpp"
#include "SetupApp.hpp"
#include "SetupRsc.hpp"
#include "ShellFolders.hpp"
#include <Core/AnsiWide.hpp>
#include <Core/Exception.hpp>
#include <exception>

namespace
{

// Keeps a window disabled for its lifetime.
class CDisabledWindow
{
public:
	explicit CDisabledWindow(CWnd& rWnd) : m_rWnd(rWnd) { m_rWnd.Enable(false); }
	~CDisabledWindow() { m_rWnd.Enable(true); }

private:
	CWnd& m_rWnd;

	// Not copyable: the destructor of a copy would enable the window while the first object still
	// has to keep it disabled.
	CDisabledWindow(const CDisabledWindow&) = delete;
	CDisabledWindow& operator=(const CDisabledWindow&) = delete;
};

} // namespace

const CTRLMSG CAppDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_BROWSE,       BN_CLICKED, CAppDlg::OnBrowse),
	CMD_CTRLMSG(IDC_PROG_ICON,    BN_CLICKED, CAppDlg::OnStartMenuClicked),
	CMD_CTRLMSG(IDC_ALL_USERS,    BN_CLICKED, CAppDlg::OnAllUsersClicked),
	CMD_CTRLMSG(IDC_NEW_GROUP,    BN_CLICKED, CAppDlg::OnFolderChoiceClicked),
	CMD_CTRLMSG(IDC_OLD_GROUP,    BN_CLICKED, CAppDlg::OnFolderChoiceClicked),
	CMD_CTRLMSG(IDC_INSTALL,      BN_CLICKED, CAppDlg::OnInstall),
	CMD_CTRLMSG(IDC_CANCEL_SETUP, BN_CLICKED, CAppDlg::OnCancelClicked),
	CMD_CTRLMSG(IDC_ABOUT,        BN_CLICKED, CAppDlg::OnAbout),
	END_CTRLMSG_TABLE
};

CAppDlg::CAppDlg()
	: CMainDlg(IDD_MAIN), m_bInstalling(false)
{
	const CTRL aCtrls[] =
	{
		{ IDC_FOLDER,     &m_oFolder         },
		{ IDC_PROG_ICON,  &m_oStartMenu      },
		{ IDC_ALL_USERS,  &m_oAllUsers       },
		{ IDC_NEW_GROUP,  &m_oNewFolder      },
		{ IDC_OLD_GROUP,  &m_oExistingFolder },
		{ IDC_GROUP_NAME, &m_oNewFolderName  },
		{ IDC_GROUPS,     &m_oFolders        },
		{ IDC_DESK_ICON,  &m_oDesktop        },
		{ 0,              nullptr            }
	};

	DefineCtrlTable(aCtrls);

	m_pCtlMsgTable = s_aCtlMsgs;
}

CAppDlg::~CAppDlg()
{
}

void CAppDlg::OnInitDialog()
{
	const CIniFile& rScript = App.m_oScript;

	CPath strFolder(rScript.ReadString(L"Main", L"DefRoot", L"%ProgramFiles%"),
	                rScript.ReadString(L"Main", L"DefFolder", L""));
	// The root may hold environment variables, as the default %ProgramFiles% does, so they are
	// expanded before the path is shown and later read back by Options().
	strFolder.ExpandVars();
	m_oFolder.Text(strFolder);

	// Without m_bIsNT the box is forced on whatever the script says, and UpdateStartMenu() keeps
	// it disabled, so the user cannot clear it.
	const bool bAllUsers = rScript.ReadBool(L"Main", L"AllUsers", false) || !App.m_bIsNT;
	const bool bNewGroup = rScript.ReadBool(L"Main", L"NewGroup", true);

	m_oStartMenu.Check(rScript.ReadBool(L"Main", L"ProgIcon", false));
	m_oAllUsers.Check(bAllUsers);
	m_oNewFolder.Check(bNewGroup);
	m_oExistingFolder.Check(!bNewGroup);
	m_oNewFolderName.Text(rScript.ReadString(L"Main", L"ProgGroup", L""));
	m_oDesktop.Check(rScript.ReadBool(L"Main", L"DeskIcon", false));

	// Both calls read the check boxes, so they come after the defaults are set. The second can
	// already show the administrator message here, when the script turns AllUsers on.
	UpdateStartMenu();
	UpdateFolderList();
}

InstallOptions CAppDlg::Options() const
{
	InstallOptions oOptions;

	oOptions.m_strFolder    = m_oFolder.Text();
	oOptions.m_bStartMenu   = m_oStartMenu.IsChecked();
	oOptions.m_bAllUsers    = m_oAllUsers.IsChecked();
	oOptions.m_bNewFolder   = m_oNewFolder.IsChecked();
	oOptions.m_strNewFolder = m_oNewFolderName.Text();
	oOptions.m_bDesktop     = m_oDesktop.IsChecked();

	const int iFolder = m_oFolders.CurSel();

	// A negative index means nothing is selected, for example in an empty list; the
	// existing-folder name then keeps its initial value.
	if (iFolder >= 0)
		oOptions.m_strExistingFolder = m_oFolders.ItemText(iFolder);

	return oOptions;
}

void CAppDlg::UpdateStartMenu()
{
	const bool bStartMenu = m_oStartMenu.IsChecked();

	m_oAllUsers.Enable(bStartMenu && App.m_bIsNT);
	m_oNewFolder.Enable(bStartMenu);
	m_oExistingFolder.Enable(bStartMenu);

	if (bStartMenu)
	{
		UpdateFolderChoice();
	}
	else
	{
		// Both are disabled here whatever the radio buttons say; checking the box again goes
		// through UpdateFolderChoice(), which brings back the one that matches the choice.
		m_oNewFolderName.Enable(false);
		m_oFolders.Enable(false);
	}
}

void CAppDlg::UpdateFolderChoice()
{
	const bool bNewFolder = m_oNewFolder.IsChecked();

	m_oNewFolderName.Enable(bNewFolder);
	m_oFolders.Enable(!bNewFolder);
}

void CAppDlg::UpdateFolderList()
{
	m_oFolders.Reset();

	// Narrower than the check box alone: without m_bIsNT the box is forced on, and the message
	// about administrative rights would appear there too.
	const bool  bCommon     = m_oAllUsers.IsChecked() && App.m_bIsNT;
	const CPath strPrograms = ProgramsFolder(m_oAllUsers.IsChecked(), App.m_bIsNT);

	// A Programs folder that does not exist (yet) has no sub-folders to offer.
	if (!strPrograms.Empty() && strPrograms.IsFolder())
	{
		// A default-constructed iterator marks the end of the search.
		for (FolderIterator it(strPrograms, L"*.*", FolderIterator::INCLUDE_FOLDERS); it != FolderIterator(); ++it)
			m_oFolders.Add(*it);
	}

	// Preselects the first folder, so that Options() finds a selection whenever the list has
	// entries.
	if (m_oFolders.Count() > 0)
		m_oFolders.CurSel(0);

	if (bCommon)
		AlertMsg(L"Please ensure you have Administrative rights\n"
			L"before attempting an installation for all users.");
}

void CAppDlg::OnBrowse()
{
	const CString strStart = m_oFolder.Text();
	CPath strFolder(strStart);

	if (strFolder.SelectFolder(App.m_rMainWnd, L"Select Installation Folder", strStart))
		m_oFolder.Text(strFolder);
}

void CAppDlg::OnStartMenuClicked()
{
	UpdateStartMenu();
}

void CAppDlg::OnAllUsersClicked()
{
	UpdateFolderList();
}

void CAppDlg::OnFolderChoiceClicked()
{
	UpdateFolderChoice();
}

void CAppDlg::OnInstall()
{
	// Set around the whole pass, because the main window asks IsInstalling() before it closes. It
	// must be cleared before WM_CLOSE is posted below, or that close would be refused.
	m_bInstalling = true;
	const CString strError = RunInstallation();
	m_bInstalling = false;

	CFrameWnd& rMainWnd = App.m_rMainWnd;

	if (strError.Empty())
		rMainWnd.NotifyMsg(L"%s installed successfully.", App.m_strProduct.c_str());
	else
		rMainWnd.FatalMsg(L"%s", strError.c_str());

	// Posted, not sent, so this handler returns before the window that owns the dialog starts to
	// close. A failed installation closes the program as well.
	rMainWnd.PostMessage(WM_CLOSE);
}

CString CAppDlg::RunInstallation()
{
	CFrameWnd&   rMainWnd = App.m_rMainWnd;
	CProgressDlg oProgress;

	if (!oProgress.Create(rMainWnd))
		return CString(L"Failed to show the progress of the installation.");

	oProgress.Title(L"Installing");
	oProgress.SetLabel(L"Copying files...");

	// Declared after the progress dialog: the main window is enabled again before the progress
	// dialog goes, so the system hands the activation back to it.
	CDisabledWindow oDisabled(rMainWnd);

	// Exceptions of these two kinds become the returned text, so OnInstall() still gets to clear
	// its flag and show the message.
	try
	{
		CInstaller oInstaller(App.m_oScript, App.SourceDir(), Options(), App.m_bIsNT, oProgress);

		return oInstaller.Run();
	}
	catch (const Core::Exception& e)
	{
		return CString(e.Message());
	}
	catch (const std::exception& e)
	{
		return CString(Core::AnsiToWide(e.what()).c_str());
	}
}

void CAppDlg::OnCancelClicked()
{
	// Takes the same way out as the end of an installation, so the main window's OnQueryClose()
	// has the last word.
	App.m_rMainWnd.PostMessage(WM_CLOSE);
}

void CAppDlg::OnAbout()
{
	CAboutDlg oAbout;

	oAbout.RunModal(App.m_rMainWnd);
}
