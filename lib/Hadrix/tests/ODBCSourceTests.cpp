// The connection, statements and transactions against the real drivers, and what a failure says.

#include "ODBCTestDrivers.hpp"

#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/ODBCParams.hpp>
#include <Hadrix/ODBCException.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/FetchObserver.hpp>
#include <atomic>
#include <thread>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Tarvix/StrArray.hpp>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>
#include <vector>
#include <regex>

using namespace OdbcTest;

namespace
{

// The message of the exception that pfnAction raises (and its kind), or "" if it raises none.
template<typename Action>
std::wstring MessageOf(Action pfnAction, int* peKind = nullptr)
{
	try
	{
		pfnAction();
	}
	catch (const CSQLException& e)
	{
		if (peKind != nullptr)
			*peKind = e.m_eError;

		return Wide(e.m_strError);
	}

	return std::wstring();
}

// A reason is made of records "SQLSTATE - message\n" (a driver's message may hold line breaks
// of its own); there is at least one.
void ExpectDiagnosticLines(const std::wstring& strMessage)
{
	const std::wstring strMark = L"\n\nReason:\n\n";
	size_t nPos = strMessage.find(strMark);

	ASSERT_NE(std::wstring::npos, nPos) << Narrow(strMessage);

	std::wstring strReason = strMessage.substr(nPos + strMark.size());

	EXPECT_TRUE(std::regex_match(strReason, std::wregex(L"[0-9A-Z]{5} - [\\s\\S]*\\n"))) << Narrow(strMessage);
}

// ---------------------------------------------------------------------------------------------
// Removing passwords from a connection string.

struct PasswordCase
{
	const char*    m_pszName;
	const wchar_t* m_pszConnection;
	const wchar_t* m_pszExpected;
};

void PrintTo(const PasswordCase& oCase, std::ostream* pOut) { *pOut << Narrow(oCase.m_pszConnection); }

class RemovePasswords : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(RemovePasswords, LeavesEveryOtherEntry)
{
	EXPECT_EQ(std::wstring(GetParam().m_pszExpected),
			  Wide(CODBCSource::RemovePasswords(GetParam().m_pszConnection)));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovePasswords, ::testing::Values(
	PasswordCase{ "PasswordLast", L"DSN=Sales;UID=u;PWD=secret;", L"DSN=Sales;UID=u;" },
	PasswordCase{ "PasswordFirst", L"PWD=secret;DSN=Sales;", L"DSN=Sales;" },
	PasswordCase{ "EmptyPassword", L"DSN=Sales;UID=u;PWD=;", L"DSN=Sales;UID=u;" },
	PasswordCase{ "LowerCaseKeyAtTheEnd", L"DSN=Sales;pwd=secret", L"DSN=Sales;" },
	PasswordCase{ "KeyWithSpacesAndMixedCase", L"DSN=Sales; Pwd =secret;UID=u;", L"DSN=Sales;UID=u;" },
	PasswordCase{ "BracedPasswordWithEscapedBraceAndEntry", L"DSN=Sales;PWD={a;b}}PWD=c;};UID=u;", L"DSN=Sales;UID=u;" },
	PasswordCase{ "BracedPasswordOfOneBrace", L"DSN=Sales;PWD={}}};UID=u;", L"DSN=Sales;UID=u;" },
	PasswordCase{ "UnclosedBracedPassword", L"DSN=Sales;PWD={never closed;UID=u;", L"DSN=Sales;" },
	PasswordCase{ "TwoPasswords", L"DSN=Sales;PWD=a;PWD=b;", L"DSN=Sales;" },
	PasswordCase{ "NoPassword", L"DRIVER={SQLite3};DATABASE=/tmp/x.db;", L"DRIVER={SQLite3};DATABASE=/tmp/x.db;" },
	PasswordCase{ "KeyEndingInPwdIsKept", L"DSN=Sales;XPWD=kept;", L"DSN=Sales;XPWD=kept;" },
	// A brace another entry leaves open (a driver typed without its closing brace) does not hide
	// the password entries after it, braced or not.
	PasswordCase{ "PasswordAfterUnclosedDriverBrace", L"DRIVER={SQL Server;UID=u;PWD=secret;", L"DRIVER={SQL Server;UID=u;" },
	PasswordCase{ "BracedPasswordAfterUnclosedDriverBrace", L"DRIVER={x;PWD={a;b};UID=u;", L"DRIVER={x;UID=u;" },
	PasswordCase{ "PasswordsInsideAndAfterUnclosedBrace", L"DATABASE={a;PWD=b}c;PWD=d;", L"DATABASE={a;" }),
	[](const ::testing::TestParamInfo<PasswordCase>& oInfo) { return std::string(oInfo.param.m_pszName); });

// ---------------------------------------------------------------------------------------------
// Failed connections: the heading, the text without its password, the driver's reason; the
// source stays closed and takes the next Open.

struct BadConnection
{
	const char*   m_pszName;
	std::wstring (*m_pfnConnection)();
};

void PrintTo(const BadConnection& oCase, std::ostream* pOut) { *pOut << oCase.m_pszName; }

std::wstring MissingDriver() { return L"DRIVER={No Such Driver};DATABASE=x;PWD=hidden;"; }
std::wstring WrongDsn()      { return L"DSN=NoSuchDataSource;UID=u;PWD=hidden;"; }
std::wstring DeadServer()
{
	// Nothing listens on port 1 of the loopback address.
	return L"DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=hidden;";
}
std::wstring WrongPassword()
{
	return L"DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=" + Env("ORVID_TEST_PG_PORT")
		 + L";DATABASE=orvid_test;UID=orvid_test;PWD={hidden;}}PWD=x};";
}
std::wstring DeadMariaDBServer()
{
	return L"DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=hidden;";
}
std::wstring WrongMariaDBPassword()
{
	return L"DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=" + Env("ORVID_TEST_MARIADB_PORT")
		 + L";DATABASE=orvid_test;UID=orvid_test;PWD={hidden;}}PWD=x};";
}

class FailedOpen : public ::testing::TestWithParam<BadConnection> {};

TEST_P(FailedOpen, ReportsTheReasonAndLeavesTheSourceClosed)
{
	const std::wstring strConnection = GetParam().m_pfnConnection();
	CODBCSource oSource;
	int eKind = -1;

	std::wstring strMessage = MessageOf([&] { oSource.Open(strConnection.c_str()); }, &eKind);

	EXPECT_EQ(CSQLException::E_CONNECT, eKind);
	EXPECT_EQ(0u, strMessage.find(L"Failed to connect to Database:\n\n")) << Narrow(strMessage);
	EXPECT_EQ(std::wstring::npos, strMessage.find(L"PWD")) << Narrow(strMessage);
	EXPECT_EQ(std::wstring::npos, strMessage.find(L"hidden")) << Narrow(strMessage);
	EXPECT_NE(std::wstring::npos, strMessage.find(Wide(CODBCSource::RemovePasswords(strConnection.c_str()))));
	ExpectDiagnosticLines(strMessage);
	EXPECT_FALSE(oSource.IsOpen());

	// The same object connects next time (to a file of this case's own: the cases run at once).
	std::wstring strGood = L"DRIVER={SQLite3};DATABASE=" + Env("ORVID_TEST_TMP_UNIX") + L"/failed-open-"
						 + std::wstring(GetParam().m_pszName, GetParam().m_pszName + strlen(GetParam().m_pszName)) + L".db;";

	EXPECT_EQ(L"", MessageOf([&] { oSource.Open(strGood.c_str()); }));
	EXPECT_TRUE(oSource.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedOpen, ::testing::Values(
	BadConnection{ "MissingDriver", MissingDriver },
	BadConnection{ "WrongDsn", WrongDsn },
	BadConnection{ "DeadServer", DeadServer },
	BadConnection{ "WrongPassword", WrongPassword },
	BadConnection{ "DeadMariaDBServer", DeadMariaDBServer },
	BadConnection{ "WrongMariaDBPassword", WrongMariaDBPassword }),
	[](const ::testing::TestParamInfo<BadConnection>& oInfo) { return std::string(oInfo.param.m_pszName); });

// ---------------------------------------------------------------------------------------------
// Enumerations.

bool Contains(const CStrArray& astrNames, const wchar_t* pszName)
{
	for (size_t i = 0; i < astrNames.Size(); ++i)
		if (Wide(astrNames[i]) == pszName)
			return true;

	return false;
}

TEST(ODBCSourceEnumeration, ListsTheInstalledDrivers)
{
	CStrArray astrNames;
	astrNames.Add(CString(L"kept"));

	CODBCSource::InstalledDrivers(astrNames);

	EXPECT_TRUE(Contains(astrNames, L"kept"));
	EXPECT_TRUE(Contains(astrNames, L"SQLite3"));
	EXPECT_TRUE(Contains(astrNames, L"PostgreSQL Unicode"));
	EXPECT_TRUE(Contains(astrNames, L"MariaDB Unicode"));
}

// Driver names for one test: a copy of the machine's driver list with nCount names more, which
// this process alone sees in place of HKEY_LOCAL_MACHINE. The tests run at the same time in one
// prefix, and names added to the real list would disturb every other test that lists drivers.
class FakeDrivers
{
public:
	explicit FakeDrivers(int nCount)
	{
		m_strRoot = L"Software\\OrvidTestFakeDrivers" + std::to_wstring(GetCurrentProcessId());

		if (RegCreateKeyExW(HKEY_CURRENT_USER, m_strRoot.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
							KEY_ALL_ACCESS, nullptr, &m_hRoot, nullptr) != ERROR_SUCCESS)
		{
			m_hRoot = nullptr;
			return;
		}

		HKEY hList = nullptr;

		if (RegCreateKeyExW(m_hRoot, DRIVERS, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
							&hList, nullptr) != ERROR_SUCCESS)
			return;

		HKEY hReal = nullptr;

		if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, DRIVERS, 0, KEY_READ, &hReal) == ERROR_SUCCESS)
		{
			wchar_t szName[256];
			DWORD   nName = 256;

			for (DWORD i = 0; RegEnumValueW(hReal, i, szName, &nName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i, nName = 256)
				Install(hList, szName);

			RegCloseKey(hReal);
		}

		for (int i = 0; i < nCount; ++i)
		{
			wchar_t szName[64];
			_snwprintf(szName, 64, L"Orvid Enumeration Test Driver %03d", i);
			szName[63] = L'\0';
			m_vNames.push_back(szName);
			Install(hList, szName);
		}

		RegCloseKey(hList);

		m_bOverridden = (RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_hRoot) == ERROR_SUCCESS);
	}

