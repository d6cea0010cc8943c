#pragma once
// Helpers of the installer's tests: a folder of the test's own, files with known bytes and times,
// shell folders redirected into that folder, shell links read back, a watcher that sees and answers
// every window the installer shows, and a run of the installer as the user would drive it.

#include "../SetupApp.hpp"
#include "../SetupRsc.hpp"
#include <Tarvix/tests/ConfigTestUtils.hpp>
#include <Tarvix/tests/WindowTestSupport.hpp>
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace SetupTest
{

using ConfigTest::ScratchDir;
using ConfigTest::TestName;

// Owns a search handle.
class FindHandle
{
public:
	explicit FindHandle(HANDLE hFind) : m_hFind(hFind) {}
	~FindHandle() { if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind); }
	bool Valid() const { return m_hFind != INVALID_HANDLE_VALUE; }
	HANDLE Get() const { return m_hFind; }

private:
	HANDLE m_hFind;
	FindHandle(const FindHandle&) = delete;
	FindHandle& operator=(const FindHandle&) = delete;
};

// Deletes a folder with everything in it (read-only files too); a missing folder is no error.
inline void RemoveTree(const std::wstring& strFolder)
{
	WIN32_FIND_DATAW oEntry = {};
	{
		FindHandle oFind(::FindFirstFileW((strFolder + L"\\*").c_str(), &oEntry));

		for (bool bMore = oFind.Valid(); bMore; bMore = ::FindNextFileW(oFind.Get(), &oEntry) != FALSE)
		{
			const std::wstring strName = oEntry.cFileName;

			if ( (strName == L".") || (strName == L"..") )
				continue;

			const std::wstring strPath = strFolder + L"\\" + strName;

			::SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);

			if (oEntry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
				RemoveTree(strPath);
			else
				::DeleteFileW(strPath.c_str());
		}
	}
	::RemoveDirectoryW(strFolder.c_str());
}

