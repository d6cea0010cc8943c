#pragma once
// Helpers of the query tool's tests: the real application object opened and closed as the program
// does it, with settings of the test's own; a script of what the user does in each dialog and
// message box that appears; and readers of what the user sees (titles, menu items, grid cells).

#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Hadrix/tests/ODBCTestDrivers.hpp>
#include <Tarvix/tests/ConfigTestUtils.hpp>
#include <Tarvix/Clipboard.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/WndMap.hpp>
#include <gtest/gtest.h>
#include <deque>
#include <fstream>
#include <map>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlwapi.h>

namespace OrvidTest
{

using ConfigTest::FreshFolder;
using ConfigTest::ScratchDir;
using ConfigTest::TestName;

inline std::wstring Text(HWND hWnd)
{
	const int nLength = ::GetWindowTextLengthW(hWnd);
	std::wstring strText(nLength + 1, L'\0');

	::GetWindowTextW(hWnd, &strText[0], nLength + 1);
	strText.resize(nLength);

	return strText;
}

inline std::wstring ItemText(HWND hDialog, int nID)
{
	return Text(::GetDlgItem(hDialog, nID));
}

inline void SetItemText(HWND hDialog, int nID, const std::wstring& strText)
{
	::SetDlgItemTextW(hDialog, nID, strText.c_str());
}

inline bool IsItemEnabled(HWND hDialog, int nID)
{
	return ::IsWindowEnabled(::GetDlgItem(hDialog, nID)) != FALSE;
}

// Presses a button as the user does (the dialog gets BN_CLICKED).
inline void Click(HWND hDialog, int nID)
{
	::SendMessageW(::GetDlgItem(hDialog, nID), BM_CLICK, 0, 0);
}

// Types characters into a control as the keyboard does (each one through WM_CHAR).
inline void Type(HWND hDialog, int nID, const std::wstring& strText)
{
	HWND hControl = ::GetDlgItem(hDialog, nID);

	for (wchar_t c : strText)
		::SendMessageW(hControl, WM_CHAR, c, 0);
}

// Appends a line (UTF-8) to a file of the test run's scratch folder: what the tests saw, kept for
// the scan of the run's artifacts for passwords.
inline void LogArtifact(const wchar_t* pszFile, const std::wstring& strLine)
{
	const std::wstring strPath = ScratchDir() + L"\\" + pszFile;
	FILE* pFile = _wfopen(strPath.c_str(), L"ab");

	if (pFile == nullptr)
		return;

	const std::string strBytes = OdbcTest::Narrow(strLine) + "\n";
	fwrite(strBytes.data(), 1, strBytes.size(), pFile);
	fclose(pFile);
}

// A password a test types at connect time: the scan of the run's artifacts looks for it.
inline void NoteSecret(const std::wstring& strPassword)
{
	if (!strPassword.empty())
		LogArtifact(L"typed-secrets.list", strPassword);
}

// One message box as the user saw it.
struct ShownBox
{
	std::wstring m_strCaption;
	std::wstring m_strText;
	UINT         m_nIcon;	// MB_ICONWARNING, MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONERROR or 0
	bool         m_bHasNo;
};

// What the user does with the windows that come up: each dialog or message box of this thread that
// appears takes the next step of the script, inside its own message loop. A window that comes
// when no step is left is recorded as unexpected and cancelled, so a test never hangs on it.
// The progress dialog of a statement (Executing) is apart: it comes only when the statement takes
// longer than half a second, which depends on the machine's load, so it takes the next of the
// progress steps, and without one it is left to close by itself, seen by nobody.
class UserScript
{
public:
	typedef std::function<void(HWND)> Step;

	// One script at a time: a second one would see every window twice.
	UserScript()
	{
		EXPECT_EQ(nullptr, s_pThis) << "a UserScript is already running";
		s_pThis = this;
		m_hHook = ::SetWindowsHookExW(WH_CBT, &UserScript::CbtProc, NULL, ::GetCurrentThreadId());
	}

	~UserScript()
	{
		if (m_nPollTimer != 0)
			::KillTimer(NULL, m_nPollTimer);

		::UnhookWindowsHookEx(m_hHook);
		s_pThis = nullptr;

		for (const std::wstring& strCaption : m_vStayed)
			ADD_FAILURE() << "the window \"" << OdbcTest::Narrow(strCaption) << "\" stayed after "
			              << (TRY_LIMIT / TRY_INTERVAL) << " tries of its step; it was cancelled";
	}