	~FakeDrivers()
	{
		if (m_bOverridden)
			RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);

		if (m_hRoot != nullptr)
		{
			RegDeleteTreeW(m_hRoot, nullptr);
			RegCloseKey(m_hRoot);
			RegDeleteKeyW(HKEY_CURRENT_USER, m_strRoot.c_str());
		}
	}

	bool Registered() const { return m_bOverridden; }

	std::vector<std::wstring> m_vNames;

private:
	static constexpr const wchar_t* DRIVERS = L"Software\\ODBC\\ODBCINST.INI\\ODBC Drivers";

	static void Install(HKEY hList, const wchar_t* pszName)
	{
		RegSetValueExW(hList, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"Installed"), sizeof(L"Installed"));
	}

	std::wstring m_strRoot;
	HKEY         m_hRoot = nullptr;
	bool         m_bOverridden = false;

	FakeDrivers(const FakeDrivers&) = delete;
	FakeDrivers& operator=(const FakeDrivers&) = delete;
};

TEST(ODBCSourceEnumeration, GrowsTheBufferForALongDriverList)
{
	// 100 names of 33 characters: more than three times the first buffer of 1024 characters.
	FakeDrivers oFakes(100);
	ASSERT_TRUE(oFakes.Registered());

	CStrArray astrNames;
	CODBCSource::InstalledDrivers(astrNames);

	for (const std::wstring& strName : oFakes.m_vNames)
		EXPECT_TRUE(Contains(astrNames, strName.c_str())) << Narrow(strName);
	EXPECT_TRUE(Contains(astrNames, L"SQLite3"));
}

