/*
 * Forwards window operations to Win32 through the stored handle. Most methods assert that the
 * handle is set; the message boxes do not, so they also work without a window. Three parts do more
 * than forward: Title sizes a buffer for the text, Centre computes a position and limits it to the
 * monitor, and the message box methods format their text through ShowMsg.
 */
#include <Tarvix/Wnd.hpp>
#include <algorithm>
#include <Tarvix/App.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <cstdarg>
#include <vector>

// Its handle stays null, so it serves as a parent or message box owner, not for the methods that
// assert a window.
CWnd CWnd::g_oDesktop;

CWnd::CWnd()
	: m_hWnd(NULL)
{
}

CWnd::CWnd(HWND hWnd)
	: m_hWnd(hWnd)
{
	ASSERT(hWnd != NULL);
}

CWnd::CWnd(const CWnd& rDialog, int iCtrlID)
	: m_hWnd(NULL)
{
	ASSERT(rDialog.m_hWnd != NULL);

	// If the dialog has no such control, the handle stays null and the assertion below reports it.
	m_hWnd = ::GetDlgItem(rDialog.m_hWnd, iCtrlID);

	ASSERT(m_hWnd != NULL);
}

// The window itself is left alone; ending it takes Destroy or its real owner.
CWnd::~CWnd()
{
}

CRect CWnd::ClientRect() const
{
	ASSERT(m_hWnd != NULL);

	CRect rcClient;
	::GetClientRect(m_hWnd, &rcClient);

	return rcClient;
}

CString CWnd::Title() const
{
	ASSERT(m_hWnd != NULL);

	int nLength = ::GetWindowTextLengthW(m_hWnd);
	// One character more than the length for the terminator. The buffer starts zeroed, so a window
	// without text gives an empty string.
	std::vector<tchar> vBuffer(nLength + 1, L'\0');

	::GetWindowTextW(m_hWnd, vBuffer.data(), nLength + 1);

	return CString(vBuffer.data());
}

void CWnd::Title(const tchar* pszTitle)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszTitle != nullptr);

	::SetWindowTextW(m_hWnd, (pszTitle != nullptr) ? pszTitle : L"");
}

DWORD CWnd::Style() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::ExStyle() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

CRect CWnd::WindowRect() const
{
	ASSERT(m_hWnd != NULL);

	CRect rcWindow;
	::GetWindowRect(m_hWnd, &rcWindow);

	return rcWindow;
}

CRect CWnd::Placement() const
{
	ASSERT(m_hWnd != NULL);

	WINDOWPLACEMENT oPlacement = {};
	// The call fails unless the length is set beforehand.
	oPlacement.length = sizeof(oPlacement);

	::GetWindowPlacement(m_hWnd, &oPlacement);

	// For ordinary top-level windows this is in workspace coordinates, relative to the work area,
	// so it can differ from WindowRect by the space of a taskbar at the top or left.
	return CRect(oPlacement.rcNormalPosition);
}

void CWnd::Move(const CRect& rcNew, bool bRepaint)
{
	// Win32 wants a size, not a far corner: (10, 20, 110, 70) becomes position 10, 20 and size 100
	// x 50.
	Move(rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(), bRepaint);
}

void CWnd::Move(int nX, int nY, int nWidth, int nHeight, bool bRepaint)
{
	ASSERT(m_hWnd != NULL);

	::MoveWindow(m_hWnd, nX, nY, nWidth, nHeight, bRepaint);
}

void CWnd::WindowPos(HWND hInsertAfter, const CRect& rcNew, UINT nFlags)
{
	ASSERT(m_hWnd != NULL);

	::SetWindowPos(m_hWnd, hInsertAfter, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
		nFlags);
}

void CWnd::Show(int nCmdShow)
{
	ASSERT(m_hWnd != NULL);

	::ShowWindow(m_hWnd, nCmdShow);
}

void CWnd::Enable(bool bEnable)
{
	ASSERT(m_hWnd != NULL);

	::EnableWindow(m_hWnd, bEnable);
}

void CWnd::Focus()
{
	ASSERT(m_hWnd != NULL);

	::SetFocus(m_hWnd);
}

bool CWnd::IsVisible() const
{
	ASSERT(m_hWnd != NULL);

	// True only if the parents are visible too; a window merely covered by others still counts as
	// visible.
	return ::IsWindowVisible(m_hWnd) != FALSE;
}

bool CWnd::IsEnabled() const
{
	ASSERT(m_hWnd != NULL);

	return ::IsWindowEnabled(m_hWnd) != FALSE;
}

void CWnd::Invalidate(bool bErase)
{
	ASSERT(m_hWnd != NULL);

	::InvalidateRect(m_hWnd, NULL, bErase);
}

