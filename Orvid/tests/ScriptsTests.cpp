// The open connection's scripts folder as Execute menu items, with real folders and files.
#include "OrvidTestSupport.hpp"

using namespace OrvidTest;

namespace
{

// Fixture for the script commands. The window is open but not yet connected after SetUp: a test
// first writes its files and then calls Connect, which is when the menu is filled from the folder.
class ScriptsTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		m_strDir = ScratchDir() + L"\\" + TestName();
		// Scripts left by an earlier run would add menu items and upset the counts.
		FreshFolder(m_strDir);
	}

	std::wstring WriteScript(const wchar_t* pszName, const char* pszText)
	{
		const std::wstring strPath = m_strDir + L"\\" + pszName;
		WriteFileBytes(strPath, pszText);
		return strPath;
	}

	// Connects to a SQLite connection whose scripts folder is the given one.
	void Connect(const std::wstring& strScripts)
	{
		// The connection's name is what the window title shows in brackets.
		CConConfig oConfig = TestConnection(OdbcTest::SQLITE, L"Scripts");
		oConfig.m_strScriptsDir = strScripts.c_str();

		App.m_AppCmds.OpenConnection(AddConnection(oConfig), L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	// The items after the Execute menu's separator: (command, text).
	static std::vector<std::pair<UINT, std::wstring>> ScriptItems()
	{
		std::vector<std::pair<UINT, std::wstring>> vItems;
		// Position 2 is the Execute menu; its positions 0 to 2 are the fixed part that ends with
		// the separator, so the scripts start at 3. Without scripts the loop does not run and the
		// list is empty.
		HMENU hExecute = ::GetSubMenu(App.m_AppWnd.Menu()->Handle(), 2);

		for (int i = 3; i < ::GetMenuItemCount(hExecute); ++i)
		{
			wchar_t szText[256] = L"";
			::GetMenuStringW(hExecute, i, szText, 256, MF_BYPOSITION);
			vItems.push_back(std::make_pair(::GetMenuItemID(hExecute, i), std::wstring(szText)));
		}

		return vItems;
	}

	std::wstring m_strDir;
};

typedef std::vector<std::pair<UINT, std::wstring>> Items;

} // namespace

TEST_F(ScriptsTest, EverySqlFileDirectlyInTheFolderBecomesACommandThatRunsIt)
{
	// Of the four entries two qualify: b.txt has another extension and x.sql is a folder, while
	// c.SQL counts despite its capitals.
	WriteScript(L"a.sql", "SELECT 'from a' AS source");
	WriteScript(L"b.txt", "SELECT 'from b'");
	WriteScript(L"c.SQL", "SELECT 'from c' AS source");
	::CreateDirectoryW((m_strDir + L"\\x.sql").c_str(), nullptr);

	Connect(m_strDir);

	const Items vItems = ScriptItems();
	ASSERT_EQ(2u, vItems.size());

	// The folder's order decides the numbers; both are listed whatever the order.
	const bool bAFirst = (vItems[0].second == L"a");
	// The commands are numbered from 305 in the order listed, and the texts are the file names
	// without their extension.
	EXPECT_EQ((Items{ { 305, bAFirst ? L"a" : L"c" }, { 306, bAFirst ? L"c" : L"a" } }), vItems);
	EXPECT_TRUE(MenuEnabled(305));
	EXPECT_TRUE(MenuEnabled(306));
	EXPECT_EQ(CString(L"Execute this script"), App.m_AppCmds.CmdHintStr(306));
	EXPECT_EQ(2, App.m_oScripts.RowCount());

	// Runs c.SQL under whichever number it got, to show that a command is tied to its own file.
	Command(bAFirst ? 306 : 305);

	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"from c", Cell(0, 1));
	EXPECT_EQ(0, App.m_strQueryFile.Compare((m_strDir + L"\\c.SQL").c_str(), true));
	EXPECT_EQ(L"Orvid [Scripts] - [c.SQL]", Title());
}

TEST_F(ScriptsTest, AHundredScriptsListTheFirstNinetyFiveAndLeaveTheResultsCommandsAlone)
{
	for (int i = 0; i < 100; ++i)
		WriteScript((L"s" + std::to_wstring(i) + L".sql").c_str(), "SELECT 1");

	Connect(m_strDir);

	const Items vItems = ScriptItems();
	ASSERT_EQ(95u, vItems.size());
	EXPECT_EQ(305u, vItems.front().first);
	// 305 to 399 makes 95 commands, so five of the hundred files get none.
	EXPECT_EQ(399u, vItems.back().first);
	// The Find command keeps its own text and stays disabled, as no query has been executed.
	EXPECT_EQ(L"&Find...\tCtrl+F3", MenuText(ID_RESULTS_FIND));
	EXPECT_FALSE(MenuEnabled(ID_RESULTS_FIND));
}

TEST_F(ScriptsTest, DisconnectingRemovesTheItemsAndFoldersThatAreNoneGiveNone)
{
	WriteScript(L"a.sql", "SELECT 1");

	Connect(m_strDir);
	EXPECT_EQ(1u, ScriptItems().size());

	Command(ID_DB_DISCONNECT);
	EXPECT_TRUE(ScriptItems().empty());
	EXPECT_EQ(0, App.m_oScripts.RowCount());

	// A folder that does not exist does not keep the connection from opening, which Connect
	// asserts.
	Connect(m_strDir + L"\\missing");
	EXPECT_TRUE(ScriptItems().empty());

	Connect(L"");
	EXPECT_TRUE(ScriptItems().empty());
}

TEST_F(ScriptsTest, SaveAsIntoTheFolderAddsTheNewScript)
{
	UserScript oUser;

	WriteScript(L"a.sql", "SELECT 1");
	Connect(m_strDir);
	ASSERT_EQ(1u, ScriptItems().size());

	TypeQuery(L"SELECT 2");
	oUser.ChooseFile(m_strDir + L"\\new.sql");
	Command(ID_QUERY_SAVEAS);

	// The list is read again after the save, without reconnecting. The new item may come first or
	// second, as the folder's order decides.
	const Items vItems = ScriptItems();
	ASSERT_EQ(2u, vItems.size());
	EXPECT_TRUE((vItems[0].second == L"new") || (vItems[1].second == L"new"));
	EXPECT_TRUE(oUser.m_vUnexpected.empty());
}

TEST_F(ScriptsTest, AModifiedQueryIsOfferedForSavingBeforeAScriptReplacesIt)
{
	UserScript oUser;

	WriteScript(L"a.sql", "SELECT 'a' AS v");
	Connect(m_strDir);
	TypeQuery(L"my work");

	// Cancel stops the command altogether: the text stays and nothing is executed.
	oUser.Answer(IDCANCEL);
	Command(305);
	EXPECT_EQ(L"my work", Query());
	EXPECT_EQ(nullptr, App.m_pQuery.get());

	// No gives up the typed text, so the script is loaded in its place and run.
	oUser.Answer(IDNO);
	Command(305);
	EXPECT_EQ(L"SELECT 'a' AS v", Query());
	ASSERT_NE(nullptr, App.m_pQuery.get());
}