TEST(ODBCSourceEnumeration, ListsTheDataSources)
{
	CStrArray astrNames;

	CODBCSource::DataSources(astrNames);

	EXPECT_TRUE(Contains(astrNames, L"OrvidTestSQLite"));
	EXPECT_TRUE(Contains(astrNames, L"OrvidTestPG"));
	EXPECT_TRUE(Contains(astrNames, L"OrvidTestMariaDB"));
}

// ---------------------------------------------------------------------------------------------
// Statements and transactions on each driver.

class ODBCSourceTest : public DriverTest
{
protected:
	// The rows a query returns.
	int Rows(const std::wstring& strQuery)
	{
		CMDB oDB;
		std::unique_ptr<CTable> pTable(oDB.Query(L"Query", m_oSource, strQuery.c_str()));

		return pTable->RowCount();
	}
};

TEST_P(ODBCSourceTest, OpenAndCloseAreRepeatable)
{
	EXPECT_TRUE(m_oSource.IsOpen());

	m_oSource.Close();
	EXPECT_FALSE(m_oSource.IsOpen());
	m_oSource.Close();
	EXPECT_FALSE(m_oSource.IsOpen());

	m_oSource.Open(m_strConnection.c_str());
	EXPECT_TRUE(m_oSource.IsOpen());
}

