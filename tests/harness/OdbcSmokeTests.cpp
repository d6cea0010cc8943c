// The ODBC drivers of the platform answer a real connection from a Windows program under Wine:
// the SQLite ODBC driver on a file this test creates, psqlODBC and MariaDB's driver on the test servers.
#include <gtest/gtest.h>

#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Runs one round trip of a row through each ODBC driver, once by a full connection string and once
// by a data source name, and separately checks the list of installed drivers. The connection
// function of each parameter supplies the string with which SetUp connects; the test body then
// creates, fills and reads a table over that connection, and TearDown closes it. Handles must go
// in the order statement, connection, environment, which scopes and member lifetimes provide.
// Driver errors reach the test output through Diagnostics and Narrow.
std::wstring Env(const char* name) {
	const char* value = std::getenv(name);
	if (value == nullptr) return std::wstring();
	std::wstring result;
	// With a length of -1 the count includes the terminating NUL: "ab" gives 3, and the string is
	// sized to 2.
	int n = MultiByteToWideChar(CP_UTF8, 0, value, -1, nullptr, 0);
	result.resize(n > 0 ? n - 1 : 0);
	if (n > 1) MultiByteToWideChar(CP_UTF8, 0, value, -1, &result[0], n);
	return result;
}

// One ODBC handle, freed with its owner's type.
class Handle {
 public:
	Handle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type) {
		// A failed allocation does not throw; it leaves a null handle, which the destructor skips
		// and callers can test through get().
		if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &m_handle))) m_handle = SQL_NULL_HANDLE;
	}
	~Handle() {
		if (m_handle != SQL_NULL_HANDLE) SQLFreeHandle(m_type, m_handle);
	}
	// A copy would free the same handle twice.
	Handle(const Handle&) = delete;
	Handle& operator=(const Handle&) = delete;
	SQLHANDLE get() const { return m_handle; }

 private:
	SQLSMALLINT m_type;
	SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

std::wstring Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
	std::wstring text;
	SQLWCHAR state[6], message[1024];
	SQLINTEGER native = 0;
	SQLSMALLINT length = 0;
	// Diagnostic records are numbered from 1, and the call stops succeeding after the last one. A
	// message longer than the buffer is cut but still counts as success.
	for (SQLSMALLINT i = 1;
			 SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, i, state, &native, message, 1024, &length)); ++i) {
		text += reinterpret_cast<wchar_t*>(state);
		text += L": ";
		text += reinterpret_cast<wchar_t*>(message);
		text += L"\n";
	}
	return text;
}

std::string Narrow(const std::wstring& text) {
	int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
	std::string result(n > 0 ? n - 1 : 0, '\0');
	if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &result[0], n, nullptr, nullptr);
	return result;
}

// The connection is a function, not a string, so the environment is read when SetUp runs and not
// while the tests are being registered.
struct Driver {
	const char* name;
	std::wstring (*connection)();
};
void PrintTo(const Driver& driver, std::ostream* out) { *out << driver.name; }

std::wstring SQLiteConnection() {
	return L"DRIVER={SQLite3};DATABASE=" + Env("ORVID_TEST_TMP_UNIX") + L"/harness-smoke.db;";
}
std::wstring PostgresConnection() { return Env("ORVID_TEST_PG"); }
std::wstring SQLiteDsn() { return L"DSN=OrvidTestSQLite;"; }
std::wstring PostgresDsn() { return L"DSN=OrvidTestPG;"; }
std::wstring MariaDBConnection() { return Env("ORVID_TEST_MARIADB"); }
std::wstring MariaDBDsn() { return L"DSN=OrvidTestMariaDB;"; }

class OdbcSmoke : public ::testing::TestWithParam<Driver> {
 protected:
	void SetUp() override {
		ASSERT_FALSE(Env("ORVID_TEST_TMP_UNIX").empty()) << "run the tests through scripts/test.sh";
		// ODBC wants the version set before a connection handle is allocated, which is why that
		// handle is created here and not as a plain member.
		ASSERT_TRUE(SQL_SUCCEEDED(
				SQLSetEnvAttr(m_env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)));
		m_dbcHandle = std::make_unique<Handle>(SQL_HANDLE_DBC, m_env.get());
		ASSERT_TRUE(dbc() != SQL_NULL_HANDLE);
		std::wstring conn = GetParam().connection();
		// Without a prompt, an incomplete connection string fails here instead of opening a dialog
		// that would hang the run.
		SQLRETURN rc = SQLDriverConnectW(dbc(), nullptr, (SQLWCHAR*)conn.c_str(), SQL_NTS, nullptr, 0,
																		 nullptr, SQL_DRIVER_NOPROMPT);
		ASSERT_TRUE(SQL_SUCCEEDED(rc)) << Narrow(Diagnostics(SQL_HANDLE_DBC, dbc()));
		m_connected = true;
	}
	void TearDown() override {
		// TearDown also runs after a failed SetUp, when there may be no connection handle; the
		// flag keeps dbc() from being called then. A connected handle cannot be freed, so
		// disconnecting comes first.
		if (m_connected) SQLDisconnect(dbc());
		m_dbcHandle.reset();
	}
	void Exec(const std::wstring& sql) {
		Handle stmt(SQL_HANDLE_STMT, dbc());
		SQLRETURN rc = SQLExecDirectW(stmt.get(), (SQLWCHAR*)sql.c_str(), SQL_NTS);
		// ODBC 3 drivers may answer SQL_NO_DATA for a statement that affects no rows, so it counts
		// as success.
		ASSERT_TRUE(SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) << Narrow(Diagnostics(SQL_HANDLE_STMT, stmt.get()));
	}

