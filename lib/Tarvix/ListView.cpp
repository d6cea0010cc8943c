#include <Tarvix/ListView.hpp>
#include <Tarvix/FallbackText.hpp>
#include <Tarvix/ImageList.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <string>

namespace
{

// The most a cell's text the list view draws holds, with its terminator.
constexpr int CELL_TEXT_SIZE = 512;

} // namespace

CListView::CListView()
	: m_bFallback(false), m_nCellItem(-1), m_nCellSubItem(-1), m_nNotedItem(-1), m_nNotedSubItem(-1),
	  m_bNotedFallback(false)
{
}

CListView::~CListView()
{
}

int CListView::InsertColumn(int iColumn, const tchar* pszName, int nWidth, int nFormat)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszName != nullptr);

	LVCOLUMNW oColumn = {};

	oColumn.mask    = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
	oColumn.fmt     = nFormat;
	oColumn.cx      = nWidth;
	// The text member is non-const because the same structure also serves for reading; this
	// message does not write through it.
	oColumn.pszText = const_cast<tchar*>((pszName != nullptr) ? pszName : L"");

	return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, iColumn,
		reinterpret_cast<LPARAM>(&oColumn)));
}

// The table lands at positions 0 to nCount - 1, ahead of columns already there.
void CListView::InsertColumns(const COLUMN* pColumns, size_t nCount)
{
	ASSERT( (pColumns != nullptr) || (nCount == 0) );

	for (size_t i = 0; i < nCount; ++i)
		InsertColumn(static_cast<int>(i), pColumns[i].m_pszName, pColumns[i].m_nWidth,
			pColumns[i].m_nFormat);
}

int CListView::ColumnCount() const
{
	ASSERT(m_hWnd != NULL);

	// The column count is asked of the header control, which holds one item per column; without a
	// header it is 0.
	HWND hHeader = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));

	return (hHeader != NULL) ? static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void CListView::DeleteAllColumns()
{
	// The remaining columns move down after each deletion, so index 0 is the right one every time;
	// three columns take three deletions of column 0.
	for (int nColumns = ColumnCount(); nColumns > 0; --nColumns)
		SendMessage(LVM_DELETECOLUMN, 0);
}

int CListView::InsertItem(int iItem, const tchar* pszText, int iImage)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	LVITEMW oItem = {};

	// LVIF_PARAM with 0 gives the row a defined item data until SetItemData() changes it.
	oItem.mask    = LVIF_TEXT | LVIF_PARAM;
	oItem.iItem   = iItem;
	oItem.pszText = const_cast<tchar*>((pszText != nullptr) ? pszText : L"");
	oItem.lParam  = 0;

	// -1 must not reach the control as an image index: there it is I_IMAGECALLBACK, which makes
	// the control ask its parent for the image.
	if (iImage != -1)
	{
		oItem.mask  |= LVIF_IMAGE;
		oItem.iImage = iImage;
	}

	// An iItem beyond the last row appends, and the index returned is then smaller than the one
	// asked for.
	return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&oItem)));
}

CString CListView::ItemText(int iItem, int iSubItem) const
{
	ASSERT(m_hWnd != NULL);

	tchar szText[256] = L"";

	LVITEMW oItem = {};

	// This message takes the row in wParam, so the structure needs just the column and the buffer.
	oItem.iSubItem   = iSubItem;
	oItem.pszText    = szText;
	oItem.cchTextMax = 256;

	SendMessage(LVM_GETITEMTEXTW, iItem, reinterpret_cast<LPARAM>(&oItem));

	szText[255] = L'\0';

	return CString(szText);
}

void CListView::SetItemText(int iItem, int iSubItem, const tchar* pszText)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	LVITEMW oItem = {};

	oItem.iSubItem = iSubItem;
	oItem.pszText  = const_cast<tchar*>((pszText != nullptr) ? pszText : L"");

	SendMessage(LVM_SETITEMTEXTW, iItem, reinterpret_cast<LPARAM>(&oItem));
}

void CListView::SetItemImage(int iItem, int iImage)
{
	ASSERT(m_hWnd != NULL);

	LVITEMW oItem = {};

	oItem.mask   = LVIF_IMAGE;
	oItem.iItem  = iItem;
	oItem.iImage = iImage;

	SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&oItem));
}

