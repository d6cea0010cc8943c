#pragma once
// A dialog that lists names the system knows (ODBC data sources or drivers) and returns the one
// picked, by OK or a double-click.

#include <Tarvix/Button.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/ListBox.hpp>
#include <Tarvix/StrArray.hpp>
#include <Tarvix/String.hpp>

class CSelListDlg : public CDialog
{
public:
	virtual ~CSelListDlg();

	// Out: the name chosen.
	CString  m_strName;
	CListBox m_lbNames;

protected:
	// The dialog resource, the list's id and the message shown when the names cannot be listed.
	CSelListDlg(int iRscID, int iListID, const tchar* pszFailure);

	// Appends the names; raises CSQLException when the system cannot list them.
	virtual void Enumerate(CStrArray& astrNames) = 0;

	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

	void OnDoubleClick();

private:
	CButton      m_oOK;
	const tchar* m_pszFailure;
};
