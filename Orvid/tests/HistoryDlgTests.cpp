// The statement history in the program: each execution kept with its outcome and without the
// values given to its parameters, the Options switch, and Tools > History, which lists, filters,
// removes and puts a statement into the editor as a paste would.
#include "OrvidTestSupport.hpp"
#include <Orvid/HistoryDlg.hpp>
#include <Orvid/HistoryFile.hpp>
#include <Orvid/QueryPrefsDlg.hpp>

using namespace OrvidTest;

namespace
{

// Shared ground for the history tests. Most tests run statements through the program, then read
// the history file back with Kept(), independently of the dialog; others write entries with
// Remember() and look at what the dialog makes of them. The file holds entries oldest first, while
// the dialog lists the newest first, so the expected orders differ between the two.
class HistoryCmdsTest : public AppTest
{
protected:
	// The program is opened here, before a test can prepare a history file. A test that needs the
	// file in place at start-up derives from HistoryStartTest instead.
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());
	}

	// The name given here is what each entry stores as its connection and what the dialog's "this
	// connection" filter compares, so it has to match the name passed to Remember().
	void Connect(const wchar_t* pszName = L"Sales")
	{
		const CConConfig oConfig = TestConnection(OdbcTest::SQLITE, pszName);
		App.m_AppCmds.OpenConnection(AddConnection(oConfig), L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	static void Execute(const std::wstring& strQuery)
	{
		SetQuery(strQuery);
		Command(ID_EXEC_CURRENT);
	}

	// Reads the file anew on each call, so a result taken before a further execution does not
	// change with it.
	static std::vector<CHistoryEntry> Kept()
	{
		std::vector<CHistoryEntry> vEntries;
		CHistoryFile(App.m_oHistory.Path()).Read(vEntries);
		return vEntries;
	}

	// An entry of the connection written to the history as another session would have.
	static void Remember(const std::wstring& strStatement, const std::wstring& strConnection)
	{
		CHistoryEntry oEntry;
		// Every remembered entry gets the same start time, so the order the tests expect in the
		// list follows the order of the Remember() calls, not the clock.
		oEntry.m_tStarted      = 133500000000000000LL;
		oEntry.m_strStatement  = strStatement;
		oEntry.m_strConnection = strConnection;
		// 1500000 microseconds and 3 rows are listed as "1.50 s" and "3"; the outcome is left at
		// its default, which is listed as "Done".
		oEntry.m_nMicroseconds = 1500000;
		oEntry.m_nRows         = 3;
		CHistoryFile(App.m_oHistory.Path()).Append(oEntry);
	}

	// Tools > History with the step run in the dialog.
	static void History(UserScript& rUser, std::function<void(HWND)> fnInDialog)
	{
		// The step is queued before the command because it runs while the dialog is up. The step
		// has to close the dialog itself, and callers read what it captured once the command has
		// returned.
		rUser.Then(fnInDialog);
		Command(ID_TOOLS_HISTORY);
	}

	// Gives the texts as displayed, not the stored statements: a statement of several lines
	// appears as its first line followed by " ...".
	static std::vector<std::wstring> Listed(HWND hDialog)
	{
		std::vector<std::wstring> vStatements;

		for (int i = 0; i < ListViewCount(hDialog, IDC_HISTORY_LIST); ++i)
			vStatements.push_back(ListViewCell(hDialog, IDC_HISTORY_LIST, i, CHistoryDlg::STATEMENT_COLUMN));

		return vStatements;
	}

	// Sets the search text as typed (the box reports each change).
	static void Search(HWND hDialog, const std::wstring& strWords)
	{
		SetItemText(hDialog, IDC_HISTORY_SEARCH, strWords);
	}
};

} // namespace

