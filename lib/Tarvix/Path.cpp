/*
 * Holds a path as text, joins and splits it, and asks the system about it. Text that comes in
 * through a constructor, an assignment or a join passes through Normalise; copies and moves of
 * another CPath skip that step because their source has been through it. The methods that return
 * parts share SplitPath, which looks only at characters and never at the disk. Attributes,
 * SetAttributes and Application throw on failure, while a failed QueryText gives an empty path.
 */
#include <Tarvix/Path.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <Core/Debug.hpp>
#include <shlobj.h>
#include <io.h>
#include <sys/stat.h>
#include <vector>
#include <cwchar>

namespace
{

bool IsSeparator(tchar cChar)
{
	return (cChar == L'\\') || (cChar == L'/');
}

// The parts of a path, split as _wsplitpath() does it, but for text of any length.
struct PathParts
{
	tstring m_strDrive;	// "C:" or empty
	tstring m_strDir;	// the folder, with its trailing separator
	tstring m_strName;	// the name, without extension
	tstring m_strExt;	// the extension with its dot
};

// The parts are consecutive slices, so joining them gives the input back: "C:\Dir\a.tar.gz" splits
// into "C:", "\Dir\", "a.tar" and ".gz".
PathParts SplitPath(const tchar* pszPath)
{
	PathParts    oParts;
	const size_t nLength = wcslen(pszPath);
	size_t       nStart  = 0;

	if ((nLength >= 2) && (pszPath[1] == L':'))
	{
		oParts.m_strDrive.assign(pszPath, 2);
		nStart = 2;
	}

	size_t nFile = nStart;

	for (size_t i = nStart; i < nLength; ++i)
	{
		if (IsSeparator(pszPath[i]))
			nFile = i + 1;
	}

	oParts.m_strDir.assign(pszPath + nStart, nFile - nStart);

	const tstring strFile(pszPath + nFile, nLength - nFile);
	// Only the file part is searched, so a dot in a folder name does not count: "C:\v1.2\readme"
	// has no extension. A name such as ".cfg" is all extension.
	const size_t  nDot = strFile.rfind(L'.');

	if (nDot == tstring::npos)
	{
		oParts.m_strName = strFile;
	}
	else
	{
		oParts.m_strName = strFile.substr(0, nDot);
		oParts.m_strExt  = strFile.substr(nDot);
	}

	return oParts;
}

// Calls a "fill this buffer" system function with 261 characters first, growing the buffer
// when the text does not fit. Returns the text, or empty on failure.
template<typename Fn> tstring QueryText(Fn fnQuery)
{
	std::vector<tchar> vBuffer(MAX_PATH + 1);

	// The tries are limited because the text, such as the current folder, can change between two
	// calls.
	for (int nTries = 0; nTries < 8; ++nTries)
	{
		const DWORD nResult = fnQuery(&vBuffer[0], static_cast<DWORD>(vBuffer.size()));

		if (nResult == 0)
			return tstring();

		// Text that fits gives its length without the terminator, which is below the buffer size;
		// otherwise the result is the size needed. With 261 characters, 260 is a success and 300
		// makes the buffer grow to 301.
		if (nResult < vBuffer.size())
			return tstring(&vBuffer[0], nResult);

		vBuffer.resize(static_cast<size_t>(nResult) + 1);
	}

	return tstring();
}

} // namespace

CPath::CPath()
{
}

CPath::CPath(const tchar* pszPath)
	: CString(pszPath)
{
	Normalise();
}

CPath::CPath(const CString& strPath)
	: CString(strPath)
{
	Normalise();
}

CPath::CPath(const tstring& strPath)
	: CString(strPath)
{
	Normalise();
}

CPath::CPath(const CPath& oPath)
	: CString(oPath)
{
}

CPath::CPath(CPath&& oPath) noexcept
	: CString(std::move(oPath))
{
}

CPath::CPath(const tchar* pszDir, const tchar* pszFile)
	: CString(pszDir)
{
	ASSERT(pszFile != nullptr);

	operator/=(pszFile);
	Normalise();
}

CPath& CPath::operator=(const tchar* pszPath)
{
	CString::operator=(pszPath);
	Normalise();
	return *this;
}

