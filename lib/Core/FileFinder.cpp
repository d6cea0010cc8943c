#include <Core/FileFinder.hpp>

#include <windows.h>
#include <cwchar>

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
	CDirFiles& oFolder = oNode.Data();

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
				oFolder.m_astrDirs.Add(oEntry.cFileName);
		}
		while (::FindNextFileW(oFind.Handle(), &oEntry));
	}

	if (!bRecurse)
		return;

	for (int i = 0; i < static_cast<int>(oFolder.m_astrDirs.Size()); ++i)
	{
		TTreeNode<CDirFiles>* pChild = new TTreeNode<CDirFiles>(CDirFiles(CPath(oFolder.m_oPath, oFolder.m_astrDirs[i])));

		oNode.AddChild(pChild);
		Search(*pChild, pszMask, bRecurse);
	}
}
