#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/ODBCException.hpp>
#include <Hadrix/ODBCBinding.hpp>
#include <Hadrix/ODBCWholeValue.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Field.hpp>
#include <Core/Debug.hpp>

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace
{

bool Succeeded(SQLRETURN nResult)
{
	return (nResult == SQL_SUCCESS) || (nResult == SQL_SUCCESS_WITH_INFO);
}

bool IsBinary(SQLSMALLINT nSQLType)
{
	return (nSQLType == SQL_BINARY) || (nSQLType == SQL_VARBINARY) || (nSQLType == SQL_LONGVARBINARY);
}

// UTF-16 code units a value of a text-like SQL type of the reported size needs: a character
// beyond the Basic Multilingual Plane takes two. Binary types arrive as hexadecimal text, two
// characters per byte; some drivers write it as a literal (X'...'), three characters more. A size
// beyond the fetch bound stays as reported.
SQLULEN TextLength(SQLSMALLINT nSQLType, SQLULEN nSize)
{
	if (nSize > static_cast<SQLULEN>(ODBC_MAX_TEXT_LENGTH))
		return nSize;

	if (IsBinary(nSQLType))
		return (nSize > 0) ? (nSize * 2) + 3 : 0;

	return nSize * 2;
}

// NUMERIC and DECIMAL, also when a driver reports them under another SQL type with the declared
// type's name ("decimal", "NUMERIC(10,2)", any case).
bool IsExactNumber(SQLSMALLINT nSQLType, const tchar* pszTypeName)
{
	if ( (nSQLType == SQL_NUMERIC) || (nSQLType == SQL_DECIMAL) )
		return true;

	if (pszTypeName == nullptr)
		return false;

	size_t nWord = 0;

	while (iswalpha(pszTypeName[nWord]))
		++nWord;

	return (nWord == 7) && ( (_wcsnicmp(pszTypeName, L"numeric", 7) == 0) || (_wcsnicmp(pszTypeName, L"decimal", 7) == 0) );
}

// A text column whose values take at most nLength UTF-16 code units (0 when unknown). Short
// lengths stay inside the row when the database holds values to them; longer ones, long types and
// a length the driver cannot tell take only the memory their values need, read whole whatever the
// bound buffer holds.
void DescribeText(SQLColumn& oColumn, SQLULEN nLength, bool bLong, bool bLengthsHold)
{
	if ( !bLong && bLengthsHold && (nLength > 0) && (nLength <= static_cast<SQLULEN>(CODBCCursor::MAX_FIXED_LENGTH)) )
	{
		oColumn.m_eColType = MDCT_FXDSTR;
		oColumn.m_nSize    = static_cast<int>(nLength);
		return;
	}

	// A long type's reported size is a driver setting rather than the longest value (PostgreSQL
	// reports 8190 for text of any length): such columns take the fetch bound.
	if ( bLong || (nLength == 0) || (nLength > static_cast<SQLULEN>(ODBC_MAX_TEXT_LENGTH)) )
		nLength = ODBC_MAX_TEXT_LENGTH;

	oColumn.m_eColType = MDCT_VARSTR;
	oColumn.m_nSize    = static_cast<int>(nLength);
}

// Whether result column nColumn is an integer column the driver flags unsigned. Every type that is
// not a number counts as unsigned, so the flag is asked only of integers.
bool IsUnsignedInteger(SQLHSTMT hStmt, int nColumn, SQLSMALLINT nSQLType)
{
	if ( (nSQLType != SQL_INTEGER) && (nSQLType != SQL_BIGINT) )
		return false;

	SQLLEN nUnsigned = SQL_FALSE;

	if (!Succeeded(::SQLColAttributeW(hStmt, static_cast<SQLUSMALLINT>(nColumn), SQL_DESC_UNSIGNED, nullptr, 0,
									  nullptr, &nUnsigned)))
		return false;

	return nUnsigned == SQL_TRUE;
}

} // namespace

CODBCCursor::CODBCCursor(CODBCSource& oSource)
	: m_oSource(oSource)
	, m_hStmt(SQL_NULL_HSTMT)
	, m_nColumns(0)
	, m_pColumns(nullptr)
	, m_nRowSize(0)
	, m_nBlockSize(0)
	, m_pOffsets(nullptr)
	, m_pBuffer(nullptr)
	, m_bBound(false)
	, m_oFetch()
	, m_nCurrSlot(-1)
	, m_nRowsFetched(0)
	, m_nCurrRow(-1)
	, m_nBlocksRead(0)
	, m_nBlocksInPlace(BLOCKS_BEFORE_FETCHING_AHEAD)
{
}