TEST_F(HistoryCmdsTest, EachExecutionIsKeptAsTypedWithItsOutcomeAndWithoutTheParameterValues)
{
	Connect();
	const std::wstring strValue = L"v4lue-" + TestName();
	NoteSecret(strValue);

	// A lower bound for the entry's start time, taken before anything runs.
	FILETIME tBefore = {};
	::GetSystemTimeAsFileTime(&tBefore);

	UserScript oUser;
	oUser.Then([&](HWND hDlg)
	{
		SetItemText(hDlg, IDC_PARAM_EDIT_FIRST, strValue);
		Click(hDlg, IDOK);
	});
	// The line break and the placeholder must come back exactly as typed. An aggregate without
	// GROUP BY returns a single row however many rows it counts, hence the row count of 1 expected
	// below.
	Execute(L"SELECT count(*) AS n FROM (SELECT 1 UNION SELECT 2)\r\n WHERE '${secret}' <> ''");
	ASSERT_NE(nullptr, App.m_pQuery.get());

	oUser.Answer(IDOK);
	Execute(L"SELECT * FROM no_such_table");
	// A catalogue listing has no statement text of its own, so its entry carries a comment naming
	// the menu command.
	Command(ID_TOOLS_TABLES);

	// A driver's message that quotes a value keeps the placeholder in its place. (Not the noted
	// value: the message box, which the run logs, shows the statement as it ran.)
	const std::wstring strQuoted = L"quoted_table_value";
	oUser.Then([&](HWND hDlg)
	{
		SetItemText(hDlg, IDC_PARAM_EDIT_FIRST, strQuoted);
		Click(hDlg, IDOK);
	}).Answer(IDOK);
	// The value becomes a quoted table name, so the driver's "no such table" message repeats it.
	// That is how a parameter's value could reach the history through the message instead of the
	// statement.
	Execute(L"SELECT * FROM \"${table}\"");
	ExpectScriptDone(oUser);

	const std::vector<CHistoryEntry> vKept = Kept();
	// Three executions and the Tools > Tables command, in that order.
	ASSERT_EQ(4u, vKept.size());
	EXPECT_EQ(L"HY000 - [SQLite]no such table: ${table} (1)", vKept[3].m_strMessage);
	// Box 0 reported no_such_table; box 1 is this failure, and it shows the real value while the
	// stored message shows ${table}.
	EXPECT_NE(std::wstring::npos, oUser.m_vBoxes.at(1).m_strText.find(strQuoted));

	EXPECT_EQ(L"SELECT count(*) AS n FROM (SELECT 1 UNION SELECT 2)\r\n WHERE '${secret}' <> ''", vKept[0].m_strStatement);
	EXPECT_EQ(L"Sales", vKept[0].m_strConnection);
	EXPECT_EQ(CHistoryEntry::DONE, vKept[0].m_eOutcome);
	EXPECT_EQ(1, vKept[0].m_nRows);
	EXPECT_GT(vKept[0].m_nMicroseconds, 0);
	// FILETIME comes as two 32-bit halves. The high half is widened before the shift, since
	// shifting a 32-bit value by 32 is undefined.
	EXPECT_GE(vKept[0].m_tStarted, (static_cast<int64_t>(tBefore.dwHighDateTime) << 32) | tBefore.dwLowDateTime);

	EXPECT_EQ(L"SELECT * FROM no_such_table", vKept[1].m_strStatement);
	EXPECT_EQ(CHistoryEntry::FAILED, vKept[1].m_eOutcome);
	EXPECT_NE(std::wstring::npos, vKept[1].m_strMessage.find(L"no such table")) << OdbcTest::Narrow(vKept[1].m_strMessage);
	EXPECT_EQ(std::wstring::npos, vKept[1].m_strMessage.find(L'\n'));

	EXPECT_EQ(L"-- Tools > Tables", vKept[2].m_strStatement);
	EXPECT_EQ(CHistoryEntry::DONE, vKept[2].m_eOutcome);

	// The values are nowhere in the file, in any encoding.
	const std::string strBytes = FileBytes(App.m_oHistory.Path());
	EXPECT_EQ(std::string::npos, strBytes.find(OdbcTest::Narrow(strQuoted)));
	EXPECT_EQ(std::string::npos, strBytes.find(OdbcTest::Narrow(strValue)));
	const std::wstring strWide = strValue;
	// wchar_t is two bytes on Windows, so this searches for the value's raw UTF-16 bytes.
	EXPECT_EQ(std::string::npos, strBytes.find(std::string(reinterpret_cast<const char*>(strWide.data()), strWide.size() * 2)));
}

