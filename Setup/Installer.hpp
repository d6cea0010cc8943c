#pragma once
// The installation pass: verify the script's file list against the installation set, create the
// installation folder, copy the files (asking about conflicts), make the Start-menu and desktop
// shortcuts. It stops at the first failure; whatever was done before stays (no rollback).

#include "FileCopier.hpp"
#include "FileList.hpp"
#include "InstallOptions.hpp"
#include <Tarvix/IniFile.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/String.hpp>

class CProgressDlg;

class CInstaller
{
public:
	// The files come from strSourceDir; the progress dialog shows the copy and owns the conflict
	// dialog.
	CInstaller(const CIniFile& rScript, const CPath& strSourceDir, const InstallOptions& rOptions,
	           bool bIsNT, CProgressDlg& rProgress);

	// Runs the pass once; returns the message to show when it stopped, empty when it succeeded.
	CString Run();

private:
	const CIniFile& m_rScript;
	CPath           m_strSourceDir;
	InstallOptions  m_oOptions;
	bool            m_bIsNT;
	CProgressDlg&   m_rProgress;
	CFileList       m_oFiles;
	CFileCopier     m_oCopier;
	CString         m_strError;

	bool VerifyFiles();
	bool CopyFiles();
	bool MakeStartMenuShortcuts();
	bool MakeDesktopShortcuts();
	// One shortcut for each item of the script's list pszList, into the folder; pszFailure is the
	// message format for a shortcut that cannot be made (link path, system text).
	bool MakeShortcuts(const tchar* pszList, const CPath& strFolder, const tchar* pszFailure);
	bool MakeShortcut(const CString& strItem, const CPath& strFolder, const tchar* pszFailure);
	// Creates a missing folder with its parents.
	bool EnsureFolder(const CPath& strFolder);

	// Records the message; false.
	bool Fail(const tstring& strMessage);
};
