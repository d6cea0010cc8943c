// Connection records: the connection string, the validity rules, and connecting with a password
// that holds the characters a connection string treats specially.

#include <gtest/gtest.h>

#include "../ConConfig.hpp"

#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/SQLException.hpp>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace
{

// Compiles only where tchar is wchar_t, since the pointer goes straight into std::wstring. The
// text is copied up to its first null character.
std::wstring Text(const CString& str)
{
	return std::wstring(static_cast<const tchar*>(str));
}

// An unset variable reads as an empty string, just like one set to nothing; SpecialPassword::SetUp
// counts on that to stop when the servers' sockets are not given.
std::wstring Env(const char* pszName)
{
	const char* pszValue = std::getenv(pszName);
	std::wstring strResult;

	// Each byte widens to one character without decoding, so the values are expected to be ASCII.
	// The step through unsigned char keeps a byte above 127 from being sign-extended.
	if (pszValue != nullptr)
		while (*pszValue != '\0')
			strResult += static_cast<wchar_t>(static_cast<unsigned char>(*pszValue++));

	return strResult;
}

// Keeps just the low byte of each character, so it serves text printed beside a result; the
// comparisons themselves stay on wide strings.
std::string Narrow(const std::wstring& strText)
{
	return std::string(strText.begin(), strText.end());
}

// Rows are filled by position, so the fields must keep the order of the table's columns. The login
// and the password are passed to ConnectionString(); the other values go into the record.
struct StringCase
{
	const char*    m_pszName;
	const wchar_t* m_pszDSN;
	const wchar_t* m_pszDriver;
	const wchar_t* m_pszServer;
	const wchar_t* m_pszDatabase;
	const wchar_t* m_pszFile;
	int            m_eSecurity;
	const wchar_t* m_pszLogin;
	const wchar_t* m_pszPassword;
	const wchar_t* m_pszExpected;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const StringCase& oCase, std::ostream* pOut) { *pOut << oCase.m_pszName; }

class ConnectionString : public ::testing::TestWithParam<StringCase> {};

TEST_P(ConnectionString, AppendsTheEntriesInOrder)
{
	const StringCase& oCase = GetParam();
	CConConfig oConfig;

	oConfig.m_strName     = L"Test";
	oConfig.m_strDSN      = oCase.m_pszDSN;
	oConfig.m_strDriver   = oCase.m_pszDriver;
	oConfig.m_strServer   = oCase.m_pszServer;
	oConfig.m_strDatabase = oCase.m_pszDatabase;
	oConfig.m_strFile     = oCase.m_pszFile;
	oConfig.m_eSecurity   = oCase.m_eSecurity;
	// Differs from the login of each row on purpose: a string built from the stored login instead
	// of the argument would not match.
	oConfig.m_strLogin    = L"stored";

	// An empty field of the record adds no entry, but under LOGIN both UID and PWD are written
	// even when empty, so the LoginWithEmptyLogin row ends in "UID=;PWD=;".
	EXPECT_EQ(std::wstring(oCase.m_pszExpected), Text(oConfig.ConnectionString(oCase.m_pszLogin, oCase.m_pszPassword)));
}

const int NONE    = CConConfig::SECURITY_NONE;
const int LOGIN   = CConConfig::SECURITY_LOGIN;
const int TRUSTED = CConConfig::SECURITY_TRUSTED;

// A value is braced when it holds ';' or starts with '{', and a '}' inside the braces is doubled:
// a};b becomes {a}};b}, while a}b stays bare. The lambda at the end turns the case name into the
// test name, which GoogleTest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectionString, ::testing::Values(
	StringCase{ "DsnOnly", L"Sales", L"", L"", L"", L"", NONE, L"u", L"p", L"DSN=Sales;" },
	StringCase{ "DriverServerDatabaseLogin", L"", L"{PostgreSQL Unicode}", L"db1", L"shop", L"", LOGIN, L"u", L"",
				L"DRIVER={PostgreSQL Unicode};SERVER=db1;DATABASE=shop;UID=u;PWD=;" },
	StringCase{ "DsnBeforeDriver", L"Sales", L"SQLite3", L"", L"", L"C:\\data\\shop.db", NONE, L"", L"",
				L"DSN=Sales;DRIVER=SQLite3;FILE=C:\\data\\shop.db;" },
	StringCase{ "TrustedIgnoresTypedLogin", L"Sales", L"", L"", L"", L"", TRUSTED, L"u", L"p",
				L"DSN=Sales;Trusted_Connection=yes;" },
	StringCase{ "LoginWithEmptyLogin", L"Sales", L"", L"", L"", L"", LOGIN, L"", L"", L"DSN=Sales;UID=;PWD=;" },
	// Values that would end the entry early or open a braced value are written in braces.
	StringCase{ "PasswordWithSemicolon", L"Sales", L"", L"", L"", L"", LOGIN, L"u", L"a;b", L"DSN=Sales;UID=u;PWD={a;b};" },
	StringCase{ "PasswordWithEntry", L"Sales", L"", L"", L"", L"", LOGIN, L"u", L"x;PWD=y;", L"DSN=Sales;UID=u;PWD={x;PWD=y;};" },
	StringCase{ "PasswordStartingWithBrace", L"Sales", L"", L"", L"", L"", LOGIN, L"u", L"{x}", L"DSN=Sales;UID=u;PWD={{x}}};" },
	StringCase{ "PasswordWithBraceAndSemicolon", L"Sales", L"", L"", L"", L"", LOGIN, L"u", L"a};b", L"DSN=Sales;UID=u;PWD={a}};b};" },
	StringCase{ "PasswordWithBraceOnly", L"Sales", L"", L"", L"", L"", LOGIN, L"u", L"a}b", L"DSN=Sales;UID=u;PWD=a}b;" },
	StringCase{ "LoginServerDatabaseFileQuoted", L"", L"X", L"h;1", L"{d}", L"f;g", LOGIN, L"a;b", L"p",
				L"DRIVER=X;SERVER={h;1};DATABASE={{d}}};FILE={f;g};UID={a;b};PWD=p;" },
	// A DSN or driver name with ';' or an opening brace goes in braces too, unless the whole name
	// is typed in braces (as driver names often are).
	StringCase{ "DsnWithSemicolon", L"Sales;UID=x", L"", L"", L"", L"", NONE, L"", L"", L"DSN={Sales;UID=x};" },
	StringCase{ "DriverStartingWithBrace", L"", L"{odd", L"", L"", L"", NONE, L"", L"", L"DRIVER={{odd};" },
	StringCase{ "DriverBracedWhole", L"", L"{SQLite3 ODBC}", L"", L"", L"", NONE, L"", L"", L"DRIVER={SQLite3 ODBC};" },
	StringCase{ "DriverBracedOnlyInPart", L"", L"{a}b;c", L"", L"", L"", NONE, L"", L"", L"DRIVER={{a}}b;c};" }),
	[](const ::testing::TestParamInfo<StringCase>& oInfo) { return std::string(oInfo.param.m_pszName); });