// Neither the password typed at connect time nor a parameter's value nor the connection string is
// in the history (the scan of the run's artifacts reads the file too).
TEST_F(HistoryCmdsTest, NoPasswordNoParameterValueAndNoConnectionStringReachTheFile)
{
	const std::wstring strPassword = TestPassword(OdbcTest::POSTGRES);
	const std::wstring strValue = L"p4ram-" + TestName();
	// An empty password would be "found" at position 0 of any file, so the searches below would
	// mean nothing.
	ASSERT_FALSE(strPassword.empty());
	NoteSecret(strPassword);
	NoteSecret(strValue);

	const CConConfig oConfig = TestConnection(OdbcTest::POSTGRES, L"Server");
	AddConnection(oConfig);

	UserScript oUser;
	// Connecting through the dialog, not OpenConnection(), makes the password take the path it
	// takes when a user types it.
	oUser.Then([&](HWND hDlg)
	{
		Type(hDlg, IDC_PASSWORD, strPassword);
		Click(hDlg, IDOK);
	});
	Command(ID_DB_CONNECT);
	ASSERT_TRUE(App.m_oConnection.IsOpen()) << oUser.Seen();

	oUser.Then([&](HWND hDlg)
	{
		SetItemText(hDlg, IDC_PARAM_EDIT_FIRST, strValue);
		Click(hDlg, IDOK);
	});
	Execute(L"SELECT count(*) AS n FROM pg_class WHERE relname = '${name}'");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	ExpectScriptDone(oUser);

	const std::vector<CHistoryEntry> vKept = Kept();
	ASSERT_EQ(1u, vKept.size());
	EXPECT_EQ(L"Server", vKept[0].m_strConnection);

	const std::string strBytes = FileBytes(App.m_oHistory.Path());
	// Rebuilt with the password just typed, so it is the complete string to look for; the "PWD="
	// search below also catches a part of it or one put together differently.
	const std::string strString = OdbcTest::Narrow(App.m_pCurrConConfig->ConnectionString(oConfig.m_strLogin, strPassword.c_str()).c_str());

	for (const std::wstring& strSecret : { strPassword, strValue })
	{
		EXPECT_EQ(std::string::npos, strBytes.find(OdbcTest::Narrow(strSecret)));
		EXPECT_EQ(std::string::npos, strBytes.find(std::string(reinterpret_cast<const char*>(strSecret.data()), strSecret.size() * 2)));
	}

	EXPECT_EQ(std::string::npos, strBytes.find(strString));
	EXPECT_EQ(std::string::npos, strBytes.find("PWD="));
	EXPECT_EQ(std::string::npos, strBytes.find(OdbcTest::Narrow(oConfig.m_strLogin.c_str())));
}

TEST_F(HistoryCmdsTest, ACancelledStatementIsKeptAsCancelled)
{
	Connect();

	UserScript oUser;
	oUser.Progress([](HWND hDialog)
	{
		// The delay lets the statement get under way. The click is posted, not sent, so the
		// progress dialog receives it from its message queue as it would a real click.
		UserScript::Delay(300, [hDialog]
		{
			::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
				reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDCANCEL)));
		});
	}).Answer(IDOK);
	Execute(OdbcTest::SQLITE.Slow(30));

	const std::vector<CHistoryEntry> vKept = Kept();
	ASSERT_EQ(1u, vKept.size());
	EXPECT_EQ(CHistoryEntry::CANCELLED, vKept[0].m_eOutcome);
	EXPECT_EQ(OdbcTest::SQLITE.Slow(30), vKept[0].m_strStatement);
}

