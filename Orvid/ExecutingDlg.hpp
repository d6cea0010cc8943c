#pragma once
// The "Executing" dialog: shown over the main window while a statement runs longer than a moment,
// with the rows fetched so far and the time taken, and Cancel (or Escape) to stop it. It closes by
// itself when the statement has finished.

#include <Tarvix/Button.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/Label.hpp>

class CQueryRun;

class CExecutingDlg : public CDialog
{
public:
	explicit CExecutingDlg(CQueryRun& rRun);
	virtual ~CExecutingDlg();

	// The texts shown for a number of rows and of seconds.
	static CString RowsText(int nRows);
	static CString TimeText(double dSeconds);

protected:
	virtual void OnInitDialog() override;
	// Cancel asks the statement to stop; the dialog closes when it has.
	virtual bool OnCancel() override;
	virtual void OnTimer(UINT iTimerID) override;
	virtual void OnDestroy() override;
	// The statement has finished: the dialog closes at once, not at its next refresh.
	virtual void OnAppMsg(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
	enum { REFRESH_TIMER = 1, REFRESH_INTERVAL = 200 };
	enum { WM_RUN_DONE = WM_APP + 1 };

	CQueryRun& m_rRun;
	CLabel     m_oRows;
	CLabel     m_oTime;
	CButton    m_oCancel;

	void Refresh();
};
