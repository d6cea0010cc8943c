#pragma once
// The "Find Value" dialog: the value to search the results for.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/String.hpp>

class CFindDlg : public CDialog
{
public:
	// The longest value the box takes.
	static constexpr int MAX_VALUE = 100;

	CFindDlg();
	virtual ~CFindDlg();

	// In and out.
	CString m_strValue;

protected:
	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

private:
	CEditBox m_ebValue;
};
