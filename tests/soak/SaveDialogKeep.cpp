#include "SaveDialogKeep.hpp"
#include "RemoteProcess.hpp"
#include "SoakFailure.hpp"
#include <commdlg.h>
#include <dlgs.h>
#include <cwchar>
#include <vector>

namespace
{

const int WARM_UP = 2;
const int MEASURED = 6;

// The dialog is confirmed once it has settled, and again at each retry while it stays: an OK the
// dialog takes before it has settled does nothing, and nothing says so. Past the limit it is
// cancelled, and the measure fails.
const UINT SETTLE_MS = 150;
const UINT RETRY_MS  = 500;
const ULONGLONG CONFIRM_LIMIT_MS = 30000;
const UINT_PTR CONFIRM_TIMER = 1;

// The path the dialog is confirmed with, the dialogs made but not yet visible, and how the
// confirming of the one shown goes.
std::wstring      s_strPath;
std::vector<HWND> s_vCreated;
ULONGLONG         s_nStarted = 0;
ULONGLONG         s_nShown = 0;
int               s_nTries = 0;
bool              s_bGaveUp = false;

void CALLBACK Confirm(HWND hDialog, UINT, UINT_PTR, DWORD)
{
	if (::GetTickCount64() - s_nShown > CONFIRM_LIMIT_MS)
	{
		s_bGaveUp = true;
		::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDCANCEL)));
		return;
	}

	// Not while it asks something of its own (it is disabled under its message box).
	if (::IsWindowEnabled(hDialog))
	{
		++s_nTries;
		HWND hName = ::GetDlgItem(hDialog, edt1);
		::SetWindowTextW((hName != NULL) ? hName : ::GetDlgItem(hDialog, cmb13), s_strPath.c_str());
		::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDOK)));
	}

	// Again while the dialog stays (the timer goes with it).
	::SetTimer(hDialog, CONFIRM_TIMER, RETRY_MS, &Confirm);
}

// Confirms each dialog once it is visible and has settled.
void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD)
{
	for (size_t i = 0; i < s_vCreated.size(); )
	{
		HWND hDialog = s_vCreated[i];

		if (::IsWindow(hDialog) && !::IsWindowVisible(hDialog))
		{
			// A dialog that never shows is not waited for either.
			if (::GetTickCount64() - s_nStarted > CONFIRM_LIMIT_MS)
			{
				s_bGaveUp = true;
				::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
			}

			++i;
			continue;
		}

		if (::IsWindow(hDialog))
		{
			s_nShown = ::GetTickCount64();
			::SetTimer(hDialog, CONFIRM_TIMER, SETTLE_MS, &Confirm);
		}

		s_vCreated.erase(s_vCreated.begin() + i);
	}
}

bool IsDialog(HWND hWnd)
{
	wchar_t szClass[16] = L"";
	::GetClassNameW(hWnd, szClass, 16);
	return wcscmp(szClass, L"#32770") == 0;
}

// The dialogs, not the pop-up windows of their controls (a combo box's list never shows).
LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
	if ( (nCode == HCBT_CREATEWND) && ((reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD) == 0)
	  && IsDialog(reinterpret_cast<HWND>(wParam)) )
		s_vCreated.push_back(reinterpret_cast<HWND>(wParam));

	return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

