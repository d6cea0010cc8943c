#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/ODBCParams.hpp>
#include <Hadrix/ODBCException.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/StrArray.hpp>

#include <sqlext.h>
#include <odbcinst.h>

#include <cwchar>
#include <memory>
#include <vector>
#include <cwctype>

namespace
{

bool Succeeded(SQLRETURN nResult)
{
	return (nResult == SQL_SUCCESS) || (nResult == SQL_SUCCESS_WITH_INFO);
}

// The one owner of a handle allocated within a single operation; frees it unless released.
class ScopedHandle
{
public:
	explicit ScopedHandle(SQLSMALLINT nType) : m_nType(nType), m_hHandle(SQL_NULL_HANDLE) {}
	~ScopedHandle() { Free(); }

	SQLHANDLE* Out() { ASSERT(m_hHandle == SQL_NULL_HANDLE); return &m_hHandle; }
	SQLHANDLE  Get() const { return m_hHandle; }
	SQLHANDLE  Release() { SQLHANDLE hHandle = m_hHandle; m_hHandle = SQL_NULL_HANDLE; return hHandle; }
	void       Free() { if (m_hHandle != SQL_NULL_HANDLE) ::SQLFreeHandle(m_nType, Release()); }

private:
	SQLSMALLINT m_nType;
	SQLHANDLE   m_hHandle;

	ScopedHandle(const ScopedHandle&) = delete;
	ScopedHandle& operator=(const ScopedHandle&) = delete;
};

// Makes a statement the one running on the connection, which Cancel() may stop, until the guard
// is released (a cursor then owns the handle and the part) or goes, which it does before the
// handle does.
class RunningGuard
{
public:
	RunningGuard(CODBCSource& rSource, SQLHSTMT hStmt) : m_rSource(rSource), m_hStmt(hStmt)
	{
		m_rSource.SetRunning(m_hStmt);
	}

	~RunningGuard() { if (m_hStmt != SQL_NULL_HSTMT) m_rSource.ClearRunning(m_hStmt); }

	void Release() { m_hStmt = SQL_NULL_HSTMT; }

	// No cancel reaches the statement from now on.
	void Clear() { m_rSource.ClearRunning(m_hStmt); }

private:
	CODBCSource& m_rSource;
	SQLHSTMT     m_hStmt;

	RunningGuard(const RunningGuard&) = delete;
	RunningGuard& operator=(const RunningGuard&) = delete;
};

SQLWCHAR* SqlText(const tchar* pszText)
{
	return reinterpret_cast<SQLWCHAR*>(const_cast<tchar*>(pszText));
}

bool KeyIs(const tchar* pszKey, size_t nLength, const tchar* pszName)
{
	// Blanks around a key are not part of it.
	while (nLength > 0 && iswspace(*pszKey)) { ++pszKey; --nLength; }
	while (nLength > 0 && iswspace(pszKey[nLength-1])) --nLength;

	size_t i = 0;

	for (; i < nLength && pszName[i] != L'\0'; ++i)
		if (towupper(pszKey[i]) != towupper(pszName[i]))
			return false;

	return (i == nLength) && (pszName[i] == L'\0');
}

} // namespace

CODBCSource::CODBCSource()
	: m_hEnv(SQL_NULL_HENV)
	, m_hDBC(SQL_NULL_HDBC)
	, m_bInTrans(false)
	, m_bWideIntegers(false)
	, m_bCancelClosesCursor(false)
	, m_bLengthsHold(true)
	, m_bBinaryAsHexText(true)
	, m_bReadsInBlock(true)
	, m_hRunning(SQL_NULL_HSTMT)
	, m_hCancelRequested(SQL_NULL_HSTMT)
	, m_hCancelled(SQL_NULL_HSTMT)
{
}

CODBCSource::~CODBCSource()
{
	Close();
}