CPath& CPath::operator=(const CString& strPath)
{
	CString::operator=(strPath);
	Normalise();
	return *this;
}

CPath& CPath::operator=(const tstring& strPath)
{
	CString::operator=(strPath);
	Normalise();
	return *this;
}

CPath& CPath::operator=(const CPath& oPath)
{
	CString::operator=(oPath);
	return *this;
}

CPath& CPath::operator=(CPath&& oPath) noexcept
{
	CString::operator=(std::move(oPath));
	return *this;
}

CPath& CPath::operator/=(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);

	if (pszPath == nullptr)
		return *this;

	const size_t nLength = Length();

	// With nothing on the left the text is taken as it is, so a relative path stays relative.
	if (nLength > 0)
	{
		const bool bEndsWithSep   = IsSeparator(Buffer()[nLength - 1]);
		const bool bStartsWithSep = IsSeparator(pszPath[0]);

		// "C:\Dir" and "a" need a separator and give "C:\Dir\a"; "C:\" and "\a" have one too many
		// and give "C:\a". With exactly one present, neither branch runs.
		if (!bEndsWithSep && !bStartsWithSep)
			operator+=(L'\\');
		else if (bEndsWithSep && bStartsWithSep)
			++pszPath;	// Keep exactly one separator at the join.
	}

	operator+=(pszPath);
	Normalise();

	return *this;
}

void CPath::Normalise()
{
	const size_t nLength = Length();

	// "C:\Dir\" becomes "C:\Dir". "C:\" keeps its separator, because "C:" alone means the current
	// folder of that drive, and a lone "\" is too short to be cut.
	if ((nLength >= 2) && IsSeparator(Buffer()[nLength - 1]) && (Buffer()[nLength - 2] != L':'))
		Delete(nLength - 1, 1);
}

bool CPath::Exists() const
{
	// Mode 0 asks for existence only, so a folder counts as well.
	return (_waccess(c_str(), 0) == 0);
}

bool CPath::ReadOnly() const
{
	return (_waccess(c_str(), 2) != 0);
}

bool CPath::IsFolder() const
{
	struct _stat oInfo;

	return (_wstat(c_str(), &oInfo) == 0) && ((oInfo.st_mode & _S_IFDIR) != 0);
}

DWORD CPath::Attributes() const
{
	const DWORD dwAttrs = ::GetFileAttributesW(c_str());

	if (dwAttrs == INVALID_FILE_ATTRIBUTES)
	{
		// Read before the message is built, since building the string may change the last error.
		const DWORD dwError = ::GetLastError();

		throw Tarvix::Win32Exception(dwError, tstring(L"Failed to query the file attributes for:-\n\n") + c_str());
	}

	return dwAttrs;
}

void CPath::SetAttributes(DWORD nAttrs) const
{
	if (!::SetFileAttributesW(c_str(), nAttrs))
	{
		const DWORD dwError = ::GetLastError();

		throw Tarvix::Win32Exception(dwError, tstring(L"Failed to set the file attributes on:-\n\n") + c_str());
	}
}

CPath CPath::Drive() const
{
	return CPath(SplitPath(c_str()).m_strDrive);
}

CPath CPath::Root() const
{
	const PathParts oParts = SplitPath(c_str());

	// A drive decides the root by itself: "C:\Dir\a.txt" gives "C:\", and Normalise keeps that
	// separator.
	if (!oParts.m_strDrive.empty())
		return CPath(oParts.m_strDrive + L"\\");

	const tstring& strDir = oParts.m_strDir;

	if ((strDir.length() > 4) && (strDir[0] == L'\\') && (strDir[1] == L'\\'))
	{
		// \\server\share: up to the separator after the share, or the whole text.
		const tstring strPath(c_str());
		// The search starts behind the two leading separators. In "\\server\share\dir\a.txt" the
		// server ends at 8 and the share at 14, so the first 14 characters, "\\server\share",
		// remain.
		const size_t  nServerEnd = strPath.find_first_of(L"\\/", 2);
		const size_t  nShareEnd  = (nServerEnd == tstring::npos) ? tstring::npos
		                         : strPath.find_first_of(L"\\/", nServerEnd + 1);

		return CPath(strPath.substr(0, nShareEnd));
	}

	return CPath();
}

