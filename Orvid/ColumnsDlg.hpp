#pragma once
// The "Columns" dialog: the name of the table whose columns Tools > Columns lists.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/String.hpp>

class CColumnsDlg : public CDialog
{
public:
	CColumnsDlg();
	virtual ~CColumnsDlg();

	// In (the name offered) and out (the name given).
	CString m_strTable;

protected:
	virtual void OnInitDialog() override;
	// A name is needed: OK with an empty box leaves the dialog open.
	virtual bool OnOk() override;

private:
	CEditBox m_ebTable;
};