	// The next window that appears gets the step.
	UserScript& Then(Step fnStep)
	{
		m_qSteps.push_back(fnStep);
		return *this;
	}

	// The next progress dialog of a statement gets the step.
	UserScript& Progress(Step fnStep)
	{
		m_qProgressSteps.push_back(fnStep);
		return *this;
	}

	// The next window is a message box: it is read and answered with the button.
	UserScript& Answer(int nButton)
	{
		return Then([nButton](HWND hBox) { PressBoxButton(hBox, nButton); });
	}

	// The next window is cancelled once it has settled (a system dialog ignores an early Cancel).
	UserScript& Cancel()
	{
		return Then([](HWND hDialog)
		{
			UntilGone(hDialog, SETTLE_DELAY, [hDialog]()
			{
				::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
					reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDCANCEL)));
			});
		});
	}

	// The next pop-up menu that opens gets the keys (a mnemonic, or arrows and Return).
	UserScript& MenuKeys(std::vector<WPARAM> vKeys)
	{
		m_qMenuKeys.push_back(vKeys);
		return *this;
	}

	// Forgets the menu keys no menu took (a menu that never came, or one closed before its keys).
	void DropMenuKeys() { m_qMenuKeys.clear(); }

	// The next window is a system file dialog: once it has settled, the file name is typed into
	// its name box and the dialog confirmed.
	UserScript& ChooseFile(const std::wstring& strPath)
	{
		return Then([strPath](HWND hDialog)
		{
			UntilGone(hDialog, SETTLE_DELAY, [hDialog, strPath]()
			{
				::SendMessageW(hDialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(strPath.c_str()));
				::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
					reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDOK)));
			});
		});
	}

	// Runs the action after the delay, inside whatever message loop runs then.
	static void Delay(UINT nMilliseconds, std::function<void()> fnAction)
	{
		const UINT_PTR nTimer = ::SetTimer(NULL, 0, nMilliseconds, &UserScript::DelayProc);
		Delayed()[nTimer] = fnAction;
	}

	// Runs the action after the delay, and again while the window stays, is shown and takes input
	// (not while a box of its own asks something): a system dialog that has not settled ignores
	// what it is told, and says nothing of it. A window still there after TRY_LIMIT milliseconds
	// is cancelled, and the script fails the test.
	static void UntilGone(HWND hWnd, UINT nDelay, std::function<void()> fnAction)
	{
		if (nDelay == 0)
			TryUntilGone(hWnd, fnAction, 0);
		else
			Delay(nDelay, [hWnd, fnAction]() { TryUntilGone(hWnd, fnAction, 0); });
	}

	static const UINT SETTLE_DELAY = 150;
	static const UINT TRY_INTERVAL = 500;
	static const UINT TRY_LIMIT    = 30000;

	// Whether a script is running (one at a time).
	static bool Active() { return s_pThis != nullptr; }

	// A text of every box and window seen, for failure messages.
	std::string Seen() const
	{
		std::wstring strSeen;

		for (const std::wstring& strCaption : m_vCaptions)
			strSeen += L"[" + strCaption + L"] ";

		for (const ShownBox& rBox : m_vBoxes)
			strSeen += L"\"" + rBox.m_strText + L"\" ";

		return OdbcTest::Narrow(strSeen);
	}

	size_t StepsLeft() const { return m_qSteps.size() + m_qProgressSteps.size() + m_qMenuKeys.size(); }
	int    MenusShown() const { return m_nMenus; }

	std::vector<ShownBox>     m_vBoxes;
	std::vector<std::wstring> m_vCaptions;		// of every window that appeared, in order
	std::vector<std::wstring> m_vUnexpected;	// captions of windows no step was left for
	std::vector<std::wstring> m_vStayed;		// captions of windows whose step never took

	static bool IsMessageBox(HWND hWnd)
	{
		return (ClassOf(hWnd) == L"#32770") && (CWndMap::This().Find(hWnd) == nullptr)
		    && (::GetDlgItem(hWnd, 0xFFFF) != NULL);
	}

	// Pressed again while the box stays.
	static void PressBoxButton(HWND hBox, int nButton)
	{
		UntilGone(hBox, 0, [hBox, nButton]()
		{
			::PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
				reinterpret_cast<LPARAM>(::GetDlgItem(hBox, nButton)));
		});
	}

