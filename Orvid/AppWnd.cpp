#include <Orvid/AppWnd.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Core/Debug.hpp>
#include <shellapi.h>

CAppWnd::CAppWnd()
	: CDlgFrame(IDI_ORVID, m_oAppDlg), m_oStatusBar(true)
{
}

CAppWnd::~CAppWnd()
{
}

void CAppWnd::OnCreate(const CRect& rcClient)
{
	::DragAcceptFiles(m_hWnd, TRUE);

	m_oAccel.LoadRsc(IDR_ACCELERATORS);
	SetAccel(&m_oAccel);
	m_oMenu.LoadRsc(IDR_MAINMENU);
	SetMenu(&m_oMenu);

	m_oStatusBar.Create(*this, IDC_STATUS_BAR, CRect(0, 0, rcClient.Width(), CStatusBar::DefaultHeight()));
	SetStatusBar(&m_oStatusBar);

	// The main dialog's template names the editor's window class.
	CTextEditor::RegisterWindowClass();
	m_oAppDlg.Create(*this);
	SetActiveDlg(&m_oAppDlg);
	CDlgFrame::OnCreate(rcClient);

	UpdateTitle();
}

void CAppWnd::OnDestroy()
{
	::DragAcceptFiles(m_hWnd, FALSE);
	SetActiveDlg(nullptr);

	CDlgFrame::OnDestroy();
}

void CAppWnd::OnFocus()
{
	// Focus goes on to the current page's control, so that typing lands there; without a dialog or
	// a current tab the base class decides.
	if ( (m_oAppDlg.m_hWnd != NULL) && (m_oAppDlg.Tabs().CurTab() >= 0) )
		m_oAppDlg.Tabs().CurSel().Focus();
	else
		CDlgFrame::OnFocus();
}

CString CAppWnd::TitleText()
{
	// With a connection "Sales" and a modified file a.sql, " [Sales] - [a.sql *]" follows the
	// program title. Without a query file the modified mark is not shown.
	CString strTitle = App.m_strTitle;
	const bool bConnected = (App.m_pCurrConConfig.get() != nullptr);

	if (bConnected)
		strTitle += CString(L" [") + App.m_pCurrConConfig->m_strName + L"]";

	if (!App.m_strQueryFile.Empty())
	{
		if (bConnected)
			strTitle += L" -";

		strTitle += CString(L" [") + App.m_strQueryFile.FileName();

		if (App.m_bModified)
			strTitle += L" *";

		strTitle += L"]";
	}

	return strTitle;
}

void CAppWnd::UpdateTitle()
{
	// May be called before the window exists; OnCreate sets the title at its end.
	if (m_hWnd != NULL)
		Title(TitleText());
}

bool CAppWnd::OnQueryClose()
{
	// A statement that runs is cancelled first; then the window closes as it always does.
	if (App.m_pRunningQuery != nullptr)
	{
		App.m_pRunningQuery->Cancel();
		App.m_pRunningQuery->Wait(INFINITE);
	}

	if (App.m_bModified)
	{
		switch (QueryMsg(L"%s", CAppCmds::SAVE_FIRST_QUESTION))
		{
			case IDYES:
				App.m_AppCmds.OnQuerySave();
				return false;

			case IDNO:
				break;

			default:
				return false;
		}
	}

	// Reached only when the close goes ahead, so a refused one leaves the stored position alone.
	App.m_rcLastPos = Placement();

	return true;
}

void CAppWnd::OnDropFile(int iFile, const tchar* pszPath)
{
	ASSERT(iFile >= 0);
	ASSERT(pszPath != NULL);

	if ( (iFile != 0) || (pszPath == NULL) )
		return;

	if (App.m_AppCmds.SaveFirst())
		App.m_AppCmds.OpenQueryFile(pszPath);
}
