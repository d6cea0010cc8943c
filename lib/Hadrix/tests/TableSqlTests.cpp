// The SQL that tables generate, and loading and writing tables through a source.

#include "ODBCTestDrivers.hpp"

#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/SQLCursor.hpp>
#include <Hadrix/SQLParams.hpp>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <vector>

using namespace OdbcTest;

namespace
{

// ---------------------------------------------------------------------------------------------
// A source that records what it is asked to run; a parameter set's row is logged as the
// formatted values of its parameters, so the log shows which field fills which "?".

class RecordingParams : public CSQLParams
{
public:
	// One parameter for each "?" of the statement. Param hands out references into the vector,
	// whose size stays fixed after construction.
	explicit RecordingParams(int nParams) : m_vParams(nParams) {}

	int NumParams() const override          { return static_cast<int>(m_vParams.size()); }
	SQLParam& Param(int n) override         { return m_vParams[n]; }
	// Each parameter's m_nColumn says which field of the row it takes, so the values come out in
	// the order of the question marks and not of the table's columns. They are replaced for each
	// row.
	void SetRow(const CRow& oRow) override
	{
		m_strValues.clear();
		for (const SQLParam& oParam : m_vParams)
			m_strValues += (m_strValues.empty() ? L"" : L"|") + Wide(oRow[oParam.m_nColumn].Format());
	}

	std::vector<SQLParam> m_vParams;
	std::wstring          m_strValues;
};

// A result without columns or rows, enough for a query to run to its end with no database behind
// it.
class EmptyCursor : public CSQLCursor
{
public:
	int NumColumns() const override     { return 0; }
	// The static object only gives the reference something valid to refer to; with no columns
	// reported there is no valid position to ask for.
	SQLColumn& Column(int) override     { static SQLColumn oNone; return oNone; }
	bool Fetch() override               { return false; }
	void GetRow(CRow&) override         {}
};

// Takes the place of a database: nothing is executed, and each statement is appended to m_vLog in
// the order it arrives. Statements with parameters get their values in brackets after the text,
// the others are logged as they are.
class RecordingSource : public CSQLSource
{
public:
	void Open(const tchar*) override    {}
	void Close() override               {}
	bool IsOpen() const override        { return true; }

	CSQLParams* CreateParams(const tchar*, int nParams) override { return new RecordingParams(nParams); }
	int ExecStmt(const tchar* pszStmt, CSQLParams& oParams) override
	{
		// The cast holds because CreateParams makes nothing but RecordingParams, so the set must
		// come from this source. The values logged are those of the last SetRow.
		m_vLog.push_back(std::wstring(pszStmt) + L" [" + static_cast<RecordingParams&>(oParams).m_strValues + L"]");
		return 0;
	}
	void ExecStmt(const tchar* pszStmt) override        { m_vLog.push_back(pszStmt); }
	CSQLCursor* ExecQuery(const tchar* pszQuery) override
	{
		m_vLog.push_back(pszQuery);
		// The caller owns the cursor returned.
		return new EmptyCursor;
	}

	bool InTrans() const override   { return false; }
	void BeginTrans() override      {}
	void CommitTrans() override     {}
	void RollbackTrans() override   {}

	std::vector<std::wstring> m_vLog;
};

typedef std::vector<std::wstring> Log;

// Table T: key K, A, B (transient) and C; rows added as loaded (clean) or as new.
class TableSql : public ::testing::Test
{
protected:
	// The transient B sits between persistent columns on purpose of numbering: C is field 3 but
	// the third parameter of an INSERT, so a mix-up of the two positions would show in the log.
	TableSql() : m_oTable(m_oDB, L"T", 0)
	{
		m_oTable.AddColumn(L"K", MDCT_INT, 0, CColumn::PRIMARY_KEY);
		m_oTable.AddColumn(L"A", MDCT_INT, 0, 0);
		m_oTable.AddColumn(L"B", MDCT_INT, 0, CColumn::TRANSIENT);
		m_oTable.AddColumn(L"C", MDCT_FXDSTR, 10, 0);
	}