private:
	HHOOK             m_hHook;
	std::deque<Step>  m_qSteps;
	std::deque<Step>  m_qProgressSteps;
	std::set<HWND>    m_setSeen;
	std::vector<HWND> m_vPending;
	std::deque<std::vector<WPARAM>> m_qMenuKeys;
	HWND              m_hMenu = NULL;
	int               m_nMenus = 0;
	UINT_PTR          m_nPollTimer = 0;

	static UserScript* s_pThis;

	static void TryUntilGone(HWND hWnd, std::function<void()> fnAction, UINT nWaited)
	{
		if (!::IsWindow(hWnd))
			return;

		if (nWaited >= TRY_LIMIT)
		{
			if (s_pThis != nullptr)
				s_pThis->m_vStayed.push_back(Text(hWnd));

			::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
			return;
		}

		if (::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd))
			fnAction();

		Delay(TRY_INTERVAL, [hWnd, fnAction, nWaited]() { TryUntilGone(hWnd, fnAction, nWaited + TRY_INTERVAL); });
	}

	static std::map<UINT_PTR, std::function<void()>>& Delayed()
	{
		static std::map<UINT_PTR, std::function<void()>> s_mapDelayed;
		return s_mapDelayed;
	}

	static void CALLBACK DelayProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		::KillTimer(NULL, nTimerID);

		auto it = Delayed().find(nTimerID);

		if (it == Delayed().end())
			return;

		std::function<void()> fnAction = it->second;
		Delayed().erase(it);
		fnAction();
	}

	static std::wstring ClassOf(HWND hWnd)
	{
		wchar_t szClass[64] = L"";
		::GetClassNameW(hWnd, szClass, 64);
		return szClass;
	}

	static BOOL CALLBACK ReadBoxText(HWND hChild, LPARAM lParam)
	{
		ShownBox* pBox = reinterpret_cast<ShownBox*>(lParam);

		if ( (ClassOf(hChild) == L"Static") && (::GetDlgCtrlID(hChild) == 0xFFFF) )
			pBox->m_strText = Text(hChild);

		return TRUE;
	}

	static UINT IconOf(HWND hBox)
	{
		// The box's icon is the static control stc1.
		HICON hIcon = reinterpret_cast<HICON>(::SendDlgItemMessageW(hBox, 0x0440, STM_GETICON, 0, 0));

		const struct { LPCWSTR m_pszIcon; UINT m_nFlag; } aIcons[] =
		{
			{ IDI_WARNING, MB_ICONWARNING }, { IDI_INFORMATION, MB_ICONINFORMATION },
			{ IDI_QUESTION, MB_ICONQUESTION }, { IDI_ERROR, MB_ICONERROR },
		};

		for (const auto& rIcon : aIcons)
			if (hIcon == ::LoadIconW(NULL, rIcon.m_pszIcon))
				return rIcon.m_nFlag;

		return 0;
	}

	static bool IsProgressDialog(HWND hWnd)
	{
		return (CWndMap::This().Find(hWnd) != nullptr) && (::GetDlgItem(hWnd, IDC_EXEC_ROWS) != NULL);
	}

	void Handle(HWND hWnd)
	{
		if (IsProgressDialog(hWnd))
		{
			if (m_qProgressSteps.empty())
				return;

			m_vCaptions.push_back(Text(hWnd));
			Step fnStep = m_qProgressSteps.front();
			m_qProgressSteps.pop_front();
			fnStep(hWnd);
			return;
		}

		m_vCaptions.push_back(Text(hWnd));

		if (IsMessageBox(hWnd))
		{
			ShownBox oBox = { Text(hWnd), L"", IconOf(hWnd), ::GetDlgItem(hWnd, IDNO) != NULL };
			::EnumChildWindows(hWnd, &UserScript::ReadBoxText, reinterpret_cast<LPARAM>(&oBox));
			m_vBoxes.push_back(oBox);
			LogArtifact(L"message-boxes.log", oBox.m_strCaption + L": " + oBox.m_strText);
		}

		if (m_qSteps.empty())
		{
			m_vUnexpected.push_back(Text(hWnd));
			const int nButton = ::GetDlgItem(hWnd, IDCANCEL) ? IDCANCEL : IDOK;
			UntilGone(hWnd, 0, [hWnd, nButton]() { ::PostMessageW(hWnd, WM_COMMAND, nButton, 0); });
			return;
		}

		Step fnStep = m_qSteps.front();
		m_qSteps.pop_front();
		fnStep(hWnd);
	}

	// Looks at the dialogs created since: one that has become visible is ready for its step (it
	// is filled in by then). The look goes on while some are still on their way.
	static void CALLBACK PollProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		if (s_pThis == nullptr)
		{
			::KillTimer(NULL, nTimerID);
			return;
		}

		std::vector<HWND> vReady;
		std::vector<HWND>& rCreated = s_pThis->m_vPending;

		for (size_t i = 0; i < rCreated.size(); )
		{
			HWND hWnd = rCreated[i];

			if (!::IsWindow(hWnd) || ::IsWindowVisible(hWnd))
			{
				if (::IsWindow(hWnd) && s_pThis->m_setSeen.insert(hWnd).second)
					vReady.push_back(hWnd);

				rCreated.erase(rCreated.begin() + i);
				continue;
			}

			++i;
		}

		if (rCreated.empty())
		{
			::KillTimer(NULL, nTimerID);
			s_pThis->m_nPollTimer = 0;
		}

		for (HWND hWnd : vReady)
			if ( (s_pThis != nullptr) && ::IsWindow(hWnd) )
				s_pThis->Handle(hWnd);
	}

	// Presses the keys of the menu that opened (or escapes it when none are left).
	static void CALLBACK MenuTimerProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		::KillTimer(NULL, nTimerID);

		if ( (s_pThis == nullptr) || !::IsWindow(s_pThis->m_hMenu) )
			return;

		std::vector<WPARAM> vKeys = { VK_ESCAPE };

		if (!s_pThis->m_qMenuKeys.empty())
		{
			vKeys = s_pThis->m_qMenuKeys.front();
			s_pThis->m_qMenuKeys.pop_front();
		}

		for (WPARAM nKey : vKeys)
		{
			::PostMessageW(s_pThis->m_hMenu, WM_KEYDOWN, nKey, 0);
			::PostMessageW(s_pThis->m_hMenu, WM_KEYUP, nKey, 0xC0000000);
		}
	}

	static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		HWND hWnd = reinterpret_cast<HWND>(wParam);

		if ( (s_pThis != nullptr) && (nCode == HCBT_CREATEWND) && (ClassOf(hWnd) == L"#32768") )
		{
			s_pThis->m_hMenu = hWnd;
			++s_pThis->m_nMenus;
			::SetTimer(NULL, 0, 50, &UserScript::MenuTimerProc);
		}

		if ( (s_pThis != nullptr) && (nCode == HCBT_DESTROYWND) )
			s_pThis->m_setSeen.erase(hWnd);

		// This thread's dialogs and boxes as they are made (not as they activate: with many
		// programs on one display a new window is not always the active one), each once.
		if ( (s_pThis != nullptr) && (nCode == HCBT_CREATEWND) && (ClassOf(hWnd) == L"#32770")
		  && ((reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD) == 0)
		  && (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) )
		{
			s_pThis->m_vPending.push_back(hWnd);

			if (s_pThis->m_nPollTimer == 0)
				s_pThis->m_nPollTimer = ::SetTimer(NULL, 0, 20, &UserScript::PollProc);
		}

		return ::CallNextHookEx(NULL, nCode, wParam, lParam);
	}
};