inline bool Exists(const std::wstring& strPath)
{
	return ::GetFileAttributesW(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void MakeFolder(const std::wstring& strFolder)
{
	::SHCreateDirectoryExW(NULL, strFolder.c_str(), nullptr);
}

inline void WriteBytes(const std::wstring& strPath, const std::string& strBytes)
{
	FILE* pFile = _wfopen(strPath.c_str(), L"wb");
	ASSERT_NE(nullptr, pFile) << std::string(strPath.begin(), strPath.end());
	fwrite(strBytes.data(), 1, strBytes.size(), pFile);
	fclose(pFile);
}

// The file's bytes, or "<missing>".
inline std::string ReadBytes(const std::wstring& strPath)
{
	FILE* pFile = _wfopen(strPath.c_str(), L"rb");
	if (pFile == nullptr)
		return "<missing>";
	std::string strBytes;
	char aBuffer[4096];
	for (size_t n; (n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0; )
		strBytes.append(aBuffer, n);
	fclose(pFile);
	return strBytes;
}

// The last-write time as the system keeps it.
inline FILETIME ModTime(const std::wstring& strPath)
{
	WIN32_FILE_ATTRIBUTE_DATA oData = {};
	::GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &oData);
	return oData.ftLastWriteTime;
}

// Sets the last-write time to a moment given in universal time.
inline void SetModTime(const std::wstring& strPath, WORD nYear, WORD nMonth, WORD nDay, WORD nHour,
                       WORD nMinute, WORD nSecond)
{
	SYSTEMTIME oTime = { nYear, nMonth, 0, nDay, nHour, nMinute, nSecond, 0 };
	FILETIME   oFileTime = {};
	::SystemTimeToFileTime(&oTime, &oFileTime);

	HANDLE hFile = ::CreateFileW(strPath.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
	ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
	EXPECT_TRUE(::SetFileTime(hFile, nullptr, nullptr, &oFileTime));
	::CloseHandle(hFile);
}

inline void SetModTime(const std::wstring& strPath, const FILETIME& oFileTime)
{
	HANDLE hFile = ::CreateFileW(strPath.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
	ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
	EXPECT_TRUE(::SetFileTime(hFile, nullptr, nullptr, &oFileTime));
	::CloseHandle(hFile);
}

// What the conflict dialog shows for a file, worked out through the system's own conversions:
// the local date in the short format, the 24-hour time with seconds, the size.
inline std::wstring ExpectedFileInfo(const std::wstring& strPath)
{
	WIN32_FILE_ATTRIBUTE_DATA oData = {};
	::GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &oData);

	FILETIME   oLocal = {};
	SYSTEMTIME oTime  = {};
	::FileTimeToLocalFileTime(&oData.ftLastWriteTime, &oLocal);
	::FileTimeToSystemTime(&oLocal, &oTime);

	wchar_t szDate[128] = L"";
	wchar_t szTime[128] = L"";
	::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &oTime, nullptr, szDate, 128);
	::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT, &oTime, nullptr, szTime, 128);

	return std::wstring(szDate) + L" " + szTime + L" - " + std::to_wstring(oData.nFileSizeLow) + L" Bytes";
}

// COM for the thread while it exists.
class ComScope
{
public:
	ComScope() : m_bInit(SUCCEEDED(::CoInitialize(nullptr))) {}
	~ComScope() { if (m_bInit) ::CoUninitialize(); }

private:
	bool m_bInit;
	ComScope(const ComScope&) = delete;
	ComScope& operator=(const ComScope&) = delete;
};

// Owns one COM interface pointer.
template<typename T>
class ComRef
{
public:
	ComRef() : m_p(nullptr) {}
	~ComRef() { if (m_p != nullptr) m_p->Release(); }
	T* operator->() const { return m_p; }
	void** Out() { return reinterpret_cast<void**>(&m_p); }
	explicit operator bool() const { return m_p != nullptr; }

private:
	T* m_p;
	ComRef(const ComRef&) = delete;
	ComRef& operator=(const ComRef&) = delete;
};

// A shell link as the shell's link interfaces read it back.
struct LinkInfo
{
	bool         m_bLoaded = false;
	std::wstring m_strTarget;
	std::wstring m_strWorkDir;
	std::wstring m_strDescription;
};

inline LinkInfo ReadLink(const std::wstring& strLink)
{
	LinkInfo oInfo;
	ComScope oCom;
	ComRef<IShellLinkW>  pLink;
	ComRef<IPersistFile> pFile;

	if ( FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, pLink.Out()))
	  || FAILED(pLink->QueryInterface(IID_IPersistFile, pFile.Out()))
	  || FAILED(pFile->Load(strLink.c_str(), STGM_READ)) )
		return oInfo;

	wchar_t szText[MAX_PATH + 1] = L"";
	oInfo.m_bLoaded = true;

	if (SUCCEEDED(pLink->GetPath(szText, MAX_PATH, nullptr, SLGP_RAWPATH)))
		oInfo.m_strTarget = szText;

	szText[0] = L'\0';
	if (SUCCEEDED(pLink->GetWorkingDirectory(szText, MAX_PATH)))
		oInfo.m_strWorkDir = szText;

	szText[0] = L'\0';
	if (SUCCEEDED(pLink->GetDescription(szText, MAX_PATH)))
		oInfo.m_strDescription = szText;

	return oInfo;
}

// While it exists, the desktop, the user's Programs folder and the common Programs folder are
// folders of the test's own. The shell reads them from the registry of the Wine session, which
// every test process shares: a named mutex lets one test at a time redirect them, and the
// previous values come back afterwards (a value left over from a test that died is dropped, so
// the system default applies again).
class ShellFolders
{
public:
	explicit ShellFolders(const std::wstring& strRoot)
		: m_hMutex(::CreateMutexW(nullptr, FALSE, L"SetupTests.ShellFolders")),
		  m_strDesktop(strRoot + L"\\Desktop"), m_strPrograms(strRoot + L"\\Programs"),
		  m_strCommonPrograms(strRoot + L"\\Common Programs")
	{
		if (m_hMutex != NULL)
			::WaitForSingleObject(m_hMutex, 100000);

		MakeFolder(m_strDesktop);
		MakeFolder(m_strPrograms);
		MakeFolder(m_strCommonPrograms);

		Redirect(HKEY_CURRENT_USER, L"Desktop", m_strDesktop);
		Redirect(HKEY_CURRENT_USER, L"Programs", m_strPrograms);
		Redirect(HKEY_LOCAL_MACHINE, L"Common Programs", m_strCommonPrograms);
	}

	~ShellFolders()
	{
		for (auto it = m_vSaved.rbegin(); it != m_vSaved.rend(); ++it)
			Restore(*it);

		if (m_hMutex != NULL)
		{
			::ReleaseMutex(m_hMutex);
			::CloseHandle(m_hMutex);
		}
	}

	const std::wstring& Desktop() const { return m_strDesktop; }
	const std::wstring& Programs() const { return m_strPrograms; }
	const std::wstring& CommonPrograms() const { return m_strCommonPrograms; }

