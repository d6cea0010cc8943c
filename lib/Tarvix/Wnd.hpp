#pragma once
// A window handle wrapper. The object does not own the window unless a derived class says so; the
// wrappers are thin calls of the Win32 functions they are named after and require a window.

#include <Core/Types.hpp>
#include <Tarvix/Point.hpp>
#include <Tarvix/Rect.hpp>
#include <Tarvix/Size.hpp>
#include <Tarvix/String.hpp>
#include <windows.h>

class CWnd
{
public:
	// No window.
	CWnd();
	// An existing window (non-null).
	explicit CWnd(HWND hWnd);
	// The control of a dialog (GetDlgItem); the control must exist.
	CWnd(const CWnd& rDialog, int iCtrlID);
	virtual ~CWnd();

	// GetClientRect.
	virtual CRect ClientRect() const;

	HWND Handle() const { return m_hWnd; }
	bool Exists() const { return m_hWnd != NULL; }

	// GetWindowTextW / SetWindowTextW (the title must be non-null).
	CString Title() const;
	void Title(const tchar* pszTitle);

	// GetWindowLongW with GWL_STYLE / GWL_EXSTYLE.
	DWORD Style() const;
	DWORD ExStyle() const;

	// GetWindowRect (screen coordinates).
	CRect WindowRect() const;
	// The normal (restored) rectangle of GetWindowPlacement, also while maximised or minimised.
	CRect Placement() const;

	// MoveWindow.
	void Move(const CRect& rcNew, bool bRepaint = true);
	void Move(int nX, int nY, int nWidth, int nHeight, bool bRepaint = true);
	// SetWindowPos.
	void WindowPos(HWND hInsertAfter, const CRect& rcNew, UINT nFlags);

	// ShowWindow, EnableWindow, SetFocus, IsWindowVisible, IsWindowEnabled.
	void Show(int nCmdShow = SW_SHOW);
	void Enable(bool bEnable = true);
	void Focus();
	bool IsVisible() const;
	bool IsEnabled() const;

	// InvalidateRect of the whole window, or of a rectangle; UpdateWindow.
	void Invalidate(bool bErase = true);
	void Invalidate(const CRect& rcArea, bool bErase = true);
	void Update();
	// WM_SETREDRAW, used around bulk updates.
	void Redraw(bool bRedraw);

	// SetTimer / KillTimer without a callback.
	void StartTimer(UINT iTimerID, UINT nInterval);
	void StopTimer(UINT iTimerID);

	// SendMessageW / PostMessageW (named after the system's macros, so these are the W forms).
	LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) const;
	bool PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) const;

	// DestroyWindow.
	void Destroy();

	// Centres the window over its parent (over the desktop without one), with repaint; a top-level
	// window is kept within the screen's work area.
	void Centre();

	// Message boxes owned by this window, captioned with the application title (not task-modal).
	int AlertMsg(const tchar* pszFormat, ...) const;   // warning, OK
	int NotifyMsg(const tchar* pszFormat, ...) const;  // information, OK
	int QueryMsg(const tchar* pszFormat, ...) const;   // question, Yes/No/Cancel
	int FatalMsg(const tchar* pszFormat, ...) const;   // error, OK

	HWND m_hWnd;

	// The desktop as the parent of top-level dialogs: a null handle.
	static CWnd g_oDesktop;

private:
	int ShowMsg(UINT nFlags, const tchar* pszFormat, va_list args) const;

	CWnd(const CWnd&) = delete;
	CWnd& operator=(const CWnd&) = delete;
};
