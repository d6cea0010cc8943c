#pragma once
// What the user chose in the options dialog, read from its controls when Install is pressed.

#include <Tarvix/Path.hpp>
#include <Tarvix/String.hpp>

struct InstallOptions
{
	CPath   m_strFolder;          // the installation folder
	bool    m_bStartMenu;         // Start-menu shortcuts wanted
	bool    m_bAllUsers;          // in the all-users Start menu
	bool    m_bNewFolder;         // in a new Start-menu folder (else in an existing one)
	CString m_strNewFolder;       // the new folder's name
	CString m_strExistingFolder;  // the existing folder chosen (empty when there is none)
	bool    m_bDesktop;           // desktop shortcuts wanted

	InstallOptions()
		: m_bStartMenu(false), m_bAllUsers(false), m_bNewFolder(true), m_bDesktop(false)
	{
	}
};
