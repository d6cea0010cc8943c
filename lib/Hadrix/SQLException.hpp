#pragma once
// The error raised by every SQL data access failure: what was being done and a message for the user.

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>

class CSQLException
{
public:
	// What the failing operation was doing; each kind puts its own heading before the message.
	enum ErrorType
	{
		E_GENERIC = 0,
		E_CONNECT = 1,
		E_ALLOC   = 2,
		E_EXEC    = 3,
		E_FETCH   = 4,
		E_TRANS   = 5,
	};

	// Composes the message: heading, text, "\n\nReason:\n\n", reason.
	CSQLException(int eError, const tchar* pszText, const tchar* pszReason);
	CSQLException(const CSQLException& oException);
	virtual ~CSQLException();

	int     m_eError;       // One of ErrorType.
	CString m_strError;     // The complete message shown to the user.

	// The heading a kind puts at the start of its message ("" for E_GENERIC).
	static const tchar* Heading(int eError);

private:
	CSQLException& operator=(const CSQLException&) = delete;
};