inline UserScript* UserScript::s_pThis = nullptr;

// Handles what waits in the queue as the program's loop does (message filters first); true when
// WM_QUIT came (it is taken).
inline bool Pump()
{
	return !CApp::This().m_MainThread.ProcessMsgQueue(false);
}

// The clipboard's text after a click that opens a popup menu, given the key. Another program's
// window coming up on the shared display takes the activation and closes a menu before its key:
// then the click is made again, as a person would. pnClicks, if given, counts the clicks made.
inline std::wstring CopiedWithMenu(UserScript& rUser, WPARAM nKey, HWND hOwner, const std::function<void()>& fnClick,
	int* pnClicks = nullptr)
{
	const wchar_t* const pszUntouched = L"<untouched by the menu>";
	std::wstring strText = pszUntouched;

	for (int nTry = 0; (nTry < 3) && (strText == pszUntouched); ++nTry)
	{
		CClipboard::CopyText(hOwner, pszUntouched);
		rUser.DropMenuKeys();
		rUser.MenuKeys({ nKey });
		fnClick();

		CString strPasted;
		strText = CClipboard::PasteText(strPasted) ? std::wstring(strPasted.c_str()) : L"<no text>";

		if (pnClicks != nullptr)
			++*pnClicks;
	}

	return strText;
}

