// Execute -> Current on every real driver: the statement or the selection, its parameters, the
// result it leaves, and its failures.
#include "OrvidTestSupport.hpp"
#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <functional>
#include <memory>

using namespace OrvidTest;

namespace
{

// Gives each test an open main window and a connection through the driver the test is run for. The
// tests act through the menu commands and then inspect the program's query object, grid and pages.
class ExecutionTest : public AppTest, public ::testing::WithParamInterface<OdbcTest::Driver>
{
protected:
	// A failed ASSERT here makes GoogleTest skip the test's body, so the tests can rely on an open
	// connection.
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		m_oConfig = TestConnection(GetParam(), L"Test");
		const size_t nIndex = AddConnection(m_oConfig);

		App.m_AppCmds.OpenConnection(nIndex, m_oConfig.m_strLogin, TestPassword(GetParam()).c_str());
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	// A table name of this test's own (the servers' databases are shared by parallel tests).
	std::wstring Table(const wchar_t* pszBase) const
	{
		// The same base gives the same table name throughout a test. The remainder keeps the
		// suffix to at most ten digits.
		const size_t nHash = std::hash<std::wstring>()(TestName());
		return std::wstring(pszBase) + L"_" + std::to_wstring(nHash % 1000000007u);
	}

	// Makes the table t(id, name) with three rows, one name null.
	std::wstring PeopleTable()
	{
		const std::wstring strTable = Table(L"people");

		// The drop comes first so that a table left by an earlier run doesn't make CREATE TABLE
		// fail. The pointers come from temporary strings that live only until this statement ends.
		Prepare(GetParam(), m_oConfig, {
			(L"DROP TABLE IF EXISTS " + strTable).c_str(),
			(L"CREATE TABLE " + strTable + L" (id INTEGER, name VARCHAR(20))").c_str(),
			(L"INSERT INTO " + strTable + L" VALUES (1, 'Ann'), (2, NULL), (3, 'Cy')").c_str() });

		return strTable;
	}

	// Runs the editor's text with Ctrl+E, as the menu does.
	void Execute(const std::wstring& strQuery)
	{
		SetQuery(strQuery);
		Command(ID_EXEC_CURRENT);
	}

	// True only if all five commands are enabled. With some enabled and some not, both this and
	// ResultCommandsDisabled are false, so neither can stand in for the negation of the other.
	bool ResultCommandsEnabled() const
	{
		return MenuEnabled(ID_RESULTS_FIND) && MenuEnabled(ID_RESULTS_FINDNEXT) && MenuEnabled(ID_RESULTS_SAVE)
		    && MenuEnabled(ID_RESULTS_PRINT) && MenuEnabled(ID_RESULTS_COPYALL);
	}

	bool ResultCommandsDisabled() const
	{
		return !MenuEnabled(ID_RESULTS_FIND) && !MenuEnabled(ID_RESULTS_FINDNEXT) && !MenuEnabled(ID_RESULTS_SAVE)
		    && !MenuEnabled(ID_RESULTS_PRINT) && !MenuEnabled(ID_RESULTS_COPYALL);
	}

	// The message the data source gives for a statement run outside the program.
	std::wstring DriverMessage(const std::wstring& strStatement)
	{
		// A connection of its own, so the program's connection and result aren't touched.
		CODBCSource oSource;
		CMDB oDB;

		try
		{
			oSource.Open(m_oConfig.ConnectionString(m_oConfig.m_strLogin, TestPassword(GetParam()).c_str()));
			// The table is owned only to be released again; what matters is whether the call
			// throws. Being declared last, it is destroyed before the database object and the
			// source.
			std::unique_ptr<CTable> pTable(oDB.Query(L"Query", oSource, strStatement.c_str()));
		}
		catch (const CSQLException& e)
		{
			return OdbcTest::Wide(e.m_strError);
		}

		// Reached if the statement succeeds; the text then shows up in the caller's comparison.
		return L"(no error)";
	}

	// Set in SetUp and used again by PeopleTable and DriverMessage.
	CConConfig m_oConfig;
};

} // namespace