// One record and the verdict on it. The message column doubles as the expected result, so a row
// cannot ask for a failure without naming its text.
struct ValidityCase
{
	const char*    m_pszCase;
	const wchar_t* m_pszName;
	const wchar_t* m_pszDSN;
	const wchar_t* m_pszDriver;
	const wchar_t* m_pszServer;
	const wchar_t* m_pszDatabase;
	const wchar_t* m_pszFile;
	const wchar_t* m_pszMessage;   // null: valid
};

void PrintTo(const ValidityCase& oCase, std::ostream* pOut)
{
	*pOut << (oCase.m_pszMessage != nullptr ? Narrow(oCase.m_pszMessage) : std::string("valid"));
}

class ConConfigValidity : public ::testing::TestWithParam<ValidityCase> {};

// The rules run in the order name, source, place. NothingGiven breaks the first two and must
// report the name; NeitherDsnNorDriver has a server and a file and still fails on the source.
TEST_P(ConConfigValidity, FirstFailingRuleWins)
{
	const ValidityCase& oCase = GetParam();
	CConConfig oConfig;

	oConfig.m_strName     = oCase.m_pszName;
	oConfig.m_strDSN      = oCase.m_pszDSN;
	oConfig.m_strDriver   = oCase.m_pszDriver;
	oConfig.m_strServer   = oCase.m_pszServer;
	oConfig.m_strDatabase = oCase.m_pszDatabase;
	oConfig.m_strFile     = oCase.m_pszFile;

	CString strMessage;
	bool bValid = oConfig.Validate(strMessage);

	// The verdict is checked for each row, the text for failing ones alone: what strMessage holds
	// after a valid record is left open.
	EXPECT_EQ(oCase.m_pszMessage == nullptr, bValid);
	if (oCase.m_pszMessage != nullptr)
	{
		EXPECT_EQ(std::wstring(oCase.m_pszMessage), Text(strMessage));
	}
}

