#pragma once
// A control: a child window of a dialog or another window, either attached to a control that a
// dialog template created or created here as a child of a given parent. Either way the window is
// subclassed, so its messages pass through the library's dispatch, and the notifications it sends
// to its parent are reflected back to this object first.

#include <Tarvix/PopupWnd.hpp>

class CCtrlWnd : public CPopupWnd
{
public:
	CCtrlWnd();
	virtual ~CCtrlWnd();

	using CPopupWnd::Create;
	using CPopupWnd::RegisterClass;

	// The class parameters, then their registration; requires no window.
	virtual bool RegisterClass();
	// Takes over an existing control (hWnd and iID non-zero): maps and subclasses it, then
	// calls OnCreate(ClientRect()).
	virtual bool Attach(CWnd& rParent, int iID, HWND hWnd);
	// Creates the control as a child of the parent at rcPos (the parent's client coordinates),
	// with the given styles in place of the class's own.
	virtual bool Create(CWnd& rParent, int iID, const CRect& rcPos, DWORD dwExStyle, DWORD dwStyle);
	// Creates the control with the class's own styles.
	virtual bool Create(CWnd& rParent, int iID, const CRect& rcPos);

	int   ID() const { return m_iID; }
	CWnd* Parent() const { return m_pParent; }

	// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN at m_rcPos, in m_pParent, with
	// m_iID as the control id (both must be set).
	virtual void GetCreateParams(WNDCREATE& rParams) override;

protected:
	int   m_iID;
	CWnd* m_pParent;
	CRect m_rcPos;
};
