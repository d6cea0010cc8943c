#pragma once
// The open result of a query through ODBC: rows fetched ten at a time into one buffer with
// row-wise binding, copied into rows of an in-memory table on request.

#include <Hadrix/SQLCursor.hpp>
#include <Tarvix/String.hpp>

#include <windows.h>
#include <sql.h>

class CODBCSource;

class CODBCCursor : public CSQLCursor
{
public:
    // Rows fetched per block.
    static const int ROWSET_SIZE = 10;

    // Text columns declared with at most this many characters are held inside the row as fixed
    // strings; longer, long and unknown text types are held as variable strings of their own
    // length. Measured (bench/QueryBench): a variable string costs its text plus about 8 bytes of
    // heap overhead, a fixed one its whole declared width, so the variable form is smaller unless
    // the values fill the width to within about four characters; up to 32 characters the fixed
    // form wastes at most about 50 bytes a row and saves an allocation per value.
    static const int MAX_FIXED_LENGTH = 32;

    explicit CODBCCursor(CODBCSource& oSource);
    virtual ~CODBCCursor();

    virtual int NumColumns() const override;
    virtual SQLColumn& Column(int n) override;
    virtual bool Fetch() override;
    virtual void GetRow(CRow& oRow) override;

    // Takes ownership of the statement handle and describes the result's columns.
    virtual void Open(const tchar* pszQuery, SQLHSTMT hStmt);
    virtual void Close();
    virtual bool IsOpen() const;
    virtual void Bind();

    // Rows the driver returned in the current block.
    int RowsInBlock() const;

    // Fills a description's SQL type, column type, size and nullability from what the driver
    // reported for a column.
    static void Describe(SQLColumn& oColumn, SQLSMALLINT nSQLType, SQLULEN nSize, SQLSMALLINT nNullable);

private:
    CODBCSource&    m_oSource;
    CString         m_strQuery;
    SQLHSTMT        m_hStmt;
    int             m_nColumns;
    SQLColumn*      m_pColumns;
    int             m_nRowSize;
    int             m_nBufferSize;
    int*            m_pOffsets;
    unsigned char*  m_pBuffer;
    SQLUSMALLINT    m_anRowStatus[ROWSET_SIZE];
    bool            m_bBound;
    SQLULEN         m_nRowsFetched;
    int             m_nCurrRow;

    void DescribeColumns();

    CODBCCursor(const CODBCCursor&) = delete;
    CODBCCursor& operator=(const CODBCCursor&) = delete;
};
