// Result descriptions, block fetches and the conversion of every type into table rows.

#include "ODBCTestDrivers.hpp"

#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Column.hpp>
#include <Core/Debug.hpp>

#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <cwctype>
#include <map>
#include <memory>
#include <vector>

using namespace OdbcTest;

namespace
{

// ---------------------------------------------------------------------------------------------
// What a reported column becomes.

struct DescribeCase
{
	// Used as the name of the generated test, so it must be unique in the list and hold only
	// characters that GoogleTest accepts in a test name.
	const char*     m_pszName;
	SQLSMALLINT     m_nSQLType;
	// The size as a driver reports it: characters for text, bytes for binary values, digits for
	// exact numbers.
	SQLULEN         m_nSize;
	SQLSMALLINT     m_nNullable;
	COLTYPE         m_eColType;
	// Compared only when the result is a text type, and 0 in the other rows. It counts UTF-16 code
	// units: 12 bytes need 24 hexadecimal digits and the three characters of X'', which makes 27.
	// A time such as 14:07:09.123456789+01:00 fills 24.
	int             m_nLength;
	bool            m_bNullable;
	// Null stands for a column whose type name is not known, so that the SQL type alone decides.
	const wchar_t*  m_pszTypeName = nullptr;
	bool            m_bUnsigned = false;
	bool            m_bLengthsHold = true;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failed case. The optional parts appear only where they differ from their defaults.
void PrintTo(const DescribeCase& oCase, std::ostream* pOut)
{
	*pOut << "SQL type " << oCase.m_nSQLType << " size " << oCase.m_nSize;
	if (oCase.m_pszTypeName != nullptr)
		*pOut << " named " << Narrow(oCase.m_pszTypeName);
	if (oCase.m_bUnsigned)
		*pOut << " unsigned";
	if (!oCase.m_bLengthsHold)
		*pOut << " of any length";
}

class CursorDescribe : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(CursorDescribe, MapsTypeSizeAndNullability)
{
	const DescribeCase& oCase = GetParam();
	SQLColumn oColumn;

	// Describe is static and takes plain values, so the mapping is tested here without a driver or
	// a connection.
	CODBCCursor::Describe(oColumn, oCase.m_nSQLType, oCase.m_nSize, oCase.m_nNullable, oCase.m_pszTypeName,
						  oCase.m_bUnsigned, oCase.m_bLengthsHold);