int CListView::ItemImage(int iItem) const
{
	ASSERT(m_hWnd != NULL);

	LVITEMW oItem = {};

	oItem.mask  = LVIF_IMAGE;
	oItem.iItem = iItem;

	SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&oItem));

	return oItem.iImage;
}

void CListView::SetItemData(int iItem, LPARAM lData)
{
	ASSERT(m_hWnd != NULL);

	LVITEMW oItem = {};

	oItem.mask   = LVIF_PARAM;
	oItem.iItem  = iItem;
	oItem.lParam = lData;

	SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&oItem));
}

LPARAM CListView::ItemData(int iItem) const
{
	ASSERT(m_hWnd != NULL);

	LVITEMW oItem = {};

	oItem.mask  = LVIF_PARAM;
	oItem.iItem = iItem;

	SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&oItem));

	return oItem.lParam;
}

void CListView::SetItemState(int iItem, UINT nState, UINT nMask)
{
	ASSERT(m_hWnd != NULL);

	LVITEMW oItem = {};

	oItem.state     = nState;
	// Only the bits in nMask change: nState 0 with LVIS_SELECTED in the mask deselects the row. An
	// iItem of -1 applies the change to all rows.
	oItem.stateMask = nMask;

	SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&oItem));
}

int CListView::ItemCount() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}

void CListView::SetItemCount(int nItems)
{
	ASSERT(m_hWnd != NULL);

	SendMessage(LVM_SETITEMCOUNT, nItems);
}

void CListView::DeleteItem(int iItem)
{
	ASSERT(m_hWnd != NULL);

	SendMessage(LVM_DELETEITEM, iItem);
}

void CListView::DeleteAllItems()
{
	ASSERT(m_hWnd != NULL);

	SendMessage(LVM_DELETEALLITEMS);
}

void CListView::Clear()
{
	DeleteAllItems();
	DeleteAllColumns();
}

bool CListView::IsSelected(int iItem) const
{
	ASSERT(m_hWnd != NULL);

	return (SendMessage(LVM_GETITEMSTATE, iItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

int CListView::Selection() const
{
	ASSERT(m_hWnd != NULL);

	// The search leaves out the row it starts from, so it takes -1 for row 0 to be found.
	return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool CListView::IsSelection() const
{
	return Selection() != -1;
}

size_t CListView::Selections(std::vector<int>& vItems) const
{
	ASSERT(m_hWnd != NULL);
	ASSERT(vItems.empty());

	const int nCount = ItemCount();
	int iItem = -1;

	// Each search starts after the last find; the count bounds the walk.
	for (int n = 0; n < nCount; ++n)
	{
		// With rows 1 and 3 of 5 selected, the starts -1, 1 and 3 give 1, 3 and -1, and the third
		// pass ends the loop.
		iItem = static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(iItem),
			LVNI_SELECTED));

		if (iItem == -1)
			break;

		vItems.push_back(iItem);
	}

	return vItems.size();
}

void CListView::RestoreSel(int iItem)
{
	const int nCount = ItemCount();

	if (nCount <= 0)
		return;

	if (iItem < 0)
		iItem = 0;

	if (iItem >= nCount)
		iItem = nCount - 1;

	// Both bits are in state and mask, so focus moves with the selection and the arrow keys go on
	// from this row. With 4 rows, an old index of 7 ends up as 3.
	SetItemState(iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CListView::FindItem(const tchar* pszText, bool bPartial, int iStart) const
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		return -1;

	LVFINDINFOW oInfo = {};

	// A partial search accepts a row whose text begins with pszText. Only the first column's text
	// is compared.
	oInfo.flags = LVFI_STRING | (bPartial ? LVFI_PARTIAL : 0);
	oInfo.psz   = pszText;

	return static_cast<int>(SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(iStart),
		reinterpret_cast<LPARAM>(&oInfo)));
}

// Compares item data in place of text. Rows that were never given data hold 0 from InsertItem(),
// so a search for 0 finds them.
int CListView::FindItem(LPARAM lData, int iStart) const
{
	ASSERT(m_hWnd != NULL);

	LVFINDINFOW oInfo = {};

	oInfo.flags  = LVFI_PARAM;
	oInfo.lParam = lData;

	return static_cast<int>(SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(iStart),
		reinterpret_cast<LPARAM>(&oInfo)));
}

void CListView::FindAllItems(LPARAM lData, std::vector<int>& vItems) const
{
	const int nCount = ItemCount();
	int iItem = -1;

	// A search may wrap round to the start; the count and the ascending order bound the walk.
	for (int n = 0; n < nCount; ++n)
	{
		const int iFound = FindItem(lData, iItem);

		// With matches at rows 2 and 5, a search after 5 that wraps gives 2; as 2 is not above 5
		// the walk ends, and no row is added twice.
		if ( (iFound == -1) || (iFound <= iItem) )
			break;

		vItems.push_back(iFound);
		iItem = iFound;
	}
}

void CListView::SortItems(PFNLVCOMPARE pfnCompare, LPARAM lParamSort)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pfnCompare != nullptr);

	// The comparison function gets the item data of two rows, not their indices, with lParamSort
	// as third argument. Rows therefore need telling data from SetItemData() before a sort.
	SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(lParamSort), reinterpret_cast<LPARAM>(pfnCompare));
}

