#pragma once
// One saved database connection and the ODBC connection string built from it.

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>

class CConConfig
{
public:
	// How the connection authenticates.
	enum Security
	{
		SECURITY_NONE    = 0,   // Nothing in the connection string.
		SECURITY_LOGIN   = 1,   // The user id and password typed at connect time.
		SECURITY_TRUSTED = 2,   // Integrated operating-system security.
	};

	CConConfig();

	// The connection string for the record; login and password are those typed at connect time
	// (m_strLogin is only what the connect dialog offers).
	CString ConnectionString(const tchar* pszLogin, const tchar* pszPassword) const;

	// Checks the validity rules in order; on the first that fails, returns false and its message.
	bool Validate(CString& strMessage) const;

	// The text of one value as it goes into a connection string: unchanged, unless it holds a ";"
	// or starts with "{", when it is written in braces with every "}" doubled.
	static CString QuoteValue(const tchar* pszValue);

	// A DSN or driver name as it goes into a connection string: a name typed in braces as a whole
	// (as driver names often are: "{SQLite3}") unchanged, any other as QuoteValue() writes it.
	static CString QuoteName(const tchar* pszName);

	CString m_strName;
	CString m_strDSN;
	CString m_strDriver;
	CString m_strServer;
	CString m_strDatabase;
	CString m_strFile;
	int     m_eSecurity;
	CString m_strLogin;
	CString m_strScriptsDir;
};
