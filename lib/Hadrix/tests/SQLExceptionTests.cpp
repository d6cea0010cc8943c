/*
 * Checks the message that the SQL and ODBC exceptions compose on construction: a heading chosen by
 * the error kind, the statement or other text, then a reason. The plain exception is handed its
 * reason as text, while the ODBC one takes a handle and its type and gets the reason from that
 * handle's diagnostics.
 */
#include <gtest/gtest.h>

#include <Hadrix/SQLException.hpp>
#include <Hadrix/ODBCException.hpp>

#include <Core/Exception.hpp>

#include <string>
#include <type_traits>

namespace
{

// SQL errors stand apart from the core exception family: its handlers must not catch them.
static_assert(!std::is_base_of<Core::Exception, CSQLException>::value, "CSQLException is not a Core::Exception");

std::wstring Text(const CString& str)
{
	return std::wstring(static_cast<const tchar*>(str));
}

struct KindCase
{
	const char*     m_pszName;
	int             m_eKind;
	const wchar_t*  m_pszHeading;
};

void PrintTo(const KindCase& oCase, std::ostream* pOut) { *pOut << oCase.m_pszName; }

class SQLExceptionKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(SQLExceptionKinds, ComposeHeadingTextAndReason)
{
	// The reason ends in a newline and the expected message ends the same way, so it is taken over
	// unchanged.
	CSQLException e(GetParam().m_eKind, L"SELECT 1", L"42000 - bad\n");

	EXPECT_EQ(GetParam().m_eKind, e.m_eError);
	EXPECT_EQ(std::wstring(GetParam().m_pszHeading) + L"SELECT 1\n\nReason:\n\n42000 - bad\n", Text(e.m_strError));
}

INSTANTIATE_TEST_SUITE_P(All, SQLExceptionKinds, ::testing::Values(
	KindCase{ "Generic", CSQLException::E_GENERIC,   L"" },
	KindCase{ "Connect", CSQLException::E_CONNECT,   L"Failed to connect to Database:\n\n" },
	KindCase{ "Alloc",   CSQLException::E_ALLOC,     L"Failed to allocate handle/memory:\n\n" },
	KindCase{ "Exec",    CSQLException::E_EXEC,      L"Failed to execute the statement:\n\n" },
	KindCase{ "Fetch",   CSQLException::E_FETCH,     L"Failed to fetch result set:\n\n" },
	KindCase{ "Trans",   CSQLException::E_TRANS,     L"Failed to process transaction:\n\n" }),
	[](const ::testing::TestParamInfo<KindCase>& oInfo) { return std::string(oInfo.param.m_pszName); });

TEST(SQLException, CopyKeepsKindAndMessage)
{
	CSQLException e(CSQLException::E_FETCH, L"q", L"r");
	CSQLException oCopy(e);

	EXPECT_EQ(CSQLException::E_FETCH, oCopy.m_eError);
	EXPECT_EQ(Text(e.m_strError), Text(oCopy.m_strError));
}

TEST(ODBCException, NullHandleHasNoDetails)
{
	// Without a handle a fixed sentence stands as the reason, unlike a valid handle without
	// records, which leaves the reason empty.
	CODBCException e(CSQLException::E_GENERIC, L"SQLGetInstalledDrivers", SQL_NULL_HANDLE, 0);

	EXPECT_EQ(std::wstring(L"SQLGetInstalledDrivers\n\nReason:\n\nNo error details available."), Text(e.m_strError));
}

TEST(ODBCException, HandleWithoutRecordsGivesEmptyReason)
{
	SQLHENV hEnv = SQL_NULL_HENV;

	ASSERT_TRUE(SQL_SUCCEEDED(::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &hEnv)));

	// A freshly allocated environment has no diagnostic records yet. The exception is built before
	// the handle is freed because it reads from it.
	CODBCException e(CSQLException::E_CONNECT, L"DSN=x;", hEnv, SQL_HANDLE_ENV);
	::SQLFreeHandle(SQL_HANDLE_ENV, hEnv);

	EXPECT_EQ(std::wstring(L"Failed to connect to Database:\n\nDSN=x;\n\nReason:\n\n"), Text(e.m_strError));
}

} // namespace