TEST_P(ODBCSourceTest, FailingStatementReportsItsSQLStates)
{
	const wchar_t* pszSQL = L"SELECT no_such_column FROM no_such_table";
	int eKind = -1;

	std::wstring strMessage = MessageOf([&] { m_oSource.ExecStmt(pszSQL); }, &eKind);

	EXPECT_EQ(CSQLException::E_EXEC, eKind);
	EXPECT_EQ(0u, strMessage.find(std::wstring(L"Failed to execute the statement:\n\n") + pszSQL + L"\n\nReason:\n\n"))
		<< Narrow(strMessage);
	ExpectDiagnosticLines(strMessage);

	// The same failure through a query, and the connection still works afterwards.
	EXPECT_EQ(strMessage, MessageOf([&] { delete m_oSource.ExecQuery(pszSQL); }));
	EXPECT_EQ(L"", MessageOf([&] { m_oSource.ExecStmt(L"SELECT 1"); }));
}

TEST_P(ODBCSourceTest, UpdateTouchingNoRowsIsNoResult)
{
	CreateTable(L"src_nodata", L"id INTEGER");

	// Neither call fails, the query has no columns and no rows. The SQLite and PostgreSQL drivers
	// answer SQL_NO_DATA and the cursor stays closed; MariaDB's answers success with a result of
	// no columns, which the cursor holds until it closes.
	EXPECT_EQ(L"", MessageOf([&] { m_oSource.ExecStmt(L"UPDATE src_nodata SET id = 2 WHERE id = 1"); }));

	CODBCCursor oCursor(m_oSource);
	m_oSource.ExecQuery(L"UPDATE src_nodata SET id = 2 WHERE id = 1", oCursor);

	EXPECT_EQ(MariaDB(), oCursor.IsOpen());
	EXPECT_EQ(0, oCursor.NumColumns());
	EXPECT_FALSE(oCursor.Fetch());

	// The same with parameters: no failure, and the set runs again.
	CMDB   oDB;
	CTable oTable(oDB, L"src_nodata", 0);
	oTable.AddColumn(L"id", MDCT_INT, 0, 0);
	std::unique_ptr<CRow> pRow(oTable.CreateRow());
	(*pRow)[0].SetInt(1);

	const wchar_t* pszUpdate = L"UPDATE src_nodata SET id = 2 WHERE id = ?";
	std::unique_ptr<CSQLParams> pParams(m_oSource.CreateParams(pszUpdate, 1));
	pParams->Param(0) = SQLParam{ 0, MDCT_INT, 0, 0, 0, 0 };

	for (int nPass = 0; nPass < 2; ++nPass)
	{
		EXPECT_EQ(L"", MessageOf([&] {
			pParams->SetRow(*pRow);
			int nResult = m_oSource.ExecStmt(pszUpdate, *pParams);
			EXPECT_TRUE(nResult == SQL_SUCCESS || nResult == SQL_NO_DATA) << nResult;
		}));
	}
}

TEST_P(ODBCSourceTest, BatchSkipsResultsWithoutColumns)
{
	// MariaDB's driver runs a batch with its multiple-statements flag, which the test connection sets.
	if (SQLite())
		GTEST_SKIP() << "the SQLite driver runs one statement per call";

	CreateTable(L"src_batch", L"id INTEGER");
	Exec(L"INSERT INTO src_batch VALUES (1)");

	std::unique_ptr<CSQLCursor> pCursor(m_oSource.ExecQuery(L"UPDATE src_batch SET id = 2; SELECT id, 7 AS seven FROM src_batch"));

	ASSERT_EQ(2, pCursor->NumColumns());
	EXPECT_EQ(L"id", Wide(pCursor->Column(0).m_strName));
	EXPECT_EQ(L"seven", Wide(pCursor->Column(1).m_strName));
	pCursor.reset();

	// A first statement that touches no rows (the driver may answer SQL_NO_DATA) still gives
	// the rows of the query after it.
	EXPECT_EQ(1, Rows(L"UPDATE src_batch SET id = 3 WHERE id = 0; SELECT id, 7 AS seven FROM src_batch"));
}

