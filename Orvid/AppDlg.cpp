#include <Orvid/AppDlg.hpp>
#include <Orvid/GoToLineDlg.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/Clipboard.hpp>
#include <Tarvix/PopupMenu.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <vector>

// Each edge of the tab host follows the same edge of the dialog, so it grows and shrinks with the
// window. The editor and grid are not listed because they are its pages.
const CDialog::GRAVITY CAppDlg::s_aGravities[] =
{
	{ IDC_TABS, NULL, LEFT_EDGE, TOP_EDGE, RIGHT_EDGE, BOTTOM_EDGE, CRect() },
	{ 0,        NULL, 0,         0,        0,          0,           CRect() },
};

// An edit box reports through WM_COMMAND and a list view through WM_NOTIFY, hence the two macros
// and the NMHDR parameter of the grid's handlers.
const CTRLMSG CAppDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_EDITOR, EN_CHANGE,   CAppDlg::OnEditorChange),
	NFY_CTRLMSG(IDC_GRID,   NM_RCLICK,   CAppDlg::OnGridRightClick),
	NFY_CTRLMSG(IDC_GRID,   NM_DBLCLK,   CAppDlg::OnGridDoubleClick),
	NFY_CTRLMSG(IDC_GRID,   LVN_KEYDOWN, CAppDlg::OnGridKeyDown),
	END_CTRLMSG_TABLE
};

CAppDlg::CAppDlg()
	: CMainDlg(IDD_MAIN)
{
	const CTRL aControls[] =
	{
		{ IDC_TABS,   &m_oTabs },
		{ IDC_EDITOR, &m_oEditor },
		{ IDC_GRID,   &m_oGrid },
		{ 0,          nullptr },
	};

	DefineCtrlTable(aControls);
	DefineGravityTable(s_aGravities);
	m_pCtlMsgTable = s_aCtlMsgs;
}

CAppDlg::~CAppDlg()
{
}

void CAppDlg::OnInitDialog()
{
	m_oFixedFont.CreateForDpi(ANSI_FIXED_FONT, CScreenDC::Dpi());

	const HFONT hFixedFont = m_oFixedFont.Handle();

	m_oEditor.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFixedFont), TRUE);
	ApplyEditorOptions();
	m_oGrid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFixedFont), TRUE);

	m_oTabs.AddTab(L"Query", m_oEditor);
	m_oTabs.AddTab(L"Results", m_oGrid);
	m_oTabs.CurSel(QUERY_PAGE);

	SetUpGrid();
}

void CAppDlg::SetUpGrid()
{
	m_oGrid.SetFullRowSelect(true);
	m_oGrid.SetGridlines(App.m_bGridlines);
	m_oGrid.SetNullValue(App.m_strNullValue);
}

void CAppDlg::ShowResults(const CTable& oTable)
{
	m_oGrid.Redraw(false);
	m_oGrid.Clear();

	std::vector<CTableGrid::Column> vColumns;

	for (int i = 0; i < oTable.ColumnCount(); ++i)
	{
		const CColumn& oColumn = oTable.Column(i);
		// A negative display width counts as 0 before the conversion to unsigned, which would
		// otherwise make it huge.
		unsigned nChars = static_cast<unsigned>(std::max(oColumn.DisplayWidth(), 0));

		// With limits of 5 and 50, a width of 0 becomes 5, 20 stays and 4000 becomes 50. The
		// maximum is applied last, so it wins if the limits cross.
		nChars = std::min(std::max(nChars, App.m_nMinColWidth), App.m_nMaxColWidth);

		// The last member records which table field the column shows; OnGridRightClick reads it
		// back as m_nField.
		vColumns.push_back(CTableGrid::Column{ oColumn.Name(), m_oGrid.StringWidth(nChars) + CScreenDC::Scale(15),
			LVCFMT_LEFT, i });
	}

	// A result without columns still gives the grid an (empty) array of them.
	vColumns.reserve(1);
	m_oGrid.SetColumns(static_cast<int>(vColumns.size()), vColumns.data());
	m_oGrid.AddRows(oTable, 0);

	// Nothing was painted while redrawing was off, so the whole grid is invalidated once it is on
	// again.
	m_oGrid.Redraw(true);
	m_oGrid.Invalidate();
}

void CAppDlg::ClearResults()
{
	// A grid on view would repaint for every column deleted.
	m_oGrid.Redraw(false);
	m_oGrid.Clear();
	m_oGrid.Redraw(true);
	m_oGrid.Invalidate();
}

void CAppDlg::SelectPage(int nPage)
{
	m_oTabs.CurSel(nPage);
}

int CAppDlg::CurrentPage() const
{
	return m_oTabs.CurTab();
}