// A file's bytes as they are on disk (empty when it cannot be read).
inline std::string FileBytes(const std::wstring& strPath)
{
	std::ifstream oFile(strPath.c_str(), std::ios::binary);
	std::ostringstream oText;

	oText << oFile.rdbuf();

	return oText.str();
}

// Writes the bytes over the file.
inline void WriteFileBytes(const std::wstring& strPath, const std::string& strBytes)
{
	std::ofstream oFile(strPath.c_str(), std::ios::binary | std::ios::trunc);

	oFile << strBytes;
}

// The Windows path of a path on the Unix side (Wine's drive Z: is the Unix root).
inline std::wstring WindowsPath(const std::wstring& strUnix)
{
	std::wstring strPath = L"Z:" + strUnix;

	for (wchar_t& c : strPath)
		if (c == L'/')
			c = L'\\';

	return strPath;
}

// The registry key of the test's settings: HKCU\Software\OrvidTests\<test>\Orvid.
inline std::wstring SettingsKey()
{
	return L"Software\\OrvidTests\\" + TestName() + L"\\Orvid";
}

// A saved connection to the driver's test database, and the test login's password (below).
inline CConConfig TestConnection(const OdbcTest::Driver& rDriver, const wchar_t* pszName);
inline std::wstring TestPassword(const OdbcTest::Driver& rDriver);

