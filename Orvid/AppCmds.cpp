#include <Orvid/AppCmds.hpp>
#include <Orvid/AboutDlg.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/QueryPrefsDlg.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/Path.hpp>
#include <shellapi.h>

const tchar* const CAppCmds::SAVE_FIRST_QUESTION =
	L"The current query has been modified.\n\nDo you want to save it first?";
const tchar* const CAppCmds::SCRIPT_HINT = L"Execute this script";

const CMD CAppCmds::s_aCommands[] =
{
	CMD_ENTRY(ID_DB_CONNECT,         &CAppCmds::OnConnect,         nullptr,                         0),
	CMD_ENTRY(ID_DB_DISCONNECT,      &CAppCmds::OnDisconnect,      &CAppCmds::OnUIDisconnect,       1),
	CMD_ENTRY(ID_DB_MANAGE,          &CAppCmds::OnManage,          nullptr,                         0),
	CMD_RANGE_ENTRY(ID_DB_MRU_FIRST, ID_DB_MRU_LAST, &CAppCmds::OnRecentConnection,
	                                                               &CAppCmds::OnUIRecentConnections, -1),
	CMD_ENTRY(ID_DB_EXIT,            &CAppCmds::OnExit,            nullptr,                        -1),
	CMD_ENTRY(ID_QUERY_NEW,          &CAppCmds::OnQueryNew,        nullptr,                         2),
	CMD_ENTRY(ID_QUERY_OPEN,         &CAppCmds::OnQueryOpen,       nullptr,                         3),
	CMD_ENTRY(ID_QUERY_SAVE,         &CAppCmds::OnQuerySave,       nullptr,                         4),
	CMD_ENTRY(ID_QUERY_SAVEAS,       &CAppCmds::OnQuerySaveAs,     nullptr,                         4),
	CMD_ENTRY(ID_QUERY_PRINT,        &CAppCmds::OnQueryPrint,      nullptr,                         4),
	CMD_ENTRY(ID_QUERY_GOTOLINE,     &CAppCmds::OnQueryGoToLine,   nullptr,                        -1),
	CMD_ENTRY(ID_EXEC_CURRENT,       &CAppCmds::ExecuteQuery,      &CAppCmds::OnUIExecuteCurrent,   5),
	CMD_ENTRY(ID_EXEC_FILE,          &CAppCmds::OnExecuteFile,     &CAppCmds::OnUIExecuteFile,      6),
	CMD_RANGE_ENTRY(ID_EXEC_SCRIPT_FIRST, ID_EXEC_SCRIPT_LAST, &CAppCmds::OnExecuteScript, nullptr, -1),
	CMD_ENTRY(ID_RESULTS_FIND,       &CAppCmds::OnResultsFind,     &CAppCmds::OnUIResultsFind,     -1),
	CMD_ENTRY(ID_RESULTS_FINDNEXT,   &CAppCmds::OnResultsFindNext, &CAppCmds::OnUIResultsFindNext, -1),
	CMD_ENTRY(ID_RESULTS_SAVE,       &CAppCmds::OnResultsSave,     &CAppCmds::OnUIResultsSave,     -1),
	CMD_ENTRY(ID_RESULTS_PRINT,      &CAppCmds::OnResultsPrint,    &CAppCmds::OnUIResultsPrint,    -1),
	CMD_ENTRY(ID_RESULTS_COPYALL,    &CAppCmds::OnResultsCopyAll,  &CAppCmds::OnUIResultsCopyAll,  -1),
	CMD_ENTRY(ID_TOOLS_OPTIONS,      &CAppCmds::OnOptions,         nullptr,                        -1),
	CMD_ENTRY(ID_TOOLS_TABLES,       &CAppCmds::OnToolsTables,     &CAppCmds::OnUIToolsTables,     -1),
	CMD_ENTRY(ID_TOOLS_COLUMNS,      &CAppCmds::OnToolsColumns,    &CAppCmds::OnUIToolsColumns,    -1),
	CMD_ENTRY(ID_TOOLS_HISTORY,      &CAppCmds::OnToolsHistory,    nullptr,                        -1),
	CMD_ENTRY(ID_WINDOW_QUERY,       &CAppCmds::OnWindowQuery,     nullptr,                        -1),
	CMD_ENTRY(ID_WINDOW_RESULTS,     &CAppCmds::OnWindowResults,   nullptr,                        -1),
	CMD_ENTRY(ID_HELP_CONTENTS,      &CAppCmds::OnHelpContents,    nullptr,                        -1),
	CMD_ENTRY(ID_HELP_ABOUT,         &CAppCmds::OnHelpAbout,       nullptr,                        10),
	END_CMD_TABLE
};

CAppCmds::CAppCmds()
{
	// The table is static, so the pointer stays good for the life of the object.
	m_pCmdTable = s_aCommands;
}

CString CAppCmds::CmdHintStr(UINT iCmdID)
{
	// Both ends belong to the range, as in the table's script entry; an id outside it gets its
	// hint from the base class.
	if ( (iCmdID >= ID_EXEC_SCRIPT_FIRST) && (iCmdID <= ID_EXEC_SCRIPT_LAST) )
		return SCRIPT_HINT;

	return CCmdControl::CmdHintStr(iCmdID);
}

