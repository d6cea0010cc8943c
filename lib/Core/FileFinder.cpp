#include <Core/FileFinder.hpp>

#include <windows.h>
#include <cwchar>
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