CODBCCursor::~CODBCCursor()
{
	Close();
}

int CODBCCursor::NumColumns() const
{
	return m_nColumns;
}

SQLColumn& CODBCCursor::Column(int n)
{
	ASSERT(n >= 0 && n < m_nColumns);

	return m_pColumns[n];
}

bool CODBCCursor::IsOpen() const
{
	return (m_hStmt != SQL_NULL_HSTMT);
}

int CODBCCursor::RowsInBlock() const
{
	return static_cast<int>(m_nRowsFetched);
}

bool CODBCCursor::FetchesAhead() const
{
	return m_pPipeline && m_pPipeline->Started();
}

void CODBCCursor::FetchAheadAfter(int nBlocks)
{
	ASSERT(nBlocks >= 0);
	ASSERT(m_nBlocksRead == 0);

	m_nBlocksInPlace = nBlocks;
}

void CODBCCursor::Describe(SQLColumn& oColumn, SQLSMALLINT nSQLType, SQLULEN nSize, SQLSMALLINT nNullable,
						   const tchar* pszTypeName, bool bUnsigned, bool bLengthsHold)
{
	oColumn.m_nSQLType  = nSQLType;
	oColumn.m_nCType    = 0;
	// A nullability the driver cannot tell is taken as nullable.
	oColumn.m_bNullable = (nNullable != SQL_NO_NULLS);

	if (IsExactNumber(nSQLType, pszTypeName))
	{
		if ( (nSize > 0) && (nSize <= static_cast<SQLULEN>(MAX_DOUBLE_PRECISION)) )
		{
			oColumn.m_eColType = MDCT_DOUBLE;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;
		}

		DescribeText(oColumn, NUMERIC_TEXT_LENGTH, false, bLengthsHold);
		return;
	}

	switch (nSQLType)
	{
		case SQL_FLOAT:
		case SQL_REAL:
		case SQL_DOUBLE:
			oColumn.m_eColType = MDCT_DOUBLE;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;

		case SQL_INTEGER:
			// An unsigned 32-bit value needs 64 bits.
			oColumn.m_eColType = bUnsigned ? MDCT_INT64 : MDCT_INT;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;

		case SQL_SMALLINT:
		case SQL_TINYINT:
			oColumn.m_eColType = MDCT_INT;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;

		case SQL_BIGINT:
			// No signed type holds an unsigned 64-bit value: it is the driver's text.
			if (bUnsigned)
			{
				DescribeText(oColumn, UNSIGNED_BIGINT_TEXT_LENGTH, false, true);
				return;
			}

			oColumn.m_eColType = MDCT_INT64;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;

		case SQL_BIT:
			oColumn.m_eColType = MDCT_BOOL;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;

		case SQL_TYPE_DATE:
		case SQL_TYPE_TIMESTAMP:
			oColumn.m_eColType = MDCT_TIMESTAMP;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;

		case SQL_TYPE_TIME:
			// The reported size may count only the fraction digits (SQLite reports 3 for TIME(3)).
			DescribeText(oColumn, std::max(nSize, static_cast<SQLULEN>(TIME_TEXT_LENGTH)), false, bLengthsHold);
			return;

		case SQL_BINARY:
		case SQL_VARBINARY:
			DescribeText(oColumn, TextLength(nSQLType, nSize), false, bLengthsHold);
			return;

		case SQL_GUID:
			DescribeText(oColumn, nSize, false, bLengthsHold);
			return;

		case SQL_LONGVARBINARY:
			DescribeText(oColumn, TextLength(nSQLType, nSize), true, bLengthsHold);
			return;

		case SQL_CHAR:
		case SQL_VARCHAR:
		case SQL_WCHAR:
		case SQL_WVARCHAR:
		case SQL_LONGVARCHAR:
		case SQL_WLONGVARCHAR:
			break;

		default:
			Core::DebugTrace(L"Unsupported SQL type: %d", static_cast<int>(nSQLType));
			break;
	}

	const bool bLong = (nSQLType == SQL_LONGVARCHAR) || (nSQLType == SQL_WLONGVARCHAR);

	DescribeText(oColumn, TextLength(nSQLType, nSize), bLong, bLengthsHold);
}

