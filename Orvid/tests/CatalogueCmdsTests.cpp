// Tools > Tables and Tools > Columns on the real drivers: the catalogue as the current result,
// which the Results commands work on; the table offered from the table list; names with a
// wildcard character; and the query, its file and its text left as they were.
#include "OrvidTestSupport.hpp"
#include <Tarvix/tests/StreamTestUtils.hpp>
#include <algorithm>
#include <functional>

using namespace OrvidTest;

namespace
{

class CatalogueTest : public AppTest, public ::testing::WithParamInterface<OdbcTest::Driver>
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		m_oConfig = TestConnection(GetParam(), L"Catalogue");
		App.m_AppCmds.OpenConnection(AddConnection(m_oConfig), m_oConfig.m_strLogin, TestPassword(GetParam()).c_str());
		ASSERT_TRUE(App.m_oConnection.IsOpen());

		// Tables of this test's own (the server's database is shared by the tests running at once).
		m_strPrefix = L"cat" + std::to_wstring(std::hash<std::wstring>()(TestName()) % 1000000007u) + L"_";
		Prepare(GetParam(), m_oConfig, {
			(L"DROP VIEW IF EXISTS " + m_strPrefix + L"view").c_str(),
			(L"DROP TABLE IF EXISTS " + m_strPrefix + L"my_table").c_str(),
			(L"DROP TABLE IF EXISTS " + m_strPrefix + L"myxtable").c_str(),
			(L"CREATE TABLE " + m_strPrefix + L"my_table (a INTEGER, b VARCHAR(10))").c_str(),
			(L"CREATE TABLE " + m_strPrefix + L"myxtable (z INTEGER)").c_str() });
	}

	// The grid's rows whose column nKey (1 onwards; 0 is "#") starts with the test's prefix, as
	// the texts of column nColumn.
	std::vector<std::wstring> Cells(int nKey, int nColumn) const
	{
		std::vector<std::wstring> vCells;

		for (int i = 0; i < Grid().RowCount(); ++i)
			if (Cell(i, nKey).compare(0, m_strPrefix.size(), m_strPrefix) == 0)
				vCells.push_back(Cell(i, nColumn));

		return vCells;
	}

	// Tools > Columns: the name the dialog offers, then the name given (none: Cancel).
	std::wstring Columns(const std::wstring& strName, bool bOk = true)
	{
		UserScript   oUser;
		std::wstring strOffered;

		oUser.Then([&](HWND hDlg)
		{
			strOffered = ItemText(hDlg, IDC_COLUMNS_TABLE);
			SetItemText(hDlg, IDC_COLUMNS_TABLE, strName);
			Click(hDlg, bOk ? IDOK : IDCANCEL);
		});
		Command(ID_TOOLS_COLUMNS);
		ExpectScriptDone(oUser);
		EXPECT_TRUE(oUser.m_vBoxes.empty()) << oUser.Seen();

		return strOffered;
	}

	// Results -> Find, the value typed.
	static void Find(const std::wstring& strValue)
	{
		UserScript oUser;

		oUser.Then([strValue](HWND hDlg) { SetItemText(hDlg, IDC_FIND_VALUE, strValue); Click(hDlg, IDOK); });
		Command(ID_RESULTS_FIND);
		ExpectScriptDone(oUser);
	}

	CConConfig   m_oConfig;
	std::wstring m_strPrefix;
};

} // namespace

