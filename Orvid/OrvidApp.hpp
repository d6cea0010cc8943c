#pragma once
// The query tool's application object: the one instance, App, owns the main window, the command
// table, the connection, the in-memory database, the current result, the saved connections, the
// recently used connections and the results settings. Settings are loaded once at start-up and
// saved once at shut-down.

#include <Orvid/AppCmds.hpp>
#include <Orvid/AppWnd.hpp>
#include <Orvid/ConConfig.hpp>
#include <Orvid/History.hpp>
#include <Orvid/QueryText.hpp>
#include <Orvid/Scripts.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/MRUList.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/Rect.hpp>
#include <Tarvix/String.hpp>
#include <Core/SharedPtr.hpp>
#include <Core/Types.hpp>
#include <map>
#include <vector>

namespace Tarvix
{
class AppConfig;
}

// The current result: what it lists, the statement as it was executed (none for a listing of the
// catalogue) and the table of its rows.
struct CQuery
{
	enum Kind
	{
		STATEMENT   = 0,	// the rows of a statement
		TABLE_LIST  = 1,	// Tools > Tables: the data source's tables and views
		COLUMN_LIST = 2,	// Tools > Columns: the columns of a table
	};

	// The columns of a table list that name a table (as SQLTables gives them).
	enum { CATALOGUE_FIELD = 0, SCHEMA_FIELD = 1, TABLE_FIELD = 2 };

	Kind                    m_eKind = STATEMENT;
	CString                 m_strQuery;
	Core::SharedPtr<CTable> m_pTable;
};

typedef std::vector<Core::SharedPtr<CConConfig>> CConConfigs;

class COrvidApp : public CApp
{
public:
	// The publisher part of the settings' registry key, Software\<publisher>\Orvid.
	static const tchar* const PUBLISHER;
	static const tchar* const PRODUCT;
	// The number of recently used connections kept.
	static constexpr size_t MRU_SIZE = 5;
	// The most connections the settings may hold; a larger stored count is damaged data.
	static constexpr unsigned MAX_CONNECTIONS = 1000;

	COrvidApp();
	virtual ~COrvidApp();

	virtual bool OnOpen() override;
	virtual bool OnClose() override;

	// Read and write every setting; both raise Core::Exception on any failure.
	void LoadConfig();
	void SaveConfig();

	CAppWnd                          m_AppWnd;
	CAppCmds                         m_AppCmds;
	size_t                           m_nLastConnection;
	CPath                            m_strQueryFile;
	bool                             m_bModified;
	// The encoding the query file was read in (single-byte for a new query).
	QueryEncoding                    m_eQueryEncoding;
	CODBCSource                      m_oConnection;
	CMDB                             m_oMDB;
	Core::SharedPtr<CQuery>          m_pQuery;
	CString                          m_strFindValue;
	size_t                           m_nLastFound;
	// The table name Tools > Columns asked for last.
	CString                          m_strColumnsTable;
	CScripts                         m_oScripts;
	CMRUList                         m_oMRUList;
	std::map<CString, CString>       m_mapParamValues;
	CConConfigs                      m_apConConfigs;
	Core::SharedPtr<CConConfig>      m_pCurrConConfig;
	CRect                            m_rcLastPos;
	unsigned                         m_nMinColWidth;
	unsigned                         m_nMaxColWidth;
	CString                          m_strNullValue;
	bool                             m_bGridlines;
	// Setting: every execution is added to the statement history.
	bool                             m_bKeepHistory;
	// The statement history; its file is set by LoadConfig unless a test set one before.
	CHistory                         m_oHistory;
	// The history could not be written once this session (and the user was told).
	bool                             m_bHistoryFailed;
	// The query editor's options.
	bool                             m_bEditorColours;
	bool                             m_bEditorLineNumbers;

	// The statement running now (on its own thread), or null.
	CQueryRun*                       m_pRunningQuery;

	// The publisher under which the settings are kept; PUBLISHER unless a test keeps its own.
	tstring                          m_strPublisher;

private:
	void LoadConnections(Tarvix::AppConfig& oConfig, size_t nCount);
	void SaveConnections(Tarvix::AppConfig& oConfig) const;
	void PlaceMainWindow();
	// The query file named on the command line, without the quotes the shell puts around it.
	CString QueryFileArgument() const;
};

// The application object (defined by the program, and by the tests).
extern COrvidApp App;