CString CAppDlg::QueryText() const
{
	return m_oEditor.Text();
}

void CAppDlg::SetQueryText(const tchar* pszText)
{
	m_oEditor.Text(pszText);
}

void CAppDlg::TakeQueryText(std::vector<wchar_t>&& vText, size_t nLength)
{
	m_oEditor.TakeText(std::move(vText), nLength);
}

void CAppDlg::TakeQueryBytes(std::vector<unsigned char>&& vBytes)
{
	const size_t nLength = vBytes.size();
	m_oEditor.TakeBytes(std::move(vBytes), nLength);
}

void CAppDlg::QuerySelection(int& nStart, int& nEnd) const
{
	DWORD nFrom = 0;
	DWORD nTo   = 0;

	// The positions are fetched through pointers because the message's return value has only 16
	// bits for each. Without a selection both are the caret position.
	m_oEditor.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nFrom), reinterpret_cast<LPARAM>(&nTo));

	nStart = static_cast<int>(nFrom);
	nEnd   = static_cast<int>(nTo);
}

void CAppDlg::MarkQuerySaved()
{
	m_oEditor.SetModified(false);
}

void CAppDlg::ApplyEditorOptions()
{
	m_oEditor.Colouring(App.m_bEditorColours);
	m_oEditor.LineNumbers(App.m_bEditorLineNumbers);
}

void CAppDlg::GoToLine()
{
	CGoToLineDlg oDlg;

	oDlg.m_nLineCount = m_oEditor.LineCount();
	oDlg.m_nLine      = m_oEditor.CaretLine() + 1;

	SelectPage(QUERY_PAGE);

	if (oDlg.RunModal(App.m_AppWnd) != IDOK)
		return;

	m_oEditor.GoToLine(oDlg.m_nLine - 1);
	m_oEditor.Focus();
}

void CAppDlg::OnEditorChange()
{
	// Undoing back to the saved text clears the mark; any other change sets it.
	const bool bModified = m_oEditor.IsModified();

	if (App.m_bModified != bModified)
	{
		App.m_bModified = bModified;
		App.m_AppWnd.UpdateTitle();
	}
}

LRESULT CAppDlg::OnGridRightClick(NMHDR& rMsgHdr)
{
	const NMITEMACTIVATE& rClick = reinterpret_cast<const NMITEMACTIVATE&>(rMsgHdr);

	// Which cell was hit: the notification's own sub-item is not filled in by every list view.
	LVHITTESTINFO oHit = {};
	oHit.pt = rClick.ptAction;
	m_oGrid.SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&oHit));

	const int nRow = m_oGrid.Selection();

	// Data columns start at sub-item 1. With three columns the sub-items 1 to 3 pass, and a click
	// on sub-item 2 uses ColumnDef(1). Without a selected row there is no menu.
	if ( (nRow < 0) || (oHit.iSubItem < 1) || (oHit.iSubItem > m_oGrid.ColumnDefCount()) )
		return 0;

	const int   nField = m_oGrid.ColumnDef(oHit.iSubItem - 1).m_nField;
	const CRow& oRow   = m_oGrid.Row(nRow);

	// The click is relative to the grid, while the menu is placed in screen coordinates.
	CPoint ptScreen(rClick.ptAction.x, rClick.ptAction.y);
	::ClientToScreen(m_oGrid.Handle(), &ptScreen);

	CPopupMenu oMenu(IDR_GRIDMENU);

	// The chosen command is handled right here; any other return value copies nothing.
	switch (oMenu.TrackMenu(*this, ptScreen))
	{
		case ID_GRID_COPY_VALUE:
			CopyToClipboard(oRow[nField].Format());
			break;

		case ID_GRID_COPY_COLUMN:
			CopyToClipboard(oRow.Table().Column(nField).Name());
			break;
	}

	return 0;
}

LRESULT CAppDlg::OnGridDoubleClick(NMHDR& /*rMsgHdr*/)
{
	ShowSelectedRow();
	return 0;
}

LRESULT CAppDlg::OnGridKeyDown(NMHDR& rMsgHdr)
{
	// Enter does the same as a double click.
	if (reinterpret_cast<const NMLVKEYDOWN&>(rMsgHdr).wVKey == VK_RETURN)
		ShowSelectedRow();

	return 0;
}

void CAppDlg::ShowSelectedRow()
{
	const int nRow = m_oGrid.Selection();

	// A double click or Enter can arrive with no row selected.
	if (nRow < 0)
		return;

	App.m_AppCmds.ShowRowData(m_oGrid.Row(nRow));
}

void CAppDlg::CopyToClipboard(const tchar* pszText) const
{
	CClipboard::CopyText(m_hWnd, pszText);
}