TEST_P(CatalogueTest, TablesIsAResultTheResultsCommandsWorkOnAndLeavesTheQueryAlone)
{
	StreamTesting::ClipboardTestLock oLock;
	Prepare(GetParam(), m_oConfig, { (L"CREATE VIEW " + m_strPrefix + L"view AS SELECT a FROM " + m_strPrefix + L"my_table").c_str() });
	TypeQuery(L"SELECT 1");
	const std::wstring strTitle = Title();

	Command(ID_TOOLS_TABLES);

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CQuery::TABLE_LIST, App.m_pQuery->m_eKind);
	EXPECT_EQ(CAppDlg::RESULTS_PAGE, MainDlg().CurrentPage());
	EXPECT_EQ(L"#", Header(0));
	std::wstring strHeaders;
	for (int i = 1; i <= 5; ++i)
		strHeaders += Header(i) + L" ";
	for (wchar_t& c : strHeaders)
		c = towupper(c);
	EXPECT_EQ(L"TABLE_CAT TABLE_SCHEM TABLE_NAME TABLE_TYPE REMARKS ", strHeaders);
	// In the driver's order.
	std::vector<std::wstring> vListed;
	for (int i = 0; i < Grid().RowCount(); ++i)
		if (Cell(i, 3).compare(0, m_strPrefix.size(), m_strPrefix) == 0)
			vListed.push_back(Cell(i, 3) + L" " + Cell(i, 4));
	std::sort(vListed.begin(), vListed.end());
	EXPECT_EQ((std::vector<std::wstring>{ m_strPrefix + L"my_table TABLE", m_strPrefix + L"myxtable TABLE",
	                                      m_strPrefix + L"view VIEW" }), vListed);

	// The query stays as it was typed, modified, and the title with it.
	EXPECT_EQ(L"SELECT 1", Query());
	EXPECT_TRUE(App.m_bModified);
	EXPECT_EQ(strTitle, Title());

	// Find, Copy All and Row Data work on it.
	Find(m_strPrefix + L"myx");
	ASSERT_GE(Grid().Selection(), 0);
	EXPECT_EQ(m_strPrefix + L"myxtable", Cell(Grid().Selection(), 3));

	Command(ID_RESULTS_COPYALL);
	CString strCopied;
	ASSERT_TRUE(CClipboard::PasteText(strCopied));
	EXPECT_NE(std::wstring::npos, std::wstring(strCopied.c_str()).find(L"\t" + m_strPrefix + L"myxtable\tTABLE\t"));

	UserScript oUser;
	std::vector<std::wstring> vValues;
	oUser.Then([&](HWND hDlg)
	{
		for (int i = 0; i < ListViewCount(hDlg, IDC_ROW_LIST); ++i)
			vValues.push_back(ListViewCell(hDlg, IDC_ROW_LIST, i, 2));
		Click(hDlg, IDCANCEL);
	});
	::PostMessageW(Grid().Handle(), WM_KEYDOWN, VK_RETURN, 0);
	Pump();
	ExpectScriptDone(oUser);
	ASSERT_GE(vValues.size(), 3u);
	EXPECT_EQ(m_strPrefix + L"myxtable", vValues[2]);
}

TEST_P(CatalogueTest, ColumnsOffersTheSelectedTableAndListsThatTableAlone)
{
	Command(ID_TOOLS_TABLES);
	Find(m_strPrefix + L"my_t");

	EXPECT_EQ(m_strPrefix + L"my_table", Columns(m_strPrefix + L"my_table"));

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(CQuery::COLUMN_LIST, App.m_pQuery->m_eKind);
	std::wstring strHeader = Header(4);
	for (wchar_t& c : strHeader)
		c = towupper(c);
	EXPECT_EQ(L"COLUMN_NAME", strHeader);
	// Its '_' matches itself only: not the columns of ...myxtable.
	EXPECT_EQ((std::vector<std::wstring>{ L"a", L"b" }), Cells(3, 4));

	// On the column list the name asked for last is offered; another one typed is listed.
	EXPECT_EQ(m_strPrefix + L"my_table", Columns(m_strPrefix + L"myxtable"));
	EXPECT_EQ((std::vector<std::wstring>{ L"z" }), Cells(3, 4));

	// A table that is not there has no columns.
	Columns(m_strPrefix + L"missing");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, Grid().RowCount());
}

TEST_P(CatalogueTest, ColumnsNeedsANameAndCancelKeepsTheResult)
{
	Command(ID_TOOLS_TABLES);
	const int nRows = Grid().RowCount();

	UserScript oUser;
	bool bStayedOpen = false;
	oUser.Then([&](HWND hDlg)
	{
		SetItemText(hDlg, IDC_COLUMNS_TABLE, L"");
		Click(hDlg, IDOK);
		bStayedOpen = ::IsWindowVisible(hDlg) != FALSE;
		Click(hDlg, IDCANCEL);
	});
	Command(ID_TOOLS_COLUMNS);
	ExpectScriptDone(oUser);

	EXPECT_TRUE(bStayedOpen);
	EXPECT_EQ(CQuery::TABLE_LIST, App.m_pQuery->m_eKind);
	EXPECT_EQ(nRows, Grid().RowCount());
}

TEST_P(CatalogueTest, AfterDisconnectingTheTableListStaysAndTheCatalogueCommandsAreGrey)
{
	Command(ID_TOOLS_TABLES);
	Command(ID_DB_DISCONNECT);

	EXPECT_FALSE(MenuEnabled(ID_TOOLS_TABLES));
	EXPECT_FALSE(MenuEnabled(ID_TOOLS_COLUMNS));
	// The table list stays, as a query's result does.
	EXPECT_TRUE(MenuEnabled(ID_RESULTS_FIND));
}

INSTANTIATE_TEST_SUITE_P(Drivers, CatalogueTest,
	::testing::Values(OdbcTest::SQLITE, OdbcTest::POSTGRES, OdbcTest::MARIADB), OdbcTest::DriverName);
