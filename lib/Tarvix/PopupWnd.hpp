#pragma once
// A window that registers its class, creates its window and routes its messages through
// PopupWndProc, which never lets an exception escape to Windows.

#include <Tarvix/MsgWnd.hpp>

// The parameters of CreateWindowExW.
struct WNDCREATE
{
	DWORD        dwExStyle;
	const tchar* pszClassName;
	const tchar* pszTitle;
	DWORD        dwStyle;
	CRect        rcPos;       // left and top are the position; width and height from the edges
	HWND         hParent;
	HMENU        hMenu;       // menu, or the id of a child window
	LPVOID       lpCreation;
};

class CPopupWnd : public CMsgWnd
{
public:
	CPopupWnd();
	virtual ~CPopupWnd();

	// Creates the window (CreateWindowExW), maps it, subclasses it to PopupWndProc, then calls
	// OnCreate(ClientRect()). Messages sent during creation reach the class's procedure only.
	virtual bool Create(const WNDCREATE& rParams);
	// Create() with the extended style and style of the defaults replaced.
	virtual bool Create(DWORD dwExStyle, DWORD dwStyle);
	// Requires no window yet: class parameters, registration (false on failure), creation
	// parameters, then Create(rParams).
	virtual bool Create();

	virtual void GetClassParams(WNDCLASSW& rParams);
	// True when the class exists already or registers (named after the system's macro, so this is
	// RegisterClassW). Requires procedure, instance, background and class name.
	virtual bool RegisterClass(WNDCLASSW& rParams);
	virtual void GetCreateParams(WNDCREATE& rParams);

	virtual void OnFocus();
	virtual void OnFocusLost();
	virtual void OnLeftButtonDown(const CPoint& ptCursor, UINT iKeyFlags);
	virtual void OnLeftButtonUp(const CPoint& ptCursor, UINT iKeyFlags);
	virtual void OnLeftButtonDblClick(const CPoint& ptCursor, UINT iKeyFlags);
	virtual void OnRightButtonDown(const CPoint& ptCursor, UINT iKeyFlags);
	virtual void OnRightButtonUp(const CPoint& ptCursor, UINT iKeyFlags);
	virtual void OnRightButtonDblClick(const CPoint& ptCursor, UINT iKeyFlags);
	virtual void OnMouseMove(const CPoint& ptCursor, UINT iKeyFlags);
	virtual void OnKeyDown(WPARAM wParam, LPARAM lParam);
	virtual void OnKeyUp(WPARAM wParam, LPARAM lParam);
	virtual void OnChar(WPARAM wParam, LPARAM lParam);
	virtual void OnMenuSelect(UINT iFlags, UINT iItem, HMENU hMenu);
	virtual void OnSelectMenuCmd(UINT iCmdID);
	virtual void OnSelectPopupMenu(HMENU hSubMenu);
	virtual void OnSelectSysMenu();
	virtual void OnMenuSelectNone();
	virtual void OnCaptureChanged();

	// The popup messages, then the common dispatch.
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
	// DefWindowProcW: handled, with its result.
	virtual LRESULT DefaultWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

	// The window procedure of every popup window.
	static LRESULT CALLBACK PopupWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

	// Shows a hint in the main window's status bar, when it has one.
	static void ShowStatusHint(const tchar* pszHint);

protected:
	WNDPROC m_lpfnOldWndProc;

	// Subclasses the window to PopupWndProc, keeping the procedure it replaces.
	void Subclass();
	// Puts the replaced procedure back.
	void Unsubclass();
};
