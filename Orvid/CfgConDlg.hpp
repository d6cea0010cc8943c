#pragma once
// The "Configure Connection" dialog: edits one saved connection and checks it before closing.

#include <Orvid/ConConfig.hpp>
#include <Tarvix/ComboBox.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>

class CCfgConDlg : public CDialog
{
public:
	// The longest text of a setting: the settings store keeps at most this many characters.
	static constexpr int MAX_TEXT = 255;

	CCfgConDlg();
	virtual ~CCfgConDlg();

	// In and out.
	CConConfig m_oConfig;

protected:
	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

	void OnSecurityChange();
	void OnBrowseDSN();
	void OnBrowseDriver();
	void OnBrowseServer();
	void OnBrowseFile();
	void OnBrowseScripts();

private:
	CEditBox  m_ebName;
	CEditBox  m_ebDSN;
	CEditBox  m_ebDriver;
	CEditBox  m_ebServer;
	CEditBox  m_ebDatabase;
	CEditBox  m_ebFile;
	CEditBox  m_ebLogin;
	CEditBox  m_ebScripts;
	CComboBox m_cbSecurity;

	static const CTRLMSG s_aCtlMsgs[];
};
