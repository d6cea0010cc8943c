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
	CButton m_oEdit;
	CButton m_oDelete;

	void ShowItem(int nItem, const CConConfig& rConfig);
	void UpdateButtons();

	static const CTRLMSG s_aCtlMsgs[];
};
