#pragma once
// The main window: a frame with the menu, the accelerators, a status bar showing the command hints
// and the main dialog as its client.

#include <Orvid/AppDlg.hpp>
#include <Tarvix/Accel.hpp>
#include <Tarvix/DlgFrame.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/StatusBar.hpp>

class CAppWnd : public CDlgFrame
{
public:
	CAppWnd();
	virtual ~CAppWnd();

	CAppDlg& AppDlg() { return m_oAppDlg; }

	// The title from the open connection, the query file and its modified mark.
	void UpdateTitle();
	static CString TitleText();

	// The modified query may be saved first; the restored position is kept for the settings.
	virtual bool OnQueryClose() override;
	// The first of the files dropped together is opened as the query.
	virtual void OnDropFile(int iFile, const tchar* pszPath) override;

protected:
	virtual void OnCreate(const CRect& rcClient) override;
	virtual void OnDestroy() override;
	virtual void OnFocus() override;

private:
	CAppDlg    m_oAppDlg;
	CFrameMenu m_oMenu;
	CStatusBar m_oStatusBar;
	CAccel     m_oAccel;
};
