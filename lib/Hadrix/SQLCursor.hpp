#pragma once
// The open result of one executed query: its column descriptions and its rows.

#include <Core/Types.hpp>
#include <Hadrix/ColumnTypes.hpp>
#include <Tarvix/String.hpp>

class CRow;

// The description of one result column.
struct SQLColumn
{
	int     m_nColumn;      // Index of the CRow field that receives the value; initially the position.
	CString m_strName;      // Column name as described by the driver.
	int16_t m_nSQLType;     // ODBC SQL data type as described.
	COLTYPE m_eColType;     // The in-memory type the value is converted to.
	int16_t m_nCType;       // ODBC C type used for binding; set when the columns are bound.
	int     m_nSize;        // Column size (characters for text); the bound buffer length once bound.
	bool    m_bNullable;    // The column may hold nulls.
};

class CSQLCursor
{
public:
	virtual ~CSQLCursor() {}

	virtual int NumColumns() const = 0;
	virtual SQLColumn& Column(int n) = 0;
	// Moves to the next row; false when there are no more.
	virtual bool Fetch() = 0;
	// Copies the current row into oRow, converting into the descriptions' column types.
	virtual void GetRow(CRow& oRow) = 0;
};
