// The file, folder and computer pick dialogs of CPath (they need windows, so they live here).

#include <Tarvix/Path.hpp>
#include <Tarvix/StrArray.hpp>
#include <Tarvix/Wnd.hpp>
#include <Core/Debug.hpp>
#include <commdlg.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <io.h>
#include <vector>

namespace
{

// Frees a shell item list with the shell's allocator.
void FreeItemList(LPITEMIDLIST pItemList)
{
	IMalloc* pMalloc = nullptr;

	HRESULT hResult = ::SHGetMalloc(&pMalloc);

	ASSERT(SUCCEEDED(hResult) && (pMalloc != nullptr));

	if (SUCCEEDED(hResult) && (pMalloc != nullptr))
	{
		pMalloc->Free(pItemList);
		pMalloc->Release();
	}
}

int CALLBACK BrowseFolderCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
	if (uMsg == BFFM_INITIALIZED)
	{
		const tchar* pszDir = reinterpret_cast<const tchar*>(lpData);

		if ( (pszDir != nullptr) && (pszDir[0] != L'\0') )
			::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, lpData);
	}
	else if (uMsg == BFFM_SELCHANGED)
	{
		tchar szPath[MAX_PATH + 1] = L"";

		if ( (lParam != 0)
		  && ::SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(lParam), szPath) )
			::SendMessageW(hWnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(szPath));
	}

	return 0;
}

} // namespace

bool CPath::Select(const CWnd& rParent, DlgMode eMode, const tchar* pszFilter,
	const tchar* pszDefExt, const tchar* pszDir)
{
	tchar szFile[MAX_PATH + 1] = L"";
	OPENFILENAMEW oInfo = {};

	oInfo.lStructSize     = OPENFILENAME_SIZE_VERSION_400W;
	oInfo.hwndOwner       = rParent.m_hWnd;
	oInfo.lpstrFilter     = pszFilter;
	oInfo.lpstrFile       = szFile;
	oInfo.nMaxFile        = MAX_PATH + 1;
	oInfo.lpstrInitialDir = pszDir;
	oInfo.lpstrDefExt     = pszDefExt;

	BOOL bChosen = FALSE;

	switch (eMode)
	{
		case OPEN_FILE:
			oInfo.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
			bChosen = ::GetOpenFileNameW(&oInfo);
			break;

		case SAVE_FILE:
			oInfo.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
			bChosen = ::GetSaveFileNameW(&oInfo);
			break;

		case SELECT_FILE:
			oInfo.lpstrTitle = L"Select";
			oInfo.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
			bChosen = ::GetOpenFileNameW(&oInfo);
			break;

		default:
			ASSERT(false);
			return false;
	}

	if (!bChosen)
		return false;

	*this = szFile;

	return true;
}

bool CPath::SelectFiles(const CWnd& rParent, const tchar* pszFilter, const tchar* pszDefExt,
	const tchar* pszDir, CStrArray& astrFiles)
{
	const size_t nBufferSize = 26000;
	std::vector<tchar> vBuffer(nBufferSize, L'\0');
	OPENFILENAMEW oInfo = {};

	oInfo.lStructSize     = OPENFILENAME_SIZE_VERSION_400W;
	oInfo.hwndOwner       = rParent.m_hWnd;
	oInfo.lpstrFilter     = pszFilter;
	oInfo.lpstrFile       = vBuffer.data();
	oInfo.nMaxFile        = static_cast<DWORD>(nBufferSize);
	oInfo.lpstrInitialDir = pszDir;
	oInfo.lpstrDefExt     = pszDefExt;
	oInfo.lpstrTitle      = L"Select";
	oInfo.Flags           = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;

	if (!::GetOpenFileNameW(&oInfo))
		return false;

	// The last two characters stay terminators, so the walk below always ends inside the buffer.
	vBuffer[nBufferSize - 2] = L'\0';
	vBuffer[nBufferSize - 1] = L'\0';

	const tchar* pszFirst = vBuffer.data();
	struct _stat oInfoFirst;

	if ( (_waccess(pszFirst, 0) != 0) || (_wstat(pszFirst, &oInfoFirst) != 0) )
		return false;

	if ((oInfoFirst.st_mode & _S_IFDIR) == 0)
	{
		astrFiles.Add(CPath(pszFirst));
		return true;
	}

	for (const tchar* pszName = pszFirst + wcslen(pszFirst) + 1; *pszName != L'\0';
		 pszName += wcslen(pszName) + 1)
		astrFiles.Add(CPath(pszFirst, pszName));

	return true;
}

bool CPath::SelectFolder(const CWnd& rParent, const tchar* pszTitle, const tchar* pszDir)
{
	tchar szName[MAX_PATH + 1] = L"";
	BROWSEINFOW oInfo = {};

	oInfo.hwndOwner      = rParent.m_hWnd;
	oInfo.pszDisplayName = szName;
	oInfo.lpszTitle      = pszTitle;
	oInfo.ulFlags        = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
	oInfo.lpfn           = &BrowseFolderCallback;
	oInfo.lParam         = reinterpret_cast<LPARAM>(pszDir);

	LPITEMIDLIST pItemList = ::SHBrowseForFolderW(&oInfo);

	if (pItemList == nullptr)
		return false;

	tchar szPath[MAX_PATH + 1] = L"";
	bool bChosen = ::SHGetPathFromIDListW(pItemList, szPath) != FALSE;

	FreeItemList(pItemList);

	if (!bChosen)
		return false;

	*this = szPath;

	return true;
}

bool CPath::SelectComputer(const CWnd& rParent, const tchar* pszTitle)
{
	tchar szName[MAX_PATH + 1] = L"";
	BROWSEINFOW oInfo = {};

	oInfo.hwndOwner      = rParent.m_hWnd;
	oInfo.pszDisplayName = szName;
	oInfo.lpszTitle      = pszTitle;
	oInfo.ulFlags        = BIF_BROWSEFORCOMPUTER;

	LPITEMIDLIST pItemList = ::SHBrowseForFolderW(&oInfo);

	if (pItemList == nullptr)
		return false;

	FreeItemList(pItemList);

	*this = szName;

	return true;
}