DWORD CListView::SetGridlines(bool bGridlines)
{
	ASSERT(m_hWnd != NULL);

	// The first argument is a mask that confines the change to this one style; the other extended
	// styles, full-row selection among them, stay as they are.
	return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES,
		bGridlines ? LVS_EX_GRIDLINES : 0));
}

DWORD CListView::SetFullRowSelect(bool bFullRowSelect)
{
	ASSERT(m_hWnd != NULL);

	return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
		bFullRowSelect ? LVS_EX_FULLROWSELECT : 0));
}

int CListView::StringWidth(size_t nChars) const
{
	ASSERT(m_hWnd != NULL);

	std::wstring strXs(nChars, L'X');

	// The result is the bare text width; a column meant to show that many characters needs some
	// room added for the cell margins.
	return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHW, 0,
		reinterpret_cast<LPARAM>(strXs.c_str())));
}

void CListView::SetImageList(int nType, const CImageList& rImageList)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(rImageList.Handle() != NULL);
	// The styles set in GetCreateParams() lack LVS_SHAREIMAGELISTS, so the control destroys the
	// list along with itself; a second owner would destroy it twice.
	ASSERT(!rImageList.Owner());

	SendMessage(LVM_SETIMAGELIST, nType, reinterpret_cast<LPARAM>(rImageList.Handle()));
}

void CListView::SetImageList(int nType, int iRscID, int nWidth, COLORREF crMask)
{
	CImageList oImageList;

	// The last argument leaves the list unowned, so the handle given to the view outlives this
	// local object.
	oImageList.LoadRsc(iRscID, nWidth, crMask, false);

	SetImageList(nType, oImageList);
}

void CListView::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = WC_LISTVIEWW;
	// LVS_SINGLESEL holds Selections() to one row at most unless a derived class removes it.
	// LVS_SHOWSELALWAYS keeps the selection visible while another window has the focus.
	rParams.dwStyle     |= WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
	rParams.dwExStyle   |= WS_EX_CLIENTEDGE;
}

void CListView::SetFallbackDrawing(bool bOn)
{
	m_bFallback = bOn;

	if (bOn && !m_pFallback)
		m_pFallback.reset(new CFallbackText());

	if (m_hWnd != NULL)
		Invalidate();
}

bool CListView::NeedsFallback(const tchar* pszText, size_t nLength) const
{
	return CFallbackText::IsNeeded(pszText, nLength);
}

bool CListView::AnswerReflectedCtlMsg(NMHDR& rMsgHdr, LRESULT& lResult)
{
	if ( !m_bFallback || (rMsgHdr.code != NM_CUSTOMDRAW) || (rMsgHdr.hwndFrom != m_hWnd) )
		return false;

	lResult = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(rMsgHdr));
	return true;
}

LRESULT CListView::OnCustomDraw(NMLVCUSTOMDRAW& rDraw)
{
	const int nItem = static_cast<int>(rDraw.nmcd.dwItemSpec);

	switch (rDraw.nmcd.dwDrawStage)
	{
		case CDDS_PREPAINT:
			m_nNotedItem = m_nNotedSubItem = -1;
			return CDRF_NOTIFYITEMDRAW;

		case CDDS_ITEMPREPAINT:
			return CDRF_NOTIFYSUBITEMDRAW;

		// The list view draws the cell as ever; a cell that needs it is drawn over afterwards, in
		// the colours the list view left in the DC for it.
		case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
			return FetchCellText(nItem, rDraw.iSubItem) ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;

		case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
			if ( (nItem == m_nCellItem) && (rDraw.iSubItem == m_nCellSubItem) )
				DrawCell(rDraw);
			return CDRF_DODEFAULT;
	}

	return CDRF_DODEFAULT;
}

