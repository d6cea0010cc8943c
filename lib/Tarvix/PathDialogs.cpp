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

// The folder browser's start folder, and whether the browser has selected it.
struct FolderStart
{
	const tchar* m_pszDir;
	bool         m_bSelected;
};

// Wine's folder browser looks for the start folder by comparing the shell's data of each folder
// on the way byte for byte, and that data holds the folder's last access time. Parsing the path
// lists each folder on the way, and the first listing of a folder in a day (or since it changed)
// updates its access time: that attempt then finds nothing and the browser stays at the desktop.
// The next attempt sees the times the first one left behind. (A folder on the way that other
// programs keep changing and listing meanwhile can still outrun the attempts; a folder that is not
// there is simply not found again.)
const int START_SELECT_ATTEMPTS = 3;

// True when the browser's selection is the folder asked for (ignoring case and a trailing '\').
bool IsSameFolder(const tchar* pszSelected, const tchar* pszDir)
{
	tchar szFull[MAX_PATH + 1] = L"";
	DWORD nLength = ::GetFullPathNameW(pszDir, MAX_PATH + 1, szFull, nullptr);

	if ( (nLength == 0) || (nLength > MAX_PATH) )
		return false;

	return CPath(szFull).Compare(pszSelected, true) == 0;
}

void SelectStartFolder(HWND hWnd, FolderStart& rStart)
{
	if ( (rStart.m_pszDir == nullptr) || (rStart.m_pszDir[0] == L'\0') )
		return;

	for (int nAttempt = 0; (nAttempt < START_SELECT_ATTEMPTS) && !rStart.m_bSelected; ++nAttempt)
		::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(rStart.m_pszDir));
}

// Shows the selection's path as the status text and notes whether it is the start folder.
void OnSelectionChanged(HWND hWnd, LPCITEMIDLIST pItemList, FolderStart& rStart)
{
	tchar szPath[MAX_PATH + 1] = L"";

	if ( (pItemList == nullptr) || !::SHGetPathFromIDListW(pItemList, szPath) )
	{
		rStart.m_bSelected = false;
		return;
	}

	::SendMessageW(hWnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(szPath));

	rStart.m_bSelected = (rStart.m_pszDir != nullptr) && IsSameFolder(szPath, rStart.m_pszDir);
}

int CALLBACK BrowseFolderCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
	FolderStart& rStart = *reinterpret_cast<FolderStart*>(lpData);

	if (uMsg == BFFM_INITIALIZED)
		SelectStartFolder(hWnd, rStart);
	else if (uMsg == BFFM_SELCHANGED)
		OnSelectionChanged(hWnd, reinterpret_cast<LPCITEMIDLIST>(lParam), rStart);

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
	FolderStart oStart = { pszDir, false };
	BROWSEINFOW oInfo = {};

	oInfo.hwndOwner      = rParent.m_hWnd;
	oInfo.pszDisplayName = szName;
	oInfo.lpszTitle      = pszTitle;
	oInfo.ulFlags        = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
	oInfo.lpfn           = &BrowseFolderCallback;
	oInfo.lParam         = reinterpret_cast<LPARAM>(&oStart);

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