	// The desktop folder is made to point at a folder that does not exist.
	void RemoveDesktop() { RemoveTree(m_strDesktop); }

private:
	struct Saved
	{
		HKEY         m_hRoot;
		std::wstring m_strName;
		bool         m_bPresent;
		DWORD        m_nType;
		std::wstring m_strValue;
	};

	static constexpr const wchar_t* KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

	HANDLE             m_hMutex;
	std::wstring       m_strDesktop;
	std::wstring       m_strPrograms;
	std::wstring       m_strCommonPrograms;
	std::vector<Saved> m_vSaved;

	static bool IsLeftOver(const std::wstring& strValue)
	{
		return strValue.find(L"test-tmp") != std::wstring::npos;
	}

	void Redirect(HKEY hRoot, const wchar_t* pszName, const std::wstring& strFolder)
	{
		Saved oSaved = { hRoot, pszName, false, REG_SZ, L"" };
		HKEY hKey = NULL;

		if (::RegCreateKeyW(hRoot, KEY, &hKey) != ERROR_SUCCESS)
			return;

		wchar_t szValue[1024] = L"";
		DWORD   nSize = sizeof(szValue) - sizeof(wchar_t);

		if (::RegQueryValueExW(hKey, pszName, nullptr, &oSaved.m_nType, reinterpret_cast<BYTE*>(szValue),
		                       &nSize) == ERROR_SUCCESS)
		{
			oSaved.m_strValue = szValue;
			oSaved.m_bPresent = !IsLeftOver(oSaved.m_strValue);
		}

		::RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strFolder.c_str()),
			static_cast<DWORD>((strFolder.size() + 1) * sizeof(wchar_t)));
		::RegCloseKey(hKey);

		m_vSaved.push_back(oSaved);
	}

	static void Restore(const Saved& rSaved)
	{
		HKEY hKey = NULL;

		if (::RegOpenKeyExW(rSaved.m_hRoot, KEY, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
			return;

		if (rSaved.m_bPresent)
			::RegSetValueExW(hKey, rSaved.m_strName.c_str(), 0, rSaved.m_nType,
				reinterpret_cast<const BYTE*>(rSaved.m_strValue.c_str()),
				static_cast<DWORD>((rSaved.m_strValue.size() + 1) * sizeof(wchar_t)));
		else
			::RegDeleteValueW(hKey, rSaved.m_strName.c_str());

		::RegCloseKey(hKey);
	}

	ShellFolders(const ShellFolders&) = delete;
	ShellFolders& operator=(const ShellFolders&) = delete;
};

// One window the installer showed, as the user saw it when it came up.
struct SeenWindow
{
	std::wstring m_strCaption;
	std::wstring m_strText;                   // a message box's text
	bool         m_bMessageBox = false;
	HICON        m_hIcon = NULL;              // a message box's icon
	std::map<int, std::wstring> m_mapTexts;   // a dialog's control texts by id
	std::wstring m_strProgress;               // the progress dialog's label at that moment, if shown
	bool         m_bMainEnabled = false;      // whether the main window took input meanwhile
	int          m_nDefaultID = 0;            // a dialog's default button (DM_GETDEFID)
};

// While it exists, every window of this thread that comes up is recorded: message boxes are
// answered with OK, conflict dialogs with the queued answers (a button id; 0 uses the close box;
// Cancel when none is left), other dialogs are handed to the callback (Cancel without one). The
// callback returns false while the dialog is not ready for it; it is asked again 100 ms later
// (for 20 s at most, then the dialog is cancelled).
class SetupWatcher
{
public:
	SetupWatcher()
	{
		s_pThis = this;
		m_hHook = ::SetWindowsHookExW(WH_CBT, &SetupWatcher::CbtProc, NULL, ::GetCurrentThreadId());
	}

	~SetupWatcher()
	{
		::UnhookWindowsHookEx(m_hHook);
		s_pThis = nullptr;
	}

	void Answer(std::initializer_list<int> lAnswers) { m_qAnswers.insert(m_qAnswers.end(), lAnswers); }

	// Runs on every other dialog once it has come up; when it returns true it has closed it.
	std::function<bool(HWND)> m_fnDialog;
	// Runs when a conflict dialog has come up, before it is answered.
	std::function<void()> m_fnOnConflict;

	std::vector<SeenWindow> m_vSeen;

	std::vector<SeenWindow> Boxes() const { return Select([](const SeenWindow& r) { return r.m_bMessageBox; }); }
	std::vector<SeenWindow> Captioned(const wchar_t* pszCaption) const
	{
		return Select([pszCaption](const SeenWindow& r) { return !r.m_bMessageBox && (r.m_strCaption == pszCaption); });
	}

private:
	HHOOK             m_hHook;
	std::deque<int>   m_qAnswers;
	std::vector<HWND> m_vPending;

	static SetupWatcher* s_pThis;

	std::vector<SeenWindow> Select(std::function<bool(const SeenWindow&)> fnWanted) const
	{
		std::vector<SeenWindow> vResult;
		for (const SeenWindow& r : m_vSeen)
			if (fnWanted(r))
				vResult.push_back(r);
		return vResult;
	}

	static std::wstring Text(HWND hWnd)
	{
		wchar_t szText[4096] = L"";
		::GetWindowTextW(hWnd, szText, 4096);
		return szText;
	}

	static BOOL CALLBACK ReadChild(HWND hChild, LPARAM lParam)
	{
		SeenWindow& rSeen = *reinterpret_cast<SeenWindow*>(lParam);
		const int   nID   = ::GetDlgCtrlID(hChild);
		wchar_t     szClass[64] = L"";

		::GetClassNameW(hChild, szClass, 64);

		if ( (_wcsicmp(szClass, L"Static") == 0) && ((::GetWindowLongW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) )
			rSeen.m_hIcon = reinterpret_cast<HICON>(::SendMessageW(hChild, STM_GETICON, 0, 0));
		else if ( (_wcsicmp(szClass, L"Static") == 0) && rSeen.m_bMessageBox && !Text(hChild).empty() )
			rSeen.m_strText = Text(hChild);

		rSeen.m_mapTexts[nID] = Text(hChild);
		return TRUE;
	}

	static BOOL CALLBACK FindProgress(HWND hWnd, LPARAM lParam)
	{
		if (::IsWindowVisible(hWnd) && (Text(hWnd) == L"Installing"))
			*reinterpret_cast<std::wstring*>(lParam) = Text(::GetDlgItem(hWnd, IDC_PROGRESS_TEXT));
		return TRUE;
	}

	static bool IsMessageBox(HWND hWnd)
	{
		wchar_t szClass[64] = L"";
		::GetClassNameW(hWnd, szClass, 64);
		// The installer's own dialogs are mapped objects; the folder browser holds a tree.
		return (wcscmp(szClass, L"#32770") == 0) && (CWndMap::This().Find(hWnd) == nullptr)
		    && (::FindWindowExW(hWnd, NULL, L"SysTreeView32", nullptr) == NULL);
	}

	void Handle(HWND hWnd)
	{
		SeenWindow oSeen;
		oSeen.m_strCaption  = Text(hWnd);
		oSeen.m_bMessageBox = IsMessageBox(hWnd);
		::EnumChildWindows(hWnd, &SetupWatcher::ReadChild, reinterpret_cast<LPARAM>(&oSeen));
		::EnumThreadWindows(::GetCurrentThreadId(), &SetupWatcher::FindProgress,
			reinterpret_cast<LPARAM>(&oSeen.m_strProgress));
		oSeen.m_bMainEnabled = App.m_oAppWnd.Exists() && App.m_oAppWnd.IsEnabled();
		oSeen.m_nDefaultID = LOWORD(::SendMessageW(hWnd, DM_GETDEFID, 0, 0));
		m_vSeen.push_back(oSeen);

		if (oSeen.m_bMessageBox)
			::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
				reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, IDOK)));
		else if (oSeen.m_strCaption == L"Install Conflict")
		{
			if (m_fnOnConflict)
				m_fnOnConflict();
			AnswerConflict(hWnd);
		}
		else if (oSeen.m_strCaption == L"Installing")
			return;
		else
			HandleDialog(hWnd);
	}

	void HandleDialog(HWND hWnd)
	{
		if ( m_fnDialog && (m_nDialogTries++ < 200) && !m_fnDialog(hWnd) )
		{
			m_vRetry.push_back(hWnd);
			::SetTimer(NULL, 0, 100, &SetupWatcher::RetryProc);
			return;
		}

		if (!m_fnDialog || (m_nDialogTries > 200))
			::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);

		m_nDialogTries = 0;
	}

	int               m_nDialogTries = 0;
	std::vector<HWND> m_vRetry;

	static void CALLBACK RetryProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		::KillTimer(NULL, nTimerID);

		if (s_pThis == nullptr)
			return;

		std::vector<HWND> vRetry;
		vRetry.swap(s_pThis->m_vRetry);

		for (HWND hWnd : vRetry)
			if (::IsWindow(hWnd))
				s_pThis->HandleDialog(hWnd);
	}

	void AnswerConflict(HWND hWnd)
	{
		int nAnswer = IDCANCEL;

		if (!m_qAnswers.empty())
		{
			nAnswer = m_qAnswers.front();
			m_qAnswers.pop_front();
		}

		if (nAnswer == 0)
			::PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
		else
			::PostMessageW(::GetDlgItem(hWnd, nAnswer), BM_CLICK, 0, 0);
	}

	static void CALLBACK TimerProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		::KillTimer(NULL, nTimerID);

		if (s_pThis == nullptr)
			return;

		std::vector<HWND> vPending;
		vPending.swap(s_pThis->m_vPending);

		for (HWND hWnd : vPending)
			if (::IsWindow(hWnd))
				s_pThis->Handle(hWnd);
	}

	static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		HWND hWnd = reinterpret_cast<HWND>(wParam);

		// Only this thread's dialogs and boxes (other tests run at the same time on the display).
		if ( (nCode == HCBT_ACTIVATE) && (s_pThis != nullptr)
		  && (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId())
		  && (hWnd != App.m_oAppWnd.Handle())
		  && (std::find(s_pThis->m_vPending.begin(), s_pThis->m_vPending.end(), hWnd) == s_pThis->m_vPending.end())
		  && !s_pThis->Seen(hWnd) )
		{
			s_pThis->m_vPending.push_back(hWnd);
			::SetTimer(NULL, 0, 20, &SetupWatcher::TimerProc);
		}

		return ::CallNextHookEx(NULL, nCode, wParam, lParam);
	}

	// A window seen already (the progress dialog activates again after each conflict).
	std::vector<HWND> m_vSeenWindows;
	bool Seen(HWND hWnd)
	{
		if (std::find(m_vSeenWindows.begin(), m_vSeenWindows.end(), hWnd) != m_vSeenWindows.end())
			return true;
		m_vSeenWindows.push_back(hWnd);
		return false;
	}
};