void CODBCCursor::Open(const tchar* pszQuery, SQLHSTMT hStmt)
{
	ASSERT(pszQuery != nullptr);
	ASSERT(hStmt != SQL_NULL_HSTMT);
	ASSERT(IsOpen() == false);

	m_hStmt = hStmt;

	try
	{
		m_strQuery = pszQuery;
		DescribeColumns();
	}
	catch (...)
	{
		// The exception has read its diagnostics; the handle goes with the cursor's state.
		Close();
		throw;
	}
}

void CODBCCursor::DescribeColumns()
{
	SQLSMALLINT nColumns = 0;

	// Leading results without columns (the row counts of a batch) are skipped.
	for (;;)
	{
		if (!Succeeded(::SQLNumResultCols(m_hStmt, &nColumns)))
			throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);

		if (nColumns > 0)
			break;

		SQLRETURN nResult = ::SQLMoreResults(m_hStmt);

		if (nResult == SQL_NO_DATA)
			break;

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);
	}

	if (nColumns <= 0)
	{
		m_nColumns = 0;
		m_bBound   = false;
		return;
	}

	m_pColumns = new SQLColumn[nColumns];
	m_nColumns = nColumns;

	for (int i = 0; i < nColumns; ++i)
	{
		SQLWCHAR    szName[256] = { 0 };
		SQLSMALLINT nNameLen = 0;
		SQLSMALLINT nSQLType = 0;
		SQLULEN     nSize = 0;
		SQLSMALLINT nDigits = 0;
		SQLSMALLINT nNullable = SQL_NULLABLE_UNKNOWN;

		SQLRETURN nResult = ::SQLDescribeColW(m_hStmt, static_cast<SQLUSMALLINT>(i + 1), szName, 256, &nNameLen,
											  &nSQLType, &nSize, &nDigits, &nNullable);

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);

		szName[255] = L'\0';

		// The type name only tells exact numbers apart; a driver that cannot give it gives none.
		SQLWCHAR    szTypeName[128] = { 0 };
		SQLSMALLINT nTypeNameLen = 0;

		if (!Succeeded(::SQLColAttributeW(m_hStmt, static_cast<SQLUSMALLINT>(i + 1), SQL_DESC_TYPE_NAME, szTypeName,
										  sizeof(szTypeName), &nTypeNameLen, nullptr)))
			szTypeName[0] = L'\0';

		szTypeName[127] = L'\0';

		SQLColumn& oColumn = m_pColumns[i];

		oColumn.m_nColumn = i;
		oColumn.m_strName = reinterpret_cast<const wchar_t*>(szName);
		Describe(oColumn, nSQLType, nSize, nNullable, reinterpret_cast<const wchar_t*>(szTypeName),
				 IsUnsignedInteger(m_hStmt, i + 1, nSQLType), m_oSource.LengthsHold());

		// A 64-bit value fetched into 32 bits would arrive cut to 2147483647.
		if ( (nSQLType == SQL_INTEGER) && m_oSource.WideIntegers() )
		{
			oColumn.m_eColType = MDCT_INT64;
			oColumn.m_nSize    = 19;
		}
	}

	m_bBound = false;
}

void CODBCCursor::Close()
{
	// The thread that fetches ahead ends before the statement it fetches from.
	m_pPipeline.reset();

	if (m_hStmt != SQL_NULL_HSTMT)
	{
		// A cursor goes before its connection; once the connection is closed the driver manager
		// has released the statement with it.
		ASSERT(m_oSource.IsOpen());

		// No cancel may reach the handle once it is freed.
		m_oSource.ClearRunning(m_hStmt);

		if (m_oSource.IsOpen())
			::SQLFreeHandle(SQL_HANDLE_STMT, m_hStmt);

		m_hStmt = SQL_NULL_HSTMT;
	}

	delete[] m_pColumns;
	delete[] m_pOffsets;
	delete[] m_pBuffer;

	m_strQuery     = L"";
	m_nColumns     = 0;
	m_pColumns     = nullptr;
	m_nRowSize      = 0;
	m_nBlockSize    = 0;
	m_pOffsets      = nullptr;
	m_pBuffer       = nullptr;
	m_bBound        = false;
	m_oFetch        = FetchState();
	m_nCurrSlot     = -1;
	m_nRowsFetched  = 0;
	m_nCurrRow      = -1;
	m_nBlocksRead   = 0;
	std::vector<Block>().swap(m_vBlocks);
	std::vector<tchar>().swap(m_vText);
}