	// Sets A to ten times the key and B to -1. With bNew the row awaits an INSERT; without it the
	// row counts as loaded, and only fields set after this call are changes to write. Another
	// table passed in must have the same four columns.
	CRow& Add(int nKey, const wchar_t* pszC, bool bNew, CTable* pTable = nullptr)
	{
		CTable& oTable = (pTable != nullptr) ? *pTable : m_oTable;
		CRow* pRow = oTable.CreateRow();

		(*pRow)[0].SetInt(nKey);
		(*pRow)[1].SetInt(nKey * 10);
		(*pRow)[2].SetInt(-1);
		(*pRow)[3].SetString(pszC);
		oTable.InsertRow(*pRow, bNew);

		return *pRow;
	}

	// The table is constructed on the database, so m_oDB must be declared first; it is then also
	// destroyed last.
	CMDB            m_oDB;
	CTable          m_oTable;
	RecordingSource m_oSource;
};

TEST_F(TableSql, SelectNamesThePersistentColumnsAndTheClauses)
{
	CTable oTable(m_oDB, L"T", 0);
	oTable.AddColumn(L"A", MDCT_INT, 0, 0);
	oTable.AddColumn(L"B", MDCT_INT, 0, CColumn::TRANSIENT);
	oTable.AddColumn(L"C", MDCT_INT, 0, 0);
	oTable.SetSQLWhere(L"X > 1");
	oTable.SetSQLOrderBy(L"A");

	EXPECT_EQ(L"SELECT A,C FROM T WHERE X > 1 ORDER BY A", Wide(oTable.SelectSQL()));

	oTable.SetSQLTable(L"sales.T");
	oTable.SetSQLGroupBy(L"A,C");
	// An empty text removes the WHERE clause altogether, while the ORDER BY set earlier stays.
	oTable.SetSQLWhere(L"");

	EXPECT_EQ(L"SELECT A,C FROM sales.T GROUP BY A,C ORDER BY A", Wide(oTable.SelectSQL()));
}

TEST_F(TableSql, NewRowsAreInsertedOneStatementEach)
{
	Add(1, L"x", true);
	Add(2, L"old", false);
	Add(3, L"y", true);

	// Row 2 counts as loaded and was not changed, so it gives no statement although updates are
	// asked for as well.
	m_oTable.Write(m_oSource, CMDB::WRITE_INSERTS | CMDB::WRITE_UPDATES);

	EXPECT_EQ((Log{ L"INSERT INTO T (K, A, C) VALUES (?, ?, ?) [1|10|x]",
					L"INSERT INTO T (K, A, C) VALUES (?, ?, ?) [3|30|y]" }), m_oSource.m_vLog);
}

TEST_F(TableSql, WritesGoToTheTableTheRowsAreLoadedFrom)
{
	m_oTable.SetSQLTable(L"sales.T");
	Add(1, L"x", true);
	// The field is set after the insert, which is what turns this loaded row into one with a
	// change to write.
	Add(2, L"y", false)[3].SetString(L"z");

	m_oTable.Write(m_oSource, CMDB::WRITE_INSERTS | CMDB::WRITE_UPDATES);

	EXPECT_EQ((Log{ L"INSERT INTO sales.T (K, A, C) VALUES (?, ?, ?) [1|10|x]",
					L"UPDATE sales.T SET C = ? WHERE K = ? [z|2]" }), m_oSource.m_vLog);
}

TEST_F(TableSql, ChangedRowsAreUpdatedByKeyWithTheirChangedColumnsOnly)
{
	Add(1, L"one", false);
	Add(2, L"two", false)[3].SetString(L"zwei");
	CRow& oBoth = Add(3, L"three", false);
	oBoth[1].SetInt(33);
	oBoth[3].SetString(L"drei");
	Add(4, L"four", false)[2].SetInt(7);            // transient: nothing to write
	Add(5, L"new", true)[3].SetString(L"neu");      // new: written by its INSERT only

	// Rows 1, 4 and 5 give no UPDATE. In the others the changed columns come first and the key
	// last, hence [33|drei|3] for row 3.
	m_oTable.Write(m_oSource, CMDB::WRITE_UPDATES);

	EXPECT_EQ((Log{ L"UPDATE T SET C = ? WHERE K = ? [zwei|2]",
					L"UPDATE T SET A = ?, C = ? WHERE K = ? [33|drei|3]" }), m_oSource.m_vLog);

	m_oSource.m_vLog.clear();
	// Row 5 is still waiting for its INSERT, since the first write asked for updates only. It
	// carries the current text "neu", not the "new" it was created with.
	m_oTable.Write(m_oSource, CMDB::WRITE_INSERTS);

	EXPECT_EQ((Log{ L"INSERT INTO T (K, A, C) VALUES (?, ?, ?) [5|50|neu]" }), m_oSource.m_vLog);
}

TEST_F(TableSql, DatabaseWritesAllInsertsBeforeAnyUpdate)
{
	// The same four columns as T, because Add fills fields 0 to 3 by position.
	CTable oOther(m_oDB, L"U", 0);
	oOther.AddColumn(L"K", MDCT_INT, 0, CColumn::PRIMARY_KEY);
	oOther.AddColumn(L"A", MDCT_INT, 0, 0);
	oOther.AddColumn(L"B", MDCT_INT, 0, CColumn::TRANSIENT);
	oOther.AddColumn(L"C", MDCT_FXDSTR, 10, 0);

	m_oDB.AddTable(m_oTable);
	m_oDB.AddTable(oOther);

	Add(1, L"a", false)[3].SetString(L"b");
	Add(2, L"c", true);
	Add(3, L"d", false, &oOther)[3].SetString(L"e");
	Add(4, L"f", true, &oOther);

	// Each kind of statement goes through all the tables, in the order they were added, before the
	// next kind starts. Nothing was deleted, so asking for deletes adds no statement.
	m_oDB.Write(m_oSource, CMDB::WRITE_INSERTS | CMDB::WRITE_UPDATES | CMDB::WRITE_DELETES);

	EXPECT_EQ((Log{ L"INSERT INTO T (K, A, C) VALUES (?, ?, ?) [2|20|c]",
					L"INSERT INTO U (K, A, C) VALUES (?, ?, ?) [4|40|f]",
					L"UPDATE T SET C = ? WHERE K = ? [b|1]",
					L"UPDATE U SET C = ? WHERE K = ? [e|3]" }), m_oSource.m_vLog);
}

TEST_F(TableSql, QueryWithoutTextSelectsTheWholeTable)
{
	std::unique_ptr<CTable> pTable(m_oDB.Query(L"Orders", m_oSource));

	EXPECT_EQ((Log{ L"SELECT * FROM Orders" }), m_oSource.m_vLog);
	EXPECT_EQ(L"Orders", Wide(pTable->Name()));
	// The table's columns come from the cursor, and EmptyCursor reports none.
	EXPECT_EQ(0, pTable->ColumnCount());
}

// ---------------------------------------------------------------------------------------------
// Written back to the drivers and read again.

class TableSqlTest : public DriverTest
{
protected:
	// Each test has its own items table: the cases run at the same time on one server.
	void SetUp() override
	{
		DriverTest::SetUp();

		std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
		// Only the first 20 characters of the test name are used, as in tsql_loadingkeepsidentity,
		// so names in this suite must differ within them. They must also be at least that long, or
		// the slash before the driver's name would end up in the unquoted table name.
		m_strItems = L"tsql_" + std::wstring(strTest.begin(), strTest.begin() + std::min<size_t>(strTest.size(), 20));
		for (wchar_t& c : m_strItems)
			c = static_cast<wchar_t>(towlower(c));
	}

