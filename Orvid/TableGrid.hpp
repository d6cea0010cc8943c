#pragma once
// A results grid: one in-memory table shown as a report list view with a first column "#" holding
// the row number and one column per table column. The list view holds no text of its own: it is an
// owner-data view, and each cell is formatted when the view draws it, so a result of any size is
// shown at once. The grid refers to the tables whose rows it shows rather than holding a pointer
// per row.

#include <Legacy/Array.hpp>
#include <Tarvix/ListView.hpp>
#include <Tarvix/String.hpp>
#include <vector>

class CRow;
class CTable;

class CTableGrid : public CListView
{
public:
	// A grid column: its header, width in pixels, list-view alignment and the table column shown.
	struct Column
	{
		CString m_strName;
		int     m_nWidth;
		int     m_nFormat;
		int     m_nField;
	};

	// The width of the "#" column at 96 DPI (it follows the screen's DPI).
	static constexpr int NUMBER_WIDTH = 50;
	// From this many rows up, Select() does not leave the deselection to the list view (the two
	// style changes it makes instead cost about as much as the list view's way for this many).
	static constexpr int SELECT_ALONE_ROWS = 32768;

	CTableGrid();
	virtual ~CTableGrid();

	// Replaces every column by "#" and copies of the definitions.
	void SetColumns(int nColumns, const Column* pColumns);
	// Appends every row of the table in table order, then selects and focuses item nSelect.
	void AddRows(const CTable& oTable, int nSelect);
	// Appends one row (not owned) and returns its item's index.
	int InsertRow(CRow* pRow, bool bSelect);
	// Removes every row and every column.
	void Clear();

	CRow& Row(int nRow) const;
	int RowCount() const;
	int ColumnDefCount() const { return m_aColumns.Size(); }
	const Column& ColumnDef(int nColumn) const { return *m_aColumns[nColumn]; }

	// Selects and focuses the item, which becomes the only one selected; nothing for an index
	// outside the rows.
	void Select(int nItem);

	// The text shown for a null field in the rows inserted from now on.
	void SetNullValue(const tchar* pszNullValue);
	const CString& NullValue() const { return m_strNullValue; }
	void SetGridlines(bool bGridlines);

	// The text a cell shows (the null text in force when its row was inserted for a null field).
	CString CellText(int nRow, int nColumn) const;

	// Enter reaches the grid inside a dialog (which would take it for its default button).
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

	// LVN_GETDISPINFO: the text of the cell asked for.
	virtual void OnReflectedCtlMsg(NMHDR& rMsgHdr) override;
	using CListView::OnReflectedCtlMsg;

private:
	// The null text in force from a row on.
	struct NullText
	{
		int     m_nFirstRow;
		CString m_strText;
	};

	// Consecutive items: rows of a table in table order, or one row inserted on its own.
	struct Segment
	{
		int           m_nFirstItem;
		int           m_nItems;
		const CTable* m_pTable;		// null for one row
		CRow*         m_pRow;
	};

	TRefArray<Column>     m_aColumns;
	std::vector<Segment>  m_vSegments;
	int                   m_nItems;
	CString               m_strNullValue;
	std::vector<NullText> m_vNullTexts;

	void DeleteColumns();
	void Append(const Segment& oSegment);
	// Records the current null text for the rows appended from nFirstRow on.
	void NoteNullText(int nFirstRow);
	const CString& NullTextOf(int nRow) const;
};
