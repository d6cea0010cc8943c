#pragma once
// Asks whether an existing file that differs from the one in the installation set is replaced.
// The four texts are set before the dialog runs. It ends with the id of the answer: IDYES,
// IDC_YES_ALL, IDNO, IDC_NO_ALL, or IDCANCEL (also for Escape and the close box). Cancel has the
// focus at the start, so Enter cancels.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/Label.hpp>
#include <Tarvix/String.hpp>

class CConflictDlg : public CDialog
{
public:
	CConflictDlg();
	virtual ~CConflictDlg();

	CString m_strExistingFile;  // the path of the existing file
	CString m_strExistingInfo;  // its modification time and size
	CString m_strSourceFile;    // the path of the file in the installation set
	CString m_strSourceInfo;    // its modification time and size

protected:
	virtual void OnInitDialog() override;

	void OnYes();
	void OnYesAll();
	void OnNo();
	void OnNoAll();

private:
	CLabel m_oExistingFile;
	CLabel m_oExistingInfo;
	CLabel m_oSourceFile;
	CLabel m_oSourceInfo;

	static const CTRLMSG s_aCtlMsgs[];
};
