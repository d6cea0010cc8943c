/*
 * Carries out the installation as a chain of steps that each return true or leave a message in
 * m_strError and return false. Run loads the file list first, because verifying, copying and the
 * shortcut targets all draw on it. The copier is one member for the whole pass, so its "All"
 * answers last from the first file to the last.
 */
#include "Installer.hpp"
#include "ProgressDlg.hpp"
#include "ScriptList.hpp"
#include "ShellFolders.hpp"
#include <Core/StringUtils.hpp>
#include <Tarvix/File.hpp>
#include <Tarvix/StrCvt.hpp>

// The options and the source folder are copied, but the script and the progress dialog are held by
// reference and must outlive the installer.
CInstaller::CInstaller(const CIniFile& rScript, const CPath& strSourceDir, const InstallOptions& rOptions,
                       bool bIsNT, CProgressDlg& rProgress)
	: m_rScript(rScript), m_strSourceDir(strSourceDir), m_oOptions(rOptions), m_bIsNT(bIsNT),
	  m_rProgress(rProgress), m_oCopier(rProgress)
{
}

CString CInstaller::Run()
{
	m_oFiles.Load(m_rScript, m_oOptions.m_strFolder);

	// The && order matters: no folder is created and no file copied until the whole list is
	// verified. A shortcut step that is not wanted counts as done.
	const bool bDone = VerifyFiles()
	                && EnsureFolder(m_oOptions.m_strFolder)
	                && CopyFiles()
	                && (!m_oOptions.m_bStartMenu || MakeStartMenuShortcuts())
	                && (!m_oOptions.m_bDesktop || MakeDesktopShortcuts());

	return bDone ? CString() : m_strError;
}

bool CInstaller::Fail(const tstring& strMessage)
{
	m_strError = strMessage;

	return false;
}

bool CInstaller::VerifyFiles()
{
	const CString strError = m_oFiles.Verify(m_strSourceDir);

	return strError.Empty() || Fail(strError.c_str());
}

bool CInstaller::EnsureFolder(const CPath& strFolder)
{
	if (strFolder.Exists() || CFile::CreateFolder(strFolder, true))
		return true;

	// Read at once, before building the message can change the last error.
	const DWORD dwError = ::GetLastError();

	return Fail(Core::Fmt(L"Failed to create folder:-\n\n%s\n\n%s", strFolder.c_str(),
		CStrCvt::FormatError(dwError).c_str()));
}

bool CInstaller::CopyFiles()
{
	const std::vector<CString>& vNames = m_oFiles.Names();

	m_rProgress.SetLabel(L"Copying files...");
	m_rProgress.SetRange(static_cast<int>(vNames.size()));

	for (size_t k = 0; k < vNames.size(); ++k)
	{
		const CPath strDest(m_oFiles.DestFolder(vNames[k]), vNames[k]);
		const CPath strSource(m_strSourceDir, vNames[k]);

		// The position is the number of files already dealt with: with three files the bar stands
		// at 0, 1 and 2 of 3 while each is copied.
		m_rProgress.SetLabelAndPos(CString(L"Copying file: ") + vNames[k], static_cast<int>(k));

		// The copier writes its message straight into m_strError, so Fail is not needed here.
		if (!m_oCopier.Copy(strSource, strDest, m_strError))
			return false;
	}

	return true;
}

bool CInstaller::MakeStartMenuShortcuts()
{
	const CPath strFolder(ProgramsFolder(m_oOptions.m_bAllUsers, m_bIsNT),
		m_oOptions.m_bNewFolder ? m_oOptions.m_strNewFolder : m_oOptions.m_strExistingFolder);

	return EnsureFolder(strFolder)
	    && MakeShortcuts(L"Shortcut", strFolder, L"Failed to create Programs shortcut:-\n\n%s\n\n%s");
}

bool CInstaller::MakeDesktopShortcuts()
{
	const CPath strDesktop = DesktopFolder();

	// Unlike the Start-menu folder, a missing desktop folder is not created but ends the pass.
	if (strDesktop.Empty() || !strDesktop.Exists())
		return Fail(L"Failed to locate the Shell Desktop folder.");

	return MakeShortcuts(L"DeskIcon", strDesktop, L"Failed to create Desktop shortcut:-\n\n%s\n\n%s");
}

bool CInstaller::MakeShortcuts(const tchar* pszList, const CPath& strFolder, const tchar* pszFailure)
{
	// This reader passes over empty items, so a gap in a shortcut list does not end it as it ends
	// the file list.
	const CStrArray astrItems = ReadScriptItems(m_rScript, pszList);

	for (size_t i = 0; i < astrItems.Size(); ++i)
		if (!MakeShortcut(astrItems[i], strFolder, pszFailure))
			return false;

	return true;
}

bool CInstaller::MakeShortcut(const CString& strItem, const CPath& strFolder, const tchar* pszFailure)
{
	// An empty item names nothing to link to.
	if (strItem.Empty())
		return true;

	CString strName = CPath(strItem).FileTitle();
	CString strDescription;
	// A listed file is linked where it was installed, also when its entry put it into a folder of
	// its own; any other name is taken as a file of the installation folder.
	CPath strTarget(m_oOptions.m_strFolder, strItem);

	// A listed item replaces the target and the description, but the name only when its entry
	// gives one; otherwise the file's title stays.
	if (m_oFiles.Contains(strItem))
	{
		if (!m_oFiles.ShortcutName(strItem).Empty())
			strName = m_oFiles.ShortcutName(strItem);

		strDescription = m_oFiles.Description(strItem);
		strTarget      = m_oFiles.InstalledPath(strItem);
	}

	const CPath strLink(strFolder, strName + L".lnk");

	if (CFile::CreateShortcut(strLink, strTarget, strDescription))
		return true;

	const DWORD dwError = ::GetLastError();

	return Fail(Core::Fmt(pszFailure, strLink.c_str(), CStrCvt::FormatError(dwError).c_str()));
}
