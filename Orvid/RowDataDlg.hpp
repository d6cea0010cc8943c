#pragma once
// The "Row Data" dialog: the fields of one result row, one line per column, sortable by the number,
// the column name or the value, with a menu to copy a value or a column name.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/ListView.hpp>
#include <Tarvix/String.hpp>

class CRow;
class CTable;

class CRowDataDlg : public CDialog
{
public:
	enum { SORT_NUMBER = 0, SORT_COLUMN = 1, SORT_VALUE = 2 };

	explicit CRowDataDlg(const CRow& oRow);
	virtual ~CRowDataDlg();

	const CRow*   m_pRow;
	const CTable* m_pTable;
	CListView     m_lvFields;
	// The fixed font of the list at the screen's DPI.
	CFont         m_oFont;
	int           m_nSortColumn;
	int           m_nSortDirection;

	// The shown text of field n (the null text for a null field).
	CString ValueText(int nField) const;
	// The order of two fields for the current sort.
	int Compare(int nField1, int nField2) const;

protected:
	virtual void OnInitDialog() override;

	LRESULT OnColumnClick(NMHDR& rMsgHdr);
	LRESULT OnRightClick(NMHDR& rMsgHdr);

private:
	void Sort();
	static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

	static const GRAVITY s_aGravities[];
	static const CTRLMSG s_aCtlMsgs[];
};