// The application as the program runs it, with settings under a key of the test's own. Opening
// and closing the store happen while no other test has the test program's ini file.
class AppTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		App.m_strPublisher = L"OrvidTests\\" + TestName();
		App.m_iCmdShow = SW_SHOWNORMAL;
		// The statement history of the test's own, in the run's scratch folder (which the scan
		// for secrets reads).
		App.m_oHistory.SetPath(ScratchDir() + L"\\" + TestName() + L".history");
		::DeleteFileW(App.m_oHistory.Path().c_str());
		DeleteSettings();
	}

	void TearDown() override
	{
		// What the test typed is not to be saved.
		App.m_bModified = false;

		if (App.m_AppWnd.Exists())
			Close();

		DeleteSettings();
	}

	// The shared parent key stays: deleting it while another test creates its own key under it
	// would make that test's key vanish (ERROR_KEY_DELETED).
	void DeleteSettings()
	{
		::SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\OrvidTests\\" + TestName()).c_str());
	}

	// CApp::Open as the entry point calls it; true when the main window exists.
	bool Open()
	{
		ConfigTest::DefaultIniLock oLock;
		std::unique_ptr<UserScript> pGuard(UserScript::Active() ? nullptr : new UserScript);

		const bool bOpened = App.Open();

		if (pGuard && !pGuard->m_vCaptions.empty())
			ADD_FAILURE() << "unexpected windows while opening: " << pGuard->Seen();

		return bOpened;
	}

	// The user closes the window (every question answered by the script); then the loop ends and
	// the settings are saved as after the program's loop. False when the window stayed open.
	bool Close()
	{
		// Without a script of the test's, a window that comes up fails the test instead of
		// waiting for a user.
		std::unique_ptr<UserScript> pGuard(UserScript::Active() ? nullptr : new UserScript);

		App.m_AppWnd.SendMessage(WM_CLOSE);

		if (App.m_AppWnd.Exists())
			return false;

		while (!Pump())
			::Sleep(1);

		{
			ConfigTest::DefaultIniLock oLock;
			App.Close();
		}

		if (pGuard && !pGuard->m_vCaptions.empty())
			ADD_FAILURE() << "unexpected windows while closing: " << pGuard->Seen();

		return true;
	}

	// A menu command as the user chooses it. Without a script of the test's, a window that comes
	// up fails the test instead of waiting for a user.
	static void Command(UINT iCmdID)
	{
		std::unique_ptr<UserScript> pGuard(UserScript::Active() ? nullptr : new UserScript);

		App.m_AppWnd.SendMessage(WM_COMMAND, iCmdID);
		Pump();

		if (pGuard && !pGuard->m_vCaptions.empty())
			ADD_FAILURE() << "unexpected windows after command " << iCmdID << ": " << pGuard->Seen();
	}

	static bool MenuEnabled(UINT iCmdID)
	{
		return App.m_AppWnd.Menu()->IsCmdEnabled(iCmdID);
	}

	static std::wstring MenuText(UINT iCmdID)
	{
		wchar_t szText[1024] = L"";
		::GetMenuStringW(App.m_AppWnd.Menu()->Handle(), iCmdID, szText, 1024, MF_BYCOMMAND);
		return szText;
	}

	static std::wstring Title()
	{
		return Text(App.m_AppWnd.Handle());
	}

	static CAppDlg& MainDlg() { return App.m_AppWnd.AppDlg(); }
	static CTableGrid& Grid() { return MainDlg().Grid(); }

	// A cell as the grid shows it (asked from the list view, as painting does).
	static std::wstring Cell(int nRow, int nColumn)
	{
		wchar_t szText[512] = L"";
		LVITEMW oItem = {};

		oItem.iSubItem   = nColumn;
		oItem.pszText    = szText;
		oItem.cchTextMax = 512;
		Grid().SendMessage(LVM_GETITEMTEXTW, nRow, reinterpret_cast<LPARAM>(&oItem));

		return szText;
	}

	static std::wstring Header(int nColumn)
	{
		wchar_t szText[256] = L"";
		LVCOLUMNW oColumn = {};

		oColumn.mask       = LVCF_TEXT;
		oColumn.pszText    = szText;
		oColumn.cchTextMax = 256;
		Grid().SendMessage(LVM_GETCOLUMNW, nColumn, reinterpret_cast<LPARAM>(&oColumn));

		return szText;
	}

	static int ColumnWidth(int nColumn)
	{
		return static_cast<int>(Grid().SendMessage(LVM_GETCOLUMNWIDTH, nColumn));
	}

	static int HeaderCount()
	{
		HWND hHeader = reinterpret_cast<HWND>(Grid().SendMessage(LVM_GETHEADER));
		return static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0));
	}

	static std::wstring Query()
	{
		return Text(MainDlg().Editor().Handle());
	}

	// The user types the text into the editor (it becomes modified).
	static void TypeQuery(const std::wstring& strText)
	{
		for (wchar_t c : strText)
			MainDlg().Editor().SendMessage(WM_CHAR, c);
		Pump();
	}

	// Replaces the editor's text and selection as if typed, without typing each character.
	static void SetQuery(const std::wstring& strText, int nSelStart = 0, int nSelEnd = 0)
	{
		MainDlg().Editor().Text(strText.c_str());
		MainDlg().Editor().SendMessage(EM_SETSEL, nSelStart, nSelEnd);
		Pump();
	}

	// A saved connection added to the list; returns its index.
	// Connects to the test PostgreSQL server as the user would (a saved connection of that name),
	// then again with the driver handing over a thousand rows at a time, so that only the program
	// holds a whole result.
	static void OpenStreamingPostgres(const wchar_t* pszName)
	{
		App.m_AppCmds.OpenConnection(AddConnection(TestConnection(OdbcTest::POSTGRES, pszName)), L"orvid_test",
			TestPassword(OdbcTest::POSTGRES).c_str());
		ASSERT_TRUE(App.m_oConnection.IsOpen());
		App.m_oConnection.Close();
		App.m_oConnection.Open((OdbcTest::Env("ORVID_TEST_PG") + L"UseDeclareFetch=1;Fetch=1000;").c_str());
	}

	static size_t AddConnection(const CConConfig& rConfig)
	{
		App.m_apConConfigs.push_back(Core::SharedPtr<CConConfig>(new CConConfig(rConfig)));
		return App.m_apConConfigs.size() - 1;
	}
};

// A connection record for the driver's test database (a SQLite file of the test's own, or a test
// server's database through its DSN with a login).
inline CConConfig TestConnection(const OdbcTest::Driver& rDriver, const wchar_t* pszName)
{
	CConConfig oConfig;

	oConfig.m_strName = pszName;

	if (rDriver.Server())
	{
		oConfig.m_strDSN    = rDriver.m_bPostgres ? L"OrvidTestPG" : L"OrvidTestMariaDB";
		oConfig.m_eSecurity = CConConfig::SECURITY_LOGIN;
		oConfig.m_strLogin  = L"orvid_test";
	}
	else
	{
		std::wstring strFile = TestName();

		for (wchar_t& c : strFile)
			if (!iswalnum(c))
				c = L'_';

		oConfig.m_strDriver   = L"SQLite3";
		oConfig.m_strDatabase = (OdbcTest::Env("ORVID_TEST_TMP_UNIX") + L"/" + strFile + L".db").c_str();
	}

	return oConfig;
}

