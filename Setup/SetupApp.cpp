/*
 * Starts the installer: OnOpen reads and checks the setup script, and only a usable script leads
 * to the main window. The script's title, product and author are kept in members, and a false from
 * either step makes OnOpen fail.
 */
#include "SetupApp.hpp"

// The installer's one application object (the program and the tests share it).
CSetupApp App;

const tchar* const CSetupApp::SCRIPT_VERSION = L"1.2";

CSetupApp::CSetupApp()
	: CApp(m_oAppWnd, m_oAppCmds), m_bIsNT(false)
{
}

CSetupApp::~CSetupApp()
{
}

bool CSetupApp::OnOpen()
{
	// A provisional title, in place until the script's own is read.
	m_strTitle = L"Setup";
	m_bIsNT    = IsNTFamily();

	return LoadScript() && ShowMainWindow();
}

bool CSetupApp::OnClose()
{
	return true;
}

bool CSetupApp::LoadScript()
{
	const CString strScript  = m_oScript.FileName();
	const CString strVersion = m_oScript.ReadString(L"Version", L"Version", L"");

	// The default is empty, so a missing file, section or key all end here.
	if (strVersion.Empty())
	{
		FatalMsg(L"The Setup script file is missing or corrupt:-\n\nScript: %s", strScript.c_str());
		return false;
	}

	// Compared as text, so "1.20" does not pass for "1.2".
	if (strVersion != SCRIPT_VERSION)
	{
		FatalMsg(L"The Setup script is for a different version of this installer:-\n\n"
			L"Found:      '%s'\nExpected: '%s'\n\nScript: %s",
			strVersion.c_str(), SCRIPT_VERSION, strScript.c_str());
		return false;
	}

	m_strTitle   = m_oScript.ReadString(L"Main", L"Title", L"");
	m_strProduct = m_oScript.ReadString(L"Main", L"Product", L"");
	m_strAuthor  = m_oScript.ReadString(L"Main", L"Author", L"");

	if (m_strTitle.Empty())
	{
		FatalMsg(L"The Setup script file is missing the window title:-\n\n"
			L"Entry: [Main] Title=\nScript: %s\n", strScript.c_str());
		return false;
	}

	if (m_strProduct.Empty())
	{
		FatalMsg(L"The Setup script file is missing the product name:-\n\n"
			L"Entry: [Main] Product=\nScript: %s\n", strScript.c_str());
		return false;
	}

	return true;
}

bool CSetupApp::ShowMainWindow()
{
	if (!m_oAppWnd.Create())
		return false;

	// A frame without its dialog would be an empty window the user cannot do anything with.
	if (!m_oAppWnd.m_oAppDlg.Exists())
	{
		m_oAppWnd.Destroy();
		return false;
	}

	m_oAppWnd.Centre();
	m_oAppWnd.Show(m_iCmdShow);
	m_rCmdControl.UpdateUI();

	return true;
}

bool CSetupApp::IsNTFamily()
{
	OSVERSIONINFOW oVersion = {};

	// The system call requires the size to be set beforehand.
	oVersion.dwOSVersionInfoSize = sizeof(oVersion);

	// A failed query counts as not NT.
	return ::GetVersionExW(&oVersion) && (oVersion.dwPlatformId == VER_PLATFORM_WIN32_NT);
}

CPath CSetupApp::SourceDir() const
{
	// The installation set is the folder that holds the script.
	return m_oScript.FileName().Directory();
}
