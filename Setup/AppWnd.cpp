/*
 * Connects the accelerators and the options dialog to the frame, and lets the dialog's installing
 * flag decide whether it may close.
 */
#include "AppWnd.hpp"
#include "SetupRsc.hpp"

CAppWnd::CAppWnd()
	: CDlgFrame(IDI_PROGRAM, m_oAppDlg, true)
{
}

CAppWnd::~CAppWnd()
{
}

void CAppWnd::OnCreate(const CRect& rcClient)
{
	if (m_oAccel.Handle() == NULL)
		m_oAccel.LoadRsc(IDA_MAIN);

	SetAccel(&m_oAccel);

	if (m_oAppDlg.Create(*this))
		SetActiveDlg(&m_oAppDlg);

	// Comes last, so the dialog exists when the frame is sized around it.
	CDlgFrame::OnCreate(rcClient);
}

bool CAppWnd::OnQueryClose()
{
	return !m_oAppDlg.IsInstalling();
}