// The password of the driver's test login (empty for SQLite).
inline std::wstring TestPassword(const OdbcTest::Driver& rDriver)
{
	if (rDriver.m_bPostgres)
		return OdbcTest::Env("ORVID_TEST_PG_PASSWORD");

	return rDriver.m_bMariaDB ? OdbcTest::Env("ORVID_TEST_MARIADB_PASSWORD") : std::wstring();
}

// Runs statements on the driver's test database outside the program (to prepare tables).
inline void Prepare(const OdbcTest::Driver& rDriver, const CConConfig& rConfig,
	std::initializer_list<const wchar_t*> lStatements)
{
	CODBCSource oSource;

	try
	{
		oSource.Open(rConfig.ConnectionString(rConfig.m_strLogin, TestPassword(rDriver).c_str()));

		for (const wchar_t* pszStatement : lStatements)
			oSource.ExecStmt(pszStatement);
	}
	catch (const CSQLException& e)
	{
		ADD_FAILURE() << OdbcTest::Narrow(OdbcTest::Wide(e.m_strError));
	}
}

} // namespace OrvidTest

#include <algorithm>
#include <map>

// Readers and actions of the connection dialogs' tests: what a person sees in combo boxes, list
// boxes and list views, and the keys and double-clicks they use on them.
namespace OrvidTest
{

// A key pressed and released on a control, as the keyboard sends it to the focus.
inline void PressKey(HWND hDialog, int nID, UINT nKey)
{
	HWND hControl = ::GetDlgItem(hDialog, nID);

	::SendMessageW(hControl, WM_KEYDOWN, nKey, 1);
	::SendMessageW(hControl, WM_KEYUP, nKey, 0xC0000001);
}

inline std::vector<std::wstring> ComboItems(HWND hDialog, int nID)
{
	std::vector<std::wstring> vItems;
	const int nCount = static_cast<int>(::SendDlgItemMessageW(hDialog, nID, CB_GETCOUNT, 0, 0));

	for (int i = 0; i < nCount; ++i)
	{
		std::wstring strItem(::SendDlgItemMessageW(hDialog, nID, CB_GETLBTEXTLEN, i, 0) + 1, L'\0');
		::SendDlgItemMessageW(hDialog, nID, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&strItem[0]));
		vItems.push_back(strItem.c_str());
	}

	return vItems;
}

// The text of the combo's selected item, or "<none>".
inline std::wstring ComboSelection(HWND hDialog, int nID)
{
	const int nItem = static_cast<int>(::SendDlgItemMessageW(hDialog, nID, CB_GETCURSEL, 0, 0));

	return (nItem < 0) ? std::wstring(L"<none>") : ComboItems(hDialog, nID).at(nItem);
}

inline std::vector<std::wstring> ListBoxItems(HWND hDialog, int nID)
{
	std::vector<std::wstring> vItems;
	const int nCount = static_cast<int>(::SendDlgItemMessageW(hDialog, nID, LB_GETCOUNT, 0, 0));

	for (int i = 0; i < nCount; ++i)
	{
		std::wstring strItem(::SendDlgItemMessageW(hDialog, nID, LB_GETTEXTLEN, i, 0) + 1, L'\0');
		::SendDlgItemMessageW(hDialog, nID, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&strItem[0]));
		vItems.push_back(strItem.c_str());
	}

	return vItems;
}

inline int ListBoxSelection(HWND hDialog, int nID)
{
	return static_cast<int>(::SendDlgItemMessageW(hDialog, nID, LB_GETCURSEL, 0, 0));
}

// A double-click on a list box item (the list box tells its dialog with LBN_DBLCLK).
inline void DoubleClickListBoxItem(HWND hDialog, int nID, int nItem)
{
	HWND hList = ::GetDlgItem(hDialog, nID);
	RECT rcItem = {};

	::SendMessageW(hList, LB_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rcItem));

	const LPARAM lPoint = MAKELPARAM((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);

	::SendMessageW(hList, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
	::SendMessageW(hList, WM_LBUTTONUP, 0, lPoint);
	::SendMessageW(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint);
	::SendMessageW(hList, WM_LBUTTONUP, 0, lPoint);
}

inline int ListViewCount(HWND hDialog, int nID)
{
	return static_cast<int>(::SendDlgItemMessageW(hDialog, nID, LVM_GETITEMCOUNT, 0, 0));
}

// The selected item of a list view, or -1.
inline int ListViewSelection(HWND hDialog, int nID)
{
	return static_cast<int>(::SendDlgItemMessageW(hDialog, nID, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
		LVNI_SELECTED));
}

inline std::wstring ListViewCell(HWND hDialog, int nID, int nItem, int nColumn)
{
	wchar_t szText[1024] = L"";
	LVITEMW oItem = {};

	oItem.iSubItem   = nColumn;
	oItem.pszText    = szText;
	oItem.cchTextMax = 1024;
	::SendDlgItemMessageW(hDialog, nID, LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&oItem));

	return szText;
}

