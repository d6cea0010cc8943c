#include <Orvid/TableGrid.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <cwchar>

CTableGrid::CTableGrid()
	: m_nItems(0)
{
	// Emoji and the other characters GDI shows as boxes.
	SetFallbackDrawing(true);
}

CTableGrid::~CTableGrid()
{
	m_aColumns.DeleteAll();
}

void CTableGrid::SetColumns(int nColumns, const Column* pColumns)
{
	ASSERT(pColumns != NULL);
	ASSERT(nColumns >= 0);

	DeleteColumns();
	InsertColumn(0, L"#", CScreenDC::Scale(NUMBER_WIDTH), LVCFMT_LEFT);

	for (int i = 0; (pColumns != NULL) && (i < nColumns); ++i)
	{
		m_aColumns.Add(new Column(pColumns[i]));
		InsertColumn(i + 1, pColumns[i].m_strName, pColumns[i].m_nWidth, pColumns[i].m_nFormat);
	}
}

void CTableGrid::DeleteColumns()
{
	m_aColumns.DeleteAll();
	DeleteAllColumns();
}

void CTableGrid::AddRows(const CTable& oTable, int nSelect)
{
	const int nFirst = RowCount();
	const int nRows  = oTable.RowCount();

	NoteNullText(nFirst);

	if (nRows > 0)
		Append(Segment{ nFirst, nRows, &oTable, nullptr });

	SetItemCount(m_nItems);
	Select(nSelect);
}

void CTableGrid::Append(const Segment& oSegment)
{
	m_vSegments.push_back(oSegment);
	m_nItems += oSegment.m_nItems;
}

int CTableGrid::InsertRow(CRow* pRow, bool bSelect)
{
	ASSERT(pRow != NULL);

	const int nItem = RowCount();

	NoteNullText(nItem);
	Append(Segment{ nItem, 1, nullptr, pRow });
	SendMessage(LVM_SETITEMCOUNT, m_nItems, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);

	if (bSelect)
		Select(nItem);

	return nItem;
}

void CTableGrid::Select(int nItem)
{
	if ( (nItem < 0) || (nItem >= RowCount()) )
		return;

	const UINT nState = LVIS_SELECTED | LVIS_FOCUSED;
	// Finding the selected row walks the items up to it, or all of them when none is selected, as
	// after every execution (40 ms for a million rows); their count is at hand.
	const bool bAnySelected = (RowCount() > SELECT_ALONE_ROWS) && (SendMessage(LVM_GETSELECTEDCOUNT) > 0);
	const int  nSelected = bAnySelected ? Selection() : -1;

	if ( (nSelected < 0) || (nSelected == nItem) )
	{
		SetItemState(nItem, nState, nState);
		return;
	}

	// Wine's list view has a single-selection list of owner data deselect its other items one at a
	// time when it selects one, selected or not (0.7 s for a million rows). A large grid selects
	// with the single-selection style lifted for the moment and deselects its one selected row
	// itself.
	const DWORD nStyle = Style();

	::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(nStyle & ~LVS_SINGLESEL));
	SetItemState(nItem, nState, nState);
	SetItemState(nSelected, 0, LVIS_SELECTED);
	::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(nStyle));
}

void CTableGrid::Clear()
{
	SetItemCount(0);
	m_vSegments.clear();
	m_nItems = 0;
	m_vNullTexts.clear();
	DeleteColumns();
}

CRow& CTableGrid::Row(int nRow) const
{
	ASSERT( (nRow >= 0) && (nRow < RowCount()) );

	// The last segment that starts at or before the row.
	auto it = std::upper_bound(m_vSegments.begin(), m_vSegments.end(), nRow,
		[](int n, const Segment& rSegment) { return n < rSegment.m_nFirstItem; });

	ASSERT(it != m_vSegments.begin());

	const Segment& rSegment = *(it - 1);

	if (rSegment.m_pTable == nullptr)
		return *rSegment.m_pRow;

	return const_cast<CRow&>(rSegment.m_pTable->Row(nRow - rSegment.m_nFirstItem));
}

int CTableGrid::RowCount() const
{
	return m_nItems;
}

void CTableGrid::SetNullValue(const tchar* pszNullValue)
{
	m_strNullValue = pszNullValue;
}

void CTableGrid::SetGridlines(bool bGridlines)
{
	CListView::SetGridlines(bGridlines);
}

void CTableGrid::NoteNullText(int nFirstRow)
{
	if ( m_vNullTexts.empty() || (m_vNullTexts.back().m_strText != m_strNullValue) )
		m_vNullTexts.push_back(NullText{ nFirstRow, m_strNullValue });
}

const CString& CTableGrid::NullTextOf(int nRow) const
{
	auto it = std::upper_bound(m_vNullTexts.begin(), m_vNullTexts.end(), nRow,
		[](int n, const NullText& rText) { return n < rText.m_nFirstRow; });

	ASSERT(it != m_vNullTexts.begin());

	return (it == m_vNullTexts.begin()) ? m_strNullValue : (it - 1)->m_strText;
}

CString CTableGrid::CellText(int nRow, int nColumn) const
{
	ASSERT( (nRow >= 0) && (nRow < RowCount()) );
	ASSERT( (nColumn >= 0) && (nColumn <= m_aColumns.Size()) );

	if (nColumn == 0)
		return CString::Fmt(L"%d", nRow + 1);

	const CField& oField = Row(nRow)[m_aColumns[nColumn - 1]->m_nField];

	return oField.IsNull() ? NullTextOf(nRow) : oField.Format();
}

void CTableGrid::OnReflectedCtlMsg(NMHDR& rMsgHdr)
{
	if (rMsgHdr.code != LVN_GETDISPINFOW)
		return;

	LVITEMW& rItem = reinterpret_cast<NMLVDISPINFOW&>(rMsgHdr).item;

	if ( ((rItem.mask & LVIF_TEXT) == 0) || (rItem.pszText == NULL) || (rItem.cchTextMax <= 0) )
		return;

	if ( (rItem.iItem < 0) || (rItem.iItem >= RowCount())
	  || (rItem.iSubItem < 0) || (rItem.iSubItem > m_aColumns.Size()) )
	{
		rItem.pszText[0] = L'\0';
		return;
	}

	const CString strText = CellText(rItem.iItem, rItem.iSubItem);
	const tchar*  pszText = strText;
	size_t        nCopy   = std::min(strText.Length(), static_cast<size_t>(rItem.cchTextMax - 1));

	// A cell drawn shortened never ends with the first half of a surrogate pair.
	if ( (nCopy > 0) && (nCopy < strText.Length()) && (pszText[nCopy - 1] >= 0xD800) && (pszText[nCopy - 1] <= 0xDBFF) )
		--nCopy;

	wmemcpy(rItem.pszText, pszText, nCopy);
	rItem.pszText[nCopy] = L'\0';
	NoteCellText(rItem.iItem, rItem.iSubItem, rItem.pszText, nCopy);
}

LRESULT CTableGrid::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	const LRESULT lResult = CListView::WindowProc(hWnd, uMsg, wParam, lParam);

	if (uMsg == WM_GETDLGCODE)
	{
		const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);

		if ( (pMsg != nullptr) && (pMsg->message == WM_KEYDOWN) && (pMsg->wParam == VK_RETURN) )
			MsgResult(*m_plMsgResult | DLGC_WANTMESSAGE);
	}

	return lResult;
}
