#pragma once
// A top-level frame window: icon, optional accelerator table, menu, tool bar and status bar, and
// keyboard navigation for one modeless dialog. It is a message filter of the main thread while it
// exists as an object. Destroying its window posts WM_QUIT (code 0).

#include <Tarvix/MsgFilter.hpp>
#include <Tarvix/PopupWnd.hpp>

class CAccel;
class CFrameMenu;
class CToolBar;
class CStatusBar;
class CDialog;

class CFrameWnd : public CPopupWnd, public IMsgFilter
{
public:
	// Registers the frame as a message filter of the main thread (the application must exist).
	explicit CFrameWnd(int iIconID);
	virtual ~CFrameWnd();

	// The client area less a visible tool bar at the top and a visible status bar at the bottom.
	virtual CRect ClientRect() const override;

	virtual void OnActivateApp(bool bActivating);
	// Asked before the frame closes (WM_CLOSE, WM_QUERYENDSESSION); false keeps it open.
	virtual bool OnQueryClose();
	virtual void OnClose();
	virtual void OnDropFile(int iFile, const tchar* pszPath);

	// The accelerators, then the active dialog's keyboard navigation.
	virtual bool ProcessMessage(MSG& rMsg) override;

	void SetAccel(CAccel* pAccel);
	// Also sets the window's menu when the window exists.
	void SetMenu(CFrameMenu* pMenu);
	void SetToolBar(CToolBar* pToolBar);
	void SetStatusBar(CStatusBar* pStatusBar);
	void SetActiveDlg(CDialog* pDialog);

	CAccel*     Accel() const { return m_pAccel; }
	CFrameMenu* Menu() const { return m_pMenu; }
	CToolBar*   ToolBar() const { return m_pToolBar; }
	CStatusBar* StatusBar() const { return m_pStatusBar; }
	CDialog*    ActiveDlg() const { return m_pActiveDlg; }

	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

protected:
	int         m_iIconID;
	CAccel*     m_pAccel;
	CFrameMenu* m_pMenu;
	CToolBar*   m_pToolBar;
	CStatusBar* m_pStatusBar;
	CDialog*    m_pActiveDlg;

	virtual void OnPaint(CDC& rDC) override;
	virtual void OnResize(int iFlag, const CSize& rNewSize) override;
	virtual void GetClassParams(WNDCLASSW& rParams) override;
	virtual void GetCreateParams(WNDCREATE& rParams) override;

	// OnClose(), the menu removed, the window destroyed.
	void CloseFrame();
	// The window handles of the bars (null when there is none).
	HWND ToolBarWnd() const;
	HWND StatusBarWnd() const;
};