void CODBCCursor::Bind()
{
	ASSERT(IsOpen());
	ASSERT(m_bBound == false);

	m_pPipeline.reset();
	delete[] m_pOffsets;
	delete[] m_pBuffer;
	m_pOffsets = nullptr;
	m_pBuffer  = nullptr;

	m_pOffsets = new int[m_nColumns > 0 ? m_nColumns : 1];
	m_nRowSize = 0;

	for (int i = 0; i < m_nColumns; ++i)
	{
		SQLColumn&  oColumn = m_pColumns[i];
		ODBCBinding oBinding;
		// A variable string is fetched into a buffer of at most FETCH_TEXT_LENGTH code units; a
		// longer value is read in pieces.
		const int nLength = (oColumn.m_eColType == MDCT_VARSTR) ? std::min(oColumn.m_nSize, FETCH_TEXT_LENGTH)
		                  : oColumn.m_nSize;

		bool bBindable = ODBCBindingOf(oColumn.m_eColType, nLength, oBinding);

		ASSERT(bBindable);

		if (!bBindable)
			oBinding = ODBCBinding{ SQL_C_WCHAR, SQL_WCHAR, 4, 1 };

		// Binary values the driver cannot give as hexadecimal text arrive as bytes, shown so.
		const bool bText = (oColumn.m_eColType == MDCT_FXDSTR) || (oColumn.m_eColType == MDCT_VARSTR);

		if (bText && IsBinary(oColumn.m_nSQLType) && !m_oSource.BinaryAsHexText())
			oBinding = ODBCBytesBinding(nLength);

		oColumn.m_nCType = oBinding.m_nCType;
		oColumn.m_nSize  = oBinding.m_nBufLen;

		// Each slot: the length-or-indicator, then the value buffer.
		m_pOffsets[i] = m_nRowSize;
		m_nRowSize   += static_cast<int>(sizeof(SQLLEN)) + oBinding.m_nBufLen;
	}

	// The blocks, then one spare row for a row fetched again on its own.
	m_nBlockSize = m_nRowSize * ROWSET_SIZE;

	const int nBlocks = std::max(MIN_BLOCKS, std::min(MAX_BLOCKS, FETCH_AHEAD_BYTES / std::max(m_nBlockSize, 1)));

	m_vBlocks.assign(nBlocks, Block());
	m_pBuffer = new unsigned char[(m_nBlockSize * nBlocks) + m_nRowSize + 1]();

	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_nRowSize)), 0);
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(ROWSET_SIZE)), 0);
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_STATUS_PTR, m_oFetch.m_anRowStatus, 0);
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_oFetch.m_nRows, 0);
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, &m_oFetch.m_nBindOffset, 0);

	for (int i = 0; i < m_nColumns; ++i)
	{
		SQLColumn&     oColumn = m_pColumns[i];
		unsigned char* pSlot   = m_pBuffer + m_pOffsets[i];

		SQLRETURN nResult = ::SQLBindCol(m_hStmt, static_cast<SQLUSMALLINT>(i + 1), oColumn.m_nCType,
										 pSlot + sizeof(SQLLEN), oColumn.m_nSize, reinterpret_cast<SQLLEN*>(pSlot));

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);
	}

	m_pPipeline.reset(new CBlockPipeline(nBlocks, [this](int nSlot) { return FetchBlock(nSlot); }));
	m_nCurrRow = -1;
	m_bBound   = true;
}

bool CODBCCursor::Fetch()
{
	// A statement without a result leaves the cursor closed: it has no rows.
	if (!IsOpen() || (m_nColumns == 0))
		return false;

	if (!m_bBound)
		Bind();

	++m_nCurrRow;

	if (m_nCurrRow < static_cast<int>(m_nRowsFetched))
		return true;

	m_nRowsFetched = 0;
	m_nCurrRow     = 0;

	// Once, past the first blocks; without a thread the blocks are fetched here, as they are read.
	if (m_nBlocksRead == m_nBlocksInPlace)
		m_pPipeline->Start();

	m_nCurrSlot = m_pPipeline->Next();

	if (m_nCurrSlot < 0)
		return false;

	++m_nBlocksRead;
	m_nRowsFetched = m_vBlocks[m_nCurrSlot].m_nRows;
	return true;
}

