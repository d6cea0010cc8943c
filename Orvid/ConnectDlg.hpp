#pragma once
// The "Open Database" dialog: pick a saved connection and type the login and password for it.

#include <Tarvix/Button.hpp>
#include <Tarvix/ComboBox.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/String.hpp>
#include <Core/Types.hpp>

class CConnectDlg : public CDialog
{
public:
	// The longest login and password the boxes take.
	static constexpr int MAX_LOGIN = 100;

	CConnectDlg();
	virtual ~CConnectDlg();

	// In: the connection to preselect (Core::npos for none); out: the one chosen.
	size_t  m_nConnection;
	// Out: what was typed.
	CString m_strLogin;
	CString m_strPassword;

	CComboBox m_cbDatabase;

protected:
	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

	void OnSelChange();
	void OnManage();

private:
	CButton  m_oOK;
	CEditBox m_ebLogin;
	CEditBox m_ebPassword;

	// Fills the combo with every saved connection's name, each item holding the connection's index.
	void FillConnections();
	// The login of the selected connection; both boxes usable for a login connection only.
	void ShowSelected();
	size_t SelectedConnection() const;

	static const CTRLMSG s_aCtlMsgs[];
};