bool CAppCmds::IsConnected()
{
	// Asks the connection itself, so there is no separate flag to keep in step when it opens or
	// closes.
	return App.m_oConnection.IsOpen();
}

bool CAppCmds::HasResult()
{
	// A result counts as soon as the object exists; its number of rows is not looked at.
	return App.m_pQuery.get() != nullptr;
}

void CAppCmds::EnableCmd(UINT iCmdID, bool bEnable)
{
	// The menu is set in CAppWnd::OnCreate. Until it exists the call does nothing, so an enable
	// rule may run early.
	CFrameMenu* pMenu = App.m_AppWnd.Menu();

	if ( (pMenu != nullptr) && pMenu->Exists() )
		pMenu->EnableCmd(iCmdID, bEnable);
}

void CAppCmds::OnUIDisconnect()
{
	EnableCmd(ID_DB_DISCONNECT, IsConnected());
}

void CAppCmds::OnUIExecuteCurrent()
{
	EnableCmd(ID_EXEC_CURRENT, IsConnected());
}

void CAppCmds::OnUIExecuteFile()
{
	EnableCmd(ID_EXEC_FILE, IsConnected());
}

void CAppCmds::OnUIRecentConnections()
{
	// The last id is part of the range, hence "<=". With three recent connections the offsets 0, 1
	// and 2 are enabled and the rest are greyed; an empty list greys them all.
	for (UINT i = 0; i <= ID_DB_MRU_LAST - ID_DB_MRU_FIRST; ++i)
		EnableCmd(ID_DB_MRU_FIRST + i, i < App.m_oMRUList.Size());
}

void CAppCmds::OnUIResultsFind()
{
	EnableCmd(ID_RESULTS_FIND, HasResult());
}

void CAppCmds::OnUIResultsFindNext()
{
	EnableCmd(ID_RESULTS_FINDNEXT, HasResult());
}

void CAppCmds::OnUIResultsSave()
{
	EnableCmd(ID_RESULTS_SAVE, HasResult());
}

void CAppCmds::OnUIResultsPrint()
{
	EnableCmd(ID_RESULTS_PRINT, HasResult());
}

void CAppCmds::OnUIResultsCopyAll()
{
	EnableCmd(ID_RESULTS_COPYALL, HasResult());
}

void CAppCmds::OnUIToolsTables()
{
	EnableCmd(ID_TOOLS_TABLES, IsConnected());
}

void CAppCmds::OnUIToolsColumns()
{
	EnableCmd(ID_TOOLS_COLUMNS, IsConnected());
}

void CAppCmds::OnExit()
{
	// Posted, not sent: this handler returns before closing starts, and the close goes by the
	// ordinary WM_CLOSE path.
	App.m_AppWnd.PostMessage(WM_CLOSE);
}

void CAppCmds::OnOptions()
{
	CQueryPrefsDlg oDlg;

	oDlg.m_nMinColWidth = App.m_nMinColWidth;
	oDlg.m_nMaxColWidth = App.m_nMaxColWidth;
	oDlg.m_strNullValue = App.m_strNullValue;
	oDlg.m_bGridlines   = App.m_bGridlines;
	oDlg.m_bKeepHistory = App.m_bKeepHistory;
	oDlg.m_bEditorColours     = App.m_bEditorColours;
	oDlg.m_bEditorLineNumbers = App.m_bEditorLineNumbers;

	if (oDlg.RunModal(App.m_AppWnd) != IDOK)
		return;

	App.m_nMinColWidth = oDlg.m_nMinColWidth;
	App.m_nMaxColWidth = oDlg.m_nMaxColWidth;
	App.m_strNullValue = oDlg.m_strNullValue;
	App.m_bGridlines   = oDlg.m_bGridlines;
	App.m_bKeepHistory = oDlg.m_bKeepHistory;
	App.m_bEditorColours     = oDlg.m_bEditorColours;
	App.m_bEditorLineNumbers = oDlg.m_bEditorLineNumbers;
	App.m_AppWnd.AppDlg().ApplyEditorOptions();

	CTableGrid& rGrid = App.m_AppWnd.AppDlg().Grid();

	rGrid.SetNullValue(App.m_strNullValue);
	rGrid.SetGridlines(App.m_bGridlines);
}

void CAppCmds::OnWindowQuery()
{
	App.m_AppWnd.AppDlg().SelectPage(CAppDlg::QUERY_PAGE);
}

void CAppCmds::OnWindowResults()
{
	App.m_AppWnd.AppDlg().SelectPage(CAppDlg::RESULTS_PAGE);
}

void CAppCmds::OnHelpContents()
{
	CBusyCursor oBusy;
	// The help file lies in the program's folder. It is opened with a null verb, which lets the
	// shell use the default action for its type.
	const CPath strHelp = CPath::ApplicationDir() / L"Orvid.mht";

	::ShellExecuteW(NULL, NULL, strHelp, NULL, NULL, SW_SHOW);
}

void CAppCmds::OnHelpAbout()
{
	AboutDlg oDlg;

	oDlg.RunModal(App.m_AppWnd);
}
