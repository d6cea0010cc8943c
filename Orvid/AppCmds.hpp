#pragma once
// The query tool's command table: every menu item and accelerator of the main window, with its
// handler, the rule that enables its menu item and its image in the command strip.

#include <Orvid/QueryRun.hpp>
#include <Tarvix/CmdCtrl.hpp>
#include <Tarvix/StrArray.hpp>
#include <Tarvix/String.hpp>
#include <Core/Types.hpp>
#include <cstdint>

class CRow;
class CTable;

// What the history keeps of a statement besides its outcome: the text as typed, and the values
// given to its parameters, which must not reach the history even through a driver's message.
struct CHistoryNote
{
	CString   m_strTyped;
	CStrArray m_astrParams;
	CStrArray m_astrValues;
};

class CAppCmds : public CCmdControl
{
public:
	// The question asked before the query in the editor is replaced or the window closes.
	static const tchar* const SAVE_FIRST_QUESTION;
	// The hint of every script command.
	static const tchar* const SCRIPT_HINT;

	CAppCmds();

	// The script commands share one fixed hint.
	virtual CString CmdHintStr(UINT iCmdID) override;

	// Database menu.
	void OnConnect();
	void OnDisconnect();
	void OnManage();
	void OnRecentConnection(UINT iCmdID);
	void OnExit();
	// Edits the connection list in the Manage Databases dialog; true when confirmed.
	bool ManageConnections();
	// Closes any open connection, then opens the saved connection with the login and password.
	void OpenConnection(size_t nIndex, const tchar* pszLogin, const tchar* pszPassword);
	void Disconnect();

	// Query menu and query files.
	void OnQueryNew();
	void OnQueryOpen();
	void OnQuerySave();
	void OnQuerySaveAs();
	void OnQueryPrint();
	void OnQueryGoToLine();
	// The save-first question for a modified query: true when the caller may go on.
	bool SaveFirst();
	// Loads the file and selects the Query page (also when loading failed).
	void OpenQueryFile(const tchar* pszPath);
	bool LoadQuery(const tchar* pszPath);
	bool SaveQuery(const tchar* pszPath);
	// Rebuilds the Execute menu's items for the open connection's scripts folder.
	void UpdateScriptsMenu();

	// Execute menu.
	void ExecuteQuery();
	// How long a statement runs before the Executing dialog shows, in milliseconds.
	static constexpr DWORD PROGRESS_DELAY = 500;
	void OnExecuteFile();
	void OnExecuteScript(UINT iCmdID);

	// Results menu.
	void OnResultsFind();
	void OnResultsFindNext();
	void OnResultsSave();
	void OnResultsPrint();
	void OnResultsCopyAll();

	// Tools, Window and Help menus.
	void OnOptions();
	void OnToolsTables();
	void OnToolsColumns();
	void OnToolsHistory();
	void OnWindowQuery();
	void OnWindowResults();
	void OnHelpContents();
	void OnHelpAbout();

	// The Row Data dialog for a row of the current result.
	void ShowRowData(const CRow& oRow);

protected:
	// Enable rules.
	void OnUIDisconnect();
	void OnUIExecuteCurrent();
	void OnUIExecuteFile();
	void OnUIRecentConnections();
	void OnUIResultsFind();
	void OnUIResultsFindNext();
	void OnUIResultsSave();
	void OnUIResultsPrint();
	void OnUIResultsCopyAll();
	void OnUIToolsTables();
	void OnUIToolsColumns();

private:
	static const CMD s_aCommands[];

	HWND m_hFocusBeforeRun = NULL;	// given the focus back when the window is usable again

	// Runs the statement on its thread until its outcome is there, with the Executing dialog when
	// it takes long; the outcome. The run may still be freeing what it fetched: EndRun() waits for
	// that, once the outcome has been shown.
	CQueryRun::Outcome RunStatement(CQueryRun& rRun);
	void EndRun(CQueryRun& rRun);
	void EnableAfterRun();
	// Replaces the current result by what the run fetches (a CQuery::Kind, and the statement it
	// ran if any), or reports why there is none; the run is added to the history as noted.
	void RunIntoResult(CQueryRun& rRun, int eKind, const CString& strStatement, const CHistoryNote& oNote);
	// Adds the execution that has ended to the history, when it is kept; the message to show
	// when it could not be written for the first time this session, else empty.
	CString AddToHistory(const CHistoryNote& oNote, const FILETIME& tStarted, double dSeconds, int64_t nRows,
		int eOutcome, const CString& strError);
	// The fetched table becomes the current result and fills the grid.
	void ShowResult(int eKind, const CString& strStatement, CTable* pResult);
	void ReportOutOfMemory(int nRows);

	void EnableCmd(UINT iCmdID, bool bEnable);
	static bool IsConnected();
	static bool HasResult();
	// The start folder of the query file dialogs: the open connection's scripts folder, if any.
	static CString QueryFileFolder();
};
