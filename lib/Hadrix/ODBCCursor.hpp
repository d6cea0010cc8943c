#pragma once
// The open result of a query through ODBC: rows fetched ten at a time into blocks of a buffer with
// row-wise binding, copied into rows of an in-memory table on request. Once a result has shown it
// is long, the next blocks are fetched on a thread of their own while the rows of the last one are
// copied.

#include <Hadrix/SQLCursor.hpp>
#include <Hadrix/BlockPipeline.hpp>
#include <Tarvix/String.hpp>

#include <windows.h>
#include <sql.h>

#include <memory>
#include <vector>

class CODBCSource;
class CField;

class CODBCCursor : public CSQLCursor
{
public:
	// Rows fetched per block.
	static const int ROWSET_SIZE = 10;

	// Blocks read in place before the next ones are fetched ahead: 100,000 rows. Measured under
	// Wine (bench/ExecuteBench, three runs on three engines), fetching ahead made a million rows
	// up to 14% faster in six runs of nine and at most 4% slower in the others, but 10,000 and
	// 100,000 rows as often slower as faster: the fetch on the other thread is sometimes twice as
	// slow, and the copy it hides is small beside it.
	static const int BLOCKS_BEFORE_FETCHING_AHEAD = 10000;

	// The memory of the blocks fetched ahead, and the most and fewest blocks: at least one is
	// fetched while another is copied, and a reader woken for several blocks at once is woken less
	// often.
	static constexpr int FETCH_AHEAD_BYTES = 1024 * 1024;
	static constexpr int MAX_BLOCKS = 8;
	static constexpr int MIN_BLOCKS = 2;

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
	// Whether the blocks after the current one are being fetched on a thread of their own, and
	// after how many blocks read in place they will be (set before the first fetch).
	bool FetchesAhead() const;
	void FetchAheadAfter(int nBlocks);

	// Fills a description's SQL type, column type, size and nullability from what the driver
	// reported for a column. The type name (null for none) tells exact numbers that a driver
	// reports under another SQL type: SQLite reports NUMERIC(p,s) as SQL_DOUBLE and DECIMAL(p,s)
	// as SQL_VARCHAR, each with the size p. bUnsigned: the driver flags an integer column
	// unsigned (SQL_DESC_UNSIGNED). bLengthsHold: the database keeps values to their declared
	// lengths (CODBCSource::LengthsHold).
	static void Describe(SQLColumn& oColumn, SQLSMALLINT nSQLType, SQLULEN nSize, SQLSMALLINT nNullable,
						 const tchar* pszTypeName = nullptr, bool bUnsigned = false, bool bLengthsHold = true);

private:
	// What the driver said of one fetched block. Each on cache lines of its own: the thread that
	// fetches writes the next while the reading thread reads the last at every row.
	struct alignas(64) Block
	{
		SQLULEN      m_nRows;                        // Rows the driver returned.
		SQLULEN      m_nRowsBefore;                  // Rows of the blocks before it.
		SQLUSMALLINT m_anRowStatus[ROWSET_SIZE];
	};

	CODBCSource&    m_oSource;
	CString         m_strQuery;
	SQLHSTMT        m_hStmt;
	int             m_nColumns;
	SQLColumn*      m_pColumns;
	int             m_nRowSize;
	int             m_nBlockSize;       // Bytes of one block of rows.
	int*            m_pOffsets;
	unsigned char*  m_pBuffer;          // The blocks, then one spare row.
	std::vector<Block> m_vBlocks;
	std::unique_ptr<CBlockPipeline> m_pPipeline;
	bool            m_bBound;
	// What the thread that fetches writes and the driver reads at each fetch, on cache lines of
	// its own: the reading thread writes the members after it at every row.
	struct alignas(64) FetchState
	{
		SQLUSMALLINT m_anRowStatus[ROWSET_SIZE];
		SQLULEN      m_nRows;
		SQLLEN       m_nBindOffset;      // Moves the bound buffers to the block being fetched, or to the spare row.
		SQLULEN      m_nRowsProduced;    // Rows of the blocks fetched so far.
	};

	FetchState      m_oFetch;
	// The block being read, on the reading thread.
	int             m_nCurrSlot;
	SQLULEN         m_nRowsFetched;
	int             m_nCurrRow;
	int             m_nBlocksRead;
	int             m_nBlocksInPlace;   // Read before the next are fetched ahead.
	std::vector<tchar> m_vText;         // The text of a binary value.

	void DescribeColumns();

	// Fetches the next block into a slot: whether there is one, and whether its rows need the
	// statement on it while they are read (a value cut to its buffer, a row the driver failed).
	CBlockPipeline::Filled FetchBlock(int nSlot);
	bool NeedsStatement(int nSlot) const;
	const unsigned char* RowOfBlock(int nSlot, int nRow) const;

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
	// block. EndRowRead returns to the end of the block, so the next fetch goes on after it. No
	// block is fetched ahead of a block whose rows are read so.
	void BeginRowRead();
	void EndRowRead();

	CODBCCursor(const CODBCCursor&) = delete;
	CODBCCursor& operator=(const CODBCCursor&) = delete;
};