TEST_P(ExecutionTest, ResultRowsAndNullsFillTheGridAndTheResultsPage)
{
	const std::wstring strTable = PeopleTable();

	// Without ORDER BY the rows could come in any order, and the cell checks below go by position.
	Execute(L"SELECT id, name FROM " + strTable + L" ORDER BY id");

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CString((L"SELECT id, name FROM " + strTable + L" ORDER BY id").c_str()), App.m_pQuery->m_strQuery);
	EXPECT_EQ(CString(L"Query"), App.m_pQuery->m_pTable->Name());
	EXPECT_EQ(CAppDlg::RESULTS_PAGE, MainDlg().CurrentPage());
	ASSERT_EQ(3, Grid().RowCount());
	ASSERT_EQ(3, HeaderCount());
	EXPECT_EQ(L"#", Header(0));
	EXPECT_EQ(L"id", Header(1));
	EXPECT_EQ(L"name", Header(2));

	// Column 0 is the grid's own row number, so the table's columns start at 1. A null appears as
	// "(null)".
	const wchar_t* const aCells[3][3] =
		{ { L"1", L"1", L"Ann" }, { L"2", L"2", L"(null)" }, { L"3", L"3", L"Cy" } };

	for (int nRow = 0; nRow < 3; ++nRow)
		for (int nCol = 0; nCol < 3; ++nCol)
			EXPECT_EQ(aCells[nRow][nCol], Cell(nRow, nCol)) << nRow << "," << nCol;

	// The first row is selected and focused; the grid's rows are the result's.
	EXPECT_EQ(0, Grid().Selection());
	// The mask limits the answer to the focus bit, so other state bits such as selection don't
	// disturb the comparison.
	EXPECT_EQ(LVIS_FOCUSED, Grid().SendMessage(LVM_GETITEMSTATE, 0, LVIS_FOCUSED));
	// Compares addresses, not contents: the grid must refer to the result's own row objects.
	EXPECT_EQ(&App.m_pQuery->m_pTable->Row(2), &Grid().Row(2));
	EXPECT_TRUE(ResultCommandsEnabled());
}

TEST_P(ExecutionTest, OnlyTheSelectedTextRuns)
{
	const std::wstring strText = L"SELECT 1 AS one\r\nSELECT 2 AS two";

	// "SELECT 1 AS one" has 15 characters and the line break two, so the second statement starts
	// at 17.
	SetQuery(strText, 17, static_cast<int>(strText.size()));
	Command(ID_EXEC_CURRENT);

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CString(L"SELECT 2 AS two"), App.m_pQuery->m_strQuery);
	EXPECT_EQ(L"two", Header(1));

	// A caret alone selects nothing: the whole text runs.
	SetQuery(L"SELECT 3 AS three", 4, 4);
	Command(ID_EXEC_CURRENT);

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CString(L"SELECT 3 AS three"), App.m_pQuery->m_strQuery);
}

TEST_P(ExecutionTest, ParametersAreAskedForInOneDialogThatGrowsARowEach)
{
	UserScript oUser;
	CRect rcOne, rcFive;
	int nLabelHeight = 0;
	std::vector<int> vLabelIDs, vEditIDs;
	std::vector<std::wstring> vLabels;

	// Queued before Execute, because the dialog opens and closes while the command is still
	// running.
	oUser.Then([&](HWND hDlg)
	{
		::GetWindowRect(hDlg, &rcOne);
		RECT rcLabel;
		::GetWindowRect(::GetDlgItem(hDlg, IDC_PARAM_LABEL_FIRST), &rcLabel);
		// Measured on the real dialog, as the height in pixels depends on font and scaling.
		nLabelHeight = rcLabel.bottom - rcLabel.top;
		vLabels.push_back(ItemText(hDlg, IDC_PARAM_LABEL_FIRST));
		SetItemText(hDlg, IDC_PARAM_EDIT_FIRST, L"7");
		Click(hDlg, IDOK);
	});

	Execute(L"SELECT ${only} AS v");

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CString(L"SELECT 7 AS v"), App.m_pQuery->m_strQuery);
	EXPECT_EQ(L"only", vLabels.at(0));

	oUser.Then([&](HWND hDlg)
	{
		::GetWindowRect(hDlg, &rcFive);

		// The row controls have consecutive IDs, so row i is reached by adding i. The values typed
		// are 10 to 14.
		for (int i = 0; i < 5; ++i)
		{
			vLabels.push_back(ItemText(hDlg, IDC_PARAM_LABEL_FIRST + i));
			SetItemText(hDlg, IDC_PARAM_EDIT_FIRST + i, std::to_wstring(10 + i));
		}

		// The tab order visits the values in parameter order, then OK and Cancel.
		HWND hControl = ::GetDlgItem(hDlg, IDC_PARAM_EDIT_FIRST);
		// Seven stops: five edit fields, OK and Cancel. The ID is noted before moving on, so the
		// first field is included.
		for (int i = 0; i < 7; ++i)
		{
			vEditIDs.push_back(::GetDlgCtrlID(hControl));
			hControl = ::GetNextDlgTabItem(hDlg, hControl, FALSE);
		}

		Click(hDlg, IDOK);
	});

	// ${a} occurs twice but is asked for once, and its value 10 goes into both places.
	Execute(L"SELECT ${a} AS a, ${b} AS b, ${c} AS c, ${d} AS d, ${e} AS e, ${a} AS again");

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CString(L"SELECT 10 AS a, 11 AS b, 12 AS c, 13 AS d, 14 AS e, 10 AS again"),
		App.m_pQuery->m_strQuery);
	EXPECT_EQ((std::vector<std::wstring>{ L"only", L"a", L"b", L"c", L"d", L"e" }), vLabels);
	EXPECT_EQ(rcOne.Width(), rcFive.Width());
	// Four more rows than the first dialog, each a label's height plus 10 pixels: with labels 16
	// high, 4 * 26 = 104 pixels more.
	EXPECT_EQ(rcOne.Height() + 4 * (nLabelHeight + 10), rcFive.Height());
	EXPECT_EQ((std::vector<int>{ 2000, 2001, 2002, 2003, 2004, IDOK, IDCANCEL }), vEditIDs);

	// Centred over the main window.
	const CRect rcMain = App.m_AppWnd.WindowRect();
	// One pixel of tolerance, since halving an odd width or height rounds.
	EXPECT_NEAR(rcMain.Centre().x, rcFive.Centre().x, 1);
	EXPECT_NEAR(rcMain.Centre().y, rcFive.Centre().y, 1);
	EXPECT_EQ(CString(L"12"), App.m_mapParamValues[L"c"]);
}