CBlockPipeline::Filled CODBCCursor::FetchBlock(int nSlot)
{
	m_oFetch.m_nBindOffset = static_cast<SQLLEN>(nSlot) * m_nBlockSize;
	m_oFetch.m_nRows = 0;

	SQLRETURN nResult = ::SQLFetch(m_hStmt);

	if (!Succeeded(nResult) && (nResult != SQL_NO_DATA))
		throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);

	if ( (nResult == SQL_NO_DATA) || (m_oFetch.m_nRows == 0) )
		return CBlockPipeline::END;

	Block& rBlock = m_vBlocks[nSlot];

	rBlock.m_nRows       = std::min(m_oFetch.m_nRows, static_cast<SQLULEN>(ROWSET_SIZE));
	rBlock.m_nRowsBefore = m_oFetch.m_nRowsProduced;
	memcpy(rBlock.m_anRowStatus, m_oFetch.m_anRowStatus, sizeof(rBlock.m_anRowStatus));
	m_oFetch.m_nRowsProduced += rBlock.m_nRows;

	return NeedsStatement(nSlot) ? CBlockPipeline::HOLD : CBlockPipeline::MORE;
}

bool CODBCCursor::NeedsStatement(int nSlot) const
{
	const Block& rBlock = m_vBlocks[nSlot];

	for (SQLULEN nRow = 0; nRow < rBlock.m_nRows; ++nRow)
	{
		const SQLUSMALLINT nStatus = rBlock.m_anRowStatus[nRow];

		// The failure's message is read from the statement.
		if ( (nStatus != SQL_ROW_SUCCESS) && (nStatus != SQL_ROW_SUCCESS_WITH_INFO) )
			return true;

		const unsigned char* pRow = RowOfBlock(nSlot, static_cast<int>(nRow));

		for (int i = 0; i < m_nColumns; ++i)
		{
			if (m_pColumns[i].m_eColType != MDCT_VARSTR)
				continue;

			const unsigned char* pSlot = pRow + m_pOffsets[i];
			const SQLLEN         nInd  = *reinterpret_cast<const SQLLEN*>(pSlot);

			if ( (nInd != SQL_NULL_DATA) && WasCut(i, pSlot + sizeof(SQLLEN), nInd) )
				return true;
		}
	}

	return false;
}

const unsigned char* CODBCCursor::RowOfBlock(int nSlot, int nRow) const
{
	return m_pBuffer + (static_cast<size_t>(nSlot) * m_nBlockSize) + (static_cast<size_t>(nRow) * m_nRowSize);
}

void CODBCCursor::GetRow(CRow& oRow)
{
	ASSERT(IsOpen());
	ASSERT(m_bBound);
	ASSERT(m_nCurrRow >= 0 && m_nCurrRow < static_cast<int>(m_nRowsFetched));

	SQLUSMALLINT nStatus = m_vBlocks[m_nCurrSlot].m_anRowStatus[m_nCurrRow];

	if ( (nStatus != SQL_ROW_SUCCESS) && (nStatus != SQL_ROW_SUCCESS_WITH_INFO) )
		throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);

	const unsigned char* pRow = RowOfBlock(m_nCurrSlot, m_nCurrRow);
	bool                 bCut = false;

	for (int i = 0; i < m_nColumns; ++i)
	{
		const SQLColumn&     oColumn = m_pColumns[i];
		const unsigned char* pSlot   = pRow + m_pOffsets[i];
		const unsigned char* pValue  = pSlot + sizeof(SQLLEN);
		SQLLEN               nInd    = *reinterpret_cast<const SQLLEN*>(pSlot);
		CField&              oField  = oRow[oColumn.m_nColumn];

		if (nInd == SQL_NULL_DATA)
			oField.SetRawNull();
		else if (WasCut(i, pValue, nInd))
			bCut = true;
		else
			StoreBound(i, pValue, nInd, oField);
	}

	if (bCut)
		StoreWholeValues(pRow, oRow);
}

