#include <Orvid/HistoryDlg.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/FileException.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <cwchar>

namespace
{

// The most characters of a statement's first line the list shows.
const size_t MAX_LINE = 300;

CString TimeText(int64_t tStarted)
{
	FILETIME   tUtc   = { static_cast<DWORD>(tStarted & 0xFFFFFFFF), static_cast<DWORD>(tStarted >> 32) };
	FILETIME   tLocal = {};
	SYSTEMTIME oTime  = {};

	if (!::FileTimeToLocalFileTime(&tUtc, &tLocal) || !::FileTimeToSystemTime(&tLocal, &oTime))
		return CString();

	return CString::Fmt(L"%04u-%02u-%02u %02u:%02u:%02u", oTime.wYear, oTime.wMonth, oTime.wDay, oTime.wHour,
		oTime.wMinute, oTime.wSecond);
}

CString DurationText(int64_t nMicroseconds)
{
	if (nMicroseconds < 1000000)
		return CString::Fmt(L"%d ms", static_cast<int>(nMicroseconds / 1000));

	return CString::Fmt(L"%.2f s", nMicroseconds / 1e6);
}

CString OutcomeText(const CHistoryEntry& rEntry)
{
	switch (rEntry.m_eOutcome)
	{
		case CHistoryEntry::DONE:      return L"Done";
		case CHistoryEntry::CANCELLED: return L"Cancelled";
		default:                       return CString(L"Failed: ") + rEntry.m_strMessage.c_str();
	}
}

// The statement's first line that holds more than blanks, with "..." when more follows.
CString FirstLine(const tstring& strStatement)
{
	size_t nStart = strStatement.find_first_not_of(L" \t\r\n");

	if (nStart == tstring::npos)
		return CString();

	size_t nEnd = strStatement.find_first_of(L"\r\n", nStart);
	const bool bMore = (nEnd != tstring::npos) && (strStatement.find_first_not_of(L" \t\r\n", nEnd) != tstring::npos);

	if (nEnd == tstring::npos)
		nEnd = strStatement.size();

	tstring strLine = strStatement.substr(nStart, std::min(nEnd - nStart, MAX_LINE));

	if (bMore || (nEnd - nStart > MAX_LINE))
		strLine += L" ...";

	return strLine;
}

} // namespace

const CDialog::GRAVITY CHistoryDlg::s_aGravities[] =
{
	{ IDC_HISTORY_SEARCH,          NULL, LEFT_EDGE,  TOP_EDGE,    RIGHT_EDGE, TOP_EDGE,    CRect() },
	{ IDC_HISTORY_THIS_CONNECTION, NULL, RIGHT_EDGE, TOP_EDGE,    RIGHT_EDGE, TOP_EDGE,    CRect() },
	{ IDC_HISTORY_LIST,            NULL, LEFT_EDGE,  TOP_EDGE,    RIGHT_EDGE, BOTTOM_EDGE, CRect() },
	{ IDC_HISTORY_DELETE,          NULL, LEFT_EDGE,  BOTTOM_EDGE, LEFT_EDGE,  BOTTOM_EDGE, CRect() },
	{ IDC_HISTORY_CLEAR,           NULL, LEFT_EDGE,  BOTTOM_EDGE, LEFT_EDGE,  BOTTOM_EDGE, CRect() },
	{ IDC_HISTORY_COUNT,           NULL, LEFT_EDGE,  BOTTOM_EDGE, RIGHT_EDGE, BOTTOM_EDGE, CRect() },
	{ IDOK,                        NULL, RIGHT_EDGE, BOTTOM_EDGE, RIGHT_EDGE, BOTTOM_EDGE, CRect() },
	{ IDCANCEL,                    NULL, RIGHT_EDGE, BOTTOM_EDGE, RIGHT_EDGE, BOTTOM_EDGE, CRect() },
	{ 0,                           NULL, 0,          0,           0,          0,           CRect() },
};

const CTRLMSG CHistoryDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_HISTORY_SEARCH,          EN_CHANGE,        CHistoryDlg::OnSearchChange),
	CMD_CTRLMSG(IDC_HISTORY_THIS_CONNECTION, BN_CLICKED,       CHistoryDlg::OnThisConnection),
	CMD_CTRLMSG(IDC_HISTORY_DELETE,          BN_CLICKED,       CHistoryDlg::OnDelete),
	CMD_CTRLMSG(IDC_HISTORY_CLEAR,           BN_CLICKED,       CHistoryDlg::OnClear),
	NFY_CTRLMSG(IDC_HISTORY_LIST,            LVN_GETDISPINFOW, CHistoryDlg::OnGetDispInfo),
	NFY_CTRLMSG(IDC_HISTORY_LIST,            NM_DBLCLK,        CHistoryDlg::OnDoubleClick),
	NFY_CTRLMSG(IDC_HISTORY_LIST,            LVN_KEYDOWN,      CHistoryDlg::OnKeyDown),
	NFY_CTRLMSG(IDC_HISTORY_LIST,            NM_CUSTOMDRAW,    CHistoryDlg::OnCustomDraw),
	END_CTRLMSG_TABLE
};