TEST_P(ExecutionTest, ValuesTypedLastTimeAreOfferedAndCancelKeepsThePreviousResult)
{
	UserScript oUser;
	std::vector<std::wstring> vOffered;

	oUser.Then([&](HWND hDlg)
	{
		// The quotes are typed as part of the value, which goes into the statement unchanged. The
		// cell therefore shows x, while the query text holds 'x'.
		SetItemText(hDlg, IDC_PARAM_EDIT_FIRST, L"'x'");
		Click(hDlg, IDOK);
	});

	Execute(L"SELECT ${Name} AS n");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"x", Cell(0, 1));

	oUser.Then([&](HWND hDlg)
	{
		vOffered.push_back(ItemText(hDlg, IDC_PARAM_EDIT_FIRST));
		vOffered.push_back(ItemText(hDlg, IDC_PARAM_EDIT_FIRST + 1));
		Click(hDlg, IDCANCEL);
	});

	// A value typed for a name is offered for that name in any later query; names are case-sensitive.
	Execute(L"SELECT ${Name} AS n, ${name} AS m");

	// The first field offers the value typed for Name; the second is empty because name counts as
	// a different parameter.
	EXPECT_EQ((std::vector<std::wstring>{ L"'x'", L"" }), vOffered);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CString(L"SELECT 'x' AS n"), App.m_pQuery->m_strQuery);
	EXPECT_EQ(L"x", Cell(0, 1));
	// No steps left means that the second dialog did open and was cancelled, and that the old
	// result didn't survive merely because nothing was asked.
	EXPECT_EQ(0u, oUser.StepsLeft());
}

TEST_P(ExecutionTest, ParameterSyntaxErrorsAreShownAndNothingRuns)
{
	UserScript oUser;

	Execute(L"SELECT 1 AS kept");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	// The successful run switched to the results page. Going back here lets the last check show
	// that the faulty queries switch nothing.
	MainDlg().SelectPage(CAppDlg::QUERY_PAGE);

	// One answer for each of the two faulty queries, queued before they run.
	oUser.Answer(IDOK).Answer(IDOK);
	Execute(L"SELECT ${abc");
	Execute(L"SELECT ${} FROM t");

	ASSERT_EQ(2u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"Parameter error in query:-\n\nParameter terminator '}' missing.", oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(L"Parameter error in query:-\n\nNameless parameter '${}' found.", oUser.m_vBoxes[1].m_strText);
	EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), oUser.m_vBoxes[0].m_nIcon);
	// Everything as it was.
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CString(L"SELECT 1 AS kept"), App.m_pQuery->m_strQuery);
	EXPECT_EQ(CAppDlg::QUERY_PAGE, MainDlg().CurrentPage());
}

TEST_P(ExecutionTest, AnEmptyEditorRunsNothing)
{
	// Has no steps and only watches: no captions afterwards means that no dialog or message
	// appeared.
	UserScript oUser;

	Execute(L"");

	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_TRUE(oUser.m_vCaptions.empty());
	EXPECT_EQ(CAppDlg::QUERY_PAGE, MainDlg().CurrentPage());
}

