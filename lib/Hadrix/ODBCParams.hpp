#pragma once
// The input parameters of a statement through ODBC, bound to one row buffer filled from a CRow.

#include <Hadrix/SQLParams.hpp>
#include <Tarvix/String.hpp>

#include <windows.h>
#include <sql.h>

class CODBCSource;

class CODBCParams : public CSQLParams
{
public:
	// Owns the statement handle once constructed; if construction fails the caller still does.
	CODBCParams(CODBCSource& oSource, const tchar* pszStmt, SQLHSTMT hStmt, int nParams);
	virtual ~CODBCParams();

	virtual int NumParams() const override;
	virtual SQLParam& Param(int n) override;
	virtual void SetRow(const CRow& oRow) override;

	virtual SQLHSTMT Handle() const;
	virtual void Bind();

private:
	CODBCSource&    m_oSource;
	CString         m_strStmt;
	SQLHSTMT        m_hStmt;
	int16_t         m_nParams;
	SQLParam*       m_pParams;
	int             m_nRowSize;
	int*            m_pOffsets;
	unsigned char*  m_pBuffer;
	bool            m_bBound;

	CODBCParams(const CODBCParams&) = delete;
	CODBCParams& operator=(const CODBCParams&) = delete;
};
