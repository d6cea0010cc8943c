#pragma once
// The installer's main window: a fixed-size frame around the options dialog, with the program
// icon and the accelerator table (F1). It does not close while the installation runs (which
// closes it when it ends).

#include "AppDlg.hpp"
#include <Tarvix/Accel.hpp>
#include <Tarvix/DlgFrame.hpp>

class CAppWnd : public CDlgFrame
{
public:
	CAppWnd();
	virtual ~CAppWnd();

	CAppDlg m_oAppDlg;

	// False while the installation runs.
	virtual bool OnQueryClose() override;

protected:
	// Loads the accelerators, creates the dialog and sizes the frame around it.
	virtual void OnCreate(const CRect& rcClient) override;

private:
	CAccel m_oAccel;
};
