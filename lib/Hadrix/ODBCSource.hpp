#pragma once
// A connection through the ODBC 3 driver manager: one environment and one connection handle.

#include <Hadrix/SQLSource.hpp>
#include <Tarvix/String.hpp>

#include <windows.h>
#include <sql.h>

#include <functional>
#include <mutex>

class CStrArray;
class CODBCCursor;

class CODBCSource : public CSQLSource
{
public:
	CODBCSource();
	virtual ~CODBCSource();

	virtual void Open(const tchar* pszConnection) override;
	virtual void Close() override;
	virtual bool IsOpen() const override;

	virtual CSQLParams* CreateParams(const tchar* pszStmt, int nParams) override;
	virtual int ExecStmt(const tchar* pszStmt, CSQLParams& oParams) override;
	virtual void ExecStmt(const tchar* pszStmt) override;
	virtual CSQLCursor* ExecQuery(const tchar* pszQuery) override;

	virtual bool InTrans() const override;
	virtual void BeginTrans() override;
	virtual void CommitTrans() override;
	virtual void RollbackTrans() override;

	// Executes into an existing, closed cursor; a statement without a result leaves it closed.
	virtual void ExecQuery(const tchar* pszQuery, CODBCCursor& oCursor);

	// Append the names of the installed drivers / the known data sources.
	static void InstalledDrivers(CStrArray& astrNames);
	static void DataSources(CStrArray& astrNames);

	// The connection string with every PWD entry (key, value and its ";") removed, also when the
	// value is written in braces and holds ";" or "}}", and when another entry leaves a brace open.
	static CString RemovePasswords(const tchar* pszConnection);

	// The data source's own catalogue, as its driver gives it; each result is a new cursor the
	// caller deletes, and can be cancelled as a query can.
	// The tables and views (SQLTables): catalogue, schema, name, type and remarks.
	CODBCCursor* Tables();
	// The columns of the tables with exactly this name (SQLColumns), in the catalogue and schema
	// given (null for any). The names are passed as arguments, never into a statement's text, and
	// as search patterns that match them alone (see SearchPattern).
	CODBCCursor* Columns(const tchar* pszCatalog, const tchar* pszSchema, const tchar* pszTable);
	// A name as a catalogue search pattern that matches only itself: '_' (any character), '%'
	// (any run of them) and the escape itself preceded by the escape. Without an escape the name
	// stays as it is.
	static CString SearchPattern(const tchar* pszName, const tchar* pszEscape);

	// The connection handle, for callers that need a driver's own attributes.
	SQLHDBC Handle() const;

	// Whether the data source's INTEGER values may be 64 bits wide although the driver describes
	// them as 32-bit SQL_INTEGER columns (SQLite's integers are 64-bit).
	bool WideIntegers() const { return m_bWideIntegers; }

	// Whether a column's declared length bounds its values (SQLite keeps a text of any length in
	// a VARCHAR(3) column, and a blob of any size whatever it reports).
	bool LengthsHold() const { return m_bLengthsHold; }

	// Whether the driver gives binary values as hexadecimal text when asked for text. MariaDB's
	// driver gives the bytes themselves, taken as characters (also on a MySQL server, which it
	// names so).
	bool BinaryAsHexText() const { return m_bBinaryAsHexText; }

	// How a query's cursor reads a value longer than its bound buffer: true, on its row in the
	// fetched block (SQLSetPos and SQLGetData, for drivers with SQL_GD_BLOCK); false, by fetching
	// the row again on its own, for which the query's cursor is scrollable. SQLite's driver cannot
	// read from a block; MariaDB's offers to, but after the first value it reads no other, and the
	// next fetch finds the result at its end.
	bool ReadsInBlock() const { return m_bReadsInBlock; }

	// Asks the driver to stop the statement that runs on the connection now, in its execution or
	// its fetch; callable from any thread. False when no statement runs. The statement then fails,
	// or its fetch ends early: whoever fetches must check a flag of its own as well. MariaDB's and
	// MySQL's drivers and SQLite's take a cancel of a statement that is not executing as closing
	// its cursor, from the cancelling thread while another may be fetching (the fetch then fails,
	// or hangs; SQLite's frees its whole result in the cancel, half a second for 3 million rows):
	// on those a statement can be cancelled only while it executes (their drivers read the whole
	// result then), and a cancel during the fetch is false.
	bool Cancel();

	// The statement running on the connection, or SQL_NULL_HSTMT; set and cleared by the query
	// functions and the cursor that owns the handle, so that Cancel() never meets a freed handle.
	void SetRunning(SQLHSTMT hStmt);
	// Clears the running statement if it is hStmt.
	void ClearRunning(SQLHSTMT hStmt);

	// A query whose execution a cancel ended keeps its statement handle until this is called, the
	// next statement is made or the connection closes: the cancel can be told first. Freeing it
	// takes PostgreSQL's driver up to half a second (the rows it had received by then).
	void FreeCancelledStatement();

private:
	SQLHENV m_hEnv;
	SQLHDBC m_hDBC;
	bool    m_bInTrans;
	bool    m_bWideIntegers;
	bool    m_bCancelClosesCursor;
	bool    m_bLengthsHold;
	bool    m_bBinaryAsHexText;
	bool    m_bReadsInBlock;

	std::mutex m_oRunningLock;
	SQLHSTMT   m_hRunning;
	SQLHSTMT   m_hCancelRequested;	// the running statement, once Cancel() has reached it
	SQLHSTMT   m_hCancelled;	// owned; see FreeCancelledStatement()

	bool WasCancelled(SQLHSTMT hStmt);

	SQLHSTMT AllocStmt(int eError, const tchar* pszText);
	// Runs a catalogue function (named by pszCall in messages) on a new statement; its result
	// becomes a new cursor.
	CODBCCursor* Catalogue(const tchar* pszCall, const std::function<SQLRETURN(SQLHSTMT)>& fnCall);
	// The driver's search-pattern escape (SQL_SEARCH_PATTERN_ESCAPE), empty when it has none.
	CString SearchEscape() const;
	void     ReadDriverTraits();
	void     EndTrans(SQLSMALLINT nCompletion, const tchar* pszText);

	CODBCSource(const CODBCSource&) = delete;
	CODBCSource& operator=(const CODBCSource&) = delete;
};
