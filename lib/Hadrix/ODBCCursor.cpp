#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/ODBCException.hpp>
#include <Hadrix/ODBCBinding.hpp>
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

// Characters a value of a text-like SQL type needs. Binary types arrive as hexadecimal text, two
// characters per byte; some drivers write it as a literal (X'...'), three characters more.
SQLULEN TextLength(SQLSMALLINT nSQLType, SQLULEN nSize)
{
	switch (nSQLType)
	{
		case SQL_BINARY:
		case SQL_VARBINARY:
		case SQL_LONGVARBINARY:
			return (nSize > 0) ? (nSize * 2) + 3 : 0;

		default:
			break;
	}

	return nSize;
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

// A text column of nLength characters. Short declared lengths stay inside the row; longer ones,
// long types and a length the driver cannot tell (0) take only the memory their values need, up
// to the fetch bound.
void DescribeText(SQLColumn& oColumn, SQLULEN nLength, bool bLong)
{
	if ( !bLong && (nLength > 0) && (nLength <= static_cast<SQLULEN>(CODBCCursor::MAX_FIXED_LENGTH)) )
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

} // namespace

CODBCCursor::CODBCCursor(CODBCSource& oSource)
	: m_oSource(oSource)
	, m_hStmt(SQL_NULL_HSTMT)
	, m_nColumns(0)
	, m_pColumns(nullptr)
	, m_nRowSize(0)
	, m_nBufferSize(0)
	, m_pOffsets(nullptr)
	, m_pBuffer(nullptr)
	, m_bBound(false)
	, m_nRowsFetched(0)
	, m_nCurrRow(-1)
{
	memset(m_anRowStatus, 0, sizeof(m_anRowStatus));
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

void CODBCCursor::Describe(SQLColumn& oColumn, SQLSMALLINT nSQLType, SQLULEN nSize, SQLSMALLINT nNullable,
						   const tchar* pszTypeName)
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

		DescribeText(oColumn, NUMERIC_TEXT_LENGTH, false);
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
		case SQL_SMALLINT:
		case SQL_TINYINT:
			oColumn.m_eColType = MDCT_INT;
			oColumn.m_nSize    = static_cast<int>(nSize);
			return;

		case SQL_BIGINT:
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
			DescribeText(oColumn, std::max(nSize, static_cast<SQLULEN>(TIME_TEXT_LENGTH)), false);
			return;

		case SQL_CHAR:
		case SQL_VARCHAR:
		case SQL_WCHAR:
		case SQL_WVARCHAR:
		case SQL_LONGVARCHAR:
		case SQL_WLONGVARCHAR:
		case SQL_BINARY:
		case SQL_VARBINARY:
		case SQL_LONGVARBINARY:
		case SQL_GUID:
			break;

		default:
			Core::DebugTrace(L"Unsupported SQL type: %d", static_cast<int>(nSQLType));
			break;
	}

	bool bLong = (nSQLType == SQL_LONGVARCHAR) || (nSQLType == SQL_WLONGVARCHAR)
			  || (nSQLType == SQL_LONGVARBINARY);

	DescribeText(oColumn, TextLength(nSQLType, nSize), bLong);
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
		Describe(oColumn, nSQLType, nSize, nNullable, reinterpret_cast<const wchar_t*>(szTypeName));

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
	m_nRowSize     = 0;
	m_nBufferSize  = 0;
	m_pOffsets     = nullptr;
	m_pBuffer      = nullptr;
	m_bBound       = false;
	m_nRowsFetched = 0;
	m_nCurrRow     = -1;
	memset(m_anRowStatus, 0, sizeof(m_anRowStatus));
}

void CODBCCursor::Bind()
{
	ASSERT(IsOpen());
	ASSERT(m_bBound == false);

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

		bool bBindable = ODBCBindingOf(oColumn.m_eColType, oColumn.m_nSize, oBinding);

		ASSERT(bBindable);

		if (!bBindable)
			oBinding = ODBCBinding{ SQL_C_WCHAR, SQL_WCHAR, 4, 1 };

		oColumn.m_nCType = oBinding.m_nCType;
		oColumn.m_nSize  = oBinding.m_nBufLen;

		// Each slot: the length-or-indicator, then the value buffer.
		m_pOffsets[i] = m_nRowSize;
		m_nRowSize   += static_cast<int>(sizeof(SQLLEN)) + oBinding.m_nBufLen;
	}

	m_nBufferSize = m_nRowSize * ROWSET_SIZE;
	m_pBuffer     = new unsigned char[m_nBufferSize > 0 ? m_nBufferSize : 1]();

	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_nRowSize)), 0);
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(ROWSET_SIZE)), 0);
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROW_STATUS_PTR, m_anRowStatus, 0);
	::SQLSetStmtAttrW(m_hStmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_nRowsFetched, 0);

	for (int i = 0; i < m_nColumns; ++i)
	{
		SQLColumn&     oColumn = m_pColumns[i];
		unsigned char* pSlot   = m_pBuffer + m_pOffsets[i];

		SQLRETURN nResult = ::SQLBindCol(m_hStmt, static_cast<SQLUSMALLINT>(i + 1), oColumn.m_nCType,
										 pSlot + sizeof(SQLLEN), oColumn.m_nSize, reinterpret_cast<SQLLEN*>(pSlot));

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);
	}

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

	SQLRETURN nResult = ::SQLFetch(m_hStmt);

	if (!Succeeded(nResult) && (nResult != SQL_NO_DATA))
		throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);

	m_nCurrRow = 0;

	if (nResult == SQL_NO_DATA)
	{
		m_nRowsFetched = 0;
		return false;
	}

	return (m_nRowsFetched > 0);
}

void CODBCCursor::GetRow(CRow& oRow)
{
	ASSERT(IsOpen());
	ASSERT(m_bBound);
	ASSERT(m_nCurrRow >= 0 && m_nCurrRow < static_cast<int>(m_nRowsFetched));

	SQLUSMALLINT nStatus = m_anRowStatus[m_nCurrRow];

	if ( (nStatus != SQL_ROW_SUCCESS) && (nStatus != SQL_ROW_SUCCESS_WITH_INFO) )
		throw CODBCException(CSQLException::E_FETCH, m_strQuery, m_hStmt, SQL_HANDLE_STMT);

	const unsigned char* pRow = m_pBuffer + (m_nCurrRow * m_nRowSize);

	for (int i = 0; i < m_nColumns; ++i)
	{
		const SQLColumn&     oColumn = m_pColumns[i];
		const unsigned char* pSlot   = pRow + m_pOffsets[i];
		const unsigned char* pValue  = pSlot + sizeof(SQLLEN);
		SQLLEN               nInd    = *reinterpret_cast<const SQLLEN*>(pSlot);
		CField&              oField  = oRow[oColumn.m_nColumn];

		if (nInd == SQL_NULL_DATA)
		{
			oField.SetRawNull();
			continue;
		}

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
				// A character column takes the buffer's first character; text is terminated by
				// the driver, also when it was cut to the buffer.
				oField.SetRaw(pValue);
				break;
		}
	}
}
