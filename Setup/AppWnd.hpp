#pragma once
// The installer's main window: a fixed-size frame around the options dialog, with the program
// icon and the accelerator table (F1).

#include "AppDlg.hpp"
#include <Tarvix/Accel.hpp>
#include <Tarvix/DlgFrame.hpp>

class CAppWnd : public CDlgFrame
{
public:
	CAppWnd();
	virtual ~CAppWnd();

	CAppDlg m_oAppDlg;

protected:
	// Loads the accelerators, creates the dialog and sizes the frame around it.
	virtual void OnCreate(const CRect& rcClient) override;

private:
	CAccel m_oAccel;
};
