/*
 * Builds the reason of an SQL exception from the diagnostic records of an ODBC handle, joining
 * them in the driver's order while the exception is constructed.
 */
#include <Hadrix/ODBCException.hpp>

#include <sqlext.h>

CODBCException::CODBCException(int eError, const tchar* pszText, SQLHANDLE hHandle, SQLSMALLINT nHandleType)
	: CSQLException(eError, pszText, Reason(hHandle, nHandleType))
{
}

CString CODBCException::Reason(SQLHANDLE hHandle, SQLSMALLINT nHandleType)
{
	if (hHandle == SQL_NULL_HANDLE)
		return CString(L"No error details available.");

	CString strReason;

	// Diagnostic records count from 1. The first call that does not succeed, SQL_NO_DATA after the
	// last record, ends the loop, so a handle with no records gives an empty reason.
	for (SQLSMALLINT nRecord = 1; ; ++nRecord)
	{
		SQLWCHAR    szState[5 + 1] = { 0 };
		SQLWCHAR    szMessage[256] = { 0 };
		SQLINTEGER  nNative = 0;
		SQLSMALLINT nLength = 0;

		SQLRETURN nResult = ::SQLGetDiagRecW(nHandleType, hHandle, nRecord, szState, &nNative,
											 szMessage, 256, &nLength);

		if ( (nResult != SQL_SUCCESS) && (nResult != SQL_SUCCESS_WITH_INFO) )
			break;

		// A message that did not fit is cut to the buffer; make sure it is terminated.
		szMessage[255] = L'\0';

		strReason += reinterpret_cast<const wchar_t*>(szState);
		strReason += L" - ";
		strReason += reinterpret_cast<const wchar_t*>(szMessage);
		strReason += L"\n";
	}

	return strReason;
}