CString CODBCSource::RemovePasswords(const tchar* pszConnection)
{
	ASSERT(pszConnection != nullptr);

	const std::wstring strConnection(pszConnection);
	std::vector<bool>  vRemove(strConnection.size(), false);

	// Entries are KEY=VALUE;. A value in braces runs to the closing brace ("}}" is a brace within
	// it), so a ";" inside braces does not end the entry. A brace that another entry leaves open
	// must not hide a password after it, so every place an entry could start (the start and
	// after each ";") is tried, and everything any PWD entry there could cover is removed.
	for (size_t nStart = 0; nStart < strConnection.size(); ++nStart)
	{
		if ( (nStart > 0) && (strConnection[nStart-1] != L';') )
			continue;

		const tchar* pszEntry = pszConnection + nStart;
		const tchar* pszKeyEnd = pszEntry;

		while (*pszKeyEnd != L'\0' && *pszKeyEnd != L'=' && *pszKeyEnd != L';')
			++pszKeyEnd;

		if (!KeyIs(pszEntry, pszKeyEnd - pszEntry, L"PWD"))
			continue;

		const tchar* pszEnd = pszKeyEnd;

		if (*pszEnd == L'=')
		{
			++pszEnd;

			const tchar* pszValue = pszEnd;

			while (*pszValue == L' ')
				++pszValue;

			if (*pszValue == L'{')
			{
				pszEnd = pszValue + 1;

				while (*pszEnd != L'\0')
				{
					if (*pszEnd == L'}')
					{
						if (pszEnd[1] == L'}') { pszEnd += 2; continue; }
						++pszEnd;
						break;
					}
					++pszEnd;
				}
			}

			while (*pszEnd != L'\0' && *pszEnd != L';')
				++pszEnd;
		}

		if (*pszEnd == L';')
			++pszEnd;

		for (const tchar* psz = pszEntry; psz < pszEnd; ++psz)
			vRemove[psz - pszConnection] = true;
	}

	std::wstring strResult;

	for (size_t i = 0; i < strConnection.size(); ++i)
		if (!vRemove[i])
			strResult += strConnection[i];

	return CString(strResult.c_str());
}

