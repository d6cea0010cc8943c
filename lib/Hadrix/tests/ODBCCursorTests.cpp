// Result descriptions, block fetches and the conversion of every type into table rows.

#include "ODBCTestDrivers.hpp"

#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Column.hpp>

#include <sqlext.h>

#include <cwctype>
#include <memory>
#include <vector>

using namespace OdbcTest;

namespace
{

// ---------------------------------------------------------------------------------------------
// What a reported column becomes.

struct DescribeCase
{
    const char* m_pszName;
    SQLSMALLINT m_nSQLType;
    SQLULEN     m_nSize;
    SQLSMALLINT m_nNullable;
    COLTYPE     m_eColType;
    int         m_nLength;
    bool        m_bNullable;
};

void PrintTo(const DescribeCase& oCase, std::ostream* pOut)
{
    *pOut << "SQL type " << oCase.m_nSQLType << " size " << oCase.m_nSize;
}

class CursorDescribe : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(CursorDescribe, MapsTypeSizeAndNullability)
{
    const DescribeCase& oCase = GetParam();
    SQLColumn oColumn;

    CODBCCursor::Describe(oColumn, oCase.m_nSQLType, oCase.m_nSize, oCase.m_nNullable);

    EXPECT_EQ(oCase.m_nSQLType, oColumn.m_nSQLType);
    EXPECT_EQ(oCase.m_eColType, oColumn.m_eColType);
    if (oCase.m_eColType == MDCT_FXDSTR || oCase.m_eColType == MDCT_VARSTR)
    {
        EXPECT_EQ(oCase.m_nLength, oColumn.m_nSize);
    }
    EXPECT_EQ(oCase.m_bNullable, oColumn.m_bNullable);
}

INSTANTIATE_TEST_SUITE_P(Types, CursorDescribe, ::testing::Values(
    DescribeCase{ "Integer",                           SQL_INTEGER,        10,    SQL_NULLABLE,         MDCT_INT,       0,     true  },
    DescribeCase{ "SmallIntNotNull",                   SQL_SMALLINT,       5,     SQL_NO_NULLS,         MDCT_INT,       0,     false },
    DescribeCase{ "BigInt",                            SQL_BIGINT,         20,    SQL_NULLABLE,         MDCT_INT64,     0,     true  },
    DescribeCase{ "Numeric",                           SQL_NUMERIC,        10,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true  },
    DescribeCase{ "Decimal",                           SQL_DECIMAL,        10,    SQL_NULLABLE,         MDCT_DOUBLE,    0,     true  },
    DescribeCase{ "Real",                              SQL_REAL,           7,     SQL_NULLABLE,         MDCT_DOUBLE,    0,     true  },
    DescribeCase{ "Bit",                               SQL_BIT,            1,     SQL_NULLABLE,         MDCT_BOOL,      0,     true  },
    DescribeCase{ "Date",                              SQL_TYPE_DATE,      10,    SQL_NULLABLE,         MDCT_TIMESTAMP, 0,     true  },
    DescribeCase{ "Time",                              SQL_TYPE_TIME,      8,     SQL_NULLABLE,         MDCT_TIMESTAMP, 0,     true  },
    DescribeCase{ "Timestamp",                         SQL_TYPE_TIMESTAMP, 23,    SQL_NULLABLE,         MDCT_TIMESTAMP, 0,     true  },
    // Short text stays in the row; longer, long and unsized text takes what its values need.
    DescribeCase{ "VarChar10IsFixed",                  SQL_VARCHAR,        10,    SQL_NULLABLE,         MDCT_FXDSTR,    10,    true  },
    DescribeCase{ "WChar32IsFixed",                    SQL_WCHAR,          32,    SQL_NULLABLE,         MDCT_FXDSTR,    32,    true  },
    DescribeCase{ "WVarChar33IsVariable",              SQL_WVARCHAR,       33,    SQL_NULLABLE,         MDCT_VARSTR,    33,    true  },
    DescribeCase{ "VarChar255IsVariable",              SQL_VARCHAR,        255,   SQL_NULLABLE,         MDCT_VARSTR,    255,   true  },
    DescribeCase{ "LongVarChar65536TakesTheBound",     SQL_LONGVARCHAR,    65536, SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
    DescribeCase{ "WLongVarChar8190TakesTheBound",     SQL_WLONGVARCHAR,   8190,  SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
    DescribeCase{ "LongVarChar10TakesTheBound",        SQL_LONGVARCHAR,    10,    SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
    DescribeCase{ "WVarCharUnsizedTakesTheBound",      SQL_WVARCHAR,       0,     SQL_NULLABLE_UNKNOWN, MDCT_VARSTR,    65535, true  },
    DescribeCase{ "WLongVarChar1GiBTakesTheBound",     SQL_WLONGVARCHAR,   1u << 30, SQL_NULLABLE,      MDCT_VARSTR,    65535, true  },
    // Bytes arrive as hexadecimal text.
    DescribeCase{ "Binary12IsFixedHex",                SQL_BINARY,         12,    SQL_NULLABLE,         MDCT_FXDSTR,    27,    true  },
    DescribeCase{ "Binary16IsVariableHex",             SQL_BINARY,         16,    SQL_NULLABLE,         MDCT_VARSTR,    35,    true  },
    DescribeCase{ "Binary255IsVariableHex",            SQL_BINARY,         255,   SQL_NULLABLE,         MDCT_VARSTR,    513,   true  },
    DescribeCase{ "LongVarBinaryUnsizedTakesTheBound", SQL_LONGVARBINARY,  0,     SQL_NULLABLE,         MDCT_VARSTR,    65535, true  },
    // A type outside the mapping is text.
    DescribeCase{ "GuidIsText",                        SQL_GUID,           36,    SQL_NO_NULLS,         MDCT_VARSTR,    36,    false }),
    [](const ::testing::TestParamInfo<DescribeCase>& oInfo) { return std::string(oInfo.param.m_pszName); });

// ---------------------------------------------------------------------------------------------
// Fetching from the drivers.

class ODBCCursorTest : public DriverTest
{
protected:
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

    CMDB m_oDB;
};

TEST_P(ODBCCursorTest, FetchesInBlocksOfTen)
{
    CreateTable(L"cur_blocks", L"id INTEGER");
    for (int i = 1; i <= 25; ++i)
        Exec(L"INSERT INTO cur_blocks VALUES (" + std::to_wstring(i) + L")");

    std::unique_ptr<CSQLCursor> pCursor(m_oSource.ExecQuery(L"SELECT id FROM cur_blocks ORDER BY id"));
    CODBCCursor& oCursor = static_cast<CODBCCursor&>(*pCursor);

    std::vector<int> vBlocks;
    int nRows = 0;

    while (oCursor.Fetch())
    {
        if (nRows % 10 == 0)
            vBlocks.push_back(oCursor.RowsInBlock());
        ++nRows;
    }

    EXPECT_EQ(25, nRows);
    EXPECT_EQ((std::vector<int>{ 10, 10, 5 }), vBlocks);
    EXPECT_EQ(0, oCursor.RowsInBlock());
    EXPECT_FALSE(oCursor.Fetch());

    // The rows arrive whole and in order.
    std::unique_ptr<CTable> pTable = Query(L"SELECT id FROM cur_blocks ORDER BY id");
    ASSERT_EQ(25, pTable->RowCount());
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(i + 1, pTable->Row(i)[0].GetInt());
}

TEST_P(ODBCCursorTest, ShortTextIsAFixedStringWithItsBuffer)
{
    CreateTable(L"cur_short", L"code VARCHAR(10)");
    Exec(L"INSERT INTO cur_short VALUES ('abcdefghij')");

    std::unique_ptr<CSQLCursor> pCursor(m_oSource.ExecQuery(L"SELECT code FROM cur_short"));

    ASSERT_EQ(1, pCursor->NumColumns());
    EXPECT_EQ(MDCT_FXDSTR, pCursor->Column(0).m_eColType);
    EXPECT_EQ(10, pCursor->Column(0).m_nSize);
    ASSERT_TRUE(pCursor->Fetch());
    // 11 characters raised to a multiple of 4 bytes.
    EXPECT_EQ(24, pCursor->Column(0).m_nSize);
    EXPECT_EQ(SQL_C_WCHAR, pCursor->Column(0).m_nCType);
}

TEST_P(ODBCCursorTest, ConvertsEveryType)
{
    const Driver& oDriver = GetParam();

    CreateTable(L"cur_types",
        std::wstring(L"i INTEGER, big BIGINT, num NUMERIC(10,2), dbl DOUBLE PRECISION, code VARCHAR(10), txt TEXT, ")
        + L"d DATE, tm TIME, ts TIMESTAMP, flag " + oDriver.BoolType());
    Exec(std::wstring(L"INSERT INTO cur_types VALUES (-7, 9007199254740993, 12.50, 0.1, ")
        + L"'Gr\u00fc\u00dfe', '\u20ac \u041f\u0440\u0438\u0432\u0435\u0442', "
        + L"'2024-03-05', '14:07:09', '2024-03-05 14:07:09', " + oDriver.TrueLiteral() + L")");
    Exec(L"INSERT INTO cur_types VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");

    std::unique_ptr<CTable> pTable = Query(L"SELECT i, big, num, dbl, code, txt, d, tm, ts, flag FROM cur_types ORDER BY i");

    ASSERT_EQ(10, pTable->ColumnCount());
    ASSERT_EQ(2, pTable->RowCount());

    const COLTYPE aeTypes[] = { MDCT_INT, MDCT_INT64, MDCT_DOUBLE, MDCT_DOUBLE, MDCT_FXDSTR, MDCT_VARSTR,
                                MDCT_TIMESTAMP, MDCT_TIMESTAMP, MDCT_TIMESTAMP, MDCT_BOOL };

    for (int c = 0; c < 10; ++c)
    {
        EXPECT_EQ(aeTypes[c], pTable->Column(c).ColType()) << "column " << c;
        EXPECT_TRUE(pTable->Column(c).Nullable()) << "column " << c;
    }

    // PostgreSQL sorts NULL last, SQLite first.
    const CRow& oRow  = pTable->Row(Postgres() ? 0 : 1);
    const CRow& oNull = pTable->Row(Postgres() ? 1 : 0);

    EXPECT_EQ(-7, oRow[0].GetInt());
    EXPECT_EQ(9007199254740993LL, oRow[1].GetInt64());
    EXPECT_EQ(L"12.5", Wide(oRow[2].Format()));
    EXPECT_EQ(L"0.1", Wide(oRow[3].Format()));
    EXPECT_EQ(L"Gr\u00fc\u00dfe", Wide(oRow[4].Format()));
    EXPECT_EQ(L"\u20ac \u041f\u0440\u0438\u0432\u0435\u0442", Wide(oRow[5].Format()));
    EXPECT_EQ(L"05/03/24 00:00:00", Wide(oRow[6].Format()));
    EXPECT_EQ(L"14:07:09", Wide(oRow[7].Format(L"%H:%M:%S")));
    EXPECT_EQ(L"05/03/24 14:07:09", Wide(oRow[8].Format()));
    EXPECT_EQ(L"2024", Wide(oRow[8].Format(L"%Y")));
    EXPECT_EQ(L"Yes", Wide(oRow[9].Format()));

    for (int c = 0; c < 10; ++c)
    {
        EXPECT_TRUE(oNull[c].IsNull()) << "column " << c;
        EXPECT_EQ(L"", Wide(oNull[c].Format())) << "column " << c;
    }
}

TEST_P(ODBCCursorTest, TimeCarriesTheDateTheDriverSupplies)
{
    CreateTable(L"cur_time", L"tm TIME");
    Exec(L"INSERT INTO cur_time VALUES ('14:07:09')");

    std::unique_ptr<CTable> pTable = Query(L"SELECT tm FROM cur_time");

    ASSERT_EQ(1, pTable->RowCount());
    ASSERT_EQ(MDCT_TIMESTAMP, pTable->Column(0).ColType());

    const MDTIMESTAMP* pTime = pTable->Row(0)[0].GetTimeStamp();
    EXPECT_EQ(14, pTime->hour);
    EXPECT_EQ(7, pTime->minute);
    EXPECT_EQ(9, pTime->second);
    EXPECT_LE(1970, pTime->year);
}

TEST_P(ODBCCursorTest, LongTextTakesItsLengthAndIsCutBeyondTheBound)
{
    CreateTable(L"cur_long", L"id INTEGER, txt TEXT");

    std::wstring strMiddle(1000, L'\u00e9');
    std::wstring strHuge(70000, L'a');
    strHuge[65534] = L'b';

    Exec(L"INSERT INTO cur_long VALUES (1, '" + strMiddle + L"')");
    Exec(L"INSERT INTO cur_long VALUES (2, '" + strHuge + L"')");
    Exec(L"INSERT INTO cur_long VALUES (3, '')");

    std::unique_ptr<CTable> pTable = Query(L"SELECT id, txt FROM cur_long ORDER BY id");

    ASSERT_EQ(3, pTable->RowCount());
    EXPECT_EQ(MDCT_VARSTR, pTable->Column(1).ColType());
    EXPECT_TRUE(strMiddle == Wide(pTable->Row(0)[1].Format())) << Narrow(Wide(pTable->Row(0)[1].Format()).substr(0, 40));
    std::wstring strCut = Wide(pTable->Row(1)[1].Format());
    EXPECT_EQ(65535u, strCut.size());
    EXPECT_TRUE(strCut == strHuge.substr(0, 65535)) << "the text differs before the bound";
    EXPECT_FALSE(pTable->Row(2)[1].IsNull());
    EXPECT_EQ(L"", Wide(pTable->Row(2)[1].Format()));
}

TEST_P(ODBCCursorTest, BinaryArrivesAsWholeHexadecimalText)
{
    CreateTable(L"cur_bin", Postgres() ? L"b BYTEA" : L"b BLOB");

    std::wstring strHex;
    for (int i = 0; i < 200; ++i)
        strHex += L"a5";

    Exec(Postgres() ? L"INSERT INTO cur_bin VALUES ('\\x" + strHex + L"')" : L"INSERT INTO cur_bin VALUES (x'" + strHex + L"')");

    std::unique_ptr<CTable> pTable = Query(L"SELECT b FROM cur_bin");

    ASSERT_EQ(1, pTable->RowCount());
    std::wstring strValue = Wide(pTable->Row(0)[0].Format());

    // All 200 bytes, whatever the driver's case and literal form (X'...' has no other hex digit).
    std::wstring strDigits;
    for (wchar_t c : strValue)
        if (iswxdigit(c))
            strDigits += static_cast<wchar_t>(towlower(c));

    EXPECT_EQ(strHex, strDigits) << Narrow(strValue);
}

TEST_P(ODBCCursorTest, StatementWithoutResultGivesAnEmptyTable)
{
    CreateTable(L"cur_update", L"id INTEGER");
    Exec(L"INSERT INTO cur_update VALUES (1)");

    std::unique_ptr<CTable> pTable = Query(L"UPDATE cur_update SET id = 2");

    EXPECT_EQ(0, pTable->ColumnCount());
    EXPECT_EQ(0, pTable->RowCount());
}

INSTANTIATE_TEST_SUITE_P(Drivers, ODBCCursorTest, ODBC_DRIVERS);

} // namespace
