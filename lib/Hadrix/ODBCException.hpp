#pragma once
// An SQL error raised by the ODBC layer; its reason is read from the diagnostic records of a handle.

#include <Hadrix/SQLException.hpp>

#include <windows.h>
#include <sql.h>

class CODBCException : public CSQLException
{
public:
	// hHandle may be null (nHandleType 0): the reason is then "No error details available.".
	// The handle must still be allocated: the diagnostics are read here.
	CODBCException(int eError, const tchar* pszText, SQLHANDLE hHandle, SQLSMALLINT nHandleType);

	// The reason text for a handle: one "SQLSTATE - message\n" line per diagnostic record.
	static CString Reason(SQLHANDLE hHandle, SQLSMALLINT nHandleType);
};
