#pragma once
// The installer's application object. Start-up reads and checks the setup script beside the
// installer (its own path with the extension ".ini"), then shows the main window with the options
// dialog. The one instance is App.

#include "AppCmds.hpp"
#include "AppWnd.hpp"
#include <Tarvix/App.hpp>
#include <Tarvix/IniFile.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/String.hpp>

class CSetupApp : public CApp
{
public:
	// The script format this installer reads (its product version).
	static const tchar* const SCRIPT_VERSION;

	CSetupApp();
	virtual ~CSetupApp();

	// The title "Setup", the system's family, the script (LoadScript) and the main window
	// (ShowMainWindow). False, after one message, when the program may not run.
	virtual bool OnOpen() override;
	// Nothing to save.
	virtual bool OnClose() override;

	// Checks the script's version and reads title, product and author; each failure shows its
	// message (FatalMsg) and returns false.
	bool LoadScript();
	// Creates, centres and shows the main window; false when it cannot be created.
	bool ShowMainWindow();

	// Whether the operating system is of the NT family.
	static bool IsNTFamily();

	// The folder of the installation set: the folder that holds the script (and the installer).
	CPath SourceDir() const;

	CIniFile m_oScript;
	bool     m_bIsNT;
	CString  m_strProduct;
	CString  m_strAuthor;
	CAppWnd  m_oAppWnd;
	CAppCmds m_oAppCmds;
};

extern CSetupApp App;
