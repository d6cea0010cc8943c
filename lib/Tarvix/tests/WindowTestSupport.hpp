#pragma once
// Helpers of the window-layer tests: a catcher for message boxes and modal dialogs (a CBT hook
// that reads what the user would see and presses a button), a catcher for assertion reports, a
// test application with a frame window, and message pumping.

#include <Tarvix/App.hpp>
#include <Tarvix/CmdCtrl.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/WndMap.hpp>
#include <Tarvix/tests/TarvixTestsRsc.h>
#include <Core/Debug.hpp>
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace TarvixTest
{

// One message box as the user saw it.
struct ShownBox
{
	std::wstring m_strCaption;
	std::wstring m_strText;
	HWND         m_hOwner;
	HICON        m_hIcon;
	bool         m_bHasYes;
	bool         m_bHasNo;
	bool         m_bHasCancel;
};

// While it exists, every message box of this thread is recorded and answered (IDOK by default,
// or the next of the queued answers). With a callback set, every window that activates is handed
// to the callback instead.
class BoxCatcher
{
public:
	BoxCatcher()
	{
		s_pThis = this;
		m_hHook = SetWindowsHookExW(WH_CBT, &BoxCatcher::CbtProc, NULL, GetCurrentThreadId());
	}

	~BoxCatcher()
	{
		UnhookWindowsHookEx(m_hHook);
		s_pThis = nullptr;
	}

	void Answer(int nButton) { m_qAnswers.push_back(nButton); }
	void OnDialog(std::function<void(HWND)> fnCallback) { m_fnDialog = fnCallback; }

	std::vector<ShownBox> m_vBoxes;
	// Runs after each box has been answered (for example to post the test's next step).
	std::function<void()> m_fnAfterBox;

private:
	HHOOK                     m_hHook;
	std::deque<int>           m_qAnswers;
	std::function<void(HWND)> m_fnDialog;
	std::vector<HWND>         m_vPending;

	static BoxCatcher* s_pThis;

	static std::wstring Text(HWND hWnd)
	{
		wchar_t szText[4096] = L"";
		GetWindowTextW(hWnd, szText, 4096);
		return szText;
	}

	static BOOL CALLBACK FindText(HWND hChild, LPARAM lParam)
	{
		ShownBox* pBox = reinterpret_cast<ShownBox*>(lParam);
		wchar_t szClass[64] = L"";

		GetClassNameW(hChild, szClass, 64);

		if (_wcsicmp(szClass, L"Static") == 0)
		{
			LONG nStyle = GetWindowLongW(hChild, GWL_STYLE);

			if ((nStyle & SS_TYPEMASK) == SS_ICON)
				pBox->m_hIcon = reinterpret_cast<HICON>(SendMessageW(hChild, STM_GETICON, 0, 0));
			else if (!Text(hChild).empty())
				pBox->m_strText = Text(hChild);
		}

		return TRUE;
	}

	// A message box is a system dialog that no dialog object handles.
	static bool IsMessageBox(HWND hWnd)
	{
		wchar_t szClass[64] = L"";
		GetClassNameW(hWnd, szClass, 64);

		return (wcscmp(szClass, L"#32770") == 0) && (CWndMap::This().Find(hWnd) == nullptr);
	}

	// Reads the box and presses its button, from a timer inside the box's own message loop (at
	// activation the box may not be filled in yet).
	void Handle(HWND hWnd)
	{
		ShownBox oBox = { Text(hWnd), L"", GetWindow(hWnd, GW_OWNER), NULL,
			GetDlgItem(hWnd, IDYES) != NULL, GetDlgItem(hWnd, IDNO) != NULL,
			GetDlgItem(hWnd, IDCANCEL) != NULL };

		EnumChildWindows(hWnd, &BoxCatcher::FindText, reinterpret_cast<LPARAM>(&oBox));
		m_vBoxes.push_back(oBox);

		int nButton = IDOK;

		if (!m_qAnswers.empty())
		{
			nButton = m_qAnswers.front();
			m_qAnswers.pop_front();
		}

		PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
			reinterpret_cast<LPARAM>(GetDlgItem(hWnd, nButton)));

		if (m_fnAfterBox)
			m_fnAfterBox();
	}

	static void CALLBACK TimerProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		KillTimer(NULL, nTimerID);

		if (s_pThis == nullptr)
			return;

		std::vector<HWND> vPending;
		vPending.swap(s_pThis->m_vPending);

		for (HWND hWnd : vPending)
			if (IsWindow(hWnd))
				s_pThis->Handle(hWnd);
	}

	static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		// Wine also reports activations of other processes' windows (other tests running at the
		// same time): only this thread's windows are the test's.
		if ( (nCode == HCBT_ACTIVATE) && (s_pThis != nullptr)
		  && (GetWindowThreadProcessId(reinterpret_cast<HWND>(wParam), nullptr) == GetCurrentThreadId()) )
		{
			HWND hWnd = reinterpret_cast<HWND>(wParam);

			if (s_pThis->m_fnDialog)
			{
				std::function<void(HWND)> fnDialog = s_pThis->m_fnDialog;
				fnDialog(hWnd);
			}
			else if ( IsMessageBox(hWnd)
			       && (std::find(s_pThis->m_vPending.begin(), s_pThis->m_vPending.end(), hWnd)
			           == s_pThis->m_vPending.end()) )
			{
				s_pThis->m_vPending.push_back(hWnd);
				SetTimer(NULL, 0, 10, &BoxCatcher::TimerProc);
			}
		}

		return CallNextHookEx(NULL, nCode, wParam, lParam);
	}
};