// A driver name makes a server or a file compulsory even beside a DSN, and a database does not
// count as either. A DSN without a driver needs no place at all.
INSTANTIATE_TEST_SUITE_P(Rules, ConConfigValidity, ::testing::Values(
	ValidityCase{ "NothingGiven",                    L"", L"", L"", L"", L"", L"", L"You must supply a name for the connection." },
	ValidityCase{ "DsnWithoutName",                  L"", L"Sales", L"", L"", L"", L"", L"You must supply a name for the connection." },
	ValidityCase{ "NeitherDsnNorDriver",             L"n", L"", L"", L"s", L"d", L"f", L"You must supply either a DSN or a Driver name." },
	ValidityCase{ "DriverWithoutServerOrFile",       L"n", L"", L"D", L"", L"d", L"", L"You must supply either a Server or File." },
	ValidityCase{ "DsnAndDriverWithoutServerOrFile", L"n", L"Sales", L"D", L"", L"", L"", L"You must supply either a Server or File." },
	ValidityCase{ "DsnNeedsNoServer",                L"n", L"Sales", L"", L"", L"d", L"", nullptr },
	ValidityCase{ "DriverWithServer",                L"n", L"", L"D", L"s", L"", L"", nullptr },
	ValidityCase{ "DriverWithFile",                  L"n", L"", L"D", L"", L"", L"f", nullptr }),
	[](const ::testing::TestParamInfo<ValidityCase>& oInfo) { return std::string(oInfo.param.m_pszCase); });

TEST(ConConfig, NewRecordIsEmptyAndCopiesFieldByField)
{
	CConConfig oConfig;

	EXPECT_TRUE(oConfig.m_strName.Empty());
	EXPECT_EQ(CConConfig::SECURITY_NONE, oConfig.m_eSecurity);

	oConfig.m_strName = L"a";
	oConfig.m_strScriptsDir = L"C:\\sql";
	oConfig.m_eSecurity = CConConfig::SECURITY_LOGIN;

	CConConfig oCopy(oConfig);
	// Changed after the copy was made, so a copy that shared its text with the original would show
	// here.
	oConfig.m_strName = L"changed";

	EXPECT_EQ(L"a", Text(oCopy.m_strName));
	EXPECT_EQ(L"C:\\sql", Text(oCopy.m_strScriptsDir));
	EXPECT_EQ(CConConfig::SECURITY_LOGIN, oCopy.m_eSecurity);
}

// ---------------------------------------------------------------------------------------------
// For real: a login of this test's own on each test server, whose password holds ";", "}" and
// "PWD=". It is made through the server's local socket as the superuser and dropped at the end.

// A test server: its DSN, the superuser's connection through the socket, and the statements that
// make and drop a login (the name and the password quoted as the server's literals).
struct Server
{
	const char*    m_pszName;
	const wchar_t* m_pszDSN;
	// Chooses the SQL dialect and the admin connection in all the methods below; false means
	// MariaDB.
	bool           m_bPostgres;

	// Neither string carries a password. PostgreSQL still needs the port with a socket directory,
	// because the socket file's name contains it.
	std::wstring Admin() const
	{
		if (m_bPostgres)
			return L"DRIVER={PostgreSQL Unicode};SERVER=" + Env("ORVID_TEST_PG_SOCKET") + L";PORT=" + Env("ORVID_TEST_PG_PORT")
				 + L";DATABASE=orvid_test;UID=postgres;";

		return L"DRIVER={MariaDB Unicode};SERVER=localhost;SOCKET=" + Env("ORVID_TEST_MARIADB_SOCKET") + L";UID=root;";
	}

	// The password literal must stay equal to SpecialPassword::PASSWORD, or ConnectsWithIt is
	// refused. The login is not quoted for PostgreSQL, which folds such names to lower case, so
	// the caller has to pass a lower-case identifier.
	std::wstring Create(const std::wstring& strLogin) const
	{
		if (m_bPostgres)
			return L"CREATE ROLE " + strLogin + L" LOGIN PASSWORD 's3;cr}t PWD=x{'";

		return L"CREATE USER '" + strLogin + L"'@'127.0.0.1' IDENTIFIED BY 's3;cr}t PWD=x{'";
	}

	// MariaDB's login needs a right on the DSN's database to connect to it.
	std::wstring Grant(const std::wstring& strLogin) const
	{
		// Empty means there is nothing to run; SetUp tests for that before it calls ExecStmt.
		return m_bPostgres ? std::wstring() : L"GRANT SELECT ON orvid_test.* TO '" + strLogin + L"'@'127.0.0.1'";
	}

	// IF EXISTS lets the same statement run before the login is made and after a set-up that
	// failed half-way. MariaDB identifies an account by name and host, so the host must match the
	// one in Create().
	std::wstring Drop(const std::wstring& strLogin) const
	{
		if (m_bPostgres)
			return L"DROP ROLE IF EXISTS " + strLogin;

		return L"DROP USER IF EXISTS '" + strLogin + L"'@'127.0.0.1'";
	}
};

void PrintTo(const Server& rServer, std::ostream* pOut)
{
	*pOut << rServer.m_pszName;
}

class SpecialPassword : public ::testing::TestWithParam<Server>
{
protected:
	// Holds a ';', so the connection string has to brace it and double its '}'.
	static constexpr const wchar_t* PASSWORD = L"s3;cr}t PWD=x{";