	EXPECT_EQ(oCase.m_nSQLType, oColumn.m_nSQLType);
	EXPECT_EQ(oCase.m_eColType, oColumn.m_eColType);
	// The size is left unchecked for numbers, booleans and timestamps, as the expected 0 in their
	// rows is only a filler.
	if (oCase.m_eColType == MDCT_FXDSTR || oCase.m_eColType == MDCT_VARSTR)
	{
		EXPECT_EQ(oCase.m_nLength, oColumn.m_nSize);
	}
	EXPECT_EQ(oCase.m_bNullable, oColumn.m_bNullable);
}

// Rows that expect a number as text use the cursor's own constant, so they follow it when it
// changes.
const int NUMERIC_TEXT = CODBCCursor::NUMERIC_TEXT_LENGTH;

// The neighbouring sizes pin the limits. Wide text of 16 characters doubles to 32 code units and
// stays fixed, while 17 characters give 34 and become variable. A precision of 15 is still a
// double, 16 is text. Variable lengths stop at 65535: 40000 characters would need 80000 code
// units, so the cap applies, and long or unsized types take the cap at once whatever their size
// says.
INSTANTIATE_TEST_SUITE_P(Types, CursorDescribe, ::testing::Values(
	DescribeCase{ "Integer10IsInt", SQL_INTEGER,        10,    SQL_NULLABLE,         MDCT_INT,       0,     true  },
	DescribeCase{ "Smallint5NotNullIsInt", SQL_SMALLINT,       5,     SQL_NO_NULLS,         MDCT_INT,       0,     false },
	DescribeCase{ "Bigint20IsInt64", SQL_BIGINT,         20,    SQL_NULLABLE,         MDCT_INT64,     0,     true  },
	// Unsigned integers take a type that holds them; an unsigned 64-bit one is the driver's text.
	DescribeCase{ "Tinyint3UnsignedIsInt", SQL_TINYINT,        3,     SQL_NULLABLE,         MDCT_INT,       0,     true,  nullptr, true },
	DescribeCase{ "Smallint5UnsignedIsInt", SQL_SMALLINT,       5,     SQL_NULLABLE,         MDCT_INT,       0,     true,  nullptr, true },
	DescribeCase{ "Integer10UnsignedIsInt64", SQL_INTEGER,        10,    SQL_NULLABLE,         MDCT_INT64,     0,     true,  nullptr, true },
	DescribeCase{ "Bigint19UnsignedIsFxdstr", SQL_BIGINT,         19,    SQL_NO_NULLS,         MDCT_FXDSTR,    20,    false, nullptr, true },
	DescribeCase{ "Real7IsDouble", SQL_REAL,           7,     SQL_NULLABLE,         MDCT_DOUBLE,    0,     true  },
	DescribeCase{ "Double54NamedDoubleIsDouble", SQL_DOUBLE,         54,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true,  L"double" },
	DescribeCase{ "Float17NamedFloat8IsDouble", SQL_FLOAT,          17,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true,  L"float8" },
	DescribeCase{ "Bit1IsBool", SQL_BIT,            1,     SQL_NULLABLE,         MDCT_BOOL,      0,     true  },
	DescribeCase{ "TypeDate10IsTimestamp", SQL_TYPE_DATE,      10,    SQL_NULLABLE,         MDCT_TIMESTAMP, 0,     true  },
	DescribeCase{ "TypeTimestamp23IsTimestamp", SQL_TYPE_TIMESTAMP, 23,    SQL_NULLABLE,         MDCT_TIMESTAMP, 0,     true  },
	// Exact numbers a double holds are doubles; wider ones, and those of a default precision
	// (PostgreSQL's 28), are the driver's text.
	DescribeCase{ "Numeric10IsDouble", SQL_NUMERIC,        10,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true  },
	DescribeCase{ "Decimal15IsDouble", SQL_DECIMAL,        15,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true  },
	DescribeCase{ "Decimal16IsVarstr", SQL_DECIMAL,        16,    SQL_NULLABLE,         MDCT_VARSTR,    NUMERIC_TEXT, true },
	DescribeCase{ "Numeric28NamedNumericIsVarstr", SQL_NUMERIC,        28,    SQL_NULLABLE,         MDCT_VARSTR,    NUMERIC_TEXT, true, L"numeric" },
	DescribeCase{ "Numeric38NotNullIsVarstr", SQL_NUMERIC,        38,    SQL_NO_NULLS,         MDCT_VARSTR,    NUMERIC_TEXT, false },
	// SQLite's NUMERIC(p,s) and DECIMAL(p,s), known by their type names.
	DescribeCase{ "Double10NamedNumericIsDouble", SQL_DOUBLE,         10,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true,  L"numeric" },
	DescribeCase{ "Double38NamedNumericIsVarstr", SQL_DOUBLE,         38,    SQL_NULLABLE,         MDCT_VARSTR,    NUMERIC_TEXT, true, L"NUMERIC" },
	DescribeCase{ "Double54NamedNumericIsVarstr", SQL_DOUBLE,         54,    SQL_NULLABLE,         MDCT_VARSTR,    NUMERIC_TEXT, true, L"Numeric" },
	DescribeCase{ "Varchar10NamedDecimalIsDouble", SQL_VARCHAR,        10,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true,  L"decimal" },
	DescribeCase{ "Varchar20NamedDecimal204IsVarstr", SQL_VARCHAR,        20,    SQL_NULLABLE,         MDCT_VARSTR,    NUMERIC_TEXT, true, L"DECIMAL(20,4)" },
	DescribeCase{ "Varchar10NamedDecimalsIsFxdstr", SQL_VARCHAR,        10,    SQL_NULLABLE,         MDCT_FXDSTR,    20,    true,  L"decimals" },
	// A time is its text, long enough for nine fraction digits and a zone whatever the size says.
	DescribeCase{ "TypeTime8IsFxdstr", SQL_TYPE_TIME,      8,     SQL_NULLABLE,         MDCT_FXDSTR,    24,    true  },
	DescribeCase{ "TypeTime3NamedTimeIsFxdstr", SQL_TYPE_TIME,      3,     SQL_NULLABLE,         MDCT_FXDSTR,    24,    true,  L"time" },
	// Short text stays in the row; longer, long and unsized text takes what its values need. A
	// character may take two UTF-16 code units.
	DescribeCase{ "Varchar10NamedVarcharIsFxdstr", SQL_VARCHAR,        10,    SQL_NULLABLE,         MDCT_FXDSTR,    20,    true,  L"varchar" },
	DescribeCase{ "Wchar16IsFxdstr", SQL_WCHAR,          16,    SQL_NULLABLE,         MDCT_FXDSTR,    32,    true  },
	DescribeCase{ "Wchar17IsVarstr", SQL_WCHAR,          17,    SQL_NULLABLE,         MDCT_VARSTR,    34,    true  },
	DescribeCase{ "Wvarchar33IsVarstr", SQL_WVARCHAR,       33,    SQL_NULLABLE,         MDCT_VARSTR,    66,    true  },
	DescribeCase{ "Varchar255IsVarstr", SQL_VARCHAR,        255,   SQL_NULLABLE,         MDCT_VARSTR,    510,   true  },
	DescribeCase{ "Wvarchar40000IsVarstr", SQL_WVARCHAR,       40000, SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
	// Where the database keeps text of any length in a column of any declared length (SQLite).
	DescribeCase{ "Varchar10OfAnyLengthIsVarstr", SQL_VARCHAR,        10,    SQL_NULLABLE,         MDCT_VARSTR,    20,    true,  nullptr, false, false },
	DescribeCase{ "TypeTime8OfAnyLengthIsVarstr", SQL_TYPE_TIME,      8,     SQL_NULLABLE,         MDCT_VARSTR,    24,    true,  nullptr, false, false },
	DescribeCase{ "Binary12OfAnyLengthIsVarstr", SQL_BINARY,         12,    SQL_NULLABLE,         MDCT_VARSTR,    27,    true,  nullptr, false, false },
	DescribeCase{ "Longvarchar65536IsVarstr", SQL_LONGVARCHAR,    65536, SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
	DescribeCase{ "Wlongvarchar8190IsVarstr", SQL_WLONGVARCHAR,   8190,  SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
	DescribeCase{ "Longvarchar10IsVarstr", SQL_LONGVARCHAR,    10,    SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
	DescribeCase{ "Wvarchar0NullableUnknownIsVarstr", SQL_WVARCHAR,       0,     SQL_NULLABLE_UNKNOWN, MDCT_VARSTR,    65535, true  },
	DescribeCase{ "Wlongvarchar1GiBIsVarstr", SQL_WLONGVARCHAR,   1u << 30, SQL_NULLABLE,      MDCT_VARSTR,    65535, true  },
	// Bytes arrive as hexadecimal text.
	DescribeCase{ "Binary12IsFxdstr", SQL_BINARY,         12,    SQL_NULLABLE,         MDCT_FXDSTR,    27,    true  },
	DescribeCase{ "Binary16IsVarstr", SQL_BINARY,         16,    SQL_NULLABLE,         MDCT_VARSTR,    35,    true  },
	DescribeCase{ "Binary255IsVarstr", SQL_BINARY,         255,   SQL_NULLABLE,         MDCT_VARSTR,    513,   true  },
	DescribeCase{ "Longvarbinary0IsVarstr", SQL_LONGVARBINARY,  0,     SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
	// A GUID, and a type outside the mapping, are text.
	DescribeCase{ "Guid37NotNullNamedUuidIsVarstr", SQL_GUID,           37,    SQL_NO_NULLS,         MDCT_VARSTR,    37,    false, L"uuid" },
	DescribeCase{ "IntervalYear10IsFxdstr", SQL_INTERVAL_YEAR,  10,    SQL_NULLABLE,         MDCT_FXDSTR,    20,    true  }),
	[](const ::testing::TestParamInfo<DescribeCase>& oInfo) { return std::string(oInfo.param.m_pszName); });

// The diagnostic trace reports of a describe.
std::vector<std::string>& Traces()
{
	// A static list, because the report hook is a plain function without a context argument and
	// needs a place that the test can reach too.
	static std::vector<std::string> s_vTraces;
	return s_vTraces;
}

// Only warnings are collected and answered with true; other report types are answered with false.
// A null message is stored as an empty string, so it still counts as a trace.
bool CollectTrace(int nType, char* pszMessage, int* pnReturnValue)
{
	if (nType == Core::REPORT_WARN)
		Traces().push_back(pszMessage != nullptr ? pszMessage : "");

	*pnReturnValue = 0;
	return nType == Core::REPORT_WARN;
}

TEST(CursorDescribeTrace, OnlyTypesOutsideTheMappingAreTraced)
{
	const SQLSMALLINT anMapped[] =
	{
		SQL_CHAR, SQL_VARCHAR, SQL_WCHAR, SQL_WVARCHAR, SQL_LONGVARCHAR, SQL_WLONGVARCHAR, SQL_BINARY,
		SQL_VARBINARY, SQL_LONGVARBINARY, SQL_GUID, SQL_NUMERIC, SQL_DECIMAL, SQL_FLOAT, SQL_REAL,
		SQL_DOUBLE, SQL_INTEGER, SQL_SMALLINT, SQL_TINYINT, SQL_BIGINT, SQL_BIT, SQL_TYPE_DATE,
		SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP,
	};

	// The list outlives a test, so messages of an earlier run in the same process must go first.
	Traces().clear();
	Core::ReportHook pfnOld = Core::SetReportHook(&CollectTrace);
	SQLColumn oColumn;

	for (SQLSMALLINT nType : anMapped)
		CODBCCursor::Describe(oColumn, nType, 36, SQL_NULLABLE);

	// A copy is taken before the unmapped type is described, so that a trace from a mapped type
	// can be told from the expected one.
	std::vector<std::string> vMapped = Traces();

	CODBCCursor::Describe(oColumn, SQL_INTERVAL_YEAR, 10, SQL_NULLABLE);
	// The old hook is put back before the first check, since a failing ASSERT leaves the test at
	// once and would otherwise leave this hook installed.
	Core::SetReportHook(pfnOld);

	// The streamed part is evaluated only when the check fails, which is when the vector has an
	// element, so front() is never called on an empty one.
	EXPECT_TRUE(vMapped.empty()) << vMapped.front();
#ifdef _DEBUG
	// The list was not cleared after the mapped types, so a size of 1 also confirms that they
	// added nothing. 101 is the value of SQL_INTERVAL_YEAR.
	ASSERT_EQ(1u, Traces().size());
	EXPECT_NE(std::string::npos, Traces()[0].find("Unsupported SQL type: 101")) << Traces()[0];
#endif
}

// ---------------------------------------------------------------------------------------------
// Fetching from the drivers.

class ODBCCursorTest : public DriverTest
{
protected:
	// A failing query is recorded as a test failure and still gives a table, without columns or
	// rows. Callers therefore need no null check, and their ASSERT on the row count ends the test
	// before a missing row is read.
	std::unique_ptr<CTable> Query(const std::wstring& strQuery)
	{
		try
		{
			return std::unique_ptr<CTable>(m_oDB.Query(L"Query", m_oSource, strQuery.c_str()));
		}
		catch (const CSQLException& e)
		{
			ADD_FAILURE() << Narrow(Wide(e.m_strError));
		}

		return std::unique_ptr<CTable>(m_oDB.CreateTable(L"Query"));
	}

	bool MariaDB() const { return GetParam().m_bMariaDB; }
	bool SQLite() const { return GetParam().SQLite(); }

	// A text as an SQL expression. SQLite's driver refuses a statement that holds a character
	// beyond the Basic Multilingual Plane, so SQLite is given those with char().
	std::wstring Literal(const std::wstring& strText)
	{
		// The text goes between the quotes as it is, with no quote doubled, so callers must pass
		// text that holds no single quote.
		if (!SQLite())
			return L"'" + strText + L"'";

		std::wstring strSQL = L"''";
		std::wstring strRun;

		for (size_t i = 0; i < strText.size(); ++i)
		{
			const wchar_t c = strText[i];

			// Everything but a high surrogate with a unit after it joins the current run of plain
			// text. The test for the last position keeps the read of the next unit below inside
			// the string.
			if ( (c < 0xD800) || (c > 0xDBFF) || (i + 1 == strText.size()) )
			{
				strRun += c;
				continue;
			}

			// Joins the two halves of a surrogate pair into one code point, and the increment
			// skips the low half. For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600,
			// written in decimal as 128512.
			const unsigned long nCode = 0x10000 + ((c - 0xD800) << 10) + (strText[++i] - 0xDC00);

			// The run before the character is closed as a literal of its own, even when it is
			// empty. The text "a" followed by U+1F600 ends up as '' || 'a' || char(128512) || ''.
			// The leading '' lets each piece start with the operator.
			strSQL += L" || '" + strRun + L"' || char(" + std::to_wstring(nCode) + L")";
			strRun.clear();
		}

		return strSQL + L" || '" + strRun + L"'";
	}

	// Two texts joined, as an SQL expression (MariaDB's || is OR).
	std::wstring Concat(const std::wstring& strLeft, const std::wstring& strRight)
	{
		return MariaDB() ? L"CONCAT(" + strLeft + L", " + strRight + L")" : strLeft + L" || " + strRight;
	}

	// nCount times a character, as an SQL expression.
	std::wstring Repeat(const std::wstring& strChar, int nCount)
	{
		const std::wstring strCount = std::to_wstring(nCount);

		// SQLite gets the repetition from printf, whose precision for %c repeats the character: a
		// count of 3 gives xxx, and replace then turns each x into the wanted character.
		if (SQLite())
			return L"replace(printf('%.*c', " + strCount + L", 'x'), 'x', " + Literal(strChar) + L")";

		return L"repeat(" + Literal(strChar) + L", " + strCount + L")";
	}

	// Tables made by Query belong to this database. The tests hold them in local variables, so
	// they are destroyed before the fixture and this member.
	CMDB m_oDB;
};

TEST_P(ODBCCursorTest, FetchesInBlocksOfTen)
{
	CreateTable(L"cur_blocks", L"id INTEGER");
	// 25 rows give two full blocks and a partial one, so the short last block is covered as well.
	for (int i = 1; i <= 25; ++i)
		Exec(L"INSERT INTO cur_blocks VALUES (" + std::to_wstring(i) + L")");

	std::unique_ptr<CSQLCursor> pCursor(m_oSource.ExecQuery(L"SELECT id FROM cur_blocks ORDER BY id"));
	// RowsInBlock and FetchesAhead belong to the ODBC cursor, not to the interface that ExecQuery
	// returns.
	CODBCCursor& oCursor = static_cast<CODBCCursor&>(*pCursor);

	std::vector<int> vBlocks;
	int nRows = 0;

	while (oCursor.Fetch())
	{
		// nRows is the number of rows read before this one, so 0, 10 and 20 mark the first row of
		// a block, where the block size is noted once.
		if (nRows % 10 == 0)
			vBlocks.push_back(oCursor.RowsInBlock());
		++nRows;
	}

	EXPECT_EQ(25, nRows);
	EXPECT_EQ((std::vector<int>{ 10, 10, 5 }), vBlocks);
	// Past the end the block counts as empty, and another Fetch must return false again rather
	// than fail or start over.
	EXPECT_EQ(0, oCursor.RowsInBlock());
	EXPECT_FALSE(oCursor.Fetch());

	// The rows arrive whole and in order.
	std::unique_ptr<CTable> pTable = Query(L"SELECT id FROM cur_blocks ORDER BY id");
	ASSERT_EQ(25, pTable->RowCount());
	for (int i = 0; i < 25; ++i)
		EXPECT_EQ(i + 1, pTable->Row(i)[0].GetInt());
	// Three blocks are too few for fetching ahead to begin.
	EXPECT_FALSE(oCursor.FetchesAhead());
}

// Past its first blocks a result's next blocks are fetched while the last is read: the same
// blocks, the same rows in the same order.
TEST_P(ODBCCursorTest, BlocksFetchedAheadArriveAsTheyWouldInPlace)
{
	// MariaDB's select list cannot name its own alias.
	const std::wstring strQuery = GetParam().Numbers(1005, MariaDB() ? L", seq * 3 AS t" : L", g * 3 AS t");
	// The helper supplies a cursor that is meant to fetch ahead; the check of bAhead below
	// confirms that it really did, as the rows alone would look the same either way.
	std::unique_ptr<CSQLCursor> pCursor = FetchingAhead(m_oSource, strQuery);
	CODBCCursor& oCursor = static_cast<CODBCCursor&>(*pCursor);

	std::vector<int> vBlocks;
	int nRows = 0;
	bool bAhead = false;

	while (oCursor.Fetch())
	{
		if (nRows % 10 == 0)
			vBlocks.push_back(oCursor.RowsInBlock());

		// The state is sampled at each row and one sighting is enough, because the first blocks
		// are still fetched in place.
		bAhead = bAhead || oCursor.FetchesAhead();
		++nRows;
	}

	// 1005 rows are 100 full blocks and one of 5.
	std::vector<int> vExpected(100, 10);
	vExpected.push_back(5);

	EXPECT_EQ(1005, nRows);
	EXPECT_EQ(vExpected, vBlocks);
	EXPECT_TRUE(bAhead);
	EXPECT_FALSE(oCursor.Fetch());

	// The first cursor is used up, so Load gets a new one. The temporary pointer that owns it
	// lives until the end of this full expression, which covers the whole load.
	std::unique_ptr<CTable> pTable(m_oDB.Load(L"Query", *FetchingAhead(m_oSource, strQuery), nullptr));
	ASSERT_EQ(1005, pTable->RowCount());
	for (int i = 0; i < 1005; ++i)
	{
		// Comparing text keeps the check independent of the integer type that each driver reports
		// for the column. The second column, three times the first, would expose values taken from
		// another row.
		ASSERT_EQ(std::to_wstring(i + 1), Wide(pTable->Row(i)[0].Format())) << "row " << i;
		ASSERT_EQ(std::to_wstring((i + 1) * 3), Wide(pTable->Row(i)[1].Format())) << "row " << i;
	}
}

TEST_P(ODBCCursorTest, ShortTextHasTwoCodeUnitsForEachCharacter)
{
	CreateTable(L"cur_short", L"code VARCHAR(10)");
	Exec(L"INSERT INTO cur_short VALUES ('abcdefghij')");

	std::unique_ptr<CSQLCursor> pCursor(m_oSource.ExecQuery(L"SELECT code FROM cur_short"));

	// SQLite keeps a text of any length in the column: it cannot stay inside the row.
	ASSERT_EQ(1, pCursor->NumColumns());
	EXPECT_EQ(SQLite() ? MDCT_VARSTR : MDCT_FXDSTR, pCursor->Column(0).m_eColType);
	// Before the first fetch the size is in UTF-16 code units: 10 declared characters, two units
	// each.
	EXPECT_EQ(20, pCursor->Column(0).m_nSize);
	// After the fetch the same member holds the size of the bound buffer in bytes. 20 code units
	// and the terminator take 42 bytes, which rounds up to 44.
	ASSERT_TRUE(pCursor->Fetch());
	// 21 code units raised to a multiple of 4 bytes.
	EXPECT_EQ(44, pCursor->Column(0).m_nSize);
	EXPECT_EQ(SQL_C_WCHAR, pCursor->Column(0).m_nCType);
}

// Characters beyond the Basic Multilingual Plane, each two UTF-16 code units, in columns of a
// declared length, in long text and in literals: every one arrives, and no half of one.
TEST_P(ODBCCursorTest, TextKeepsEveryCharacterBeyondTheBasicPlane)
{
	// Each of these characters is a surrogate pair, so strGrins has 3 characters but 6 code units.
	// strHello mixes characters that take one, two, three and four bytes in UTF-8, which shows an
	// error in counting bytes, units or characters.
	const std::wstring strGrin = L"\U0001F600";
	const std::wstring strGrins = strGrin + strGrin + strGrin;
	const std::wstring strHello = L"h\u00e9llo \u20ac " + strGrin;
	const std::wstring strCjk = L"\U00020000\U00020001 \u4e2d";

	CreateTable(L"cur_astral", L"id INTEGER, v VARCHAR(3), c CHAR(2), t TEXT");
	// The values fill the declared lengths exactly: three characters in VARCHAR(3) and two in
	// CHAR(2). A buffer sized by one unit per character would cut them, and CHAR has no room left
	// for padding blanks that would upset the comparison.
	Exec(L"INSERT INTO cur_astral VALUES (1, " + Literal(strGrins) + L", " + Literal(L"a" + strGrin) + L", "
		 + Literal(strHello) + L")");
	Exec(L"INSERT INTO cur_astral VALUES (2, 'abc', 'ab', " + Literal(strCjk) + L")");

	std::unique_ptr<CTable> pTable = Query(L"SELECT v, c, t FROM cur_astral ORDER BY id");

	ASSERT_EQ(2, pTable->RowCount());
	EXPECT_TRUE(strGrins == Wide(pTable->Row(0)[0].Format())) << Narrow(Wide(pTable->Row(0)[0].Format()));
	EXPECT_TRUE(L"a" + strGrin == Wide(pTable->Row(0)[1].Format())) << Narrow(Wide(pTable->Row(0)[1].Format()));
	EXPECT_TRUE(strHello == Wide(pTable->Row(0)[2].Format())) << Narrow(Wide(pTable->Row(0)[2].Format()));
	EXPECT_EQ(L"abc", Wide(pTable->Row(1)[0].Format()));
	EXPECT_EQ(L"ab", Wide(pTable->Row(1)[1].Format()));
	EXPECT_TRUE(strCjk == Wide(pTable->Row(1)[2].Format())) << Narrow(Wide(pTable->Row(1)[2].Format()));

	// Literals of a declared length, as each engine writes them.
	const std::wstring strLiterals = Postgres()
		? L"SELECT '" + strGrins + L"'::varchar(3), 'a" + strGrin + L"'::char(2), '" + strHello + L"'"
		: MariaDB()
		? L"SELECT CAST('" + strGrins + L"' AS CHAR(3)), CAST('a" + strGrin + L"' AS CHAR(2)), _utf8mb4'" + strHello + L"'"
		: L"SELECT CAST(" + Literal(strGrins) + L" AS VARCHAR(3)), CAST(" + Literal(L"a" + strGrin) + L" AS CHAR(2)), "
		  + Literal(strHello);

	// These columns come from expressions and not from a table, so the lengths the driver reports
	// for them are tested separately.
	pTable = Query(strLiterals);

	ASSERT_EQ(1, pTable->RowCount());
	EXPECT_TRUE(strGrins == Wide(pTable->Row(0)[0].Format())) << Narrow(Wide(pTable->Row(0)[0].Format()));
	EXPECT_TRUE(L"a" + strGrin == Wide(pTable->Row(0)[1].Format())) << Narrow(Wide(pTable->Row(0)[1].Format()));
	EXPECT_TRUE(strHello == Wide(pTable->Row(0)[2].Format())) << Narrow(Wide(pTable->Row(0)[2].Format()));

	// SQLite holds a text of any length whatever the column declares.
	if (SQLite())
	{
		// 8 letters and 3 pairs are 14 code units in a column declared with 3 characters, for
		// which the description allows 6. The value arrives whole only if the cursor goes by the
		// value's real length.
		Exec(L"INSERT INTO cur_astral VALUES (3, " + Literal(L"abcdefgh" + strGrins) + L", 'abcdef', 'x')");
		pTable = Query(L"SELECT v, c FROM cur_astral WHERE id = 3");

		ASSERT_EQ(1, pTable->RowCount());
		EXPECT_TRUE(L"abcdefgh" + strGrins == Wide(pTable->Row(0)[0].Format()));
		EXPECT_EQ(L"abcdef", Wide(pTable->Row(0)[1].Format()));
	}
}

TEST_P(ODBCCursorTest, ConvertsEveryType)
{
	const Driver& oDriver = GetParam();

	CreateTable(L"cur_types",
		std::wstring(L"i INTEGER, big BIGINT, num NUMERIC(10,2), dbl DOUBLE PRECISION, code VARCHAR(10), txt TEXT, ")
		+ L"d DATE, tm TIME, ts " + oDriver.TimestampType() + L", flag " + oDriver.BoolType());
	// 9007199254740993 is 2^53 + 1, the first positive integer that a double cannot hold, so a
	// conversion through a double would change it to ...992.
	Exec(std::wstring(L"INSERT INTO cur_types VALUES (-7, 9007199254740993, 12.50, 0.1, ")
		+ L"'Gr\u00fc\u00dfe', '\u20ac \u041f\u0440\u0438\u0432\u0435\u0442', "
		+ L"'2024-03-05', '14:07:09', '2024-03-05 14:07:09', " + oDriver.TrueLiteral() + L")");
	// A row of nulls in the same block shows that the null state is kept for each row and not only
	// for the column.
	Exec(L"INSERT INTO cur_types VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");

	std::unique_ptr<CTable> pTable = Query(L"SELECT i, big, num, dbl, code, txt, d, tm, ts, flag FROM cur_types ORDER BY i");

	ASSERT_EQ(10, pTable->ColumnCount());
	ASSERT_EQ(2, pTable->RowCount());

	// SQLite's integers are 64-bit whatever the declaration, and its texts of any length.
	const COLTYPE eShortText = SQLite() ? MDCT_VARSTR : MDCT_FXDSTR;
	// The expected types in the order of the select list. The time column is among the short
	// texts, while the date becomes a timestamp at midnight.
	const COLTYPE aeTypes[] = { SQLite() ? MDCT_INT64 : MDCT_INT, MDCT_INT64, MDCT_DOUBLE, MDCT_DOUBLE, eShortText,
								MDCT_VARSTR, MDCT_TIMESTAMP, eShortText, MDCT_TIMESTAMP, MDCT_BOOL };

	for (int c = 0; c < 10; ++c)
	{
		EXPECT_EQ(aeTypes[c], pTable->Column(c).ColType()) << "column " << c;
		EXPECT_TRUE(pTable->Column(c).Nullable()) << "column " << c;
	}

	// PostgreSQL sorts NULL last, SQLite and MariaDB first.
	const CRow& oRow  = pTable->Row(Postgres() ? 0 : 1);
	const CRow& oNull = pTable->Row(Postgres() ? 1 : 0);

	// Read as text, because this column is 64-bit with SQLite and 32-bit with the other two;
	// GetInt64 is used below only where all three agree.
	EXPECT_EQ(L"-7", Wide(oRow[0].Format()));
	EXPECT_EQ(9007199254740993LL, oRow[1].GetInt64());
	EXPECT_EQ(L"12.5", Wide(oRow[2].Format()));
	EXPECT_EQ(L"0.1", Wide(oRow[3].Format()));
	EXPECT_EQ(L"Gr\u00fc\u00dfe", Wide(oRow[4].Format()));
	EXPECT_EQ(L"\u20ac \u041f\u0440\u0438\u0432\u0435\u0442", Wide(oRow[5].Format()));
	EXPECT_EQ(L"05/03/24 00:00:00", Wide(oRow[6].Format()));
	EXPECT_EQ(L"14:07:09", Wide(oRow[7].Format()));
	EXPECT_EQ(L"05/03/24 14:07:09", Wide(oRow[8].Format()));
	EXPECT_EQ(L"2024", Wide(oRow[8].Format(L"%Y")));
	EXPECT_EQ(L"Yes", Wide(oRow[9].Format()));

	for (int c = 0; c < 10; ++c)
	{
		EXPECT_TRUE(oNull[c].IsNull()) << "column " << c;
		EXPECT_EQ(L"", Wide(oNull[c].Format())) << "column " << c;
	}
}

TEST_P(ODBCCursorTest, IntegersBeyondThirtyTwoBitsArriveWhole)
{
	if (!SQLite())
		GTEST_SKIP() << "a PostgreSQL or MariaDB integer holds 32 bits; its bigint is a BIGINT column";

	CreateTable(L"cur_wide", L"n INTEGER");
	// Both values of three thousand million lie outside the 32-bit range, which ends at
	// 2147483647, and the third is the largest 64-bit integer. The 7 checks that a small value in
	// the same column is unaffected.
	Exec(L"INSERT INTO cur_wide VALUES (3000000000), (-3000000000), (9223372036854775807), (7)");

	// n + 1 is an expression without a declared type. It is checked only for 3000000000, since
	// adding 1 to the largest integer makes SQLite go over to a floating-point value.
	std::unique_ptr<CTable> pTable = Query(L"SELECT n, n + 1 AS m FROM cur_wide ORDER BY n");

	ASSERT_EQ(4, pTable->RowCount());
	EXPECT_EQ(MDCT_INT64, pTable->Column(0).ColType());
	EXPECT_EQ(-3000000000LL, pTable->Row(0)[0].GetInt64());
	EXPECT_EQ(7LL, pTable->Row(1)[0].GetInt64());
	EXPECT_EQ(3000000000LL, pTable->Row(2)[0].GetInt64());
	EXPECT_EQ(L"9223372036854775807", Wide(pTable->Row(3)[0].Format()));
	EXPECT_EQ(L"3000000001", Wide(pTable->Row(2)[1].Format()));
}

// A double fetched and shown: each driver's literal for it and the text its value shows as (null:
// the database cannot hold it). SQLite's driver reads a REAL through SQLite's text of 15
// significant digits, so it delivers those digits only. MariaDB holds no infinity, no NaN and no
// negative zero.
struct DoubleFetchCase
{
	// Literals go into the INSERT statement unchanged, so any quotes are part of them. A null
	// literal leaves the case out for that engine, and its expected text is then null as well.
	const wchar_t*  m_pszPostgres;
	const wchar_t*  m_pszSQLite;
	const wchar_t*  m_pszMariaDB;
	const wchar_t*  m_pszPostgresText;
	const wchar_t*  m_pszSQLiteText;
	const wchar_t*  m_pszMariaDBText;
};

// The expected texts follow the precision that arrives. A third has 16 digits from PostgreSQL and
// MariaDB but 15 from SQLite. 9007199254740993 has no double of its own and becomes
// 9007199254740992. An exponent is written with at least three digits, as in 1e+020.
const DoubleFetchCase s_aDoubleFetches[] =
{
	{ L"'12345.67'",                L"12345.67",                L"12345.67",                L"12345.67",                L"12345.67",              L"12345.67" },
	{ L"'12345678.91'",             L"12345678.91",             L"12345678.91",             L"12345678.91",             L"12345678.91",           L"12345678.91" },
	{ L"'0.1'",                     L"0.1",                     L"0.1",                     L"0.1",                     L"0.1",                   L"0.1" },
	{ L"'12.5'",                    L"12.5",                    L"12.5",                    L"12.5",                    L"12.5",                  L"12.5" },
	{ L"'1e20'",                    L"1e20",                    L"1e20",                    L"1e+020",                  L"1e+020",                L"1e+020" },
	{ L"1.0::float8 / 3",           L"1.0 / 3",                 L"1e0 / 3",                 L"0.3333333333333333",      L"0.333333333333333",     L"0.3333333333333333" },
	{ L"'9007199254740993'",        L"9007199254740993.0",      L"9007199254740993e0",      L"9007199254740992",        L"9.00719925474099e+015", L"9007199254740992" },
	{ L"'4.9406564584124654e-324'", L"4.9406564584124654e-324", L"4.9406564584124654e-324", L"4.94066e-324",            L"4.94066e-324",          L"4.94066e-324" },
	{ L"'2.2250738585072014e-308'", L"2.2250738585072014e-308", L"2.2250738585072014e-308", L"2.2250738585072014e-308", L"2.2250738585072e-308",  L"2.2250738585072014e-308" },
	// SQLite's 15 digits of the largest double read as more than the largest: infinity.
	{ L"'1.7976931348623157e308'",  L"1.7976931348623157e308",  L"1.7976931348623157e308",  L"1.7976931348623157e+308", L"Infinity",              L"1.7976931348623157e+308" },
	{ L"'-0'",                      L"-0.0",                    L"-0e0",                    L"-0",                      L"0",                     L"0" },
	{ L"'Infinity'",                L"9e999",                   nullptr,                    L"Infinity",                L"Infinity",              nullptr },
	{ L"'-Infinity'",               L"-9e999",                  nullptr,                    L"-Infinity",               L"-Infinity",             nullptr },
	{ L"'NaN'",                     nullptr,                    nullptr,                    L"NaN",                     nullptr,                  nullptr },
};

TEST_P(ODBCCursorTest, DoublesArriveWithAllTheirDigits)
{
	CreateTable(L"cur_doubles", L"id INTEGER, d DOUBLE PRECISION");

	std::vector<const DoubleFetchCase*> vCases;

	for (const DoubleFetchCase& oCase : s_aDoubleFetches)
	{
		const wchar_t* pszLiteral = Postgres() ? oCase.m_pszPostgres : MariaDB() ? oCase.m_pszMariaDB : oCase.m_pszSQLite;

		if (pszLiteral == nullptr)
			continue;

		// The id is the index the case is about to get in vCases. Skipped cases use up no id, so
		// after sorting by id row r belongs to vCases[r].
		Exec(L"INSERT INTO cur_doubles VALUES (" + std::to_wstring(vCases.size()) + L", " + pszLiteral + L")");
		vCases.push_back(&oCase);
	}

	std::unique_ptr<CTable> pTable = Query(L"SELECT d FROM cur_doubles ORDER BY id");

	ASSERT_EQ(static_cast<int>(vCases.size()), pTable->RowCount());
	ASSERT_EQ(MDCT_DOUBLE, pTable->Column(0).ColType());

	for (int r = 0; r < pTable->RowCount(); ++r)
	{
		const CField&      oField = pTable->Row(r)[0];
		const std::wstring strText = Wide(oField.Format());
		const double       dValue = oField.GetDouble();
		wchar_t*           pszEnd = nullptr;
		// Reading the text back shows that no information was lost in formatting. wcstod also
		// accepts Infinity and NaN, so the special values take the same path.
		const double       dRead = wcstod(strText.c_str(), &pszEnd);

		EXPECT_EQ(Postgres() ? vCases[r]->m_pszPostgresText : MariaDB() ? vCases[r]->m_pszMariaDBText : vCases[r]->m_pszSQLiteText,
				  strText);
		// The parse must reach the terminator; otherwise trailing characters would be ignored and
		// a wrong text could still give the right number.
		EXPECT_EQ(L'\0', *pszEnd) << Narrow(strText);
		// NaN is unequal to itself and may have different bits after the round trip, so it is
		// tested by kind. The other values are compared byte by byte, which tells -0 from 0 where
		// == would not.
		if (std::isnan(dValue))
			EXPECT_TRUE(std::isnan(dRead));
		else
			EXPECT_EQ(0, memcmp(&dValue, &dRead, sizeof(dValue))) << Narrow(strText) << " reads back as " << dRead;
	}
}

// The declared types whose values a double or a timestamp would change: as the database holds
// them. The numbers fill their declared precision.
TEST_P(ODBCCursorTest, DeclaredTypesArriveAsTheDatabaseHoldsThem)
{
	// (MariaDB's TIME keeps no fraction unless it is declared with one.)
	CreateTable(L"cur_declared", std::wstring(L"id INTEGER, wide NUMERIC(38,10), money NUMERIC(10,2), price DECIMAL(10,2), ")
								 + L"big DECIMAL(20,4), tm TIME, tmf TIME(6), d DATE, ts " + GetParam().TimestampType() + L", u UUID");
	// The first and the fourth number have 28 and 20 digits, more than a double can keep, so they
	// show that wide numbers travel as text. The two with 10 digits fit a double.
	Exec(L"INSERT INTO cur_declared VALUES (1, 123456789012345678.1234567890, 12345678.91, -12345678.91, "
		 L"1234567890123456.7891, '14:07:09', '14:07:09.123456', '2024-03-05', '2024-03-05 14:07:09', "
		 L"'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11')");

	std::unique_ptr<CTable> pTable = Query(L"SELECT wide, money, price, big, tm, tmf, d, ts, u FROM cur_declared");

	ASSERT_EQ(1, pTable->RowCount());
	ASSERT_EQ(9, pTable->ColumnCount());

	// SQLite holds the wide numbers as it stored them (an integer, a REAL of 15 digits), and a
	// time as a text of any length; the PostgreSQL driver writes a uuid in capitals.
	const COLTYPE eTime = SQLite() ? MDCT_VARSTR : MDCT_FXDSTR;
	// One entry for each column, in the order of the select list. The type is the same for all
	// engines, apart from the time columns, while the text may differ.
	const struct { COLTYPE m_eType; const wchar_t* m_pszPostgres; const wchar_t* m_pszSQLite; const wchar_t* m_pszMariaDB; } aExpected[] =
	{
		{ MDCT_VARSTR,    L"123456789012345678.1234567890",        L"123456789012345680",                   L"123456789012345678.1234567890" },
		{ MDCT_DOUBLE,    L"12345678.91",                          L"12345678.91",                          L"12345678.91" },
		{ MDCT_DOUBLE,    L"-12345678.91",                         L"-12345678.91",                         L"-12345678.91" },
		{ MDCT_VARSTR,    L"1234567890123456.7891",                L"1.23456789012346e+15",                 L"1234567890123456.7891" },
		{ eTime,          L"14:07:09",                             L"14:07:09",                             L"14:07:09" },
		{ eTime,          L"14:07:09.123456",                      L"14:07:09.123456",                      L"14:07:09.123456" },
		{ MDCT_TIMESTAMP, L"05/03/24 00:00:00",                    L"05/03/24 00:00:00",                    L"05/03/24 00:00:00" },
		{ MDCT_TIMESTAMP, L"05/03/24 14:07:09",                    L"05/03/24 14:07:09",                    L"05/03/24 14:07:09" },
		{ MDCT_VARSTR,    L"A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", L"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", L"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11" },
	};

	for (int c = 0; c < 9; ++c)
	{
		EXPECT_EQ(aExpected[c].m_eType, pTable->Column(c).ColType()) << "column " << c;
		EXPECT_EQ(Postgres() ? aExpected[c].m_pszPostgres : MariaDB() ? aExpected[c].m_pszMariaDB : aExpected[c].m_pszSQLite,
				  Wide(pTable->Row(0)[c].Format())) << "column " << c;
	}
}

TEST_P(ODBCCursorTest, NumbersOfUnboundedPrecisionArriveWhole)
{
	CreateTable(L"cur_sums", L"id INTEGER, amount NUMERIC(38,10)");
	// 28 digits before the point and 10 after it fill the 38 of the column. Adding two such values
	// carries into a 29th digit, so the sum is wider than the column it comes from.
	Exec(L"INSERT INTO cur_sums VALUES (1, 9999999999999999999999999999.9999999999)");
	Exec(L"INSERT INTO cur_sums VALUES (2, 9999999999999999999999999999.9999999999)");

	// PostgreSQL reports a sum with its default precision of 28 digits; the text has 40. MariaDB's
	// widest DECIMAL has 65 digits, 30 of them after the point.
	std::unique_ptr<CTable> pTable = Query(Postgres()
		? L"SELECT sum(amount), 2::numeric ^ 200 FROM cur_sums"
		: MariaDB() ? L"SELECT sum(amount), CAST(CONCAT(REPEAT('9', 35), '.', REPEAT('9', 30)) AS DECIMAL(65,30)) FROM cur_sums"
		: L"SELECT (SELECT sum(amount) FROM cur_sums), amount FROM cur_sums WHERE id = 1");

	ASSERT_EQ(1, pTable->RowCount());

	if (Postgres())
	{
		// 29 digits, the point and 10 more digits are the 40 characters. Text cut at the reported
		// precision of 28 would lose the end of the number.
		EXPECT_EQ(L"19999999999999999999999999999.9999999998", Wide(pTable->Row(0)[0].Format()));
		EXPECT_EQ(L"1606938044258990275541962092341162602522202993782792835301376.0000000000000000",
				  Wide(pTable->Row(0)[1].Format()));
	}
	else if (MariaDB())
	{
		EXPECT_EQ(L"19999999999999999999999999999.9999999998", Wide(pTable->Row(0)[0].Format()));
		EXPECT_EQ(L"99999999999999999999999999999999999.999999999999999999999999999999", Wide(pTable->Row(0)[1].Format()));
	}
	else
	{
		// SQLite holds the number as a REAL and sums it into a double.
		EXPECT_EQ(L"2e+028", Wide(pTable->Row(0)[0].Format()));
		// The column is declared with 38 digits and so is fetched as SQLite's own text, with a
		// two-digit exponent. The sum above has no declared type and arrives as a double, which is
		// formatted with three exponent digits.
		EXPECT_EQ(L"1.0e+28", Wide(pTable->Row(0)[1].Format()));
	}
}

// Texts beyond the fetch bound among short ones, NULL and empty in blocks of ten rows: each is
// read whole where its row lies in its block (first, inside, last), and the rows and columns after
// it keep their own values. One holds characters of two code units, which MariaDB's driver
// counts as one when it cuts them.
TEST_P(ODBCCursorTest, LongTextArrivesWholeInAnyRowOfABlock)
{
	// MariaDB's TEXT ends at 65535 bytes, less than the texts used here, so it needs the larger
	// type.
	CreateTable(L"cur_long", std::wstring(L"id INTEGER, txt ") + (MariaDB() ? L"MEDIUMTEXT" : L"TEXT") + L", tail INTEGER");

	std::map<int, std::wstring> mapTexts;

	// Past the fourth block the blocks are fetched ahead, also in two blocks in a row and the last.
	const int nRows = 95;

	// Short default texts that contain the id, so that a value left over from another row is
	// noticed.
	for (int nId = 1; nId <= nRows; ++nId)
		mapTexts[nId] = L"r" + std::to_wstring(nId);

	// With ten rows to a block, 11, 51 and 61 are first in theirs, 10, 20, 50 and 60 are last, 2
	// and 47 lie inside, and 95 ends the partial last block. Each text is over 65535 characters
	// long and has its own length and ending, so a mix-up of two long texts shows too.
	for (int nId : { 2, 10, 11, 20, 47, 50, 51, 60, 61, 95 })
		mapTexts[nId] = std::wstring(70000 + nId, L'a') + L"end" + std::to_wstring(nId);

	std::wstring strGrins;
	for (int i = 0; i < 40000; ++i)
		strGrins += L"\U0001F600";

	// 40000 pairs are 80000 code units, and the final z makes 80001. It comes out in the right
	// place only if the parts read before it were joined without loss or overlap.
	mapTexts[17] = strGrins + L"z";
	// The empty text lies next to the NULL in row 5, so the two can be told apart in one block.
	mapTexts[6]  = L"";

	for (const auto& oText : mapTexts)
	{
		const std::wstring strId = std::to_wstring(oText.first);
		// Row 5 keeps its default text in the map but is inserted as NULL and checked on its own
		// below. Row 17 is built by the database, which keeps 40000 characters, or as many char()
		// calls for SQLite, out of the statement.
		const std::wstring strValue = (oText.first == 5) ? L"NULL"
									: (oText.first == 17) ? Concat(Repeat(L"\U0001F600", 40000), L"'z'")
									: L"'" + oText.second + L"'";

		// The last column is the id with a 0 appended, 470 for row 47. It follows the long text in
		// the select list, so it shows whether reading that text disturbed the columns after it.
		Exec(L"INSERT INTO cur_long VALUES (" + strId + L", " + strValue + L", " + strId + L"0)");
	}

	std::unique_ptr<CTable> pTable(m_oDB.Load(L"Query", *FetchingAhead(m_oSource, L"SELECT id, txt, tail FROM cur_long ORDER BY id"), nullptr));

	ASSERT_EQ(nRows, pTable->RowCount());
	EXPECT_EQ(MDCT_VARSTR, pTable->Column(1).ColType());

	for (int r = 0; r < nRows; ++r)
	{
		const CRow& oRow = pTable->Row(r);
		const int   nId = r + 1;

		EXPECT_EQ(std::to_wstring(nId), Wide(oRow[0].Format())) << "row " << r;
		EXPECT_EQ(std::to_wstring(nId) + L"0", Wide(oRow[2].Format())) << "row " << r;

		if (nId == 5)
		{
			EXPECT_TRUE(oRow[1].IsNull());
			continue;
		}

		const std::wstring strText = Wide(oRow[1].Format());

		// An empty text must not turn into NULL; row 6 is the case that could fail here.
		EXPECT_FALSE(oRow[1].IsNull()) << "row " << r;
		EXPECT_EQ(mapTexts[nId].size(), strText.size()) << "row " << r;
		// On failure only the last 8 code units are printed, enough to see the ending without
		// 70000 characters of output. Shorter texts are printed from their start.
		EXPECT_TRUE(mapTexts[nId] == strText) << "row " << r << " ends " << Narrow(strText.substr(strText.size() > 8 ? strText.size() - 8 : 0));
	}
}

// Binary values as hexadecimal text, short, empty and beyond the fetch bound: PostgreSQL's driver
// writes the digits, SQLite's a literal, and MariaDB's bytes are written as the literal too.
TEST_P(ODBCCursorTest, BinaryArrivesAsWholeHexadecimalText)
{
	CreateTable(L"cur_bin", std::wstring(L"id INTEGER, b ") + (Postgres() ? L"BYTEA" : L"BLOB"));

	std::wstring strLong;
	// 40000 bytes give 80000 digits, beyond the largest bound length. Two different alternating
	// bytes are used because a lost or repeated piece of a uniform value would show only in its
	// length.
	for (int i = 0; i < 40000; ++i)
		strLong += (i % 2 == 0) ? L"A5" : L"0F";

	// Hides the fixture's function of the same name within this test. PostgreSQL takes bytes as a
	// quoted string that starts with \x, the other two as X'...'.
	const auto Literal = [this](const std::wstring& strHex)
	{
		return Postgres() ? L"'\\x" + strHex + L"'" : L"X'" + strHex + L"'";
	};

	Exec(L"INSERT INTO cur_bin VALUES (1, " + Literal(L"00FF10") + L")");
	Exec(L"INSERT INTO cur_bin VALUES (2, " + Literal(L"") + L")");
	Exec(L"INSERT INTO cur_bin VALUES (3, " + Literal(strLong) + L")");

	std::unique_ptr<CTable> pTable = Query(L"SELECT b FROM cur_bin ORDER BY id");

	ASSERT_EQ(3, pTable->RowCount());

	// Gives the text expected for the bytes: bare lower-case digits from PostgreSQL, the literal
	// with its digits unchanged from the others. An empty value is therefore an empty text in the
	// first case and X'' in the second.
	const auto Text = [this](const std::wstring& strHex)
	{
		std::wstring strLower(strHex);
		for (wchar_t& c : strLower)
			c = static_cast<wchar_t>(towlower(c));

		return Postgres() ? strLower : L"X'" + strHex + L"'";
	};

	EXPECT_EQ(Text(L"00FF10"), Wide(pTable->Row(0)[0].Format()));
	EXPECT_EQ(Text(L""), Wide(pTable->Row(1)[0].Format()));
	EXPECT_TRUE(Text(strLong) == Wide(pTable->Row(2)[0].Format())) << Wide(pTable->Row(2)[0].Format()).size();

	// MariaDB's binary strings and bits.
	if (MariaDB())
	{
		// Bits arrive as whole bytes: b'1' is 01, and the nine bits of b'100000001' need two
		// bytes, 01 01. Cast to an unsigned integer, the same bit is a number and no longer
		// binary.
		pTable = Query(L"SELECT UNHEX('00FF10'), b'1', b'100000001', CAST(b'1' AS UNSIGNED)");

		ASSERT_EQ(1, pTable->RowCount());
		EXPECT_EQ(L"X'00FF10'", Wide(pTable->Row(0)[0].Format()));
		EXPECT_EQ(L"X'01'", Wide(pTable->Row(0)[1].Format()));
		EXPECT_EQ(L"X'0101'", Wide(pTable->Row(0)[2].Format()));
		EXPECT_EQ(L"1", Wide(pTable->Row(0)[3].Format()));
	}
}

// Unsigned integer columns (MariaDB's) at their largest, beside the signed ones at theirs.
TEST_P(ODBCCursorTest, UnsignedIntegersKeepTheirValue)
{
	if (!MariaDB())
		GTEST_SKIP() << "the engine has no unsigned integer types";

	CreateTable(L"cur_unsigned", L"t TINYINT UNSIGNED, s SMALLINT UNSIGNED, m MEDIUMINT UNSIGNED, "
								 L"i INT UNSIGNED, b BIGINT UNSIGNED, st TINYINT, si INT, sb BIGINT");
	// The first row pairs the largest unsigned values with the smallest signed ones, the second
	// row zeros with the largest signed ones. Reading an unsigned column as signed would turn 255
	// into -1, for example.
	Exec(L"INSERT INTO cur_unsigned VALUES (255, 65535, 16777215, 4294967295, 18446744073709551615, "
		 L"-128, -2147483648, -9223372036854775808)");
	Exec(L"INSERT INTO cur_unsigned VALUES (0, 0, 0, 0, 0, 127, 2147483647, 9223372036854775807)");

	// Sorting by the unsigned 64-bit column in descending order puts the row with the largest
	// values first, as the table of expected texts has it.
	std::unique_ptr<CTable> pTable = Query(L"SELECT t, s, m, i, b, st, si, sb FROM cur_unsigned ORDER BY b DESC");

	ASSERT_EQ(2, pTable->RowCount());

	const wchar_t* const aaExpected[2][8] =
	{
		{ L"255", L"65535", L"16777215", L"4294967295", L"18446744073709551615", L"-128", L"-2147483648", L"-9223372036854775808" },
		{ L"0", L"0", L"0", L"0", L"0", L"127", L"2147483647", L"9223372036854775807" },
	};

	for (int r = 0; r < 2; ++r)
		for (int c = 0; c < 8; ++c)
			EXPECT_EQ(aaExpected[r][c], Wide(pTable->Row(r)[c].Format())) << "row " << r << " column " << c;

	// The unsigned INT needs the 64-bit type because 4294967295 is beyond a signed 32-bit integer.
	// The signed INT beside it must stay 32-bit, so the widening depends on the sign and not on
	// the SQL type alone.
	EXPECT_EQ(MDCT_INT64, pTable->Column(3).ColType());
	EXPECT_EQ(MDCT_INT, pTable->Column(6).ColType());

	// Computed values have no column declaration behind them, so their sign has to come from the
	// description of the result.
	pTable = Query(L"SELECT CAST(18446744073709551615 AS UNSIGNED), CAST(4294967295 AS UNSIGNED), CAST(-1 AS SIGNED)");

	ASSERT_EQ(1, pTable->RowCount());
	EXPECT_EQ(L"18446744073709551615", Wide(pTable->Row(0)[0].Format()));
	EXPECT_EQ(L"4294967295", Wide(pTable->Row(0)[1].Format()));
	EXPECT_EQ(L"-1", Wide(pTable->Row(0)[2].Format()));
}

TEST_P(ODBCCursorTest, StatementWithoutResultGivesAnEmptyTable)
{
	CreateTable(L"cur_update", L"id INTEGER");
	Exec(L"INSERT INTO cur_update VALUES (1)");

	// Query reports an exception as a failure, so this also checks that a statement without a
	// result set is accepted and not treated as an error.
	std::unique_ptr<CTable> pTable = Query(L"UPDATE cur_update SET id = 2");

	EXPECT_EQ(0, pTable->ColumnCount());
	EXPECT_EQ(0, pTable->RowCount());
}

// Runs each TEST_P of the fixture once for every entry of ODBC_DRIVERS. The entry is what GetParam
// returns, and it decides between the PostgreSQL, SQLite and MariaDB branches above.
INSTANTIATE_TEST_SUITE_P(Drivers, ODBCCursorTest, ODBC_DRIVERS);

} // namespace