CPath CPath::Directory() const
{
	const PathParts oParts = SplitPath(c_str());

	// The folder part ends in a separator, which CPath drops except at a root: "C:\Dir\a.txt"
	// gives "C:\Dir" and "C:\a.txt" gives "C:\".
	return CPath(oParts.m_strDrive + oParts.m_strDir);
}

CString CPath::FileName() const
{
	const PathParts oParts = SplitPath(c_str());

	return CString(oParts.m_strName + oParts.m_strExt);
}

CString CPath::FileTitle() const
{
	return CString(SplitPath(c_str()).m_strName);
}

CString CPath::FileExt() const
{
	return CString(SplitPath(c_str()).m_strExt);
}

void CPath::ExpandVars()
{
	// Leaving early saves the three folder lookups below, which otherwise run even for variables
	// the path does not contain.
	if (Find(L'%') == -1)
		return;

	Replace(L"%ProgramFiles%", SpecialDir(CSIDL_PROGRAM_FILES), true);
	Replace(L"%SystemRoot%", WindowsDir(), true);
	// GetTempPathW ends its text with a separator, but TempDir returns a normalised path, so
	// "%Temp%\x" does not end up with two.
	Replace(L"%Temp%", TempDir(), true);
}

CPath CPath::CurrentDir()
{
	return CPath(QueryText([](tchar* pszBuffer, DWORD nSize) { return ::GetCurrentDirectoryW(nSize, pszBuffer); }));
}

CPath CPath::WindowsDir()
{
	return CPath(QueryText([](tchar* pszBuffer, DWORD nSize) { return static_cast<DWORD>(::GetWindowsDirectoryW(pszBuffer, nSize)); }));
}

CPath CPath::SystemDir()
{
	return CPath(QueryText([](tchar* pszBuffer, DWORD nSize) { return static_cast<DWORD>(::GetSystemDirectoryW(pszBuffer, nSize)); }));
}

CPath CPath::TempDir()
{
	return CPath(QueryText([](tchar* pszBuffer, DWORD nSize) { return ::GetTempPathW(nSize, pszBuffer); }));
}

CPath CPath::Application()
{
	std::vector<tchar> vBuffer(MAX_PATH + 1);

	for (;;)
	{
		const DWORD nResult = ::GetModuleFileNameW(NULL, &vBuffer[0], static_cast<DWORD>(vBuffer.size()));

		if (nResult == 0)
			throw Tarvix::Win32Exception(::GetLastError(), L"Failed to retrieve the full path of the module");

		// A result that fills the buffer may have been cut.
		if ((nResult < vBuffer.size()) || (vBuffer.size() >= 32768))
			return CPath(tstring(&vBuffer[0], nResult));

		// Doubling from 261 characters reaches 33408 after seven steps, which is past the limit at
		// which the loop accepts the result.
		vBuffer.resize(vBuffer.size() * 2);
	}
}

CPath CPath::ApplicationDir()
{
	const tstring strPath(Application().c_str());
	const size_t  nSlash = strPath.rfind(L'\\');

	if (nSlash == tstring::npos)
		return CPath();

	// A program in a drive's root folder: keep the root's separator (C:\, not C:).
	if ((nSlash > 0) && (strPath[nSlash - 1] == L':'))
		return CPath(strPath.substr(0, nSlash + 1));

	return CPath(strPath.substr(0, nSlash));
}

CPath CPath::SpecialDir(int iCSIDL)
{
	tchar szPath[MAX_PATH + 1] = { L'\0' };

	if (::SHGetSpecialFolderPathW(NULL, szPath, iCSIDL, FALSE))
		return CPath(szPath);

	// Without an answer from the system, the folder is assumed on the Windows drive: "C:\Windows"
	// has the root "C:\", which gives "C:\Program Files".
	if (iCSIDL == CSIDL_PROGRAM_FILES)
		return CPath(WindowsDir().Root(), L"Program Files");

	if (iCSIDL == CSIDL_APPDATA)
		return ApplicationDir();

	return CPath();
}

CPath operator/(const CPath& oPath, const tchar* pszPath)
{
	// Joins into a copy, so the left operand stays unchanged.
	CPath oResult(oPath);
	oResult /= pszPath;
	return oResult;
}
