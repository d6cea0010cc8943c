#pragma once
// The input parameters ("?") of a statement, filled from the fields of a row.

#include <Core/Types.hpp>
#include <Hadrix/ColumnTypes.hpp>

class CRow;

// The description of one parameter.
struct SQLParam
{
	int     m_nColumn;      // Index of the CRow field supplying the value.
	COLTYPE m_eColType;     // In-memory type of that field.
	int     m_nLength;      // The column's Length().
	int16_t m_nCType;       // Set when bound.
	int     m_nBufLen;      // Bytes of the value buffer; set when bound.
	int     m_nColSize;     // ODBC column size passed with the parameter; set when bound.
};

class CSQLParams
{
public:
	virtual ~CSQLParams() {}

	virtual int NumParams() const = 0;
	virtual SQLParam& Param(int n) = 0;
	// Binds on first use, then copies the row's values into the parameter buffer.
	virtual void SetRow(const CRow& oRow) = 0;
};