TEST_P(ODBCSourceTest, CommitKeepsAndRollbackDiscards)
{
	CreateTable(L"src_trans", L"id INTEGER");

	m_oSource.BeginTrans();
	EXPECT_TRUE(m_oSource.InTrans());
	Exec(L"INSERT INTO src_trans VALUES (1)");
	m_oSource.RollbackTrans();
	EXPECT_FALSE(m_oSource.InTrans());

	m_oSource.BeginTrans();
	Exec(L"INSERT INTO src_trans VALUES (2)");
	m_oSource.CommitTrans();
	EXPECT_FALSE(m_oSource.InTrans());

	// Closing with a transaction open rolls it back.
	m_oSource.BeginTrans();
	Exec(L"INSERT INTO src_trans VALUES (3)");
	m_oSource.Close();
	EXPECT_FALSE(m_oSource.InTrans());
	m_oSource.Open(m_strConnection.c_str());

	EXPECT_EQ(0, Rows(L"SELECT id FROM src_trans WHERE id <> 2"));
	EXPECT_EQ(1, Rows(L"SELECT id FROM src_trans WHERE id = 2"));
}

TEST_P(ODBCSourceTest, FailingCommitStaysInTransaction)
{
	// A constraint checked only at commit time makes the commit fail.
	if (MariaDB())
		GTEST_SKIP() << "MariaDB checks every constraint as its statement runs: nothing fails at commit";

	if (Postgres())
	{
		CreateTable(L"src_commit", L"id INTEGER, CONSTRAINT src_commit_u UNIQUE (id) DEFERRABLE INITIALLY DEFERRED");
	}
	else
	{
		Exec(L"PRAGMA foreign_keys = ON");
		CreateTable(L"src_parent", L"id INTEGER PRIMARY KEY");
		CreateTable(L"src_commit", L"id INTEGER REFERENCES src_parent(id) DEFERRABLE INITIALLY DEFERRED");
	}

	m_oSource.BeginTrans();
	Exec(L"INSERT INTO src_commit VALUES (1)");
	if (Postgres())
		Exec(L"INSERT INTO src_commit VALUES (1)");

	int eKind = -1;
	std::wstring strMessage = MessageOf([&] { m_oSource.CommitTrans(); }, &eKind);

	EXPECT_EQ(CSQLException::E_TRANS, eKind);
	EXPECT_EQ(0u, strMessage.find(L"Failed to process transaction:\n\nCommit Transaction\n\nReason:\n\n")) << Narrow(strMessage);
	ExpectDiagnosticLines(strMessage);
	EXPECT_TRUE(m_oSource.InTrans());

	EXPECT_EQ(L"", MessageOf([&] { m_oSource.RollbackTrans(); }));
	EXPECT_FALSE(m_oSource.InTrans());
}

TEST_P(ODBCSourceTest, LongDiagnosticIsCutTo255Characters)
{
	if (SQLite())
		GTEST_SKIP() << "needs a message of the statement's own making";

	std::wstring strLong(300, L'x');
	std::wstring strMessage = MessageOf([&] {
		m_oSource.ExecStmt((Postgres() ? L"DO $$ BEGIN RAISE EXCEPTION '" + strLong + L"'; END $$"
									   : L"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '" + strLong + L"'").c_str()); });

	std::wsmatch oMatch;
	ASSERT_TRUE(std::regex_search(strMessage, oMatch, std::wregex(L"\n\nReason:\n\n[0-9A-Z]{5} - ([^\\n]*)\n"))) << Narrow(strMessage);
	EXPECT_EQ(255, static_cast<int>(oMatch[1].length()));
}

TEST_P(ODBCSourceTest, ServerGoingAwayDuringFetch)
{
	if (!Postgres())
		GTEST_SKIP() << "needs a server that hands over the rows a block at a time (MariaDB's case follows)";

	// Gone after the first row, and after 100, once the blocks are fetched ahead.
	for (int nBefore : { 1, 100 })
	{
		// A second connection that fetches from the server in blocks, then loses its server process.
		CODBCSource oVictim;
		oVictim.Open((m_strConnection + L"UseDeclareFetch=1;Fetch=10;").c_str());

		CMDB oDB;
		std::unique_ptr<CTable> pPidTable(oDB.Query(L"Pid", oVictim, L"SELECT pg_backend_pid() AS pid"));
		ASSERT_EQ(1, pPidTable->RowCount());
		int nPid = pPidTable->Row(0)[0].GetInt();

		int eKind = -1;
		int nRows = 0;
		std::wstring strMessage = MessageOf([&] {
			std::unique_ptr<CSQLCursor> pCursor = FetchingAhead(oVictim, L"SELECT g FROM generate_series(1, 100000) AS g");
			while ( (nRows < nBefore) && pCursor->Fetch() )
				++nRows;
			m_oSource.ExecStmt((L"SELECT pg_terminate_backend(" + std::to_wstring(nPid) + L")").c_str());
			while (pCursor->Fetch())
				++nRows;
		}, &eKind);

		EXPECT_EQ(CSQLException::E_FETCH, eKind) << Narrow(strMessage);
		EXPECT_EQ(0u, strMessage.find(L"Failed to fetch result set:\n\nSELECT g FROM")) << Narrow(strMessage);
		ExpectDiagnosticLines(strMessage);
		EXPECT_LT(nRows, 100000);

		// The source takes the next Open.
		oVictim.Close();
		EXPECT_EQ(L"", MessageOf([&] { oVictim.Open(m_strConnection.c_str()); }));
		EXPECT_TRUE(oVictim.IsOpen());
	}
}

