#pragma once
// The connection to a relational data source that the in-memory database talks to.

#include <Core/Types.hpp>

class CSQLParams;
class CSQLCursor;

class CSQLSource
{
public:
	virtual ~CSQLSource() {}

	virtual void Open(const tchar* pszConnection) = 0;
	virtual void Close() = 0;
	virtual bool IsOpen() const = 0;

	// Returns a new parameter set owned by the caller.
	virtual CSQLParams* CreateParams(const tchar* pszStmt, int nParams) = 0;
	// Executes with the values last copied into the parameter set; returns the ODBC result code.
	virtual int ExecStmt(const tchar* pszStmt, CSQLParams& oParams) = 0;
	virtual void ExecStmt(const tchar* pszStmt) = 0;
	// Returns a new cursor owned by the caller.
	virtual CSQLCursor* ExecQuery(const tchar* pszQuery) = 0;

	virtual bool InTrans() const = 0;
	virtual void BeginTrans() = 0;
	virtual void CommitTrans() = 0;
	virtual void RollbackTrans() = 0;
};