inline SetupWatcher* SetupWatcher::s_pThis = nullptr;

// The options dialog's controls as the user works them.
inline HWND Control(int nID) { return ::GetDlgItem(App.m_oAppWnd.m_oAppDlg.Handle(), nID); }
inline void Click(int nID) { ::SendMessageW(Control(nID), BM_CLICK, 0, 0); }
inline bool IsChecked(int nID) { return ::SendMessageW(Control(nID), BM_GETCHECK, 0, 0) == BST_CHECKED; }
inline bool IsEnabled(int nID) { return ::IsWindowEnabled(Control(nID)) != FALSE; }
inline void SetChecked(int nID, bool bChecked) { if (IsChecked(nID) != bChecked) Click(nID); }
inline void SetText(int nID, const std::wstring& str) { ::SetWindowTextW(Control(nID), str.c_str()); }
inline std::wstring TextOf(int nID)
{
	wchar_t szText[1024] = L"";
	::GetWindowTextW(Control(nID), szText, 1024);
	return szText;
}
inline std::vector<std::wstring> ComboItems(int nID)
{
	std::vector<std::wstring> vItems;
	const int nCount = static_cast<int>(::SendMessageW(Control(nID), CB_GETCOUNT, 0, 0));
	for (int i = 0; i < nCount; ++i)
	{
		wchar_t szItem[MAX_PATH + 1] = L"";
		::SendMessageW(Control(nID), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szItem));
		vItems.push_back(szItem);
	}
	return vItems;
}