void CODBCSource::Open(const tchar* pszConnection)
{
	ASSERT(pszConnection != nullptr);
	ASSERT(IsOpen() == false);
	ASSERT(InTrans() == false);

	// Whatever fails, the handles allocated so far go before the exception leaves.
	struct CloseOnFailure
	{
		CODBCSource* m_pSource;
		~CloseOnFailure() { if (m_pSource != nullptr) m_pSource->Close(); }
	} oGuard = { this };

	if (!Succeeded(::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_hEnv)))
	{
		m_hEnv = SQL_NULL_HENV;
		throw CODBCException(CSQLException::E_CONNECT, RemovePasswords(pszConnection), SQL_NULL_HANDLE, 0);
	}

	if (!Succeeded(::SQLSetEnvAttr(m_hEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
		throw CODBCException(CSQLException::E_CONNECT, RemovePasswords(pszConnection), m_hEnv, SQL_HANDLE_ENV);

	if (!Succeeded(::SQLAllocHandle(SQL_HANDLE_DBC, m_hEnv, &m_hDBC)))
	{
		m_hDBC = SQL_NULL_HDBC;
		throw CODBCException(CSQLException::E_CONNECT, RemovePasswords(pszConnection), m_hEnv, SQL_HANDLE_ENV);
	}

	SQLWCHAR    szCompleted[1024] = { 0 };
	SQLSMALLINT nCompleted = 0;

	SQLRETURN nResult = ::SQLDriverConnectW(m_hDBC, NULL, SqlText(pszConnection), SQL_NTS,
											szCompleted, 1024, &nCompleted, SQL_DRIVER_NOPROMPT);

	if (!Succeeded(nResult))
	{
		// Not connected: Close must not disconnect, only free.
		CODBCException e(CSQLException::E_CONNECT, RemovePasswords(pszConnection), m_hDBC, SQL_HANDLE_DBC);
		::SQLFreeHandle(SQL_HANDLE_DBC, m_hDBC);
		m_hDBC = SQL_NULL_HDBC;
		throw e;
	}

	oGuard.m_pSource = nullptr;

	ReadDriverTraits();
}

void CODBCSource::ReadDriverTraits()
{
	SQLWCHAR    szDBMS[64] = { 0 };
	SQLSMALLINT nDBMS = 0;

	if (!Succeeded(::SQLGetInfoW(m_hDBC, SQL_DBMS_NAME, szDBMS, sizeof(szDBMS), &nDBMS)))
		szDBMS[0] = L'\0';

	szDBMS[63] = L'\0';

	const wchar_t* pszDBMS = reinterpret_cast<const wchar_t*>(szDBMS);

	const bool bSQLite = (_wcsnicmp(pszDBMS, L"SQLite", 6) == 0);
	const bool bMariaDB = (_wcsnicmp(pszDBMS, L"MariaDB", 7) == 0) || (_wcsnicmp(pszDBMS, L"MySQL", 5) == 0);

	m_bWideIntegers       = bSQLite;
	// SQLite's driver frees the whole result in its cancel, on the cancelling thread, while
	// the fetching one waits: half a second for 3 million rows.
	m_bCancelClosesCursor = bMariaDB || bSQLite;
	m_bLengthsHold        = !bSQLite;
	m_bBinaryAsHexText    = !bMariaDB;

	SQLUINTEGER nGetData = 0;

	m_bReadsInBlock = !bMariaDB
				   && Succeeded(::SQLGetInfoW(m_hDBC, SQL_GETDATA_EXTENSIONS, &nGetData, sizeof(nGetData), nullptr))
				   && ((nGetData & SQL_GD_BLOCK) != 0);
}

void CODBCSource::Close()
{
	if (m_hDBC != SQL_NULL_HDBC)
	{
		FreeCancelledStatement();

		// Some drivers commit on disconnect; an unfinished transaction is rolled back instead.
		if (m_bInTrans)
			::SQLEndTran(SQL_HANDLE_DBC, m_hDBC, SQL_ROLLBACK);

		::SQLDisconnect(m_hDBC);
		::SQLFreeHandle(SQL_HANDLE_DBC, m_hDBC);
		m_hDBC = SQL_NULL_HDBC;
	}

	if (m_hEnv != SQL_NULL_HENV)
	{
		::SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
		m_hEnv = SQL_NULL_HENV;
	}

	m_bInTrans            = false;
	m_bWideIntegers       = false;
	m_bCancelClosesCursor = false;
	m_bLengthsHold        = true;
	m_bBinaryAsHexText    = true;
	m_bReadsInBlock       = true;
}

bool CODBCSource::IsOpen() const
{
	return (m_hEnv != SQL_NULL_HENV) && (m_hDBC != SQL_NULL_HDBC);
}

SQLHDBC CODBCSource::Handle() const
{
	return m_hDBC;
}

SQLHSTMT CODBCSource::AllocStmt(int eError, const tchar* pszText)
{
	ASSERT(IsOpen());

	FreeCancelledStatement();

	SQLHSTMT hStmt = SQL_NULL_HSTMT;

	if (!Succeeded(::SQLAllocHandle(SQL_HANDLE_STMT, m_hDBC, &hStmt)))
		throw CODBCException(eError, pszText, m_hDBC, SQL_HANDLE_DBC);

	return hStmt;
}

CSQLParams* CODBCSource::CreateParams(const tchar* pszStmt, int nParams)
{
	ASSERT(pszStmt != nullptr);
	ASSERT(IsOpen());

	ScopedHandle oStmt(SQL_HANDLE_STMT);
	*oStmt.Out() = AllocStmt(CSQLException::E_ALLOC, pszStmt);

	CODBCParams* pParams = new CODBCParams(*this, pszStmt, oStmt.Get(), nParams);
	oStmt.Release();

	return pParams;
}

int CODBCSource::ExecStmt(const tchar* pszStmt, CSQLParams& oParams)
{
	ASSERT(pszStmt != nullptr);
	ASSERT(IsOpen());

	SQLHSTMT hStmt = static_cast<CODBCParams&>(oParams).Handle();

	ASSERT(hStmt != SQL_NULL_HSTMT);

	SQLRETURN nResult = ::SQLExecDirectW(hStmt, SqlText(pszStmt), SQL_NTS);

	// An UPDATE that touches no row answers SQL_NO_DATA: not a failure.
	if (!Succeeded(nResult) && (nResult != SQL_NO_DATA))
		throw CODBCException(CSQLException::E_EXEC, pszStmt, hStmt, SQL_HANDLE_STMT);

	// Ready for the next execution with the same bindings.
	::SQLFreeStmt(hStmt, SQL_CLOSE);

	return nResult;
}

void CODBCSource::ExecStmt(const tchar* pszStmt)
{
	ASSERT(pszStmt != nullptr);
	ASSERT(IsOpen());

	ScopedHandle oStmt(SQL_HANDLE_STMT);
	*oStmt.Out() = AllocStmt(CSQLException::E_EXEC, pszStmt);

	SQLRETURN nResult = ::SQLExecDirectW(oStmt.Get(), SqlText(pszStmt), SQL_NTS);

	if (!Succeeded(nResult) && (nResult != SQL_NO_DATA))
		throw CODBCException(CSQLException::E_EXEC, pszStmt, oStmt.Get(), SQL_HANDLE_STMT);
}

CSQLCursor* CODBCSource::ExecQuery(const tchar* pszQuery)
{
	ASSERT(pszQuery != nullptr);
	ASSERT(IsOpen());

	CODBCCursor* pCursor = new CODBCCursor(*this);

	try
	{
		ExecQuery(pszQuery, *pCursor);
	}
	catch (...)
	{
		delete pCursor;
		throw;
	}

	return pCursor;
}

void CODBCSource::ExecQuery(const tchar* pszQuery, CODBCCursor& oCursor)
{
	ASSERT(pszQuery != nullptr);
	ASSERT(IsOpen());
	ASSERT(oCursor.IsOpen() == false);

	ScopedHandle oStmt(SQL_HANDLE_STMT);
	*oStmt.Out() = AllocStmt(CSQLException::E_EXEC, pszQuery);

	// Cancel() may stop the statement from now on.
	RunningGuard oRunning(*this, static_cast<SQLHSTMT>(oStmt.Get()));

	// Asked for before the statement runs; a driver that cannot scroll keeps its forward-only
	// cursor, and a value longer than its buffer then fails the fetch with the driver's message.
	if (!m_bReadsInBlock)
		::SQLSetStmtAttrW(oStmt.Get(), SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);

	SQLRETURN nResult = ::SQLExecDirectW(oStmt.Get(), SqlText(pszQuery), SQL_NTS);

	// A first statement that touched no rows answers SQL_NO_DATA; a batch may still have a
	// result after it. With none at all the cursor stays closed.
	if (nResult == SQL_NO_DATA)
	{
		nResult = ::SQLMoreResults(oStmt.Get());

		if (nResult == SQL_NO_DATA)
			return;
	}

	if (!Succeeded(nResult))
	{
		const CODBCException oFailure(CSQLException::E_EXEC, pszQuery, oStmt.Get(), SQL_HANDLE_STMT);

		// A cancelled statement is freed once the cancel has been told (FreeCancelledStatement).
		if (WasCancelled(static_cast<SQLHSTMT>(oStmt.Get())))
		{
			oRunning.Clear();
			FreeCancelledStatement();
			m_hCancelled = static_cast<SQLHSTMT>(oStmt.Release());
		}

		throw oFailure;
	}

	// A driver whose cancel closes a statement that is not executing would close the cursor under
	// the thread that fetches from it: its statement is cancelled only while it executes, and the
	// fetch ends by the fetching side's own flag.
	if (m_bCancelClosesCursor)
		oRunning.Clear();

	// From here the cursor owns the handle, also when describing the result fails; it stays the
	// running statement until the cursor closes.
	oRunning.Release();
	oCursor.Open(pszQuery, static_cast<SQLHSTMT>(oStmt.Release()));
}

void CODBCSource::FreeCancelledStatement()
{
	if (m_hCancelled == SQL_NULL_HSTMT)
		return;

	::SQLFreeHandle(SQL_HANDLE_STMT, m_hCancelled);
	m_hCancelled = SQL_NULL_HSTMT;
}

bool CODBCSource::Cancel()
{
	std::lock_guard<std::mutex> oLock(m_oRunningLock);

	if (m_hRunning == SQL_NULL_HSTMT)
		return false;

	m_hCancelRequested = m_hRunning;
	return Succeeded(::SQLCancel(m_hRunning));
}

bool CODBCSource::WasCancelled(SQLHSTMT hStmt)
{
	std::lock_guard<std::mutex> oLock(m_oRunningLock);

	return m_hCancelRequested == hStmt;
}

void CODBCSource::SetRunning(SQLHSTMT hStmt)
{
	std::lock_guard<std::mutex> oLock(m_oRunningLock);

	m_hRunning         = hStmt;
	m_hCancelRequested = SQL_NULL_HSTMT;
}

void CODBCSource::ClearRunning(SQLHSTMT hStmt)
{
	std::lock_guard<std::mutex> oLock(m_oRunningLock);

	if (m_hRunning == hStmt)
		m_hRunning = SQL_NULL_HSTMT;
}

bool CODBCSource::InTrans() const
{
	return m_bInTrans;
}

void CODBCSource::BeginTrans()
{
	ASSERT(IsOpen());
	ASSERT(m_bInTrans == false);

	SQLRETURN nResult = ::SQLSetConnectAttrW(m_hDBC, SQL_ATTR_AUTOCOMMIT,
											 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);

	if (!Succeeded(nResult))
		throw CODBCException(CSQLException::E_TRANS, L"Begin Transaction", m_hDBC, SQL_HANDLE_DBC);

	m_bInTrans = true;
}

void CODBCSource::EndTrans(SQLSMALLINT nCompletion, const tchar* pszText)
{
	ASSERT(IsOpen());
	ASSERT(m_bInTrans == true);

	if (!Succeeded(::SQLEndTran(SQL_HANDLE_DBC, m_hDBC, nCompletion)))
		throw CODBCException(CSQLException::E_TRANS, pszText, m_hDBC, SQL_HANDLE_DBC);

	SQLRETURN nResult = ::SQLSetConnectAttrW(m_hDBC, SQL_ATTR_AUTOCOMMIT,
											 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);

	if (!Succeeded(nResult))
		throw CODBCException(CSQLException::E_TRANS, L"End Transaction", m_hDBC, SQL_HANDLE_DBC);

	m_bInTrans = false;
}

void CODBCSource::CommitTrans()
{
	EndTrans(SQL_COMMIT, L"Commit Transaction");
}

void CODBCSource::RollbackTrans()
{
	EndTrans(SQL_ROLLBACK, L"Rollback Transaction");
}

void CODBCSource::InstalledDrivers(CStrArray& astrNames)
{
	// The length is passed as a WORD: the buffer can grow to 32768 characters at most.
	std::vector<wchar_t> vBuffer(1024);

	for (;;)
	{
		WORD nNeeded = 0;

		std::fill(vBuffer.begin(), vBuffer.end(), L'\0');

		if (!::SQLGetInstalledDriversW(&vBuffer[0], static_cast<WORD>(vBuffer.size()), &nNeeded))
			throw CODBCException(CSQLException::E_GENERIC, L"SQLGetInstalledDrivers", SQL_NULL_HANDLE, 0);

		if ( (nNeeded < vBuffer.size()) || (vBuffer.size() >= 32768) )
			break;

		vBuffer.resize(vBuffer.size() * 2);
	}

	// A list of terminated names ended by an empty one; the last cell always stays a terminator.
	vBuffer.back() = L'\0';

	for (const wchar_t* psz = &vBuffer[0]; *psz != L'\0'; psz += wcslen(psz) + 1)
		astrNames.Add(CString(psz));
}

void CODBCSource::DataSources(CStrArray& astrNames)
{
	ScopedHandle oEnv(SQL_HANDLE_ENV);

	if (!Succeeded(::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, oEnv.Out())))
	{
		oEnv.Release();
		throw CODBCException(CSQLException::E_GENERIC, L"SQLAllocHandle", SQL_NULL_HANDLE, 0);
	}

	if (!Succeeded(::SQLSetEnvAttr(oEnv.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
		throw CODBCException(CSQLException::E_CONNECT, L"SQLSetEnvAttr", oEnv.Get(), SQL_HANDLE_ENV);

	SQLUSMALLINT nDirection = SQL_FETCH_FIRST;

	for (;;)
	{
		SQLWCHAR    szName[256] = { 0 };
		SQLWCHAR    szDesc[256] = { 0 };
		SQLSMALLINT nName = 0;
		SQLSMALLINT nDesc = 0;

		SQLRETURN nResult = ::SQLDataSourcesW(oEnv.Get(), nDirection, szName, 256, &nName, szDesc, 256, &nDesc);

		if (nResult == SQL_NO_DATA)
			break;

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_GENERIC, L"SQLDataSources", oEnv.Get(), SQL_HANDLE_ENV);

		szName[255] = L'\0';
		astrNames.Add(CString(reinterpret_cast<const wchar_t*>(szName)));
		nDirection = SQL_FETCH_NEXT;
	}
}

CODBCCursor* CODBCSource::Catalogue(const tchar* pszCall, const std::function<SQLRETURN(SQLHSTMT)>& fnCall)
{
	ASSERT(pszCall != nullptr);
	ASSERT(IsOpen());

	std::unique_ptr<CODBCCursor> pCursor(new CODBCCursor(*this));
	ScopedHandle oStmt(SQL_HANDLE_STMT);
	*oStmt.Out() = AllocStmt(CSQLException::E_EXEC, pszCall);

	RunningGuard oRunning(*this, static_cast<SQLHSTMT>(oStmt.Get()));

	if (!Succeeded(fnCall(static_cast<SQLHSTMT>(oStmt.Get()))))
		throw CODBCException(CSQLException::E_EXEC, pszCall, oStmt.Get(), SQL_HANDLE_STMT);

	// As for a query: on a driver whose cancel closes a statement that is not executing, the
	// listing can be cancelled only while the catalogue function runs.
	if (m_bCancelClosesCursor)
		oRunning.Clear();

	// The cursor owns the handle from here, and keeps it the running statement until it closes.
	oRunning.Release();
	pCursor->Open(pszCall, static_cast<SQLHSTMT>(oStmt.Release()));

	// Drivers describe catalogue columns as never null that hold nulls (MariaDB's SQLColumns
	// does); most of them may be null, and every one is taken so.
	for (int i = 0; i < pCursor->NumColumns(); ++i)
		pCursor->Column(i).m_bNullable = true;

	return pCursor.release();
}

CODBCCursor* CODBCSource::Tables()
{
	return Catalogue(L"SQLTables", [](SQLHSTMT hStmt)
	{
		return ::SQLTablesW(hStmt, nullptr, 0, nullptr, 0, nullptr, 0, SqlText(L"TABLE,VIEW"), SQL_NTS);
	});
}

CODBCCursor* CODBCSource::Columns(const tchar* pszCatalog, const tchar* pszSchema, const tchar* pszTable)
{
	ASSERT(pszTable != nullptr);

	const CString strEscape = SearchEscape();
	const CString strSchema = (pszSchema != nullptr) ? SearchPattern(pszSchema, strEscape) : CString();
	const CString strTable  = SearchPattern(pszTable, strEscape);
	const CString strCall   = Core::Fmt(L"SQLColumns of the table '%s'", pszTable).c_str();

	return Catalogue(strCall, [&](SQLHSTMT hStmt)
	{
		return ::SQLColumnsW(hStmt,
			(pszCatalog != nullptr) ? SqlText(pszCatalog) : nullptr, (pszCatalog != nullptr) ? SQL_NTS : 0,
			(pszSchema != nullptr) ? SqlText(strSchema) : nullptr, (pszSchema != nullptr) ? SQL_NTS : 0,
			SqlText(strTable), SQL_NTS, nullptr, 0);
	});
}

CString CODBCSource::SearchEscape() const
{
	ASSERT(IsOpen());

	SQLWCHAR    szEscape[8] = { 0 };
	SQLSMALLINT nBytes = 0;

	if (!Succeeded(::SQLGetInfoW(m_hDBC, SQL_SEARCH_PATTERN_ESCAPE, szEscape, sizeof(szEscape), &nBytes)))
		return CString();

	szEscape[7] = 0;
	return CString(reinterpret_cast<const wchar_t*>(szEscape));
}

CString CODBCSource::SearchPattern(const tchar* pszName, const tchar* pszEscape)
{
	ASSERT(pszName != nullptr);
	ASSERT(pszEscape != nullptr);

	if (*pszEscape == L'\0')
		return CString(pszName);

	const size_t nEscape = wcslen(pszEscape);
	std::wstring strPattern;

	for (const tchar* p = pszName; *p != L'\0'; )
	{
		if (wcsncmp(p, pszEscape, nEscape) == 0)
		{
			strPattern.append(pszEscape).append(pszEscape);
			p += nEscape;
			continue;
		}

		if ( (*p == L'_') || (*p == L'%') )
			strPattern += pszEscape;

		strPattern += *p++;
	}

	return CString(strPattern.c_str());
}
