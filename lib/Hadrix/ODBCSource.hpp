#pragma once
// A connection through the ODBC 3 driver manager: one environment and one connection handle.

#include <Hadrix/SQLSource.hpp>
#include <Tarvix/String.hpp>

#include <windows.h>
#include <sql.h>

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

    // The connection handle, for callers that need a driver's own attributes.
    SQLHDBC Handle() const;

private:
    SQLHENV m_hEnv;
    SQLHDBC m_hDBC;
    bool    m_bInTrans;

    SQLHSTMT AllocStmt(int eError, const tchar* pszText);
    void     EndTrans(SQLSMALLINT nCompletion, const tchar* pszText);

    CODBCSource(const CODBCSource&) = delete;
    CODBCSource& operator=(const CODBCSource&) = delete;
};
