#pragma once
// The open result of a query through ODBC: rows fetched ten at a time into one buffer with
// row-wise binding, copied into rows of an in-memory table on request.

#include <Hadrix/SQLCursor.hpp>
#include <Tarvix/String.hpp>

#include <windows.h>
#include <sql.h>

#include <vector>

class CODBCSource;
class CField;

class CODBCCursor : public CSQLCursor
{
public:
	// Rows fetched per block.
	static const int ROWSET_SIZE = 10;

	// Text columns whose values take at most this many UTF-16 code units (16 characters, a
	// character beyond the Basic Multilingual Plane taking two; or the ASCII text of a number, a
	// time or a binary value) are held inside the row as fixed strings, where the database holds
	// values to their declared length; longer, long and unknown text types are held as variable
	// strings of whatever length their values have. Measured (bench/QueryBench): a variable string
	// costs its text plus about 8 bytes of heap overhead, a fixed one its whole width, so the
	// variable form is smaller unless the values fill the width to within about four code units;
	// up to 32 code units the fixed form wastes at most about 50 bytes a row and saves an
	// allocation per value.
	static const int MAX_FIXED_LENGTH = 32;

	// The code units of a variable string's fetch buffer: a longer value is read in pieces. Some
	// drivers work on the whole bound buffer for every row: MariaDB's takes 30% less time for a
	// million rows with this than with 65,535, and with the larger buffer, on a thread other than
	// the first, the C library made and dropped a heap for each row (3.5 s in place of 0.8 s for
	// 100,000 rows).
	static constexpr int FETCH_TEXT_LENGTH = 16383;

	// NUMERIC and DECIMAL columns of at most this many digits are doubles: a double keeps every
	// decimal of 15 significant digits. Wider ones arrive as the driver's text, of up to
	// NUMERIC_TEXT_LENGTH characters: the 1000 digits of the widest numeric PostgreSQL declares,
	// with a sign, a point and a leading zero. The reported precision cannot bound the text:
	// drivers report a default for numbers of any size (PostgreSQL 28 for every numeric literal,
	// sum or average).
	static const int MAX_DOUBLE_PRECISION = 15;
	static const int NUMERIC_TEXT_LENGTH = 1003;

	// TIME columns arrive as the driver's text: a timestamp would carry a date the data does not
	// hold (the driver's today). Up to hh:mm:ss with nine fraction digits and a zone offset.
	static const int TIME_TEXT_LENGTH = 24;

	// An unsigned 64-bit value arrives as the driver's text: 18446744073709551615 at most.
	static const int UNSIGNED_BIGINT_TEXT_LENGTH = 20;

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
	// reported for a column. The type name (null for none) tells exact numbers that a driver
	// reports under another SQL type: SQLite reports NUMERIC(p,s) as SQL_DOUBLE and DECIMAL(p,s)
	// as SQL_VARCHAR, each with the size p. bUnsigned: the driver flags an integer column
	// unsigned (SQL_DESC_UNSIGNED). bLengthsHold: the database keeps values to their declared
	// lengths (CODBCSource::LengthsHold).
	static void Describe(SQLColumn& oColumn, SQLSMALLINT nSQLType, SQLULEN nSize, SQLSMALLINT nNullable,
						 const tchar* pszTypeName = nullptr, bool bUnsigned = false, bool bLengthsHold = true);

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
	SQLULEN         m_nRowsBefore;      // Rows of the blocks before the current one.
	SQLLEN          m_nBindOffset;      // Moves the bound buffers to the spare row while a row is fetched alone.
	std::vector<tchar> m_vText;         // The text of a binary value.

	void DescribeColumns();

	// Whether column n's value in the bound slot was cut to its buffer.
	bool WasCut(int n, const unsigned char* pValue, SQLLEN nInd) const;
	// Stores column n's value of the bound slot in the field: text, or the text of bytes.
	void StoreBound(int n, const unsigned char* pValue, SQLLEN nInd, CField& oField);
	// Reads the values of the current row that were cut to their buffers whole, in pieces, and
	// stores them in the row.
	void StoreWholeValues(const unsigned char* pRow, CRow& oRow);
	void StoreWhole(int n, SQLLEN nInd, CField& oField);
	// Makes the current row the one SQLGetData reads: positions on it in the block, or, when the
	// driver cannot read from a block, fetches it again on its own into the spare row after the
	// block. EndRowRead returns to the end of the block, so the next fetch goes on after it, and
	// puts back what the block's fetch said.
	void BeginRowRead();
	void EndRowRead(SQLULEN nRowsFetched, const SQLUSMALLINT* anRowStatus);

	CODBCCursor(const CODBCCursor&) = delete;
	CODBCCursor& operator=(const CODBCCursor&) = delete;
};