CHistoryDlg::CHistoryDlg(CHistory& rHistory, const tchar* pszConnection)
	: CDialog(IDD_HISTORY), m_rHistory(rHistory),
	  m_strConnection((pszConnection != nullptr) ? pszConnection : L""), m_bConnected(pszConnection != nullptr)
{
	const CTRL aControls[] =
	{
		{ IDC_HISTORY_SEARCH,          &m_ebSearch },
		{ IDC_HISTORY_THIS_CONNECTION, &m_ckThisConnection },
		{ IDC_HISTORY_LIST,            &m_lvEntries },
		{ IDC_HISTORY_COUNT,           &m_lblCount },
		{ 0,                           nullptr },
	};

	DefineCtrlTable(aControls);
	DefineGravityTable(s_aGravities);
	m_pCtlMsgTable = s_aCtlMsgs;
}

CHistoryDlg::~CHistoryDlg()
{
}

void CHistoryDlg::OnInitDialog()
{
	m_lvEntries.SetFullRowSelect(true);
	m_lvEntries.InsertColumn(TIME_COLUMN,       L"Time",       CScreenDC::Scale(125));
	m_lvEntries.InsertColumn(CONNECTION_COLUMN, L"Connection", CScreenDC::Scale(90));
	m_lvEntries.InsertColumn(DURATION_COLUMN,   L"Duration",   CScreenDC::Scale(65), LVCFMT_RIGHT);
	m_lvEntries.InsertColumn(ROWS_COLUMN,       L"Rows",       CScreenDC::Scale(55), LVCFMT_RIGHT);
	m_lvEntries.InsertColumn(OUTCOME_COLUMN,    L"Outcome",    CScreenDC::Scale(90));
	m_lvEntries.InsertColumn(STATEMENT_COLUMN,  L"Statement",  CScreenDC::Scale(400));

	// Only a connection that is open can be the one to list.
	m_ckThisConnection.Check(m_bConnected);
	m_ckThisConnection.Enable(m_bConnected);

	Refilter();
	m_ebSearch.Focus();
}

void CHistoryDlg::Refilter()
{
	const CString strWords = m_ebSearch.Text();
	const bool bThisConnection = m_bConnected && m_ckThisConnection.IsChecked();

	m_rHistory.Filter(tstring(strWords.c_str()), bThisConnection ? m_strConnection.c_str() : nullptr, m_vListed);

	m_lvEntries.SetItemCount(static_cast<int>(m_vListed.size()));
	m_lvEntries.RestoreSel(0);
	m_lvEntries.SendMessage(LVM_ENSUREVISIBLE, 0, FALSE);
	m_lvEntries.Invalidate();
	ShowCount();

	::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !m_vListed.empty());
	::EnableWindow(::GetDlgItem(m_hWnd, IDC_HISTORY_DELETE), !m_vListed.empty());
	::EnableWindow(::GetDlgItem(m_hWnd, IDC_HISTORY_CLEAR), !m_rHistory.Entries().empty());
}

void CHistoryDlg::ShowCount()
{
	const size_t nAll = m_rHistory.Entries().size();

	if (m_vListed.size() == nAll)
		m_lblCount.Text(CString::Fmt(L"%u %s", static_cast<unsigned>(nAll), (nAll == 1) ? L"statement" : L"statements"));
	else
		m_lblCount.Text(CString::Fmt(L"%u of %u statements", static_cast<unsigned>(m_vListed.size()),
			static_cast<unsigned>(nAll)));
}

CString CHistoryDlg::CellText(size_t nEntry, int nColumn) const
{
	const CHistoryEntry& rEntry = m_rHistory.Entries()[nEntry];

	switch (nColumn)
	{
		case TIME_COLUMN:       return TimeText(rEntry.m_tStarted);
		case CONNECTION_COLUMN: return rEntry.m_strConnection.c_str();
		case DURATION_COLUMN:   return DurationText(rEntry.m_nMicroseconds);
		case ROWS_COLUMN:       return std::to_wstring(rEntry.m_nRows).c_str();
		case OUTCOME_COLUMN:    return OutcomeText(rEntry);
		default:                return FirstLine(rEntry.m_strStatement);
	}
}

