#include <Core/FileFinder.hpp>

#include <windows.h>
#include <cwchar>
#include <string>
#include <vector>

namespace
{

//! The system's directory search, closed when the object goes.
class CFindHandle
{
public:
	explicit CFindHandle(HANDLE hFind)
		: m_hFind(hFind)
	{ }

	~CFindHandle()
	{
		if (IsValid())
			::FindClose(m_hFind);
	}

	bool IsValid() const		{ return m_hFind != INVALID_HANDLE_VALUE; }
	HANDLE Handle() const		{ return m_hFind; }

private:
	HANDLE	m_hFind;

	CFindHandle(const CFindHandle&) = delete;
	CFindHandle& operator=(const CFindHandle&) = delete;
};

//! A handle to a file or folder opened only to ask who it is, closed when the object goes.
class CFileHandle
{
public:
	explicit CFileHandle(const tchar* pszPath)
		: m_hFile(::CreateFileW(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
		                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr))
	{ }

	~CFileHandle()
	{
		if (IsValid())
			::CloseHandle(m_hFile);
	}

	bool IsValid() const		{ return m_hFile != INVALID_HANDLE_VALUE; }
	HANDLE Handle() const		{ return m_hFile; }

private:
	HANDLE	m_hFile;

	CFileHandle(const CFileHandle&) = delete;
	CFileHandle& operator=(const CFileHandle&) = delete;
};

//! The volume and file index of a folder, which tell two paths to one folder apart from two
//! folders; false when the folder cannot be opened.
bool FolderIdentity(const tchar* pszPath, BY_HANDLE_FILE_INFORMATION& oInfo)
{
	CFileHandle oFolder(pszPath);

	return oFolder.IsValid() && ::GetFileInformationByHandle(oFolder.Handle(), &oInfo);
}

//! Whether the node's folder is also the folder of one of its ancestors: a link back up the tree,
//! which would make the search endless.
bool RevisitsAnAncestor(const TTreeNode<CDirFiles>& oNode)
{
	BY_HANDLE_FILE_INFORMATION oFolder;

	if (!FolderIdentity(oNode.Data().m_oPath, oFolder))
		return false;

	for (const TTreeNode<CDirFiles>* pAncestor = oNode.Parent(); pAncestor != nullptr; pAncestor = pAncestor->Parent())
	{
		BY_HANDLE_FILE_INFORMATION oAncestor;

		if (FolderIdentity(pAncestor->Data().m_oPath, oAncestor)
		 && (oAncestor.dwVolumeSerialNumber == oFolder.dwVolumeSerialNumber)
		 && (oAncestor.nFileIndexHigh == oFolder.nFileIndexHigh)
		 && (oAncestor.nFileIndexLow == oFolder.nFileIndexLow))
			return true;
	}

	return false;
}

//! Whether two characters are equal ignoring case, as the file system compares names.
bool SameChar(wchar_t cName, wchar_t cMask)
{
	return (cName == cMask) || (::CompareStringOrdinal(&cName, 1, &cMask, 1, TRUE) == CSTR_EQUAL);
}

//! Whether the long name matches the mask ('*' any run of characters, '?' any one character,
//! ignoring case; "*.*" matches every name). The system's find functions also match the mask
//! against the generated short (8.3) names, so "*.sql" finds "data.sqlite" (DATA~1.SQL) and
//! "query.sql~": what they return is checked again here.
bool MatchesMask(const wchar_t* pszName, const wchar_t* pszMask)
{
	// A mask with folders in front: its last part is what the names are matched against.
	for (const wchar_t* psz = pszMask; *psz != L'\0'; ++psz)
	{
		if ((*psz == L'\\') || (*psz == L'/'))
			pszMask = psz + 1;
	}

	if (std::wcscmp(pszMask, L"*.*") == 0)
		return true;

	// A mask ending in '.' stands for names without an extension ("*." finds "README").
	const size_t nMask = std::wcslen(pszMask);

	if ((nMask > 1) && (pszMask[nMask - 1] == L'.'))
	{
		if (std::wcschr(pszName, L'.') != nullptr)
			return false;

		const std::wstring strMask(pszMask, nMask - 1);

		return MatchesMask(pszName, strMask.c_str());
	}

	const wchar_t* pszStar     = nullptr;	// The mask just after the last '*' seen.
	const wchar_t* pszStarName = nullptr;	// Where the name was when that '*' was seen.

	while (*pszName != L'\0')
	{
		if (*pszMask == L'*')
		{
			pszStar     = ++pszMask;
			pszStarName = pszName;
		}
		else if ((*pszMask != L'\0') && ((*pszMask == L'?') || SameChar(*pszName, *pszMask)))
		{
			++pszMask;
			++pszName;
		}
		else if (pszStar != nullptr)
		{
			pszMask = pszStar;
			pszName = ++pszStarName;
		}
		else
			return false;
	}

	while (*pszMask == L'*')
		++pszMask;

	return (*pszMask == L'\0');
}

//! Whether the name is one of the entries "." and "..".
bool IsDotEntry(const wchar_t* pszName)
{
	return (std::wcscmp(pszName, L".") == 0) || (std::wcscmp(pszName, L"..") == 0);
}

}

void CFileFinder::Find(const tchar* pszPath, const tchar* pszMask, bool bRecurse, TTree<CDirFiles>& oTree)
{
	ASSERT(pszPath != nullptr);
	ASSERT(pszMask != nullptr);

	oTree.Clear();

	TTreeNode<CDirFiles>* pRoot = new TTreeNode<CDirFiles>(CDirFiles(CPath((pszPath != nullptr) ? pszPath : L"")));

	oTree.SetRoot(pRoot);

	if (pszMask != nullptr)
		Search(*pRoot, pszMask, bRecurse);
}

void CFileFinder::Search(TTreeNode<CDirFiles>& oNode, const tchar* pszMask, bool bRecurse)
{
	CDirFiles&        oFolder = oNode.Data();
	std::vector<bool> vLinks;		// Which sub-folders are links (reparse points).

	{
		const CPath      oQuery(oFolder.m_oPath, pszMask);
		WIN32_FIND_DATAW oEntry;
		CFindHandle      oFind(::FindFirstFileW(oQuery, &oEntry));

		if (!oFind.IsValid())
			return;

		do
		{
			if (!MatchesMask(oEntry.cFileName, pszMask))
				continue;

			if ((oEntry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
				oFolder.m_astrFiles.Add(oEntry.cFileName);
			else if (!IsDotEntry(oEntry.cFileName))
			{
				oFolder.m_astrDirs.Add(oEntry.cFileName);
				vLinks.push_back((oEntry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
			}
		}
		while (::FindNextFileW(oFind.Handle(), &oEntry));
	}

	if (!bRecurse)
		return;

	for (int i = 0; i < static_cast<int>(oFolder.m_astrDirs.Size()); ++i)
	{
		TTreeNode<CDirFiles>* pChild = new TTreeNode<CDirFiles>(CDirFiles(CPath(oFolder.m_oPath, oFolder.m_astrDirs[i])));

		oNode.AddChild(pChild);

		// Only a link can lead back up the tree; such a folder keeps its node, with empty lists.
		if (vLinks[i] && RevisitsAnAncestor(*pChild))
			continue;

		Search(*pChild, pszMask, bRecurse);
	}
}
