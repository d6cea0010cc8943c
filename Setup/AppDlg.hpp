#pragma once
// The options dialog, the client of the main window: the installation folder, the Start-menu
// shortcut (all users, a new or an existing Start-menu folder) and the desktop shortcut, with
// About, Install and Cancel. Its defaults come from the script's [Main] section.

#include "InstallOptions.hpp"
#include <Tarvix/CheckBox.hpp>
#include <Tarvix/ComboBox.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/MainDlg.hpp>
#include <Tarvix/RadioBtn.hpp>

class CAppDlg : public CMainDlg
{
public:
	CAppDlg();
	virtual ~CAppDlg();

	// The options as the controls hold them.
	InstallOptions Options() const;

	// Whether the installation is running (Install was pressed and it has not ended yet).
	bool IsInstalling() const { return m_bInstalling; }

	CEditBox  m_oFolder;
	CCheckBox m_oStartMenu;
	CCheckBox m_oAllUsers;
	CRadioBtn m_oNewFolder;
	CRadioBtn m_oExistingFolder;
	CEditBox  m_oNewFolderName;
	CComboBox m_oFolders;
	CCheckBox m_oDesktop;

protected:
	// The defaults of the script, then the enable rules and the existing Start-menu folders.
	virtual void OnInitDialog() override;

	void OnBrowse();
	void OnStartMenuClicked();
	void OnAllUsersClicked();
	void OnFolderChoiceClicked();
	void OnInstall();
	void OnCancelClicked();
	void OnAbout();

	// The controls under the Start-menu check box follow it.
	void UpdateStartMenu();
	// The new-folder name or the existing-folder list, as the radio buttons choose.
	void UpdateFolderChoice();
	// The sub-folders of the Programs folder the all-users box chooses.
	void UpdateFolderList();

private:
	bool m_bInstalling;

	// The installation pass; the message to show at its end (empty when it succeeded).
	CString RunInstallation();

	static const CTRLMSG s_aCtlMsgs[];
};