// MariaDB's driver reads the whole result while the statement executes (it has no fetch from the
// server in blocks): a session ended while the rows arrive fails the execution.
TEST_P(ODBCSourceTest, ServerGoingAwayWhileTheRowsArrive)
{
	if (!MariaDB())
		GTEST_SKIP() << "the MariaDB driver's case";

	CODBCSource oVictim;
	oVictim.Open(m_strConnection.c_str());

	CMDB oDB;
	std::unique_ptr<CTable> pIdTable(oDB.Query(L"Id", oVictim, L"SELECT CONNECTION_ID() AS id"));
	ASSERT_EQ(1, pIdTable->RowCount());
	const std::wstring strKill = L"KILL " + Wide(pIdTable->Row(0)[0].Format());

	// The rows come slowly; once some have come, another session ends the victim's.
	std::wstring strKillMessage;
	std::thread oKiller([&]
	{
		::Sleep(700);
		strKillMessage = MessageOf([&] { m_oSource.ExecStmt(strKill.c_str()); });
	});

	int eKind = -1;
	std::wstring strMessage = MessageOf([&] {
		delete oVictim.ExecQuery(GetParam().Numbers(20000, L", SLEEP(0.001) AS pause").c_str()); }, &eKind);
	oKiller.join();

	EXPECT_EQ(L"", strKillMessage);

	EXPECT_EQ(CSQLException::E_EXEC, eKind) << Narrow(strMessage);
	EXPECT_EQ(0u, strMessage.find(L"Failed to execute the statement:\n\nSELECT seq AS g")) << Narrow(strMessage);
	EXPECT_NE(std::wstring::npos, strMessage.find(L"Lost connection")) << Narrow(strMessage);
	ExpectDiagnosticLines(strMessage);

	// The session is gone: the next statement says so; the source takes the next Open.
	EXPECT_NE(L"", MessageOf([&] { oVictim.ExecStmt(L"SELECT 1"); }));
	oVictim.Close();
	EXPECT_EQ(L"", MessageOf([&] { oVictim.Open(m_strConnection.c_str()); }));
	EXPECT_EQ(L"", MessageOf([&] { oVictim.ExecStmt(L"SELECT 1"); }));
}

// Stops the fetch after a number of rows, remembering the counts it was told.
class StopAfter : public IFetchObserver
{
public:
	explicit StopAfter(int nRows) : m_nStop(nRows) {}

	bool OnRowFetched(int nRows) override
	{
		m_vCounts.push_back(nRows);
		return nRows < m_nStop;
	}

	int              m_nStop;
	std::vector<int> m_vCounts;
};

TEST_P(ODBCSourceTest, AnObserverSeesEveryRowAndCanStopTheFetch)
{
	const std::wstring strQuery = GetParam().Numbers(100);

	CMDB oDB;
	StopAfter oAll(1000);
	std::unique_ptr<CTable> pTable(oDB.Query(L"Query", m_oSource, strQuery.c_str(), &oAll));

	ASSERT_NE(nullptr, pTable.get());
	EXPECT_EQ(100, pTable->RowCount());
	ASSERT_EQ(100u, oAll.m_vCounts.size());
	EXPECT_EQ(1, oAll.m_vCounts.front());
	EXPECT_EQ(100, oAll.m_vCounts.back());

	// Stopped after 25 rows, and after 75, once the blocks are fetched ahead: no table, and the
	// connection runs the next statement.
	for (int nStop : { 25, 75 })
	{
		StopAfter oSome(nStop);
		EXPECT_EQ(nullptr, oDB.Load(L"Query", *FetchingAhead(m_oSource, strQuery), &oSome));
		EXPECT_EQ(static_cast<size_t>(nStop), oSome.m_vCounts.size());
		EXPECT_EQ(100, Rows(strQuery));
	}
}

