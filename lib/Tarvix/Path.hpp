#pragma once
// CPath: a string holding a file-system path.
//
// Every constructor normalises the text: one trailing '\' or '/' is dropped when the text has at
// least two characters and the character before it is not ':' (C:\ stays, C:\Dir\ becomes C:\Dir).

#include <Tarvix/String.hpp>
#include <windows.h>

class CWnd;
class CStrArray;

class CPath : public CString
{
public:
	CPath();
	CPath(const tchar* pszPath);				// pszPath non-null
	CPath(const CString& strPath);
	CPath(const tstring& strPath);
	CPath(const CPath& oPath);
	CPath(CPath&& oPath) noexcept;
	// Joins a folder and a file (as operator/=), then normalises.
	CPath(const tchar* pszDir, const tchar* pszFile);

	CPath& operator=(const tchar* pszPath);		// normalises
	CPath& operator=(const CString& strPath);	// normalises
	CPath& operator=(const tstring& strPath);	// normalises
	CPath& operator=(const CPath& oPath);
	CPath& operator=(CPath&& oPath) noexcept;

	// Appends a file or folder: a '\' goes between them unless the path is empty, or either side
	// already has a separator at the join (then exactly one is kept).
	CPath& operator/=(const tchar* pszPath);
	void   AppendFile(const tchar* pszPath) { operator/=(pszPath); }

	// _waccess(path, 0) == 0.
	bool Exists() const;
	// True when the path is not writable (_waccess(path, 2) fails).
	bool ReadOnly() const;
	// _wstat() succeeds and the mode has the directory bit.
	bool IsFolder() const;

	// GetFileAttributesW() / SetFileAttributesW(); failures raise Tarvix::Win32Exception.
	DWORD Attributes() const;
	void  SetAttributes(DWORD nAttrs) const;

	// The parts of the path.
	CPath   Drive() const;		// C:
	CPath   Root() const;		// C:\ or \\server\share, else empty
	CPath   Directory() const;	// drive and folder
	CString FileName() const;	// name and extension
	CString FileTitle() const;	// name without extension
	CString FileExt() const;	// extension with its dot

	// Expands %ProgramFiles%, %SystemRoot% and %Temp% (ignoring case) in place.
	void ExpandVars();

	// System folders (normalised).
	static CPath CurrentDir();
	static CPath WindowsDir();
	static CPath SystemDir();
	static CPath TempDir();
	// The process's executable and its folder.
	static CPath Application();
	static CPath ApplicationDir();
	// A shell folder (CSIDL_...); falls back for CSIDL_PROGRAM_FILES and CSIDL_APPDATA.
	static CPath SpecialDir(int iCSIDL);

	// The module's file (CModule::This()) and its folder; defined with the module (ModulePath.cpp).
	static CPath Module();
	static CPath ModuleDir();

	// Pick dialogs over a parent window, defined with the dialogs (PathDialogs.cpp). A cancelled
	// dialog returns false and leaves the path unchanged.
	enum DlgMode { OPEN_FILE = 0, SAVE_FILE = 1, SELECT_FILE = 2 };
	bool Select(const CWnd& rParent, DlgMode eMode, const tchar* pszFilter, const tchar* pszDefExt,
		const tchar* pszDir);
	static bool SelectFiles(const CWnd& rParent, const tchar* pszFilter, const tchar* pszDefExt,
		const tchar* pszDir, CStrArray& astrFiles);
	bool SelectFolder(const CWnd& rParent, const tchar* pszTitle, const tchar* pszDir);
	bool SelectComputer(const CWnd& rParent, const tchar* pszTitle);

private:
	void Normalise();
};

// Joins a path and a file or folder name.
CPath operator/(const CPath& oPath, const tchar* pszPath);