TEST_P(ExecutionTest, AStatementWithoutRowsGivesAnEmptyResult)
{
	const std::wstring strTable = PeopleTable();
	UserScript oUser;

	Execute(L"UPDATE " + strTable + L" SET name = 'Bo' WHERE id = 2");

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, App.m_pQuery->m_pTable->ColumnCount());
	// The result has no columns, so the one header left is the row number's.
	EXPECT_EQ(1, HeaderCount());
	EXPECT_EQ(0, Grid().RowCount());
	EXPECT_EQ(CAppDlg::RESULTS_PAGE, MainDlg().CurrentPage());
	EXPECT_TRUE(ResultCommandsEnabled());

	// Saving and printing say there is nothing to save or print.
	oUser.Answer(IDOK).Answer(IDOK);
	Command(ID_RESULTS_SAVE);
	Command(ID_RESULTS_PRINT);

	ASSERT_EQ(2u, oUser.m_vBoxes.size());
	for (const ShownBox& rBox : oUser.m_vBoxes)
	{
		EXPECT_EQ(L"The result set is empty", rBox.m_strText);
		EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), rBox.m_nIcon);
	}

	// The statement was committed as it ran.
	Execute(L"SELECT name FROM " + strTable + L" WHERE id = 2");
	EXPECT_EQ(L"Bo", Cell(0, 1));
}

TEST_P(ExecutionTest, AFailingStatementShowsTheDriversMessageAndLeavesNoResult)
{
	UserScript oUser;
	// The percent sign would be altered if the message were ever used as a format string on its
	// way to the box.
	const std::wstring strBad = L"SELECT * FROM \"no%table_" + Table(L"x") + L"\"";
	// Asked of the driver beforehand, because the wording differs between data sources and can't
	// be written into the test.
	const std::wstring strExpected = DriverMessage(strBad);

	Execute(L"SELECT 1 AS one");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	MainDlg().SelectPage(CAppDlg::QUERY_PAGE);

	oUser.Answer(IDOK);
	Execute(strBad);

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	// The whole text unchanged, percent sign included.
	EXPECT_EQ(strExpected, oUser.m_vBoxes[0].m_strText);
	EXPECT_NE(std::wstring::npos, oUser.m_vBoxes[0].m_strText.find(L"no%table"));
	EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), oUser.m_vBoxes[0].m_nIcon);
	// Unlike a parameter error, which keeps the previous result, a statement that fails in the
	// driver clears it.
	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, Grid().RowCount());
	// Even the row number column is gone, whereas a statement without rows leaves that one header.
	EXPECT_EQ(0, HeaderCount());
	EXPECT_EQ(CAppDlg::QUERY_PAGE, MainDlg().CurrentPage());
	EXPECT_TRUE(ResultCommandsDisabled());

	// The connection goes on working.
	Execute(L"SELECT 2 AS two");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"2", Cell(0, 1));
}

TEST_P(ExecutionTest, DisconnectingKeepsTheResultAndItsCommands)
{
	Execute(L"SELECT 1 AS one");
	ASSERT_NE(nullptr, App.m_pQuery.get());

	Command(ID_DB_DISCONNECT);

	// The execution commands need a connection, while the result commands go on working with the
	// rows already in the grid.
	EXPECT_FALSE(MenuEnabled(ID_EXEC_CURRENT));
	EXPECT_FALSE(MenuEnabled(ID_EXEC_FILE));
	EXPECT_FALSE(MenuEnabled(ID_DB_DISCONNECT));
	EXPECT_TRUE(ResultCommandsEnabled());
	EXPECT_EQ(L"1", Cell(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ExecutionTest, ODBC_DRIVERS);

namespace
{

// The SQLite driver runs one statement per call; MariaDB's runs a batch with its multiple-statements
// flag, which the test DSN sets.
class BatchTest : public ExecutionTest
{
};

} // namespace

TEST_P(BatchTest, ABatchShowsItsFirstResultWithColumns)
{
	const std::wstring strTable = PeopleTable();

	// The UPDATE yields no columns, so the SELECT's result is the one shown. Reading Di instead of
	// null proves that the UPDATE ran first.
	Execute(L"UPDATE " + strTable + L" SET name = 'Di' WHERE id = 2; SELECT name FROM " + strTable
		+ L" WHERE id = 2");

	ASSERT_NE(nullptr, App.m_pQuery.get());
	ASSERT_EQ(1, Grid().RowCount());
	EXPECT_EQ(L"name", Header(1));
	EXPECT_EQ(L"Di", Cell(0, 1));
}

// Runs only the tests declared for BatchTest. It inherits the setup and helpers of ExecutionTest,
// but that suite's tests aren't repeated here.
INSTANTIATE_TEST_SUITE_P(Servers, BatchTest, ::testing::Values(OdbcTest::POSTGRES, OdbcTest::MARIADB), OdbcTest::DriverName);
