#pragma once
// The "History" dialog (Tools > History): the statements executed, newest first, filtered as the
// user types; the chosen one goes into the editor. Delete removes one entry from the history,
// Clear every entry.

#include <Orvid/History.hpp>
#include <Tarvix/CheckBox.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/Label.hpp>
#include <Tarvix/ListView.hpp>
#include <Tarvix/String.hpp>
#include <vector>

class CHistoryDlg : public CDialog
{
public:
	enum { TIME_COLUMN = 0, CONNECTION_COLUMN, DURATION_COLUMN, ROWS_COLUMN, OUTCOME_COLUMN, STATEMENT_COLUMN };

	// The history is loaded; pszConnection, if given, is the open connection's name.
	CHistoryDlg(CHistory& rHistory, const tchar* pszConnection);
	virtual ~CHistoryDlg();

	// After OK: the statement chosen.
	CString m_strChosen;

	// What a cell of a listed entry shows.
	CString CellText(size_t nEntry, int nColumn) const;
	// The entries listed, as indexes into the history's entries.
	const std::vector<size_t>& Listed() const { return m_vListed; }

protected:
	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

	void    OnSearchChange();
	void    OnThisConnection();
	void    OnDelete();
	void    OnClear();
	LRESULT OnGetDispInfo(NMHDR& rMsgHdr);
	LRESULT OnDoubleClick(NMHDR& rMsgHdr);
	LRESULT OnKeyDown(NMHDR& rMsgHdr);
	LRESULT OnCustomDraw(NMHDR& rMsgHdr);

private:
	CHistory&           m_rHistory;
	CString             m_strConnection;
	bool                m_bConnected;
	std::vector<size_t> m_vListed;
	CEditBox            m_ebSearch;
	CCheckBox           m_ckThisConnection;
	CListView           m_lvEntries;
	CLabel              m_lblCount;

	// The listed item's statement becomes the one chosen; false for no item.
	bool Choose(int nItem);
	// Lists the entries that match the search, the first one selected.
	void Refilter();
	void ShowCount();

	static const GRAVITY s_aGravities[];
	static const CTRLMSG s_aCtlMsgs[];
};