void SaveOnce(const std::wstring& strFolder)
{
	wchar_t szFile[MAX_PATH + 1] = L"";
	OPENFILENAMEW oInfo = {};

	// As the program asks for a CSV file.
	oInfo.lStructSize     = OPENFILENAME_SIZE_VERSION_400W;
	oInfo.lpstrFilter     = L"CSV Files (*.csv)\0*.csv\0All Files (*.*)\0*.*\0";
	oInfo.lpstrFile       = szFile;
	oInfo.nMaxFile        = MAX_PATH + 1;
	oInfo.lpstrInitialDir = strFolder.c_str();
	oInfo.lpstrDefExt     = L"csv";
	oInfo.Flags           = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

	s_nStarted = ::GetTickCount64();
	s_nTries   = 0;
	s_bGaveUp  = false;

	const bool bConfirmed = ::GetSaveFileNameW(&oInfo) != FALSE;

	if (s_bGaveUp)
		throw CSoakFailure("the Save As dialog of the measure did not close within " + std::to_string(CONFIRM_LIMIT_MS / 1000)
			+ " s of its start (confirmed " + std::to_string(s_nTries) + " times)");

	if (!bConfirmed)
		throw CSoakFailure("the Save As dialog of the measure was not confirmed (dialog error "
			+ std::to_string(::CommDlgExtendedError()) + ")");
}

// This process's committed private memory, in KB.
double PrivateKB()
{
	return PrivateBytes(::GetCurrentProcess()) / 1024.0;
}

} // namespace

SoakCounts SaveDialogKeep(const std::wstring& strProbe, const std::wstring& strFolder, const std::wstring& strPath,
	double& dPrivateKB)
{
	typedef DWORD (WINAPI* CountObjects)(void*);

	HMODULE hProbe = ::LoadLibraryW(strProbe.c_str());
	const CountObjects fnCount = (hProbe == NULL) ? nullptr
		: reinterpret_cast<CountObjects>(reinterpret_cast<void*>(::GetProcAddress(hProbe, SOAK_PROBE_ENTRY)));

	if (fnCount == nullptr)
		throw CSoakFailure("the probe cannot be run here: " + Narrow(strProbe));

	s_strPath = strPath;
	HHOOK hHook = ::SetWindowsHookExW(WH_CBT, &CbtProc, NULL, ::GetCurrentThreadId());
	const UINT_PTR nPoll = ::SetTimer(NULL, 0, 20, &Poll);
	SoakCounts oBefore = {};
	SoakCounts oAfter = {};

	try
	{
		// What the first dialogs load once and keep must not count as growth.
		for (int i = 0; i < WARM_UP; ++i)
			SaveOnce(strFolder);

		fnCount(&oBefore);
		const double dBeforeKB = PrivateKB();

		for (int i = 0; i < MEASURED; ++i)
			SaveOnce(strFolder);

		// Memory is read after the first count and before the second, so what the probe itself
		// allocates stays out of the difference.
		dPrivateKB = (PrivateKB() - dBeforeKB) / MEASURED;
		fnCount(&oAfter);
	}
	catch (...)
	{
		::KillTimer(NULL, nPoll);
		::UnhookWindowsHookEx(hHook);
		::FreeLibrary(hProbe);
		throw;
	}

	::KillTimer(NULL, nPoll);
	::UnhookWindowsHookEx(hHook);
	::FreeLibrary(hProbe);

	// Each count's growth over the measured dialogs, a whole number a dialog.
	SoakCounts oKeep = {};
	DWORD SoakCounts::* const apCounts[] = { &SoakCounts::m_nHandles, &SoakCounts::m_nGdi, &SoakCounts::m_nWindows,
		&SoakCounts::m_nMenus, &SoakCounts::m_nAccels, &SoakCounts::m_nIcons };

	for (DWORD SoakCounts::* pCount : apCounts)
	{
		const long nGrowth = static_cast<long>(oAfter.*pCount) - static_cast<long>(oBefore.*pCount);

		// A growth of 12 over 6 dialogs is 2 each; 7 leaves a remainder of 1 and is refused, as it
		// cannot come from an equal amount a dialog.
		if ( (nGrowth < 0) || (nGrowth % MEASURED != 0) )
			throw CSoakFailure("the Save As dialog keeps no steady amount (" + std::to_string(nGrowth) + " over "
				+ std::to_string(MEASURED) + " dialogs)");

		oKeep.*pCount = static_cast<DWORD>(nGrowth / MEASURED);
	}

	return oKeep;
}
