/*
 * Fills a report list with the fields of one row, each list line keeping its field's index as item
 * data. Sorting moves the lines, so Compare() and the copy menu work by that stored index and not
 * by a line's position. A header click changes the sort state, and the list view then calls back
 * through CompareItems() into Compare(). The row and its table are held by pointer and must
 * outlive the dialog.
 */
#include <Orvid/RowDataDlg.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/Clipboard.hpp>
#include <Tarvix/PopupMenu.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <cwchar>

// The list is tied to all four sides and grows with the dialog; the button has both corners at the
// bottom right, so it moves without changing size.
const CDialog::GRAVITY CRowDataDlg::s_aGravities[] =
{
	{ IDC_ROW_LIST, NULL, LEFT_EDGE,  TOP_EDGE,    RIGHT_EDGE, BOTTOM_EDGE, CRect() },
	{ IDCANCEL,     NULL, RIGHT_EDGE, BOTTOM_EDGE, RIGHT_EDGE, BOTTOM_EDGE, CRect() },
	{ 0,            NULL, 0,          0,           0,          0,           CRect() },
};

const CTRLMSG CRowDataDlg::s_aCtlMsgs[] =
{
	NFY_CTRLMSG(IDC_ROW_LIST, LVN_COLUMNCLICK, CRowDataDlg::OnColumnClick),
	NFY_CTRLMSG(IDC_ROW_LIST, NM_RCLICK,       CRowDataDlg::OnRightClick),
	END_CTRLMSG_TABLE
};

CRowDataDlg::CRowDataDlg(const CRow& oRow)
	: CDialog(IDD_ROW_DATA), m_pRow(&oRow), m_pTable(&oRow.Table()),
	  m_nSortColumn(SORT_NUMBER), m_nSortDirection(1)
{
	const CTRL aControls[] =
	{
		{ IDC_ROW_LIST, &m_lvFields },
		{ 0,            nullptr },
	};

	DefineCtrlTable(aControls);
	DefineGravityTable(s_aGravities);
	m_pCtlMsgTable = s_aCtlMsgs;
}

CRowDataDlg::~CRowDataDlg()
{
}

CString CRowDataDlg::ValueText(int nField) const
{
	const CField& oField = (*m_pRow)[nField];

	return oField.IsNull() ? App.m_strNullValue : oField.Format();
}

void CRowDataDlg::OnInitDialog()
{
	m_lvFields.SetFullRowSelect(true);
	m_lvFields.SetFallbackDrawing(true);
	m_lvFields.SetGridlines(App.m_bGridlines);
	// WM_SETFONT hands over no ownership, so the font is a member that lives as long as the list
	// using it.
	m_oFont.CreateForDpi(ANSI_FIXED_FONT, CScreenDC::Dpi());
	m_lvFields.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_oFont.Handle()), TRUE);

	m_lvFields.InsertColumn(0, L"#", CScreenDC::Scale(50));
	m_lvFields.InsertColumn(1, L"Column", CScreenDC::Scale(150));
	m_lvFields.InsertColumn(2, L"Value", CScreenDC::Scale(225));

	for (int i = 0; i < m_pTable->ColumnCount(); ++i)
	{
		const int nItem = m_lvFields.InsertItem(i, CString::Fmt(L"%d", i));

		m_lvFields.SetItemText(nItem, 1, m_pTable->Column(i).Name());
		m_lvFields.SetItemText(nItem, 2, ValueText(i));
		m_lvFields.SetItemData(nItem, i);
	}

	Sort();
}

int CRowDataDlg::Compare(int nField1, int nField2) const
{
	int nOrder = 0;

	switch (m_nSortColumn)
	{
		case SORT_COLUMN:
			nOrder = wcscmp(m_pTable->Column(nField1).Name(), m_pTable->Column(nField2).Name());
			break;

		case SORT_VALUE:
			// Values compare as text: "10" comes before "9", and a null field sorts by its null
			// text.
			nOrder = wcscmp(ValueText(nField1), ValueText(nField2));
			break;

		default:
			nOrder = nField1 - nField2;
			break;
	}

	// The direction is 1 or -1: fields 2 and 5 by number give -3 ascending and 3 descending.
	return nOrder * m_nSortDirection;
}

int CALLBACK CRowDataDlg::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
	// The list view passes the item data of the two lines, hence field indexes, and the dialog as
	// the third argument.
	const CRowDataDlg* pDlg = reinterpret_cast<const CRowDataDlg*>(lParamSort);

	return pDlg->Compare(static_cast<int>(lParam1), static_cast<int>(lParam2));
}

void CRowDataDlg::Sort()
{
	m_lvFields.SortItems(&CRowDataDlg::CompareItems, reinterpret_cast<LPARAM>(this));
	m_lvFields.RestoreSel(0);
}

LRESULT CRowDataDlg::OnColumnClick(NMHDR& rMsgHdr)
{
	// The list's columns were inserted in the order of the SORT_ values, so the clicked column's
	// index is the sort key itself.
	const int nColumn = reinterpret_cast<const NMLISTVIEW&>(rMsgHdr).iSubItem;

	if (nColumn == m_nSortColumn)
	{
		m_nSortDirection = -m_nSortDirection;
	}
	else
	{
		m_nSortColumn    = nColumn;
		m_nSortDirection = 1;
	}

	Sort();

	return 0;
}

LRESULT CRowDataDlg::OnRightClick(NMHDR& rMsgHdr)
{
	const int nItem = m_lvFields.Selection();

	if (nItem < 0)
		return 0;

	const int nField = static_cast<int>(m_lvFields.ItemData(nItem));
	const NMITEMACTIVATE& rClick = reinterpret_cast<const NMITEMACTIVATE&>(rMsgHdr);

	// The click point is relative to the list, while the menu is placed in screen coordinates.
	CPoint ptScreen(rClick.ptAction.x, rClick.ptAction.y);
	::ClientToScreen(m_lvFields.Handle(), &ptScreen);

	CPopupMenu oMenu(IDR_ROWDATAMENU);

	switch (oMenu.TrackMenu(*this, ptScreen))
	{
		case ID_ROWDATA_COPY_VALUE:
			// Takes the field's own text and not ValueText(), so the null text of the settings
			// plays no part in the copy.
			CClipboard::CopyText(m_hWnd, (*m_pRow)[nField].Format());
			break;

		case ID_ROWDATA_COPY_COLUMN:
			CClipboard::CopyText(m_hWnd, m_pTable->Column(nField).Name());
			break;
	}

	return 0;
}
