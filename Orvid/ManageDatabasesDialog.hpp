#pragma once
// The "Manage Databases" dialog: add, edit and delete saved connections in a working list.

#include <Orvid/ConConfig.hpp>
#include <Tarvix/Button.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/ListView.hpp>
#include <Core/SharedPtr.hpp>
#include <vector>

class ManageDatabasesDialog : public CDialog
{
public:
	// The dialog edits the caller's working list (copies of the saved connections).
	explicit ManageDatabasesDialog(std::vector<Core::SharedPtr<CConConfig>>& rConfigs);
	virtual ~ManageDatabasesDialog();

	// The three column texts of a connection's item.
	static CString SourceText(const CConConfig& rConfig);
	static CString LocationText(const CConConfig& rConfig);

	// The Manage Databases command: the dialog over the window on copies of the application's
	// connections; confirmed, they replace the application's list and the last connection is
	// forgotten. True when confirmed.
	static bool EditAppConnections(CWnd& rOwner);

	std::vector<Core::SharedPtr<CConConfig>>& m_rConfigs;
	CListView m_view;

protected:
	virtual void OnInitDialog() override;

	void    OnAdd();
	void    OnEdit();
	void    OnDelete();
	LRESULT OnItemChanged(NMHDR& rMsgHdr);
	LRESULT OnDoubleClick(NMHDR& rMsgHdr);

private:
	CButton m_oAdd;
	CButton m_oEdit;
	CButton m_oDelete;

	void ShowItem(int nItem, const CConConfig& rConfig);
	void UpdateButtons();

	static const CTRLMSG s_aCtlMsgs[];
};