// Starts the installer on a script as the program does, lets fnChoose work the options dialog,
// presses the button (Install unless another is given) and runs the message loop until the
// program ends. Returns whether start-up succeeded.
inline bool RunSetup(const std::wstring& strScript, std::function<void()> fnChoose = nullptr,
                     int nButton = IDC_INSTALL)
{
	App.m_oScript = CIniFile(strScript.c_str());

	if (!App.OnOpen())
		return false;

	if (fnChoose)
		fnChoose();

	::PostMessageW(Control(nButton), BM_CLICK, 0, 0);
	App.Run();

	return true;
}

// A setup script: the [Version] and [Main] entries and the three lists, as lines of the file.
struct Script
{
	std::string              m_strVersion = "1.2";
	std::vector<std::string> m_vMain = { "Title=Widget Setup", "Product=Widget" };
	std::vector<std::string> m_vFiles;
	std::vector<std::string> m_vShortcuts;
	std::vector<std::string> m_vDeskIcons;
	std::string              m_strExtra;	// raw lines at the end

	std::string Text() const
	{
		std::string str = "[Version]\r\nVersion=" + m_strVersion + "\r\n\r\n[Main]\r\n";
		for (const std::string& strLine : m_vMain)
			str += strLine + "\r\n";
		str += List("File", m_vFiles) + List("Shortcut", m_vShortcuts) + List("DeskIcon", m_vDeskIcons);
		return str + m_strExtra;
	}