void CListView::NoteCellText(int nItem, int nSubItem, const tchar* pszText, size_t nLength)
{
	if (!m_bFallback)
		return;

	m_nNotedItem     = nItem;
	m_nNotedSubItem  = nSubItem;
	m_bNotedFallback = (nLength > 0) && NeedsFallback(pszText, nLength);

	if (m_bNotedFallback)
		m_vCellText.assign(pszText, pszText + nLength);
}

bool CListView::FetchCellText(int nItem, int nSubItem)
{
	m_nCellItem    = -1;
	m_nCellSubItem = -1;

	// A note is good for the one cell drawn next.
	const bool bNoted = (nItem == m_nNotedItem) && (nSubItem == m_nNotedSubItem);
	m_nNotedItem = m_nNotedSubItem = -1;

	if (bNoted)
	{
		if (!m_bNotedFallback)
			return false;

		m_nCellItem    = nItem;
		m_nCellSubItem = nSubItem;
		return true;
	}

	tchar   szText[CELL_TEXT_SIZE] = L"";
	LVITEMW oItem = {};

	oItem.iSubItem   = nSubItem;
	oItem.pszText    = szText;
	oItem.cchTextMax = CELL_TEXT_SIZE;

	const size_t nLength = std::min<size_t>(static_cast<size_t>(SendMessage(LVM_GETITEMTEXTW, nItem,
		reinterpret_cast<LPARAM>(&oItem))), CELL_TEXT_SIZE - 1);

	// The text asked for here was noted too.
	m_nNotedItem = m_nNotedSubItem = -1;

	if ( (nLength == 0) || !NeedsFallback(szText, nLength) )
		return false;

	m_vCellText.assign(szText, szText + nLength);
	m_nCellItem    = nItem;
	m_nCellSubItem = nSubItem;

	return true;
}

CRect CListView::CellTextRect(int nItem, int nSubItem, UINT& nAlign) const
{
	RECT rc = {};

	rc.top  = nSubItem;
	rc.left = LVIR_LABEL;
	SendMessage(LVM_GETSUBITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc));

	LVCOLUMNW oColumn = {};
	oColumn.mask = LVCF_FMT;
	SendMessage(LVM_GETCOLUMNW, nSubItem, reinterpret_cast<LPARAM>(&oColumn));

	// The first column's text is always at the left.
	const int nJustify = (nSubItem > 0) ? (oColumn.fmt & LVCFMT_JUSTIFYMASK) : LVCFMT_LEFT;

	nAlign = (nJustify == LVCFMT_RIGHT) ? DT_RIGHT : (nJustify == LVCFMT_CENTER) ? DT_CENTER : DT_LEFT;

	if (nAlign == DT_LEFT)
		rc.left += TEXT_PADDING;
	else if (nAlign == DT_RIGHT)
		rc.right -= TEXT_PADDING;

	// Grid lines take the cell's last line of pixels.
	if ((SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_GRIDLINES) != 0)
		--rc.bottom;

	return CRect(rc);
}

void CListView::DrawCell(NMLVCUSTOMDRAW& rDraw)
{
	UINT nAlign = DT_LEFT;
	const CRect rcText = CellTextRect(m_nCellItem, m_nCellSubItem, nAlign);
	const HDC   hDC    = rDraw.nmcd.hdc;

	if (rcText.Width() <= 0)
		return;

	const int nSaved = ::SaveDC(hDC);

	// A transparent background leaves the list view's own text below: the view's background goes under.
	if (::GetBkMode(hDC) != OPAQUE)
	{
		const COLORREF crBack = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));

		::SetBkColor(hDC, (crBack == CLR_NONE) ? ::GetSysColor(COLOR_WINDOW) : crBack);
		::SetBkMode(hDC, OPAQUE);
	}

	m_pFallback->Draw(hDC, rcText, m_vCellText.data(), m_vCellText.size(), nAlign);
	::RestoreDC(hDC, nSaved);
}
