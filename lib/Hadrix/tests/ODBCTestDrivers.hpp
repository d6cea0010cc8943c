#pragma once
// The real drivers the ODBC tests run on: one fixture per driver supplies the connection string
// and the driver's quirks, so a case written once runs on SQLite, PostgreSQL and MariaDB.

#include <gtest/gtest.h>

#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/SQLException.hpp>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace OdbcTest
{

inline std::wstring Env(const char* pszName)
{
	const char* pszValue = std::getenv(pszName);

	if (pszValue == nullptr)
		return std::wstring();

	int n = MultiByteToWideChar(CP_UTF8, 0, pszValue, -1, nullptr, 0);
	std::wstring strResult(n > 0 ? n - 1 : 0, L'\0');

	if (n > 1)
		MultiByteToWideChar(CP_UTF8, 0, pszValue, -1, &strResult[0], n);

	return strResult;
}

inline std::string Narrow(const std::wstring& strText)
{
	int n = WideCharToMultiByte(CP_UTF8, 0, strText.c_str(), -1, nullptr, 0, nullptr, nullptr);
	std::string strResult(n > 0 ? n - 1 : 0, '\0');

	if (n > 1)
		WideCharToMultiByte(CP_UTF8, 0, strText.c_str(), -1, &strResult[0], n, nullptr, nullptr);

	return strResult;
}

inline std::wstring Wide(const CString& str)
{
	return std::wstring(static_cast<const tchar*>(str));
}

// What differs between the drivers.
struct Driver
{
	const char* m_pszName;
	bool        m_bPostgres;
	bool        m_bMariaDB = false;

	bool SQLite() const { return !m_bPostgres && !m_bMariaDB; }
	// A database server, shared by the tests that run at the same time.
	bool Server() const { return m_bPostgres || m_bMariaDB; }

	// A connection string to a database of this test's own (a file for SQLite), or to the test
	// server's database.
	std::wstring Connection(const std::string& strTest) const
	{
		if (m_bPostgres)
			return Env("ORVID_TEST_PG") + L"BoolsAsChar=0;";

		if (m_bMariaDB)
			return Env("ORVID_TEST_MARIADB");

		std::wstring strFile(strTest.begin(), strTest.end());

		return L"DRIVER={SQLite3};DATABASE=" + Env("ORVID_TEST_TMP_UNIX") + L"/" + strFile + L".db;";
	}

	// The boolean type (reported as SQL_BIT by every driver; MariaDB's BOOLEAN is a TINYINT) and
	// its true value.
	const wchar_t* BoolType() const         { return m_bPostgres ? L"BOOLEAN" : L"BIT"; }
	const wchar_t* TrueLiteral() const      { return m_bPostgres ? L"TRUE" : L"1"; }

	// The type of a date with a time (MariaDB's TIMESTAMP ends in 2038 and follows the session's
	// time zone; its DATETIME is the others' TIMESTAMP).
	const wchar_t* TimestampType() const    { return m_bMariaDB ? L"DATETIME" : L"TIMESTAMP"; }

	// A query of the numbers 1 to nRows as the column g, with more columns after it.
	std::wstring Numbers(int nRows, const std::wstring& strMore = std::wstring()) const
	{
		const std::wstring strCount = std::to_wstring(nRows);

		if (m_bPostgres)
			return L"SELECT g" + strMore + L" FROM generate_series(1, " + strCount + L") AS g";

		if (m_bMariaDB)
			return L"SELECT seq AS g" + strMore + L" FROM seq_1_to_" + strCount;

		return L"WITH RECURSIVE r(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM r WHERE g < " + strCount
			 + L") SELECT g" + strMore + L" FROM r";
	}

	// A statement that runs for about the seconds given (or until it is cancelled) and returns one
	// row, its column named slept.
	std::wstring Slow(int nSeconds) const
	{
		const std::wstring strSeconds = std::to_wstring(nSeconds);

		if (m_bPostgres)
			return L"SELECT " + strSeconds + L" AS slept FROM pg_sleep(" + strSeconds + L")";

		if (m_bMariaDB)
			return L"SELECT SLEEP(" + strSeconds + L") AS slept";

		return L"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < "
			 + std::to_wstring(nSeconds * 2000000) + L") SELECT COUNT(*) AS slept FROM r";
	}

	// What a cancelled statement's message holds: the driver's SQLSTATE or words for it.
	const wchar_t* CancelledMark() const
	{
		return m_bPostgres ? L"57014" : m_bMariaDB ? L"HY018" : L"interrupted";
	}
};

inline void PrintTo(const Driver& oDriver, std::ostream* pOut)
{
	*pOut << oDriver.m_pszName;
}

const Driver SQLITE   = { "SQLite", false };
const Driver POSTGRES = { "PostgreSQL", true };
const Driver MARIADB  = { "MariaDB", false, true };

inline std::string DriverName(const ::testing::TestParamInfo<Driver>& oInfo)
{
	return oInfo.param.m_pszName;
}

#define ODBC_DRIVERS ::testing::Values(OdbcTest::SQLITE, OdbcTest::POSTGRES, OdbcTest::MARIADB), OdbcTest::DriverName

// The cursor of a query that fetches its blocks ahead from the fifth on, as the cursor of a long
// result does.
inline std::unique_ptr<CSQLCursor> FetchingAhead(CODBCSource& rSource, const std::wstring& strQuery)
{
	std::unique_ptr<CSQLCursor> pCursor(rSource.ExecQuery(strQuery.c_str()));

	static_cast<CODBCCursor&>(*pCursor).FetchAheadAfter(4);
	return pCursor;
}

// A fixture with an open connection to the driver's test database. Each test names its own
// tables (the server databases are shared by tests running at the same time).
class DriverTest : public ::testing::TestWithParam<Driver>
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Env("ORVID_TEST_TMP_UNIX").empty()) << "run the tests through scripts/test.sh";

		const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
		std::string strName = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();

		for (char& c : strName)
			if (!isalnum(static_cast<unsigned char>(c)))
				c = '_';

		m_strConnection = GetParam().Connection(strName);

		try
		{
			m_oSource.Open(m_strConnection.c_str());
		}
		catch (const CSQLException& e)
		{
			FAIL() << Narrow(Wide(e.m_strError));
		}
	}

	// Executes a statement, failing the test with the driver's message if it fails.
	void Exec(const std::wstring& strSQL)
	{
		try
		{
			m_oSource.ExecStmt(strSQL.c_str());
		}
		catch (const CSQLException& e)
		{
			ADD_FAILURE() << Narrow(Wide(e.m_strError));
		}
	}

	// Drops the table if it is there, then creates it.
	void CreateTable(const std::wstring& strName, const std::wstring& strColumns)
	{
		Exec(L"DROP TABLE IF EXISTS " + strName);
		Exec(L"CREATE TABLE " + strName + L" (" + strColumns + L")");
	}

	bool Postgres() const { return GetParam().m_bPostgres; }
	bool MariaDB() const { return GetParam().m_bMariaDB; }
	bool SQLite() const { return GetParam().SQLite(); }

	std::wstring m_strConnection;
	CODBCSource  m_oSource;
};

} // namespace OdbcTest
