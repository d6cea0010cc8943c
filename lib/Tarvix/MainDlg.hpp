#pragma once
// The dialog that fills a dialog frame as the main window's client area: separator lines under
// the frame's tool bar or menu and above its status bar, no size grip.

#include <Tarvix/Dialog.hpp>

class CMainDlg : public CDialog
{
public:
	explicit CMainDlg(int iRscID);
	virtual ~CMainDlg();

protected:
	virtual void OnPaint(CDC& rDC) override;
};