	void SetUp() override
	{
		// A fatal failure here skips the test body, but GoogleTest still calls TearDown, which is
		// why that checks IsOpen() first.
		ASSERT_FALSE(Env("ORVID_TEST_PG_SOCKET").empty() || Env("ORVID_TEST_MARIADB_SOCKET").empty())
			<< "run the tests through scripts/test.sh";

		// One login per test: the cases run at the same time.
		const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
		// The name of a parameterised test carries its parameter after a slash:
		// "ConnectsWithIt/MariaDB" is cut to "ConnectsWithIt", giving the role
		// orvid_odbc_pw_connectswithit. Both servers can use the same role name, as each keeps its
		// own logins.
		std::string strTest = std::string(pInfo->name()).substr(0, std::string(pInfo->name()).find('/'));
		m_strRole = L"orvid_odbc_pw_";
		for (char c : strTest)
			m_strRole += static_cast<wchar_t>(tolower(static_cast<unsigned char>(c)));

		try
		{
			m_oAdmin.Open(GetParam().Admin().c_str());
			// Clears a role left by a run that ended before its TearDown; creating it again would
			// otherwise fail as a duplicate.
			DropRole();
			m_oAdmin.ExecStmt(GetParam().Create(m_strRole).c_str());
			if (!GetParam().Grant(m_strRole).empty())
				m_oAdmin.ExecStmt(GetParam().Grant(m_strRole).c_str());
		}
		catch (const CSQLException& e)
		{
			FAIL() << Narrow(Text(e.m_strError));
		}
	}

	void TearDown() override
	{
		if (m_oAdmin.IsOpen())
			DropRole();
	}

	void DropRole()
	{
		m_oAdmin.ExecStmt(GetParam().Drop(m_strRole).c_str());
	}

	// Leaves m_strLogin empty, because the tests pass the role to ConnectionString() themselves.
	CConConfig Record() const
	{
		CConConfig oConfig;

		oConfig.m_strName   = L"Test server";
		oConfig.m_strDSN    = GetParam().m_pszDSN;
		oConfig.m_eSecurity = CConConfig::SECURITY_LOGIN;

		return oConfig;
	}

	std::wstring m_strRole;
	CODBCSource  m_oAdmin;
};

TEST_P(SpecialPassword, ConnectsWithIt)
{
	CODBCSource oSource;

	try
	{
		oSource.Open(Record().ConnectionString(m_strRole.c_str(), PASSWORD));
	}
	catch (const CSQLException& e)
	{
		FAIL() << Narrow(Text(e.m_strError));
	}

	EXPECT_TRUE(oSource.IsOpen());
}

TEST_P(SpecialPassword, FailureNeverShowsIt)
{
	// Three wrong passwords that stress the quoting in different ways: a near miss of the real
	// one, one in braces, and one that contains an entry of its own.
	const wchar_t* apszWrong[] = { L"s3;cr}t PWD=y{", L"{wrong}", L"a;PWD=b;c" };

	for (const wchar_t* pszWrong : apszWrong)
	{
		CODBCSource oSource;
		std::wstring strMessage;

		try
		{
			oSource.Open(Record().ConnectionString(m_strRole.c_str(), pszWrong));
		}
		catch (const CSQLException& e)
		{
			strMessage = Text(e.m_strError);
		}

		EXPECT_FALSE(oSource.IsOpen());
		// Position 0 means the message has to begin with this text, where the connection string
		// appears without its PWD entry. If Open() did not throw, strMessage is still empty and
		// the check fails too.
		EXPECT_EQ(0u, strMessage.find(L"Failed to connect to Database:\n\nDSN=" + std::wstring(GetParam().m_pszDSN) + L";UID="
									  + m_strRole + L";\n\nReason:\n\n"))
			<< Narrow(strMessage);
		EXPECT_EQ(std::wstring::npos, strMessage.find(L"PWD")) << Narrow(strMessage);
		// A fragment is searched for rather than the whole password, so a message that shows just
		// part of it, or shows it with its braces doubled, is caught as well.
		EXPECT_EQ(std::wstring::npos, strMessage.find(L"cr}")) << Narrow(strMessage);
		EXPECT_EQ(std::wstring::npos, strMessage.find(L"wrong")) << Narrow(strMessage);
	}
}

INSTANTIATE_TEST_SUITE_P(Servers, SpecialPassword, ::testing::Values(
	Server{ "PostgreSQL", L"OrvidTestPG", true },
	Server{ "MariaDB", L"OrvidTestMariaDB", false }),
	[](const ::testing::TestParamInfo<Server>& oInfo) { return std::string(oInfo.param.m_pszName); });

} // namespace