	Handle m_env{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
	std::unique_ptr<Handle> m_dbcHandle;
	SQLHANDLE dbc() const { return m_dbcHandle->get(); }
	bool m_connected = false;
};

TEST_P(OdbcSmoke, ReadsBackARowWithNonLatinText) {
	// No single-byte Windows code page holds all these characters, so a narrowing conversion on
	// the way would show. The 14 characters fit both the column and the read buffer.
	const std::wstring text = L"Gr\u00fc\u00dfe \u20ac \u041f\u0440\u0438\u0432\u0435\u0442";
	// The cases run in parallel on one database: each has a table of its own.
	const std::string driver = GetParam().name;
	const std::wstring table = L"harness_smoke_" + std::wstring(driver.begin(), driver.end());
	// The table is left behind at the end, so an earlier run's copy has to go first.
	Exec(L"DROP TABLE IF EXISTS " + table);
	Exec(L"CREATE TABLE " + table + L" (id INTEGER, name VARCHAR(40))");
	Exec(L"INSERT INTO " + table + L" VALUES (7, '" + text + L"')");

	Handle stmt(SQL_HANDLE_STMT, dbc());
	ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirectW(stmt.get(), (SQLWCHAR*)(L"SELECT id, name FROM " + table).c_str(), SQL_NTS)))
			<< Narrow(Diagnostics(SQL_HANDLE_STMT, stmt.get()));
	ASSERT_EQ(SQL_SUCCESS, SQLFetch(stmt.get()));
	SQLINTEGER id = 0;
	SQLLEN ind = 0;
	ASSERT_TRUE(SQL_SUCCEEDED(SQLGetData(stmt.get(), 1, SQL_C_SLONG, &id, 0, &ind)));
	wchar_t name[64] = {};
	// The buffer length is in bytes even for wide characters, hence sizeof.
	ASSERT_TRUE(SQL_SUCCEEDED(SQLGetData(stmt.get(), 2, SQL_C_WCHAR, name, sizeof(name), &ind)));
	EXPECT_EQ(7, id);
	EXPECT_EQ(text, std::wstring(name));
	EXPECT_EQ(SQL_NO_DATA, SQLFetch(stmt.get()));
}

// The driver names become test names and part of table names, so they must be ASCII letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Drivers, OdbcSmoke,
												 ::testing::Values(Driver{"SQLite", SQLiteConnection}, Driver{"PostgreSQL", PostgresConnection},
																					 Driver{"SQLiteDsn", SQLiteDsn}, Driver{"PostgreSQLDsn", PostgresDsn},
																					 Driver{"MariaDB", MariaDBConnection}, Driver{"MariaDBDsn", MariaDBDsn}),
												 [](const ::testing::TestParamInfo<Driver>& info) { return std::string(info.param.name); });

TEST(OdbcInstaller, ListsTheInstalledDrivers) {
	wchar_t buffer[4096] = {};
	WORD length = 0;
	ASSERT_TRUE(SQLGetInstalledDriversW(buffer, 4096, &length));
	std::wstring names;
	// The list is a run of NUL-terminated names closed by an empty one. The added semicolon marks
	// where each name ends, so "SQLite3;" does not match a longer name that merely begins with
	// SQLite3.
	for (const wchar_t* p = buffer; *p; p += wcslen(p) + 1) names += std::wstring(p) + L";";
	EXPECT_NE(std::wstring::npos, names.find(L"SQLite3;")) << Narrow(names);
	EXPECT_NE(std::wstring::npos, names.find(L"PostgreSQL Unicode;")) << Narrow(names);
	EXPECT_NE(std::wstring::npos, names.find(L"MariaDB Unicode;")) << Narrow(names);
}

}  // namespace