TEST_F(HistoryCmdsTest, TurnedOffInOptionsNothingIsAddedAndTheFileStays)
{
	Connect();
	Execute(L"SELECT 'kept' AS k");
	ASSERT_EQ(1u, Kept().size());

	UserScript oUser;
	oUser.Then([](HWND hDlg)
	{
		// The click below toggles the box, so it turns the history off only if the box starts
		// checked.
		EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(hDlg, IDC_KEEP_HISTORY));
		Click(hDlg, IDC_KEEP_HISTORY);
		Click(hDlg, IDOK);
	});
	Command(ID_TOOLS_OPTIONS);
	EXPECT_FALSE(App.m_bKeepHistory);

	Execute(L"SELECT 'not kept' AS k");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	ASSERT_EQ(1u, Kept().size());
	EXPECT_EQ(L"SELECT 'kept' AS k", Kept()[0].m_strStatement);

	// The setting is saved, and read back as the next start reads it.
	ASSERT_TRUE(Close());
	EXPECT_EQ(L"0", StoredValues(SettingsKey()).at(L"Main/KeepHistory"));
	// Set to the opposite of the stored value, so that false after loading can only have come from
	// the store.
	App.m_bKeepHistory = true;
	{
		ConfigTest::DefaultIniLock oLock;
		App.LoadConfig();
	}
	EXPECT_FALSE(App.m_bKeepHistory);
}

TEST_F(HistoryCmdsTest, TheToolsMenuAndCtrlHOpenIt)
{
	EXPECT_EQ(L"&History...\tCtrl+H", MenuText(ID_TOOLS_HISTORY));
	EXPECT_TRUE(MenuEnabled(ID_TOOLS_HISTORY));

	// Ctrl+H in the editor, through the program's own message filters.
	UserScript oUser;
	std::wstring strCaption;
	oUser.Then([&](HWND hDialog)
	{
		strCaption = Text(hDialog);
		Click(hDialog, IDCANCEL);
	});

	BYTE aKeys[256] = {};
	::GetKeyboardState(aKeys);
	// 0x80 is the "key is down" bit. A posted WM_KEYDOWN does not change the thread's key state,
	// so without this the H would arrive as a plain letter.
	aKeys[VK_CONTROL] = 0x80;
	::SetKeyboardState(aKeys);
	::PostMessageW(MainDlg().Editor().Handle(), WM_KEYDOWN, 'H', 0);
	Pump();
	// Ctrl is released again, or later keys in this thread would still be taken as Ctrl
	// combinations.
	aKeys[VK_CONTROL] = 0;
	::SetKeyboardState(aKeys);

	ExpectScriptDone(oUser);
	EXPECT_EQ(L"History", strCaption);
}