// Every row of a list view as its cells joined by "|".
inline std::vector<std::wstring> ListViewRows(HWND hDialog, int nID, int nColumns)
{
	std::vector<std::wstring> vRows;

	for (int i = 0; i < ListViewCount(hDialog, nID); ++i)
	{
		std::wstring strRow;

		for (int j = 0; j < nColumns; ++j)
			strRow += (j > 0 ? L"|" : L"") + ListViewCell(hDialog, nID, i, j);

		vRows.push_back(strRow);
	}

	return vRows;
}

// A double-click on a list view item, where it shows on the screen.
inline void DoubleClickListViewItem(HWND hDialog, int nID, int nItem)
{
	HWND hList = ::GetDlgItem(hDialog, nID);
	RECT rcItem = {};

	rcItem.left = LVIR_LABEL;
	::SendMessageW(hList, LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rcItem));
	::SendMessageW(hList, WM_LBUTTONDBLCLK, MK_LBUTTON,
		MAKELPARAM((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2));
	::SendMessageW(hList, WM_LBUTTONUP, 0,
		MAKELPARAM((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2));
}

// The control with the focus in the dialog as the user finds it there: the windows of other test
// programs may have taken the activation meanwhile, and the dialog gives its control the focus
// back when it is active again.
inline HWND DialogFocus(HWND hDialog)
{
	if (::GetActiveWindow() != hDialog)
		::SetActiveWindow(hDialog);

	return ::GetFocus();
}

// Every value stored under a registry key, as "section/key" -> value ("" section: the key
// itself).
inline void ReadStoredValues(HKEY hParent, const std::wstring& strPath, const std::wstring& strSection,
	std::map<std::wstring, std::wstring>& mapValues)
{
	HKEY hKey = NULL;

	if (::RegOpenKeyExW(hParent, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
		return;

	std::vector<std::wstring> vSubKeys;
	wchar_t szName[256];
	std::vector<wchar_t> vData(4096);

	for (DWORD i = 0; ; ++i)
	{
		DWORD nName = 256;
		DWORD nData = static_cast<DWORD>((vData.size() - 1) * sizeof(wchar_t));
		DWORD nType = 0;

		std::fill(vData.begin(), vData.end(), L'\0');

		if (::RegEnumValueW(hKey, i, szName, &nName, nullptr, &nType, reinterpret_cast<BYTE*>(vData.data()),
		                    &nData) != ERROR_SUCCESS)
			break;

		mapValues[strSection + L"/" + szName] = vData.data();
	}

	for (DWORD i = 0; ; ++i)
	{
		DWORD nName = 256;

		if (::RegEnumKeyExW(hKey, i, szName, &nName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
			break;

		vSubKeys.push_back(szName);
	}

	::RegCloseKey(hKey);

	for (const std::wstring& strSubKey : vSubKeys)
		ReadStoredValues(hParent, strPath + L"\\" + strSubKey, strSubKey, mapValues);
}

inline std::map<std::wstring, std::wstring> StoredValues(const std::wstring& strKey)
{
	std::map<std::wstring, std::wstring> mapValues;

	ReadStoredValues(HKEY_CURRENT_USER, strKey, L"", mapValues);

	return mapValues;
}

// Nothing came up that the script had no step for, and every step ran.
inline void ExpectScriptDone(const UserScript& rUser)
{
	EXPECT_TRUE(rUser.m_vUnexpected.empty()) << OdbcTest::Narrow(rUser.m_vUnexpected.front());
	EXPECT_EQ(0u, rUser.StepsLeft());
}

// A saved connection through a data source name.
inline CConConfig DsnConnection(const wchar_t* pszName, const wchar_t* pszDSN,
	int eSecurity = CConConfig::SECURITY_NONE, const wchar_t* pszLogin = L"")
{
	CConConfig oConfig;

	oConfig.m_strName   = pszName;
	oConfig.m_strDSN    = pszDSN;
	oConfig.m_eSecurity = eSecurity;
	oConfig.m_strLogin  = pszLogin;

	return oConfig;
}

} // namespace OrvidTest
