#pragma once
// A report-style list view. Item and column indices count from 0.

#include <Tarvix/StdWnd.hpp>
#include <Tarvix/String.hpp>
#include <memory>
#include <vector>

class CFallbackText;
class CImageList;

class CListView : public CStdWnd
{
public:
	// One column of a table given to InsertColumns().
	struct COLUMN
	{
		const tchar* m_pszName;
		int          m_nWidth;
		int          m_nFormat;  // LVCFMT_LEFT, LVCFMT_RIGHT, ...
	};

	CListView();
	virtual ~CListView();

	// Columns; the view must exist.
	int  InsertColumn(int iColumn, const tchar* pszName, int nWidth, int nFormat = LVCFMT_LEFT);
	void InsertColumns(const COLUMN* pColumns, size_t nCount);
	void DeleteAllColumns();
	int  ColumnCount() const;

	// Items. InsertItem returns the new item's index (-1 on failure).
	int  InsertItem(int iItem, const tchar* pszText, int iImage = -1);
	// The text of a cell; texts longer than 255 characters come back cut.
	CString ItemText(int iItem, int iSubItem) const;
	void SetItemText(int iItem, int iSubItem, const tchar* pszText);
	void SetItemImage(int iItem, int iImage);
	int  ItemImage(int iItem) const;
	void SetItemData(int iItem, LPARAM lData);
	LPARAM ItemData(int iItem) const;
	void SetItemState(int iItem, UINT nState, UINT nMask);
	int  ItemCount() const;
	// A size hint before many items are inserted.
	void SetItemCount(int nItems);
	void DeleteItem(int iItem);
	void DeleteAllItems();
	// All items, then all columns.
	void Clear();

	// Selection.
	bool IsSelected(int iItem) const;
	// The first selected item, or -1.
	int  Selection() const;
	bool IsSelection() const;
	// Appends the index of every selected item, in order, to vItems (which must be empty);
	// returns the count.
	size_t Selections(std::vector<int>& vItems) const;
	// Selects and focuses iItem (item 0 for -1), never beyond the last item; nothing for an empty
	// view.
	void RestoreSel(int iItem);

	// Searches after iStart (-1: from the start); -1 when nothing matches.
	int FindItem(const tchar* pszText, bool bPartial, int iStart = -1) const;
	int FindItem(LPARAM lData, int iStart = -1) const;
	// Appends every item with the data to vItems.
	void FindAllItems(LPARAM lData, std::vector<int>& vItems) const;

	void SortItems(PFNLVCOMPARE pfnCompare, LPARAM lParamSort);

	// Extended styles; each returns the previous extended style.
	DWORD SetGridlines(bool bGridlines);
	DWORD SetFullRowSelect(bool bFullRowSelect);

	// The width of a string of nChars letters 'X' in the view's font.
	int StringWidth(size_t nChars) const;

	// The list must exist and must not be owned by rImageList (the view takes it over).
	void SetImageList(int nType, const CImageList& rImageList);
	// Loads a non-owned list from a bitmap resource and sets it.
	void SetImageList(int nType, int iRscID, int nWidth, COLORREF crMask);

	// Draws the cells whose text the list view would show with boxes itself, through font fallback
	// (CFallbackText), in the colours, place and alignment of the list view's own text; every other
	// cell stays the list view's. Off by default. While it is on the view answers NM_CUSTOMDRAW
	// itself: its parent's control-message table does not see it.
	void SetFallbackDrawing(bool bOn);
	bool IsFallbackDrawing() const { return m_bFallback; }

	// "SysListView32": border, report view, single selection, selection always shown.
	virtual void GetCreateParams(WNDCREATE& rParams) override;

	// NM_CUSTOMDRAW while fallback drawing is on.
	virtual bool AnswerReflectedCtlMsg(NMHDR& rMsgHdr, LRESULT& lResult) override;

	// The list view's room between a cell's edge and its text, at either side.
	static constexpr int TEXT_PADDING = 5;

protected:
	// Whether a cell's text is drawn through font fallback (CFallbackText::IsNeeded).
	virtual bool NeedsFallback(const tchar* pszText, size_t nLength) const;

	// An owner-data view tells the text it has just handed over for a cell: the list view asks for
	// a cell's text before it draws the cell, so fallback drawing need not ask for it again.
	void NoteCellText(int nItem, int nSubItem, const tchar* pszText, size_t nLength);

private:
	bool                           m_bFallback;
	std::unique_ptr<CFallbackText> m_pFallback;
	// The cell the last subitem prepaint chose, and its text.
	int                            m_nCellItem;
	int                            m_nCellSubItem;
	std::vector<tchar>             m_vCellText;
	// The cell NoteCellText() was told last, and whether it needs fallback (its text is then
	// m_vCellText).
	int                            m_nNotedItem;
	int                            m_nNotedSubItem;
	bool                           m_bNotedFallback;

	LRESULT OnCustomDraw(NMLVCUSTOMDRAW& rDraw);
	bool    FetchCellText(int nItem, int nSubItem);
	void    DrawCell(NMLVCUSTOMDRAW& rDraw);
	// Where the list view puts the cell's text, and its alignment (DT_LEFT, DT_CENTER, DT_RIGHT).
	CRect   CellTextRect(int nItem, int nSubItem, UINT& nAlign) const;
};