	static std::string List(const std::string& strItem, const std::vector<std::string>& vItems)
	{
		if (vItems.empty())
			return std::string();
		std::string str = "\r\n[" + strItem + "s]\r\nCount=" + std::to_string(vItems.size()) + "\r\n";
		for (size_t i = 0; i < vItems.size(); ++i)
			str += strItem + "[" + std::to_string(i) + "]=" + vItems[i] + "\r\n";
		return str;
	}
};

// A test's own folder in the scratch space (deleted before and after), holding its installation
// set ("set", with the script Setup.ini) and the place it installs to ("Program Files\Widget").
// Every test checks that nothing tripped a precondition and that the installer's windows are gone.
class SetupTestBase : public ::testing::Test
{
protected:
	SetupTestBase()
		: m_strRoot(ScratchDir() + L"\\Setup-" + TestName()),
		  m_strSet(m_strRoot + L"\\set"),
		  m_strTarget(m_strRoot + L"\\Program Files\\Widget")
	{
	}

	void SetUp() override
	{
		RemoveTree(m_strRoot);
		MakeFolder(m_strSet);
	}

	void TearDown() override
	{
		if (App.m_oAppWnd.Exists())
			App.m_oAppWnd.Destroy();
		TarvixTest::PumpMessages();

		m_pShell.reset();
		RemoveTree(m_strRoot);

		EXPECT_TRUE(m_oReports.m_vReports.empty())
			<< (m_oReports.m_vReports.empty() ? std::string() : m_oReports.m_vReports.front());
	}

	// The test's own desktop and Programs folders, until the test ends.
	ShellFolders& UseOwnShellFolders()
	{
		if (!m_pShell)
			m_pShell.reset(new ShellFolders(m_strRoot + L"\\shell"));
		return *m_pShell;
	}

	// A file of the installation set.
	std::wstring AddFile(const std::wstring& strName, const std::string& strBytes)
	{
		const std::wstring strPath = m_strSet + L"\\" + strName;
		WriteBytes(strPath, strBytes);
		return strPath;
	}

	std::wstring WriteScript(const Script& oScript)
	{
		WriteBytes(ScriptPath(), oScript.Text());
		return ScriptPath();
	}

	std::wstring ScriptPath() const { return m_strSet + L"\\Setup.ini"; }
	std::wstring SetFile(const std::wstring& strName) const { return m_strSet + L"\\" + strName; }
	std::wstring Installed(const std::wstring& strName) const { return m_strTarget + L"\\" + strName; }

	// Options that install into the test's target folder and nothing more.
	std::function<void()> IntoTarget(std::function<void()> fnMore = nullptr) const
	{
		const std::wstring strTarget = m_strTarget;
		return [strTarget, fnMore]()
		{
			SetText(IDC_FOLDER, strTarget);
			if (fnMore)
				fnMore();
		};
	}

	TarvixTest::ReportCatcher     m_oReports;
	std::wstring                  m_strRoot;
	std::wstring                  m_strSet;
	std::wstring                  m_strTarget;
	std::unique_ptr<ShellFolders> m_pShell;
};

// The system's shared icons, as a message box shows them.
inline HICON ErrorIcon() { return ::LoadIconW(NULL, IDI_HAND); }
inline HICON InfoIcon() { return ::LoadIconW(NULL, IDI_ASTERISK); }
inline HICON WarningIcon() { return ::LoadIconW(NULL, IDI_EXCLAMATION); }

} // namespace SetupTest

namespace SetupTest
{

// The system's text for an error code, as a message shows it (trimmed).
inline std::wstring SystemText(DWORD dwError)
{
	wchar_t szText[1024] = L"";
	::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError,
		LANG_USER_DEFAULT, szText, 1024, nullptr);
	std::wstring strText = szText;
	while (!strText.empty() && iswspace(strText.back()))
		strText.pop_back();
	return strText;
}

} // namespace SetupTest