TEST_F(HistoryCmdsTest, TheListFiltersAsTypedAndKeepsToTheOpenConnection)
{
	Remember(L"SELECT name FROM customers", L"Sales");
	Remember(L"SELECT * FROM orders\r\nWHERE id = ${id}", L"Sales");
	Remember(L"SELECT * FROM Orders_Lab", L"Lab");
	Connect(L"Sales");

	UserScript oUser;
	std::vector<std::wstring> vSales, vAll, vOrders, vBoth, vNone;
	std::wstring strRow, strCount;
	bool bChecked = false;

	History(oUser, [&](HWND hDialog)
	{
		bChecked = ::IsDlgButtonChecked(hDialog, IDC_HISTORY_THIS_CONNECTION) == BST_CHECKED;
		vSales = Listed(hDialog);
		Click(hDialog, IDC_HISTORY_THIS_CONNECTION);
		vAll = Listed(hDialog);
		// With the filter off the order is Orders_Lab, orders, customers, so row 1 is the two-line
		// Sales statement.
		strRow = ListViewRows(hDialog, IDC_HISTORY_LIST, 6).at(1);
		// Upper case finds both "orders" and "Orders_Lab": the search ignores case.
		Search(hDialog, L"ORDERS");
		vOrders = Listed(hDialog);
		// Both words must occur, and the double space adds no empty word. "id" stands only in the
		// second line of the Sales statement, which the list does not display, so the search
		// covers the whole text.
		Search(hDialog, L"orders  id");
		vBoth = Listed(hDialog);
		strCount = ItemText(hDialog, IDC_HISTORY_COUNT);
		Search(hDialog, L"orders nothing");
		vNone = Listed(hDialog);
		EXPECT_FALSE(IsItemEnabled(hDialog, IDOK));
		Click(hDialog, IDCANCEL);
	});

	ExpectScriptDone(oUser);
	EXPECT_TRUE(bChecked);
	EXPECT_EQ((std::vector<std::wstring>{ L"SELECT * FROM orders ...", L"SELECT name FROM customers" }), vSales);
	EXPECT_EQ(3u, vAll.size());
	EXPECT_EQ(L"SELECT * FROM Orders_Lab", vAll.at(0));
	EXPECT_NE(std::wstring::npos, strRow.find(L"|Sales|1.50 s|3|Done|SELECT * FROM orders ...")) << OdbcTest::Narrow(strRow);
	EXPECT_EQ((std::vector<std::wstring>{ L"SELECT * FROM Orders_Lab", L"SELECT * FROM orders ..." }), vOrders);
	EXPECT_EQ(std::vector<std::wstring>{ L"SELECT * FROM orders ..." }, vBoth);
	EXPECT_EQ(L"1 of 3 statements", strCount);
	EXPECT_TRUE(vNone.empty());
	EXPECT_EQ(L"", Query());
}

TEST_F(HistoryCmdsTest, EnterPutsTheStatementInPlaceOfTheSelectionAsOneUndoStep)
{
	Remember(L"SELECT 'older'", L"");
	Remember(L"SELECT *\r\nFROM t", L"");
	SetQuery(L"-- a\r\n", 6, 6);
	App.m_bModified = false;
	// Typed, with the caret after the typing: the paste there is a step of its own all the same.
	TypeQuery(L"SELECT 1");
	// Cleared again after the typing, so that the flag seen below was set by the paste.
	App.m_bModified = false;

	UserScript oUser;
	History(oUser, [](HWND hDialog)
	{
		// No connection is open in this test, so there is nothing to filter by.
		EXPECT_FALSE(IsItemEnabled(hDialog, IDC_HISTORY_THIS_CONNECTION));
		// The newest entry is selected from the start, so Enter alone inserts "SELECT *\r\nFROM
		// t".
		EXPECT_EQ(0, ListViewSelection(hDialog, IDC_HISTORY_LIST));
		// Enter in the search box, through the dialog's own keyboard handling.
		::PostMessageW(::GetDlgItem(hDialog, IDC_HISTORY_SEARCH), WM_KEYDOWN, VK_RETURN, 0);
	});

	ExpectScriptDone(oUser);
	EXPECT_EQ(L"-- a\r\nSELECT 1SELECT *\r\nFROM t", Query());
	EXPECT_TRUE(App.m_bModified);
	EXPECT_EQ(CAppDlg::QUERY_PAGE, MainDlg().CurrentPage());

	// One Undo takes the paste back whole, and only the paste.
	MainDlg().Editor().SendMessage(EM_UNDO);
	EXPECT_EQ(L"-- a\r\nSELECT 1", Query());

	// A double click on the older one takes the place of the selection.
	MainDlg().Editor().SendMessage(EM_SETSEL, 6, 14);
	// "-- a" and its line break take 6 characters and "SELECT 1" another 8, so 6 to 14 selects
	// just the typed statement. Item 1 is the older entry.
	History(oUser, [](HWND hDialog) { DoubleClickListViewItem(hDialog, IDC_HISTORY_LIST, 1); });
	ExpectScriptDone(oUser);
	EXPECT_EQ(L"-- a\r\nSELECT 'older'", Query());
	MainDlg().Editor().SendMessage(EM_UNDO);
	EXPECT_EQ(L"-- a\r\nSELECT 1", Query());
}

