#pragma once
// Values that do not fit their bound buffers, read whole with SQLGetData in pieces, and binary
// values turned into text.

#include <Core/Types.hpp>

#include <windows.h>
#include <sql.h>

#include <vector>

// Whether a bound text value of nInd bytes (the driver's length or indicator) was cut to its
// buffer of nBufLen bytes. Besides a length beyond the buffer or SQL_NO_TOTAL, a text without its
// terminator where the length says it ends was cut: MariaDB's driver then counts every character
// as one code unit, also those that take two.
bool ODBCTextWasCut(const tchar* pszValue, SQLLEN nInd, int nBufLen);

// Whether a bound binary value of nInd bytes was cut to its buffer of nBufLen bytes.
bool ODBCBytesWereCut(SQLLEN nInd, int nBufLen);

// Reads column nColumn of the row the statement is positioned on, whole, in pieces: as text
// (terminated) or as bytes. nInd is what the bound indicator said, a hint of the length. The
// value replaces what the vector held. Throws std::bad_alloc when memory cannot hold the value,
// and CODBCException (E_FETCH, with the query text and the driver's message) when a call fails.
void ODBCGetWholeText(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLLEN nInd, const tchar* pszQuery,
					  std::vector<tchar>& vText);
void ODBCGetWholeBytes(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLLEN nInd, const tchar* pszQuery,
					   std::vector<unsigned char>& vBytes);

// The text of nBytes bytes as an SQL literal, X'00FF10' (terminated), replacing what vText held.
void ODBCHexText(const unsigned char* pBytes, size_t nBytes, std::vector<tchar>& vText);