TEST_P(ODBCSourceTest, CancelWithNothingRunningDoesNothing)
{
	EXPECT_FALSE(m_oSource.Cancel());
	EXPECT_EQ(1, Rows(L"SELECT 1 AS one"));
	EXPECT_FALSE(m_oSource.Cancel());
}

TEST_P(ODBCSourceTest, CancelFromAnotherThreadStopsAnExecutingStatement)
{
	// Long enough that only a cancel ends it within the test's time.
	const std::wstring strQuery = GetParam().Slow(20);

	std::atomic<bool> bDone(false);
	std::thread oCanceller([&]
	{
		// Cancel until the statement has stopped (it may not be running yet at the first try).
		while (!bDone)
		{
			::Sleep(300);
			m_oSource.Cancel();
		}
	});

	const ULONGLONG nStart = ::GetTickCount64();
	int eKind = -1;
	const std::wstring strMessage = MessageOf([&] { Rows(strQuery); }, &eKind);
	bDone = true;
	oCanceller.join();

	EXPECT_LT(::GetTickCount64() - nStart, 10000u);
	EXPECT_EQ(CSQLException::E_EXEC, eKind) << Narrow(strMessage);
	EXPECT_NE(std::wstring::npos, strMessage.find(GetParam().CancelledMark())) << Narrow(strMessage);

	// The connection goes on.
	EXPECT_EQ(1, Rows(L"SELECT 1 AS one"));
}

// MariaDB's and SQLite's drivers take a cancel of a statement that is not executing as closing its
// cursor: once the rows have come (their drivers read them all in the execution), a cancel must not
// reach it.
TEST_P(ODBCSourceTest, ACancelAfterTheRowsHaveComeLeavesTheCursorWholeWhereACancelClosesIt)
{
	if (Postgres())
		GTEST_SKIP() << "the MariaDB and SQLite drivers' case";

	std::unique_ptr<CSQLCursor> pCursor(m_oSource.ExecQuery(GetParam().Numbers(1000).c_str()));
	int nRows = 0;

	try
	{
		while (pCursor->Fetch())
		{
			if (++nRows == 15)
			{
				EXPECT_FALSE(m_oSource.Cancel());
			}
		}
	}
	catch (const CSQLException& e)
	{
		ADD_FAILURE() << "after " << nRows << " rows: " << Narrow(Wide(e.m_strError));
	}

	EXPECT_EQ(1000, nRows);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ODBCSourceTest, ODBC_DRIVERS);

} // namespace

// ---------------------------------------------------------------------------------------------
// The data source's catalogue, loaded into tables as query results are.

TEST(SearchPattern, EscapesTheWildcardsAndTheEscapeAndNothingElse)
{
	const struct { const wchar_t* m_pszName; const wchar_t* m_pszEscape; const wchar_t* m_pszPattern; } aCases[] =
	{
		{ L"orders",     L"\\", L"orders" },
		{ L"my_table",   L"\\", L"my\\_table" },
		{ L"100%_done",  L"\\", L"100\\%\\_done" },
		{ L"a\\b",       L"\\", L"a\\\\b" },
		{ L"my_table",   L"",   L"my_table" },	// a driver without an escape
		{ L"x_y!z",      L"!",  L"x!_y!!z" },
		{ L"",           L"\\", L"" },
	};

	for (const auto& rCase : aCases)
		EXPECT_EQ(std::wstring(rCase.m_pszPattern),
			Wide(CODBCSource::SearchPattern(rCase.m_pszName, rCase.m_pszEscape))) << Narrow(rCase.m_pszName);
}

class ODBCCatalogueTest : public DriverTest
{
protected:
	// The catalogue result as a table.
	std::unique_ptr<CTable> Load(CODBCCursor* pCursor)
	{
		std::unique_ptr<CODBCCursor> pOwned(pCursor);

		return std::unique_ptr<CTable>(m_oDB.Load(L"Catalogue", *pOwned));
	}

	// The texts of one column, row by row, of the rows whose column nKey holds a name of this
	// test's (starting with the prefix).
	static std::vector<std::wstring> Column(const CTable& oTable, int nKey, int nColumn, const std::wstring& strPrefix)
	{
		std::vector<std::wstring> vTexts;

		for (int i = 0; i < oTable.RowCount(); ++i)
		{
			const std::wstring strKey = Wide(oTable.Row(i)[nKey].Format());

			if (strKey.compare(0, strPrefix.size(), strPrefix) == 0)
				vTexts.push_back(Wide(oTable.Row(i)[nColumn].Format()));
		}

		return vTexts;
	}

