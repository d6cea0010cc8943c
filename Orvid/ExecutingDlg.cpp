#include <Orvid/ExecutingDlg.hpp>
#include <Orvid/QueryRun.hpp>
#include <Orvid/Resource.h>

CExecutingDlg::CExecutingDlg(CQueryRun& rRun)
	: CDialog(IDD_EXECUTING), m_rRun(rRun)
{
	const CTRL aControls[] =
	{
		{ IDC_EXEC_ROWS, &m_oRows },
		{ IDC_EXEC_TIME, &m_oTime },
		{ IDCANCEL,      &m_oCancel },
		{ 0,             nullptr },
	};

	DefineCtrlTable(aControls);
}

CExecutingDlg::~CExecutingDlg()
{
}

CString CExecutingDlg::RowsText(int nRows)
{
	return CString::Fmt(L"%d", nRows);
}

CString CExecutingDlg::TimeText(double dSeconds)
{
	// Tenths are cut off, not rounded: 75.38 seconds give 753 tenths, shown as "1:15.3". Minutes
	// do not roll over into hours.
	const int nTenths = static_cast<int>(dSeconds * 10);

	return CString::Fmt(L"%d:%02d.%d", nTenths / 600, (nTenths / 10) % 60, nTenths % 10);
}

void CExecutingDlg::OnInitDialog()
{
	Refresh();
	StartTimer(REFRESH_TIMER, REFRESH_INTERVAL);
	m_rRun.NotifyWhenDone(m_hWnd, WM_RUN_DONE);
}

void CExecutingDlg::OnDestroy()
{
	// Withdrawn before the window goes, so that the run no longer holds its handle.
	m_rRun.NotifyWhenDone(NULL, 0);
	StopTimer(REFRESH_TIMER);
	CDialog::OnDestroy();
}

void CExecutingDlg::OnAppMsg(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	if (uMsg != WM_RUN_DONE)
	{
		CDialog::OnAppMsg(uMsg, wParam, lParam);
		return;
	}

	Refresh();
	EndDialog(IDOK);
	MsgHandled(true);
}

bool CExecutingDlg::OnCancel()
{
	m_rRun.Cancel();
	m_oCancel.Enable(false);
	Title(L"Cancelling");

	return false;
}

void CExecutingDlg::OnTimer(UINT iTimerID)
{
	if (iTimerID != REFRESH_TIMER)
		return;

	Refresh();

	if (m_rRun.HasOutcome())
		EndDialog(IDOK);
}

void CExecutingDlg::Refresh()
{
	m_oRows.Text(RowsText(m_rRun.Rows()));
	m_oTime.Text(TimeText(m_rRun.Elapsed()));
}
