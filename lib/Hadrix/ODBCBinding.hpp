#pragma once
// How a value of a column type is bound to an ODBC column or parameter.

#include <Hadrix/ColumnTypes.hpp>

#include <windows.h>
#include <sql.h>

struct ODBCBinding
{
	SQLSMALLINT m_nCType;       // The C type of the buffer.
	SQLSMALLINT m_nSQLType;     // The SQL type of the same kind, for parameters.
	int         m_nBufLen;      // Bytes of the value buffer, a multiple of 4.
	int         m_nColSize;     // The column size passed with a parameter.
};

// The longest text a bound buffer holds, in UTF-16 code units; a cursor reads a longer value in
// pieces.
const int ODBC_MAX_TEXT_LENGTH = 65535;

// The binding of a column type of nLength UTF-16 code units (strings only). Text buffers hold at
// most ODBC_MAX_TEXT_LENGTH code units. Returns false for the pointer types, which cannot be bound.
bool ODBCBindingOf(COLTYPE eColType, int nLength, ODBCBinding& oBinding);

// The binding of a binary value read as its bytes, for a column whose text X'...' takes
// nTextLength characters: a buffer for the bytes that text shows.
ODBCBinding ODBCBytesBinding(int nTextLength);