TEST_F(HistoryCmdsTest, DeleteRemovesTheSelectedEntryAndClearAsksFirst)
{
	Remember(L"SELECT 1", L"");
	Remember(L"SELECT 2", L"");
	Remember(L"SELECT 3", L"");

	UserScript oUser;
	std::vector<std::wstring> vAfterDelete, vAfterNo, vAfterYes;
	// Neither an item's index nor -1 for no selection, so a step that never ran cannot pass for a
	// result.
	int nSelected = -2;

	History(oUser, [&](HWND hDialog)
	{
		// The Delete key on the list removes the second entry.
		LVITEMW oItem = {};
		oItem.stateMask = oItem.state = LVIS_SELECTED | LVIS_FOCUSED;
		::SendDlgItemMessageW(hDialog, IDC_HISTORY_LIST, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&oItem));
		PressKey(hDialog, IDC_HISTORY_LIST, VK_DELETE);
		vAfterDelete = Listed(hDialog);
		// Deleting "SELECT 2" at index 1 moves "SELECT 1" up into its place, and the selection
		// stays at index 1.
		nSelected = ListViewSelection(hDialog, IDC_HISTORY_LIST);

		// One answer for each click on Clear: the first is refused and must leave the list as it
		// was, the second empties it.
		oUser.Answer(IDNO).Answer(IDYES);
		Click(hDialog, IDC_HISTORY_CLEAR);
		vAfterNo = Listed(hDialog);
		Click(hDialog, IDC_HISTORY_CLEAR);
		vAfterYes = Listed(hDialog);
		EXPECT_FALSE(IsItemEnabled(hDialog, IDC_HISTORY_CLEAR));
		Click(hDialog, IDCANCEL);
	});

	ExpectScriptDone(oUser);
	EXPECT_EQ((std::vector<std::wstring>{ L"SELECT 3", L"SELECT 1" }), vAfterDelete);
	EXPECT_EQ(1, nSelected);
	EXPECT_EQ(vAfterDelete, vAfterNo);
	ASSERT_EQ(2u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"Remove every statement from the history?\n\nThis cannot be undone.", oUser.m_vBoxes[0].m_strText);
	EXPECT_TRUE(vAfterYes.empty());
	EXPECT_TRUE(Kept().empty());
	EXPECT_EQ(L"", Query());
}

// The history as the program finds it at start-up.
class HistoryStartTest : public HistoryCmdsTest
{
protected:
	// Skips HistoryCmdsTest::SetUp() on purpose, so the program is not open yet; each test calls
	// Open() itself once the file is as it wants it.
	void SetUp() override
	{
		AppTest::SetUp();
	}
};

TEST_F(HistoryStartTest, ADamagedHistoryNeitherStopsTheStartNorTheListOfWhatIsWhole)
{
	Remember(L"SELECT 'whole'", L"");
	Remember(L"SELECT 'torn'", L"");
	const std::string strBytes = FileBytes(App.m_oHistory.Path());
	// Dropping the last 5 bytes damages only the newest entry, as a write cut short would; the one
	// before it stays complete.
	WriteFileBytes(App.m_oHistory.Path(), strBytes.substr(0, strBytes.size() - 5));

	ASSERT_TRUE(Open());
	Connect();
	// This entry is appended behind the torn one and must still be readable: the damage may cost
	// 'torn' but not what follows it.
	Execute(L"SELECT 'after' AS a");

	UserScript oUser;
	std::vector<std::wstring> vListed;
	History(oUser, [&](HWND hDialog)
	{
		// The remembered entries have no connection name, so they appear only with the filter for
		// "Sales" off.
		Click(hDialog, IDC_HISTORY_THIS_CONNECTION);
		vListed = Listed(hDialog);
		Click(hDialog, IDCANCEL);
	});

	ExpectScriptDone(oUser);
	EXPECT_EQ((std::vector<std::wstring>{ L"SELECT 'after' AS a", L"SELECT 'whole'" }), vListed);
}
