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
// or the next of the queued answers). With a callback set, every top-level window of this thread
// that comes up is handed to the callback instead. A window counts as come up once it is visible
// after its creation, not when it activates: with many programs on one display a new window is
// not always the active one, and a test waiting for its activation waited for ever.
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
		if (m_nPollTimer != 0)
			KillTimer(NULL, m_nPollTimer);

		if (m_nPressTimer != 0)
			KillTimer(NULL, m_nPressTimer);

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
	std::vector<HWND>         m_vCreated;	// not yet visible
	UINT_PTR                  m_nPollTimer = 0;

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

	// Reads the box and presses its button (from the poll timer, inside the box's own loop).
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

		PressUntilGone(hWnd, nButton);

		if (m_fnAfterBox)
			m_fnAfterBox();
	}

	// Presses the button, and again every half second while the box stays, shown and taking
	// input, for 30 s at most: an answer the box does not take is not waited on for ever.
	struct Pressing { HWND m_hWnd; int m_nButton; int m_nTries; };
	std::vector<Pressing> m_vPressing;
	UINT_PTR              m_nPressTimer = 0;

	void PressUntilGone(HWND hWnd, int nButton)
	{
		PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hWnd, nButton)));
		m_vPressing.push_back({ hWnd, nButton, 1 });

		if (m_nPressTimer == 0)
			m_nPressTimer = SetTimer(NULL, 0, 500, &BoxCatcher::PressAgainProc);
	}

	static void CALLBACK PressAgainProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		if (s_pThis == nullptr)
		{
			KillTimer(NULL, nTimerID);
			return;
		}

		std::vector<Pressing>& rPressing = s_pThis->m_vPressing;

		for (size_t i = 0; i < rPressing.size(); )
		{
			Pressing& r = rPressing[i];

			if (!IsWindow(r.m_hWnd) || (r.m_nTries >= 60))
			{
				rPressing.erase(rPressing.begin() + i);
				continue;
			}

			if (IsWindowVisible(r.m_hWnd) && IsWindowEnabled(r.m_hWnd))
			{
				++r.m_nTries;
				PostMessageW(r.m_hWnd, WM_COMMAND, MAKEWPARAM(r.m_nButton, BN_CLICKED),
					reinterpret_cast<LPARAM>(GetDlgItem(r.m_hWnd, r.m_nButton)));
			}

			++i;
		}

		if (rPressing.empty())
		{
			KillTimer(NULL, nTimerID);
			s_pThis->m_nPressTimer = 0;
		}
	}

	// Hands on the windows created since that have become visible (filled in by then); the look
	// goes on, inside whatever message loop runs, while some are still on their way.
	static void CALLBACK PollProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		if (s_pThis == nullptr)
		{
			KillTimer(NULL, nTimerID);
			return;
		}

		std::vector<HWND> vReady;
		std::vector<HWND>& rCreated = s_pThis->m_vCreated;

		for (size_t i = 0; i < rCreated.size(); )
		{
			if (IsWindow(rCreated[i]) && !IsWindowVisible(rCreated[i]))
			{
				++i;
				continue;
			}

			if (IsWindow(rCreated[i]))
				vReady.push_back(rCreated[i]);

			rCreated.erase(rCreated.begin() + i);
		}

		if (rCreated.empty())
		{
			KillTimer(NULL, nTimerID);
			s_pThis->m_nPollTimer = 0;
		}

		for (HWND hWnd : vReady)
		{
			if ( (s_pThis == nullptr) || !IsWindow(hWnd) )
				continue;

			if (s_pThis->m_fnDialog)
			{
				std::function<void(HWND)> fnDialog = s_pThis->m_fnDialog;
				fnDialog(hWnd);
			}
			else if (IsMessageBox(hWnd))
				s_pThis->Handle(hWnd);
		}
	}

	static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		HWND hWnd = reinterpret_cast<HWND>(wParam);

		// Only this thread's windows are the test's (Wine reports other processes' windows too).
		if ( (nCode == HCBT_CREATEWND) && (s_pThis != nullptr)
		  && ((reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD) == 0)
		  && (GetWindowThreadProcessId(hWnd, nullptr) == GetCurrentThreadId()) )
		{
			s_pThis->m_vCreated.push_back(hWnd);

			if (s_pThis->m_nPollTimer == 0)
				s_pThis->m_nPollTimer = SetTimer(NULL, 0, 20, &BoxCatcher::PollProc);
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