bool CODBCCursor::WasCut(int n, const unsigned char* pValue, SQLLEN nInd) const
{
	const SQLColumn& oColumn = m_pColumns[n];

	// A fixed string cannot hold more than its buffer: its text stays cut.
	if (oColumn.m_eColType != MDCT_VARSTR)
		return false;

	if (oColumn.m_nCType == SQL_C_BINARY)
		return ODBCBytesWereCut(nInd, oColumn.m_nSize);

	return ODBCTextWasCut(reinterpret_cast<const tchar*>(pValue), nInd, oColumn.m_nSize);
}

void CODBCCursor::StoreBound(int n, const unsigned char* pValue, SQLLEN nInd, CField& oField)
{
	const SQLColumn& oColumn = m_pColumns[n];

	switch (oColumn.m_eColType)
	{
		case MDCT_DATETIME:
		case MDCT_DATE:
		case MDCT_TIME:
		{
			MDTIME tValue = CField::TimeStampToTimeT(*reinterpret_cast<const MDTIMESTAMP*>(pValue));
			oField.SetRaw(&tValue);
			break;
		}

		default:
			if (oColumn.m_nCType == SQL_C_BINARY)
			{
				const SQLLEN nBytes = std::min(std::max<SQLLEN>(nInd, 0), static_cast<SQLLEN>(oColumn.m_nSize));

				ODBCHexText(pValue, static_cast<size_t>(nBytes), m_vText);
				oField.SetRaw(&m_vText[0]);
				break;
			}

			// A character column takes the buffer's first character; text is terminated by
			// the driver, also when it was cut to the buffer.
			oField.SetRaw(pValue);
			break;
	}
}

void CODBCCursor::StoreWholeValues(const unsigned char* pRow, CRow& oRow)
{
	try
	{
		BeginRowRead();

		for (int i = 0; i < m_nColumns; ++i)
		{
			const unsigned char* pSlot = pRow + m_pOffsets[i];
			SQLLEN               nInd  = *reinterpret_cast<const SQLLEN*>(pSlot);

			if ( (nInd != SQL_NULL_DATA) && WasCut(i, pSlot + sizeof(SQLLEN), nInd) )
				StoreWhole(i, nInd, oRow[m_pColumns[i].m_nColumn]);
		}
	}
	catch (...)
	{
		// The fetch fails as a whole; the driver's message, or the lack of memory, is what counts.
		try { EndRowRead(); } catch (...) {}
		throw;
	}

	EndRowRead();
}

void CODBCCursor::StoreWhole(int n, SQLLEN nInd, CField& oField)
{
	const SQLColumn&  oColumn = m_pColumns[n];
	const SQLUSMALLINT nNumber = static_cast<SQLUSMALLINT>(n + 1);
	std::vector<tchar> vText;

	if (oColumn.m_nCType == SQL_C_BINARY)
	{
		std::vector<unsigned char> vBytes;

		ODBCGetWholeBytes(m_hStmt, nNumber, nInd, m_strQuery, vBytes);
		ODBCHexText(vBytes.empty() ? nullptr : &vBytes[0], vBytes.size(), vText);
	}
	else
	{
		ODBCGetWholeText(m_hStmt, nNumber, nInd, m_strQuery, vText);
	}

	oField.SetRaw(&vText[0]);
}

void CODBCCursor::BeginRowRead()
{
	if (m_oSource.ReadsInBlock())
	{
		if (!Succeeded(::SQLSetPos(m_hStmt, static_cast<SQLSETPOSIROW>(m_nCurrRow + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
			throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);

		return;
	}

	// The driver writes the row's bound values into the spare row, and the block keeps its own.
	m_oFetch.m_nBindOffset = static_cast<SQLLEN>(m_vBlocks.size()) * m_nBlockSize;
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);

	const SQLLEN nRow = static_cast<SQLLEN>(m_vBlocks[m_nCurrSlot].m_nRowsBefore) + m_nCurrRow + 1;

	if (!Succeeded(::SQLFetchScroll(m_hStmt, SQL_FETCH_ABSOLUTE, nRow)))
		throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);
}

void CODBCCursor::EndRowRead()
{
	if (m_oSource.ReadsInBlock())
		return;

	// The block's last row again, alone: the next block starts after it.
	SQLRETURN nResult = ::SQLFetchScroll(m_hStmt, SQL_FETCH_ABSOLUTE, static_cast<SQLLEN>(m_vBlocks[m_nCurrSlot].m_nRowsBefore + m_nRowsFetched));

	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(ROWSET_SIZE)), 0);

	if (!Succeeded(nResult))
		throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);
}