	// The in-memory shape of the items table.
	std::unique_ptr<CTable> Items()
	{
		// These columns have to agree in name and kind with those CreateItems makes in the
		// database; the SELECT and INSERT statements are generated from them.
		std::unique_ptr<CTable> pTable(new CTable(m_oDB, m_strItems.c_str(), 0));

		pTable->AddColumn(L"id", MDCT_IDENTITY, 0, 0);
		pTable->AddColumn(L"name", MDCT_FXDSTR, 20, CColumn::NULLABLE);
		pTable->AddColumn(L"amount", MDCT_DOUBLE, 0, CColumn::NULLABLE);
		pTable->AddColumn(L"made", MDCT_TIMESTAMP, 0, CColumn::NULLABLE);
		pTable->AddColumn(L"flag", MDCT_BOOL, 0, CColumn::NULLABLE);
		pTable->AddColumn(L"note", MDCT_VARSTR, 1000, CColumn::NULLABLE);
		pTable->AddColumn(L"due", MDCT_DATETIME, 0, CColumn::NULLABLE);
		pTable->AddColumn(L"grade", MDCT_CHAR, 1, CColumn::NULLABLE);
		pTable->AddColumn(L"big", MDCT_INT64, 0, CColumn::NULLABLE);
		// Transient, so it is left out of the generated SQL; the database table has no such
		// column.
		pTable->AddColumn(L"seen", MDCT_INT, 0, CColumn::TRANSIENT | CColumn::NULLABLE);
		// Without an order the server could return the rows in any sequence, and the tests address
		// them by position.
		pTable->SetSQLOrderBy(L"id");

		return pTable;
	}