	// Every text of one column, upper-cased.
	static std::vector<std::wstring> AllUpper(const CTable& oTable, int nColumn)
	{
		std::vector<std::wstring> vTexts;

		for (int i = 0; i < oTable.RowCount(); ++i)
		{
			std::wstring strText = Wide(oTable.Row(i)[nColumn].Format());
			for (wchar_t& c : strText)
				c = towupper(c);
			vTexts.push_back(strText);
		}

		return vTexts;
	}

	CMDB m_oDB;
};

TEST_P(ODBCCatalogueTest, TablesListsTheTablesAndViewsWithTheirTypesAndNoSystemTables)
{
	Exec(L"DROP VIEW IF EXISTS cat_tables_v");
	CreateTable(L"cat_tables_t", L"a INTEGER");
	Exec(L"CREATE VIEW cat_tables_v AS SELECT a FROM cat_tables_t");

	std::unique_ptr<CTable> pTables = Load(m_oSource.Tables());

	ASSERT_GE(pTables->ColumnCount(), 5);
	const wchar_t* const apszNames[] = { L"TABLE_CAT", L"TABLE_SCHEM", L"TABLE_NAME", L"TABLE_TYPE", L"REMARKS" };
	for (int i = 0; i < 5; ++i)
	{
		std::wstring strName = Wide(pTables->Column(i).Name());
		for (wchar_t& c : strName)
			c = towupper(c);
		EXPECT_EQ(apszNames[i], strName);
	}

	EXPECT_EQ((std::vector<std::wstring>{ L"cat_tables_t", L"cat_tables_v" }), Column(*pTables, 2, 2, L"cat_tables_"));
	EXPECT_EQ((std::vector<std::wstring>{ L"TABLE", L"VIEW" }), Column(*pTables, 2, 3, L"cat_tables_"));

	const std::vector<std::wstring> vNames = AllUpper(*pTables, 2);
	for (const wchar_t* pszSystem : { L"SQLITE_MASTER", L"PG_CLASS", L"PG_TABLES" })
		EXPECT_EQ(vNames.end(), std::find(vNames.begin(), vNames.end(), pszSystem)) << Narrow(pszSystem);

	const std::vector<std::wstring> vTypes = AllUpper(*pTables, 3);
	for (const std::wstring& strType : vTypes)
		EXPECT_TRUE( (strType == L"TABLE") || (strType == L"VIEW") ) << Narrow(strType);
}

TEST_P(ODBCCatalogueTest, ColumnsOfANameWithAnUnderscoreAreThatTablesAlone)
{
	CreateTable(L"cat_cols_my_table", L"a INTEGER, b VARCHAR(10)");
	CreateTable(L"cat_cols_myxtable", L"z INTEGER");

	std::unique_ptr<CTable> pColumns = Load(m_oSource.Columns(nullptr, nullptr, L"cat_cols_my_table"));

	ASSERT_GE(pColumns->ColumnCount(), 4);
	EXPECT_EQ((std::vector<std::wstring>{ L"cat_cols_my_table", L"cat_cols_my_table" }), Column(*pColumns, 2, 2, L""));
	EXPECT_EQ((std::vector<std::wstring>{ L"a", L"b" }), Column(*pColumns, 2, 3, L""));

	// The same with the schema the table list names.
	std::unique_ptr<CTable> pTables = Load(m_oSource.Tables());
	for (int i = 0; i < pTables->RowCount(); ++i)
	{
		const CRow& oRow = pTables->Row(i);

		if (Wide(oRow[2].Format()) != L"cat_cols_my_table")
			continue;

		const CString strCatalog = oRow[0].Format();
		const CString strSchema  = oRow[1].Format();
		pColumns = Load(m_oSource.Columns(oRow[0].IsNull() ? nullptr : static_cast<const tchar*>(strCatalog),
			oRow[1].IsNull() ? nullptr : static_cast<const tchar*>(strSchema), L"cat_cols_my_table"));
		EXPECT_EQ((std::vector<std::wstring>{ L"a", L"b" }), Column(*pColumns, 2, 3, L"")) << Narrow(Wide(strSchema));
	}

	// A table that is not there has no columns.
	EXPECT_EQ(0, Load(m_oSource.Columns(nullptr, nullptr, L"cat_cols_missing"))->RowCount());
}

INSTANTIATE_TEST_SUITE_P(Drivers, ODBCCatalogueTest,
	::testing::Values(OdbcTest::SQLITE, OdbcTest::POSTGRES, OdbcTest::MARIADB), OdbcTest::DriverName);
