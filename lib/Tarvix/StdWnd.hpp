#pragma once
// A control of one of the system's window classes. Every message goes on to the procedure that
// subclassing replaced; derived controls intercept single messages before handing the rest on.

#include <Tarvix/CtrlWnd.hpp>

class CStdWnd : public CCtrlWnd
{
public:
	CStdWnd();
	virtual ~CStdWnd();

	// The system registered the class: nothing to do.
	virtual bool RegisterClass() override;
	virtual bool RegisterClass(WNDCLASSW& rParams) override;

	// WM_NCDESTROY puts the replaced procedure back and unmaps the object, then lets the system
	// control clean up; everything else goes straight to the replaced procedure.
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
	// The replaced procedure's result, handled flag false.
	virtual LRESULT DefaultWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