void CWnd::Invalidate(const CRect& rcArea, bool bErase)
{
	ASSERT(m_hWnd != NULL);

	::InvalidateRect(m_hWnd, &rcArea, bErase);
}

void CWnd::Update()
{
	// Paints at once, but only if some part has been invalidated.
	ASSERT(m_hWnd != NULL);

	::UpdateWindow(m_hWnd);
}

void CWnd::Redraw(bool bRedraw)
{
	// Turning redraw on again does not repaint what changed meanwhile; call Invalidate afterwards.
	ASSERT(m_hWnd != NULL);

	::SendMessageW(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}

void CWnd::StartTimer(UINT iTimerID, UINT nInterval)
{
	// Without a callback the ticks arrive as WM_TIMER messages. Starting an id that is already
	// running on this window replaces that timer.
	ASSERT(m_hWnd != NULL);

	::SetTimer(m_hWnd, iTimerID, nInterval, NULL);
}

void CWnd::StopTimer(UINT iTimerID)
{
	ASSERT(m_hWnd != NULL);

	::KillTimer(m_hWnd, iTimerID);
}

LRESULT CWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) const
{
	ASSERT(m_hWnd != NULL);

	return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

bool CWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) const
{
	// Returns before the message is handled, so anything lParam points to must live on until then.
	// False means that it was not queued.
	ASSERT(m_hWnd != NULL);

	return ::PostMessageW(m_hWnd, uMsg, wParam, lParam) != FALSE;
}

void CWnd::Destroy()
{
	ASSERT(m_hWnd != NULL);

	::DestroyWindow(m_hWnd);
}

void CWnd::Centre()
{
	ASSERT(m_hWnd != NULL);

	HWND hParent = ::GetParent(m_hWnd);

	if (hParent == NULL)
		hParent = ::GetDesktopWindow();

	CRect rcParent;
	::GetWindowRect(hParent, &rcParent);

	CRect rcWindow = WindowRect();

	int nLeft = rcParent.left + (rcParent.Width() - rcWindow.Width()) / 2;
	int nTop  = rcParent.top + (rcParent.Height() - rcWindow.Height()) / 2;

	// A window larger than its parent stays on the screen: its top left corner at least.
	if ((Style() & WS_CHILD) == 0)
	{
		// The monitor is chosen by the parent's rectangle, so the window opens on the parent's
		// screen. If the query fails, the position is used without limits.
		MONITORINFO oMonitor = {};
		oMonitor.cbSize = sizeof(oMonitor);

		if (::GetMonitorInfoW(::MonitorFromRect(&rcParent, MONITOR_DEFAULTTONEAREST), &oMonitor))
		{
			const RECT& rcWork = oMonitor.rcWork;

			// With a work area from 0 to 1920, a 400 wide window at 1700 is pulled back to 1520.
			// The maximum is applied last, so a window wider than the work area keeps its left
			// edge visible and overflows to the right.
			nLeft = std::max(std::min(nLeft, static_cast<int>(rcWork.right) - rcWindow.Width()), static_cast<int>(rcWork.left));
			nTop  = std::max(std::min(nTop, static_cast<int>(rcWork.bottom) - rcWindow.Height()), static_cast<int>(rcWork.top));
		}
	}

	::MoveWindow(m_hWnd, nLeft, nTop, rcWindow.Width(), rcWindow.Height(), TRUE);
}

int CWnd::ShowMsg(UINT nFlags, const tchar* pszFormat, va_list args) const
{
	tstring strText = Core::FmtEx(pszFormat, args);
	// Message boxes can be shown before the application object exists; the caption is then empty.
	const tchar* pszCaption = CApp::Exists() ? static_cast<const tchar*>(CApp::This().m_strTitle)
	                                         : L"";

	return ::MessageBoxW(m_hWnd, strText.c_str(), pszCaption, nFlags);
}

// Variable arguments can't be passed on as they are, so this and the three methods below wrap them
// in a va_list for ShowMsg. The first argument is a format: text from elsewhere belongs in an
// argument, or its percent signs would be interpreted.
int CWnd::AlertMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONWARNING | MB_OK, pszFormat, args);
	va_end(args);

	return nResult;
}

int CWnd::NotifyMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONINFORMATION | MB_OK, pszFormat, args);
	va_end(args);

	return nResult;
}

// Returns IDYES, IDNO or IDCANCEL; closing the box also counts as cancel.
int CWnd::QueryMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONQUESTION | MB_YESNOCANCEL, pszFormat, args);
	va_end(args);

	return nResult;
}

int CWnd::FatalMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONERROR | MB_OK, pszFormat, args);
	va_end(args);

	return nResult;
}