	void CreateItems()
	{
		const std::wstring strTimestamp = GetParam().TimestampType();

		// The boolean and timestamp types are the only ones that vary by driver; the other type
		// names are used for all three.
		CreateTable(m_strItems, std::wstring(L"id INTEGER PRIMARY KEY, name VARCHAR(20), amount DOUBLE PRECISION, ")
								   + L"made " + strTimestamp + L", flag " + GetParam().BoolType() + L", note TEXT, due "
								   + strTimestamp + L", grade CHAR(1), big BIGINT");
	}

	// A new row named pszName, every other persistent field null and the flag off.
	static CRow& NewItem(CTable& oTable, const wchar_t* pszName)
	{
		// The id is left to the table, which numbers it from its identity counter, and the
		// transient field 9 is not set either.
		CRow* pRow = oTable.CreateRow();

		(*pRow)[1].SetString(pszName);
		(*pRow)[2].SetNull();
		(*pRow)[3].SetNull();
		(*pRow)[4].SetBool(false);
		(*pRow)[5].SetNull();
		(*pRow)[6].SetNull();
		(*pRow)[7].SetNull();
		(*pRow)[8].SetNull();
		oTable.InsertRow(*pRow, true);

		return *pRow;
	}

	// Covers the nine persistent fields, 0 to 8; the transient one is never stored and could not
	// compare equal after reading. Nulls leave nothing between the bars, as in
	// "2|second|||No||||".
	static std::wstring Text(const CRow& oRow)
	{
		std::wstring strText;
		for (int c = 0; c < 9; ++c)
		{
			COLTYPE eType = oRow[c].Column().ColType();
			bool    bTime = (eType == MDCT_TIMESTAMP) || (eType == MDCT_DATETIME);

			// Times get an explicit format so that both time column types compare to the second in
			// one notation.
			strText += (c ? L"|" : L"") + Wide(oRow[c].Format(bTime ? L"%Y-%m-%d %H:%M:%S" : nullptr));
		}
		return strText;
	}

