/*
 * Hands the values of a row to a prepared set of statement parameters through one buffer that the
 * driver reads at each execution. Bind gives each parameter a slot, a length indicator followed by
 * the value, and tells the driver its address once. SetRow then only overwrites the slots, so the
 * same bindings serve row after row. Column type, length and source column must be set through
 * Param before the first SetRow, which binds if nobody has.
 */
#include <Hadrix/ODBCParams.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/ODBCException.hpp>
#include <Hadrix/ODBCBinding.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Field.hpp>
#include <Core/Debug.hpp>

#include <sqlext.h>

#include <cstring>

namespace
{

bool Succeeded(SQLRETURN nResult)
{
	return (nResult == SQL_SUCCESS) || (nResult == SQL_SUCCESS_WITH_INFO);
}

} // namespace

CODBCParams::CODBCParams(CODBCSource& oSource, const tchar* pszStmt, SQLHSTMT hStmt, int nParams)
	: m_oSource(oSource)
	, m_hStmt(hStmt)
	, m_nParams(static_cast<int16_t>(nParams))
	, m_pParams(nullptr)
	, m_nRowSize(0)
	, m_pOffsets(nullptr)
	, m_pBuffer(nullptr)
	, m_bBound(false)
{
	ASSERT(hStmt != SQL_NULL_HSTMT);
	ASSERT(nParams > 0 && nParams <= 32767);

	m_strStmt = pszStmt;
	m_pParams = new SQLParam[nParams > 0 ? nParams : 1]();
}

CODBCParams::~CODBCParams()
{
	// A parameter set goes before its connection; once the connection is closed the driver
	// manager has released the statement with it.
	ASSERT(m_oSource.IsOpen());

	if ( (m_hStmt != SQL_NULL_HSTMT) && m_oSource.IsOpen() )
		::SQLFreeHandle(SQL_HANDLE_STMT, m_hStmt);

	// The statement is gone by now, so the driver no longer holds addresses inside the buffer
	// deleted here.
	delete[] m_pParams;
	delete[] m_pOffsets;
	delete[] m_pBuffer;
}

int CODBCParams::NumParams() const
{
	return m_nParams;
}

SQLParam& CODBCParams::Param(int n)
{
	ASSERT(n >= 0 && n < m_nParams);

	return m_pParams[n];
}

SQLHSTMT CODBCParams::Handle() const
{
	return m_hStmt;
}

void CODBCParams::Bind()
{
	ASSERT(m_bBound == false);

	// A Bind that threw leaves its arrays behind with m_bBound still false; the next attempt
	// replaces them.
	delete[] m_pOffsets;
	delete[] m_pBuffer;
	m_pOffsets = nullptr;
	m_pBuffer  = nullptr;

	m_pOffsets = new int[m_nParams];
	m_nRowSize = 0;

	for (int i = 0; i < m_nParams; ++i)
	{
		SQLParam&   oParam = m_pParams[i];
		ODBCBinding oBinding;

		bool bBindable = ODBCBindingOf(oParam.m_eColType, oParam.m_nLength, oBinding);

		ASSERT(bBindable);

		if (!bBindable)
			oBinding = ODBCBinding{ SQL_C_WCHAR, SQL_WCHAR, 4, 1 };

		oParam.m_nCType   = oBinding.m_nCType;
		oParam.m_nBufLen  = oBinding.m_nBufLen;
		oParam.m_nColSize = oBinding.m_nColSize;

		// Slots follow one another: with an 8-byte SQLLEN, values of 8 and 16 bytes start their
		// slots at 0 and 16 and make a row of 40 bytes.
		m_pOffsets[i] = m_nRowSize;
		m_nRowSize   += static_cast<int>(sizeof(SQLLEN)) + oBinding.m_nBufLen;
	}

	// Allocated only once the full row size is known, because the driver keeps the addresses bound
	// below and the buffer must not move afterwards.
	m_pBuffer = new unsigned char[m_nRowSize]();

	for (int i = 0; i < m_nParams; ++i)
	{
		SQLParam&      oParam = m_pParams[i];
		unsigned char* pSlot  = m_pBuffer + m_pOffsets[i];
		ODBCBinding    oBinding;

		ODBCBindingOf(oParam.m_eColType, oParam.m_nLength, oBinding);

		SQLRETURN nResult = ::SQLBindParameter(m_hStmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
											   oParam.m_nCType, oBinding.m_nSQLType, oParam.m_nColSize, 0,
											   pSlot + sizeof(SQLLEN), oParam.m_nBufLen,
											   reinterpret_cast<SQLLEN*>(pSlot));

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_ALLOC, m_strStmt, m_hStmt, SQL_HANDLE_STMT);
	}

	m_bBound = true;
}

void CODBCParams::SetRow(const CRow& oRow)
{
	// From here on a parameter's type and length must stay as they are, since its slot was sized
	// from them.
	if (!m_bBound)
		Bind();

	for (int i = 0; i < m_nParams; ++i)
	{
		const SQLParam& oParam = m_pParams[i];
		unsigned char*  pSlot  = m_pBuffer + m_pOffsets[i];
		unsigned char*  pValue = pSlot + sizeof(SQLLEN);
		SQLLEN&         nInd   = *reinterpret_cast<SQLLEN*>(pSlot);
		const CField&   oField = oRow[oParam.m_nColumn];

		if (oField.IsNull())
		{
			// The indicator alone marks the null; value bytes left by an earlier row stay in the
			// slot and are ignored.
			nInd = SQL_NULL_DATA;
			continue;
		}

		switch (oParam.m_eColType)
		{
			case MDCT_DATETIME:
			case MDCT_DATE:
			case MDCT_TIME:
			{
				MDTIMESTAMP oTimeStamp;
				CField::TimeTToTimeStamp(oField.GetTimeT(), oTimeStamp);
				memcpy(pValue, &oTimeStamp, sizeof(oTimeStamp));
				nInd = oParam.m_nBufLen;
				break;
			}

			case MDCT_CHAR:
			{
				tchar* pszValue = reinterpret_cast<tchar*>(pValue);
				pszValue[0] = oField.GetChar();
				pszValue[1] = L'\0';
				nInd = SQL_NTS;
				break;
			}

			case MDCT_FXDSTR:
			case MDCT_VARSTR:
			{
				// The text with its terminator, never more than the buffer holds.
				const tchar* pszText = oField.GetString();
				// One unit is kept for the terminator: with 2-byte characters a buffer of 22 bytes
				// takes 10, and a text of 12 is cut to its first 10.
				size_t       nMax    = (oParam.m_nBufLen / sizeof(tchar)) - 1;
				size_t       nLength = wcslen(pszText);

				if (nLength > nMax)
					nLength = nMax;

				memcpy(pValue, pszText, nLength * sizeof(tchar));
				reinterpret_cast<tchar*>(pValue)[nLength] = L'\0';
				nInd = SQL_NTS;
				break;
			}

			default:
				oField.GetRaw(pValue);
				nInd = oParam.m_nBufLen;
				break;
		}
	}
}
