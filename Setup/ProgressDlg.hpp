#pragma once
// The progress of the installation: a label and a bar, shown modeless over the main window.
// Every change lets the message loop handle what is waiting, so the windows repaint while the
// files are copied.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/Label.hpp>
#include <Tarvix/ProgressBar.hpp>

class CProgressDlg : public CDialog
{
public:
	CProgressDlg();
	// Destroys the window if it still exists.
	virtual ~CProgressDlg();

	// The label (non-null).
	void SetLabel(const tchar* pszText);
	// The bar's range: 0 up to nCount.
	void SetRange(int nCount);
	void SetPos(int nPos);
	void SetLabelAndPos(const tchar* pszText, int nPos);

	CLabel       m_oLabel;
	CProgressBar m_oBar;

protected:
	// Centred over its owner and made visible.
	virtual void OnInitDialog() override;

private:
	// A quit request that arrives meanwhile is put back for the main loop.
	void ProcessMessages();
};