LRESULT CHistoryDlg::OnGetDispInfo(NMHDR& rMsgHdr)
{
	LVITEMW& rItem = reinterpret_cast<NMLVDISPINFOW&>(rMsgHdr).item;

	if ( ((rItem.mask & LVIF_TEXT) == 0) || (rItem.pszText == NULL) || (rItem.cchTextMax <= 0) )
		return 0;

	if ( (rItem.iItem < 0) || (static_cast<size_t>(rItem.iItem) >= m_vListed.size()) )
	{
		rItem.pszText[0] = L'\0';
		return 0;
	}

	const CString strText = CellText(m_vListed[rItem.iItem], rItem.iSubItem);
	size_t nCopy = std::min(strText.Length(), static_cast<size_t>(rItem.cchTextMax - 1));

	// A cell drawn shortened never ends with the first half of a surrogate pair.
	if ( (nCopy > 0) && (nCopy < strText.Length()) && (strText[nCopy - 1] >= 0xD800) && (strText[nCopy - 1] <= 0xDBFF) )
		--nCopy;

	wmemcpy(rItem.pszText, strText.c_str(), nCopy);
	rItem.pszText[nCopy] = L'\0';

	return 0;
}

void CHistoryDlg::OnSearchChange()
{
	Refilter();
}

void CHistoryDlg::OnThisConnection()
{
	Refilter();
}

bool CHistoryDlg::Choose(int nItem)
{
	if ( (nItem < 0) || (static_cast<size_t>(nItem) >= m_vListed.size()) )
		return false;

	m_strChosen = m_rHistory.Entries()[m_vListed[nItem]].m_strStatement.c_str();

	return true;
}

bool CHistoryDlg::OnOk()
{
	return Choose(m_lvEntries.Selection());
}

LRESULT CHistoryDlg::OnDoubleClick(NMHDR& rMsgHdr)
{
	if (Choose(reinterpret_cast<const NMITEMACTIVATE&>(rMsgHdr).iItem))
		EndDialog(IDOK);

	return 0;
}

// While the search box has the keys, the entry that Enter would take is still drawn as chosen: the
// list view draws a selection without the focus in a grey that hardly shows under Wine.
LRESULT CHistoryDlg::OnCustomDraw(NMHDR& rMsgHdr)
{
	NMLVCUSTOMDRAW& rDraw = reinterpret_cast<NMLVCUSTOMDRAW&>(rMsgHdr);

	if (rDraw.nmcd.dwDrawStage == CDDS_PREPAINT)
		return CDRF_NOTIFYITEMDRAW;

	if (rDraw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
		return CDRF_DODEFAULT;

	const int  nItem     = static_cast<int>(rDraw.nmcd.dwItemSpec);
	const bool bSelected = (m_lvEntries.SendMessage(LVM_GETITEMSTATE, nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;

	if (bSelected && (::GetFocus() != m_lvEntries.Handle()))
	{
		rDraw.nmcd.uItemState &= ~CDIS_SELECTED;
		rDraw.clrText   = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
		rDraw.clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
	}

	return CDRF_DODEFAULT;
}

LRESULT CHistoryDlg::OnKeyDown(NMHDR& rMsgHdr)
{
	if (reinterpret_cast<const NMLVKEYDOWN&>(rMsgHdr).wVKey == VK_DELETE)
		OnDelete();

	return 0;
}

void CHistoryDlg::OnDelete()
{
	const int nItem = m_lvEntries.Selection();

	if ( (nItem < 0) || (static_cast<size_t>(nItem) >= m_vListed.size()) )
		return;

	try
	{
		m_rHistory.Remove(m_vListed[nItem]);
	}
	catch (const CFileException& e)
	{
		AlertMsg(L"The statement could not be removed from the history:-\n\n%s", e.Message());
		return;
	}

	Refilter();
	m_lvEntries.RestoreSel(std::min(nItem, static_cast<int>(m_vListed.size()) - 1));
	m_lvEntries.Focus();
}

void CHistoryDlg::OnClear()
{
	if (QueryMsg(L"Remove every statement from the history?\n\nThis cannot be undone.") != IDYES)
		return;

	try
	{
		m_rHistory.Clear();
	}
	catch (const CFileException& e)
	{
		AlertMsg(L"The history could not be cleared:-\n\n%s", e.Message());
		return;
	}

	Refilter();
}
