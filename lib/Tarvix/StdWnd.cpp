/*
 * Passes the messages of a subclassed system control to the window procedure it had before, and
 * detaches the object when the window is destroyed.
 */
#include <Tarvix/StdWnd.hpp>
#include <Core/Debug.hpp>

CStdWnd::CStdWnd()
{
}

CStdWnd::~CStdWnd()
{
}

bool CStdWnd::RegisterClass()
{
	return true;
}

bool CStdWnd::RegisterClass(WNDCLASSW& /*rParams*/)
{
	return true;
}

LRESULT CStdWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	if (uMsg == WM_NCDESTROY)
	{
		// Kept in a local so that the call below does not depend on what Unsubclass() leaves in
		// the member.
		WNDPROC lpfnOldWndProc = m_lpfnOldWndProc;

		Unsubclass();
		OnNCDestroy();

		// The system control frees its own data on this message.
		MsgHandled(false);
		MsgResult((lpfnOldWndProc != nullptr)
			? ::CallWindowProcW(lpfnOldWndProc, hWnd, uMsg, wParam, lParam)
			: ::DefWindowProcW(hWnd, uMsg, wParam, lParam));
		return 0;
	}

	return DefaultWndProc(hWnd, uMsg, wParam, lParam);
}

LRESULT CStdWnd::DefaultWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	ASSERT(m_lpfnOldWndProc != nullptr);

	MsgHandled(false);
	MsgResult((m_lpfnOldWndProc != nullptr)
		? ::CallWindowProcW(m_lpfnOldWndProc, hWnd, uMsg, wParam, lParam)
		: ::DefWindowProcW(hWnd, uMsg, wParam, lParam));

	return 0;
}
