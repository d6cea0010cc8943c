#pragma once
// Sees every window the installer shows and answers it as a user would.

#include "../SetupApp.hpp"
#include "../SetupRsc.hpp"
#include <Tarvix/WndMap.hpp>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

namespace SetupTest
{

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
		m_hLabelHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &SetupWatcher::LabelProc, NULL, ::GetCurrentThreadId());
	}

	~SetupWatcher()
	{
		if (m_nPostTimer != 0)
			::KillTimer(NULL, m_nPostTimer);

		::UnhookWindowsHookEx(m_hLabelHook);
		::UnhookWindowsHookEx(m_hHook);
		s_pThis = nullptr;
	}

	void Answer(std::initializer_list<int> lAnswers) { m_qAnswers.insert(m_qAnswers.end(), lAnswers); }

	// Runs on every other dialog once it has come up; when it returns true it has closed it.
	std::function<bool(HWND)> m_fnDialog;
	// Runs when a conflict dialog has come up, before it is answered.
	std::function<void()> m_fnOnConflict;

	std::vector<SeenWindow> m_vSeen;
	// Every text the progress dialog's label was given, in order (what a window's texts are when
	// it is looked at depends on how soon the look comes).
	std::vector<std::wstring> m_vProgressTexts;

	std::vector<SeenWindow> Boxes() const { return Select([](const SeenWindow& r) { return r.m_bMessageBox; }); }
	std::vector<SeenWindow> Captioned(const wchar_t* pszCaption) const
	{
		return Select([pszCaption](const SeenWindow& r) { return !r.m_bMessageBox && (r.m_strCaption == pszCaption); });
	}

private:
	HHOOK             m_hHook;
	HHOOK             m_hLabelHook;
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
			PostUntilGone(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, IDOK)));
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
			PostUntilGone(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
		else
			PostUntilGone(::GetDlgItem(hWnd, nAnswer), BM_CLICK, 0, 0);
	}

	// Posts the answer, and again every half second while the window stays, shown and taking
	// input, for 30 s at most: an answer the window does not take is not waited on for ever.
	struct Posting { HWND m_hWnd; UINT m_uMsg; WPARAM m_wParam; LPARAM m_lParam; int m_nTries; };
	std::vector<Posting> m_vPosting;
	UINT_PTR             m_nPostTimer = 0;

	void PostUntilGone(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
	{
		::PostMessageW(hWnd, uMsg, wParam, lParam);
		m_vPosting.push_back({ hWnd, uMsg, wParam, lParam, 1 });

		if (m_nPostTimer == 0)
			m_nPostTimer = ::SetTimer(NULL, 0, 500, &SetupWatcher::PostAgainProc);
	}

	static void CALLBACK PostAgainProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		if (s_pThis == nullptr)
		{
			::KillTimer(NULL, nTimerID);
			return;
		}

		std::vector<Posting>& rPosting = s_pThis->m_vPosting;

		for (size_t i = 0; i < rPosting.size(); )
		{
			Posting& r = rPosting[i];

			if (!::IsWindow(r.m_hWnd) || (r.m_nTries >= 60))
			{
				rPosting.erase(rPosting.begin() + i);
				continue;
			}

			if (::IsWindowVisible(r.m_hWnd) && ::IsWindowEnabled(r.m_hWnd))
			{
				++r.m_nTries;
				::PostMessageW(r.m_hWnd, r.m_uMsg, r.m_wParam, r.m_lParam);
			}

			++i;
		}

		if (rPosting.empty())
		{
			::KillTimer(NULL, nTimerID);
			s_pThis->m_nPostTimer = 0;
		}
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

	static LRESULT CALLBACK LabelProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		const CWPSTRUCT& rCall = *reinterpret_cast<const CWPSTRUCT*>(lParam);

		if ( (nCode == HC_ACTION) && (s_pThis != nullptr) && (rCall.message == WM_SETTEXT)
		  && (::GetDlgCtrlID(rCall.hwnd) == IDC_PROGRESS_TEXT) && (rCall.lParam != 0) )
			s_pThis->m_vProgressTexts.push_back(reinterpret_cast<const wchar_t*>(rCall.lParam));

		return ::CallNextHookEx(NULL, nCode, wParam, lParam);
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

} // namespace SetupTest