inline BoxCatcher* BoxCatcher::s_pThis = nullptr;

// While it exists, assertion and other debug reports are recorded instead of reported.
class ReportCatcher
{
public:
	ReportCatcher()
	{
		s_pThis = this;
		m_pfnPrevious = Core::SetReportHook(&ReportCatcher::Hook);
	}

	~ReportCatcher()
	{
		Core::SetReportHook(m_pfnPrevious);
		s_pThis = nullptr;
	}

	bool Contains(const char* pszText) const
	{
		for (const std::string& str : m_vReports)
			if (str.find(pszText) != std::string::npos)
				return true;
		return false;
	}

	// A precondition check: in diagnostic builds its report must have come; release builds check
	// nothing, so then no report at all may have come.
	bool ReportedPrecondition(const char* pszText) const
	{
#ifdef _DEBUG
		return Contains(pszText);
#else
		(void)pszText;
		return m_vReports.empty();
#endif
	}

	std::vector<std::string> m_vReports;

private:
	Core::ReportHook m_pfnPrevious;

	static ReportCatcher* s_pThis;

	static bool Hook(int /*nType*/, char* pszMessage, int* pnReturnValue)
	{
		if (s_pThis != nullptr)
			s_pThis->m_vReports.push_back(pszMessage ? pszMessage : "");
		*pnReturnValue = 0;
		return true;
	}
};

inline ReportCatcher* ReportCatcher::s_pThis = nullptr;

// The command table of the test application: command 4010 and the range 4020-4029.
class TestCommands : public CCmdControl
{
public:
	TestCommands() { m_pCmdTable = s_aTable; }

	void OnSingle() { m_vRun.push_back(4010); }
	void OnRange(UINT iCmdID) { m_vRun.push_back(iCmdID); }

	std::vector<UINT> m_vRun;

	static const CMD s_aTable[];
};

inline const CMD TestCommands::s_aTable[] =
{
	CMD_ENTRY(4010, &TestCommands::OnSingle, nullptr, -1),
	CMD_RANGE_ENTRY(4020, 4029, &TestCommands::OnRange, nullptr, -1),
	END_CMD_TABLE
};

// A test application whose main window is a TFrame (constructed after the application, so it
// can register itself with the main thread).
template<class TFrame = CFrameWnd>
class TestApp : public CApp
{
public:
	TestApp()
		: CApp(m_oFrame, m_oCommands), m_oFrame(IDI_TEST_ICON)
	{
		m_Module.SetHandle(GetModuleHandleW(NULL));
		m_strTitle = L"Test App";
	}

	~TestApp()
	{
		if (m_oFrame.m_hWnd != NULL)
			m_oFrame.Destroy();
		DrainQueue();
	}

	// Handles everything waiting, leaving a WM_QUIT in the queue.
	static void DrainQueue()
	{
		MSG oMsg;
		while (PeekMessageW(&oMsg, NULL, 0, 0, PM_REMOVE))
		{
			if (oMsg.message == WM_QUIT)
				break;
			TranslateMessage(&oMsg);
			DispatchMessageW(&oMsg);
		}
	}

	TestCommands m_oCommands;
	TFrame       m_oFrame;
};

// Handles the messages waiting in the queue (WM_QUIT is taken and its code returned, else -1).
inline int PumpMessages()
{
	MSG oMsg;
	while (PeekMessageW(&oMsg, NULL, 0, 0, PM_REMOVE))
	{
		if (oMsg.message == WM_QUIT)
			return static_cast<int>(oMsg.wParam);
		TranslateMessage(&oMsg);
		DispatchMessageW(&oMsg);
	}
	return -1;
}

} // namespace TarvixTest