	std::wstring m_strItems;
	CMDB         m_oDB;
};

TEST_P(TableSqlTest, InsertedAndUpdatedRowsReadBackTheSame)
{
	CreateItems();

	std::unique_ptr<CTable> pItems = Items();
	CRow* pRow = pItems->CreateRow();
	MDTIMESTAMP oMade = { 2024, 3, 5, 14, 7, 9, 0 };

	(*pRow)[1].SetString(L"ab  ");
	(*pRow)[2].SetDouble(12.5);
	(*pRow)[3].SetTimeStamp(oMade);
	(*pRow)[4].SetBool(true);
	(*pRow)[5].SetString(L"\u20ac \u041f\u0440\u0438\u0432\u0435\u0442");
	// After 2038, beyond a 32-bit time_t.
	(*pRow)[6].SetTimeT(CField::TimeStampToTimeT(MDTIMESTAMP{ 2040, 1, 2, 3, 4, 5, 0 }));
	(*pRow)[7].SetChar(L'B');
	(*pRow)[8].SetInt64(9007199254740993LL);
	// The values are picked to show losses: trailing blanks that could be trimmed, characters
	// outside Latin alphabets, and 9007199254740993, which is 2^53 + 1 and would be rounded if it
	// passed through a double.
	pItems->InsertRow(*pRow, true);

	NewItem(*pItems, L"second");

	pItems->Write(m_oSource, CMDB::WRITE_INSERTS | CMDB::WRITE_UPDATES);
	pItems->ResetModified();

	std::unique_ptr<CTable> pLoaded = Items();
	// The rows are read into a second table, so the comparison is with what the database holds and
	// not with the objects just written.
	pLoaded->Read(m_oSource);

	ASSERT_EQ(2, pLoaded->RowCount());
	EXPECT_EQ(L"1|ab  |12.5|2024-03-05 14:07:09|Yes|\u20ac \u041f\u0440\u0438\u0432\u0435\u0442|2040-01-02 03:04:05|B|9007199254740993",
			  Text(pLoaded->Row(0)));
	EXPECT_EQ(L"2|second|||No||||", Text(pLoaded->Row(1)));
	// Loading must not count as changing, or the next write would send an UPDATE for every row
	// read.
	EXPECT_FALSE(pLoaded->Modified());

	// Change one loaded row, add another, write both.
	pLoaded->Row(1)[2].SetDouble(0.25);
	pLoaded->Row(1)[5].SetString(L"noted");
	pLoaded->Row(1)[7].SetChar(L'C');
	// The loaded ids are 1 and 2, so this row gets 3.
	NewItem(*pLoaded, L"third");

	pLoaded->Write(m_oSource, CMDB::WRITE_INSERTS | CMDB::WRITE_UPDATES);

	std::unique_ptr<CTable> pAgain = Items();
	pAgain->Read(m_oSource);

	ASSERT_EQ(3, pAgain->RowCount());
	EXPECT_EQ(Text(pLoaded->Row(0)), Text(pAgain->Row(0)));
	EXPECT_EQ(L"2|second|0.25||No|noted||C|", Text(pAgain->Row(1)));
	EXPECT_EQ(L"3|third|||No||||", Text(pAgain->Row(2)));
}

TEST_P(TableSqlTest, LoadingKeepsIdentityValuesAndContinuesAfterTheLargest)
{
	CreateItems();
	Exec(L"INSERT INTO " + m_strItems + L" (id, name) VALUES (9, 'nine')");
	Exec(L"INSERT INTO " + m_strItems + L" (id, name) VALUES (5, 'five')");

	std::unique_ptr<CTable> pItems = Items();
	// "five" sorts before "nine", so the row inserted last comes first.
	pItems->SetSQLOrderBy(L"name");
	pItems->Read(m_oSource);

	ASSERT_EQ(2, pItems->RowCount());
	EXPECT_EQ(5, pItems->Row(0)[0].GetInt());
	EXPECT_EQ(9, pItems->Row(1)[0].GetInt());
	// The counter takes the largest id loaded, not the number of rows, so a new row cannot collide
	// with a loaded one; the row added at the end gets 10.
	EXPECT_EQ(9, pItems->IdentityCounter());

	// An update finds its row by the kept key.
	pItems->Row(0)[1].SetString(L"FIVE");
	pItems->Write(m_oSource, CMDB::WRITE_UPDATES);

	// Asks the database itself, by id, whether the update reached the right row.
	std::unique_ptr<CTable> pCheck(m_oDB.Query(L"Query", m_oSource, (L"SELECT name FROM " + m_strItems + L" WHERE id = 5").c_str()));
	ASSERT_EQ(1, pCheck->RowCount());
	EXPECT_EQ(L"FIVE", Wide(pCheck->Row(0)[0].Format()));

	EXPECT_EQ(10, NewItem(*pItems, L"ten")[0].GetInt());
}

TEST_P(TableSqlTest, FailingInsertRaisesWithTheStatement)
{
	CreateItems();
	Exec(L"INSERT INTO " + m_strItems + L" (id, name) VALUES (1, 'taken')");

	std::unique_ptr<CTable> pItems = Items();
	// The existing rows were not read, so the counter starts fresh and this row gets id 1, the key
	// already taken in the database.
	NewItem(*pItems, L"clash");

	try
	{
		pItems->Write(m_oSource, CMDB::WRITE_INSERTS);
		// Reached only if the write does not throw.
		ADD_FAILURE() << "the duplicate key was written";
	}
	catch (const CSQLException& e)
	{
		EXPECT_EQ(CSQLException::E_EXEC, e.m_eError);
		// A find result of 0 means the message starts with this text. Only the start is compared
		// because the reason after it is worded by each driver.
		EXPECT_EQ(0u, Wide(e.m_strError).find(L"Failed to execute the statement:\n\nINSERT INTO " + m_strItems + L" (id, name, amount, made, flag, note, due, grade, big) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)\n\nReason:\n\n"))
			<< Narrow(Wide(e.m_strError));
	}

	// The source is still usable.
	Exec(L"INSERT INTO " + m_strItems + L" (id, name) VALUES (2, 'fine')");
}

// The macro supplies two arguments, the drivers and the function naming them, so each test runs
// three times with a name ending in the driver's, such as /SQLite.
INSTANTIATE_TEST_SUITE_P(Drivers, TableSqlTest, ODBC_DRIVERS);

} // namespace
