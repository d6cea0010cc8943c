// The connection dialogs as the user meets them through the Database menu: Open Database, Manage
// Databases, Configure Connection, Select DSN and Select Driver, filled in, confirmed and cancelled,
// and read back as they show.
#include "OrvidTestSupport.hpp"

using namespace OrvidTest;

namespace
{

// Follows the order of the stored list, without sorting, so a comparison also checks the order.
std::vector<std::wstring> Names()
{
	std::vector<std::wstring> vNames;

	for (const Core::SharedPtr<CConConfig>& pConfig : App.m_apConConfigs)
		vNames.push_back(OdbcTest::Wide(pConfig->m_strName));

	return vNames;
}

// Compares the fields one by one; a field added to CConConfig has to be added here too, or a
// difference in it goes unnoticed.
bool SameConfig(const CConConfig& rLeft, const CConConfig& rRight)
{
	return (rLeft.m_strName == rRight.m_strName) && (rLeft.m_strDSN == rRight.m_strDSN)
	    && (rLeft.m_strDriver == rRight.m_strDriver) && (rLeft.m_strServer == rRight.m_strServer)
	    && (rLeft.m_strDatabase == rRight.m_strDatabase) && (rLeft.m_strFile == rRight.m_strFile)
	    && (rLeft.m_eSecurity == rRight.m_eSecurity) && (rLeft.m_strLogin == rRight.m_strLogin)
	    && (rLeft.m_strScriptsDir == rRight.m_strScriptsDir);
}

// The edits of the Configure Connection dialog.
const int CONFIG_EDITS[] =
{
	IDC_CFG_NAME, IDC_CFG_DSN, IDC_CFG_DRIVER, IDC_CFG_SERVER, IDC_CFG_DATABASE, IDC_CFG_FILE,
	IDC_CFG_LOGIN, IDC_CFG_SCRIPTS,
};

// Gives each dialog test a running application window. The ASSERT ends the set-up when the window
// does not open, and GoogleTest then skips the test body.
class DialogTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());
	}
};

} // namespace

// ---- All of them ---------------------------------------------------------------------------

namespace
{

// EnumChildWindows callback; lParam carries the address of the caller's key vector. A text such as
// "&Save && &Close" adds 's' and 'c', since the doubled ampersand is a literal one.
BOOL CALLBACK AddMnemonic(HWND hChild, LPARAM lParam)
{
	std::vector<wchar_t>& vKeys = *reinterpret_cast<std::vector<wchar_t>*>(lParam);
	const std::wstring strText = Text(hChild);

	// Written as i + 1 < size() so that an empty text does not wrap the unsigned size below zero.
	// A lone '&' at the end has no key and is passed over.
	for (size_t i = 0; i + 1 < strText.size(); ++i)
	{
		if (strText[i] != L'&')
			continue;

		if (strText[i + 1] != L'&')
			vKeys.push_back(towlower(strText[i + 1]));
		// Steps over the character after the '&' as well. Without it the second half of "&&" would
		// be taken for the start of another key.
		++i;
	}

	// Returning FALSE would stop the enumeration at this control.
	return TRUE;
}

// The caption and the Alt+ keys of a dialog's controls, sorted.
std::wstring Mnemonics(HWND hDlg)
{
	std::vector<wchar_t> vKeys;

	::EnumChildWindows(hDlg, &AddMnemonic, reinterpret_cast<LPARAM>(&vKeys));
	// Windows are enumerated in an order of their own, so sorting makes the result comparable and
	// puts a repeated key side by side.
	std::sort(vKeys.begin(), vKeys.end());

	return Text(hDlg) + L":" + std::wstring(vKeys.begin(), vKeys.end());
}

} // namespace

// Each Alt+ key of a dialog reaches one control.
TEST_F(DialogTest, EveryAltKeyOfTheConnectionDialogsIsItsOwn)
{
	UserScript oUser;
	std::vector<std::wstring> vSeen;

	AddConnection(DsnConnection(L"A", L"OrvidTestSQLite"));

	// Open Database presses Manage, Manage presses Add, and Configure Connection, with 0, presses
	// nothing. Each Click returns only when the dialog it opened has closed, so the three steps
	// nest and the Cancels unwind from the innermost dialog outwards.
	for (int nButton : { IDC_CONNECT_MANAGE, IDC_MANAGE_ADD, 0 })
	{
		// nButton is captured by value because the loop variable is gone by the time the step
		// runs.
		oUser.Then([&vSeen, nButton](HWND hDlg)
		{
			// Recorded before the click, so the entries run from the outermost dialog to the
			// innermost.
			vSeen.push_back(Mnemonics(hDlg));
			if (nButton != 0)
				Click(hDlg, nButton);
			Click(hDlg, IDCANCEL);
		});
	}

	Command(ID_DB_CONNECT);
	ExpectScriptDone(oUser);

	// Sorted, so a key used twice shows twice.
	const std::vector<std::wstring> vExpected =
	{
		L"Open Database:dlmp",
		L"Manage Databases:ade",
		L"Configure Connection:cdflnprsv",
	};

	EXPECT_EQ(vExpected, vSeen);
}

// ---- Open Database -------------------------------------------------------------------------

TEST_F(DialogTest, OpenDatabaseWithoutConnectionsIsGreyUntilManageAddsOne)
{
	UserScript oUser;
	std::wstring strCaption;
	std::vector<std::wstring> vBefore, vAfter;
	std::wstring strSelected;
	// Each flag starts as the opposite of what is expected, so a step that did not run fails the
	// checks as well.
	bool bOkBefore = true, bOkAfter = false, bLoginBefore = true, bPasswordBefore = true;

	oUser.Then([&](HWND hDlg)
	{
		strCaption      = Text(hDlg);
		vBefore         = ComboItems(hDlg, IDC_CONNECT_DATABASE);
		bOkBefore       = IsItemEnabled(hDlg, IDOK);
		bLoginBefore    = IsItemEnabled(hDlg, IDC_LOGIN);
		bPasswordBefore = IsItemEnabled(hDlg, IDC_PASSWORD);

		// The next two steps run inside this call. When it returns, Manage Databases has been
		// confirmed, and the reads below see the refilled list.
		Click(hDlg, IDC_CONNECT_MANAGE);

		vAfter      = ComboItems(hDlg, IDC_CONNECT_DATABASE);
		strSelected = ComboSelection(hDlg, IDC_CONNECT_DATABASE);
		bOkAfter    = IsItemEnabled(hDlg, IDOK);
		Click(hDlg, IDCANCEL);
	});
	oUser.Then([&](HWND hManage)
	{
		// Runs the Configure Connection step and comes back with the new record in the list; the
		// OK after it hands the list over to the application.
		Click(hManage, IDC_MANAGE_ADD);
		Click(hManage, IDOK);
	});
	oUser.Then([&](HWND hConfig)
	{
		Type(hConfig, IDC_CFG_NAME, L"Local");
		Type(hConfig, IDC_CFG_DSN, L"OrvidTestSQLite");
		Click(hConfig, IDOK);
	});

	Command(ID_DB_CONNECT);

	EXPECT_EQ(L"Open Database", strCaption);
	EXPECT_TRUE(vBefore.empty());
	EXPECT_FALSE(bOkBefore);
	EXPECT_FALSE(bLoginBefore);
	EXPECT_FALSE(bPasswordBefore);
	EXPECT_EQ(std::vector<std::wstring>{ L"Local" }, vAfter);
	// Nothing was picked by hand: after Manage the dialog selects the new entry itself, and that
	// is what enables OK.
	EXPECT_EQ(L"Local", strSelected);
	EXPECT_TRUE(bOkAfter);
	ExpectScriptDone(oUser);

	// Manage was confirmed: the list is the new one; Open Database was cancelled.
	EXPECT_EQ(std::vector<std::wstring>{ L"Local" }, Names());
	EXPECT_FALSE(App.m_oConnection.IsOpen());
}


// Manage Databases opened from Open Database belongs to it: Open Database cannot be used
// meanwhile (confirmed, it would pick from a list about to be replaced), and the main window goes
// on waiting for it when Manage closes.
TEST_F(DialogTest, ManageFromOpenDatabaseBelongsToItAndTheMainWindowWaits)
{
	UserScript oUser;
	HWND hConnect = NULL, hOwner = NULL, hActiveAfter = NULL;
	// These too start opposite to the expected values, so an unused step cannot pass.
	bool bConnectDuring = true, bMainDuring = true, bConnectAfter = false, bMainAfter = true;
	const HWND hMain = App.m_AppWnd.Handle();

	AddConnection(DsnConnection(L"A", L"OrvidTestSQLite"));

	oUser.Then([&](HWND hDlg)
	{
		// Stored before the click, because the Manage step that runs inside it asks whether this
		// window is enabled.
		hConnect = hDlg;
		Click(hDlg, IDC_CONNECT_MANAGE);
		// Manage is closed at this point but Open Database is still modal: it must be usable again
		// while the main window stays disabled.
		bConnectAfter = ::IsWindowEnabled(hDlg) != FALSE;
		bMainAfter    = ::IsWindowEnabled(hMain) != FALSE;
		hActiveAfter  = ::GetActiveWindow();
		Click(hDlg, IDCANCEL);
	});
	oUser.Then([&](HWND hManage)
	{
		// The owner, not the parent: a dialog is a top-level window, and its owner shows which
		// window it belongs to.
		hOwner         = ::GetWindow(hManage, GW_OWNER);
		bConnectDuring = ::IsWindowEnabled(hConnect) != FALSE;
		bMainDuring    = ::IsWindowEnabled(hMain) != FALSE;
		Click(hManage, IDOK);
	});

	Command(ID_DB_CONNECT);
	ExpectScriptDone(oUser);

	EXPECT_EQ(hConnect, hOwner);
	EXPECT_FALSE(bConnectDuring);
	EXPECT_FALSE(bMainDuring);
	EXPECT_TRUE(bConnectAfter);
	EXPECT_FALSE(bMainAfter);
	// Other test programs may take the activation; the main window must not.
	EXPECT_NE(hMain, hActiveAfter);
	// With both dialogs closed the main window must be enabled again; left disabled, it would take
	// no more input.
	EXPECT_TRUE(::IsWindowEnabled(hMain) != FALSE);
}

namespace
{

// A saved connection's security and what the Open Database dialog makes of it.
struct SecurityCase
{
	const char* m_pszName;
	int         m_eSecurity;
	// Whether the login and password boxes are enabled, and also whether the focus starts in the
	// password box.
	bool        m_bLoginUsable;
};

void PrintTo(const SecurityCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

const SecurityCase SECURITY_CASES[] =
{
	{ "None",    CConConfig::SECURITY_NONE,    false },
	{ "Login",   CConConfig::SECURITY_LOGIN,   true },
	{ "Trusted", CConConfig::SECURITY_TRUSTED, false },
};

// Joins the dialog set-up with the parameter, so each security value gets a freshly opened
// application.
class OpenDatabaseSecurityTest : public DialogTest, public ::testing::WithParamInterface<SecurityCase>
{
};

std::string SecurityCaseName(const ::testing::TestParamInfo<SecurityCase>& rInfo)
{
	return rInfo.param.m_pszName;
}

} // namespace

TEST_P(OpenDatabaseSecurityTest, LoginAndPasswordAreUsableForALoginConnectionOnly)
{
	const SecurityCase& rCase = GetParam();
	UserScript oUser;
	std::wstring strLogin, strPassword;
	// Set to the wrong answer for the case at hand, so the checks fail if the dialog step does not
	// run.
	bool bLogin = !rCase.m_bLoginUsable, bPassword = !rCase.m_bLoginUsable;
	HWND hFocus = NULL, hPassword = NULL;

	AddConnection(DsnConnection(L"Other", L"OrvidTestSQLite"));
	// AddConnection returns the index of the record, which makes Sales the preselected one.
	// "Other" sorts before it, so a dialog that ignored the last connection would show a different
	// login.
	App.m_nLastConnection = AddConnection(DsnConnection(L"Sales", L"SalesDSN", rCase.m_eSecurity, L"ann"));

	oUser.Then([&](HWND hDlg)
	{
		strLogin    = ItemText(hDlg, IDC_LOGIN);
		strPassword = ItemText(hDlg, IDC_PASSWORD);
		bLogin      = IsItemEnabled(hDlg, IDC_LOGIN);
		bPassword   = IsItemEnabled(hDlg, IDC_PASSWORD);
		hFocus      = DialogFocus(hDlg);
		hPassword   = ::GetDlgItem(hDlg, IDC_PASSWORD);
		Click(hDlg, IDCANCEL);
	});

	Command(ID_DB_CONNECT);

	// The stored login is shown for all three security values, even where the box that holds it is
	// disabled.
	EXPECT_EQ(L"ann", strLogin);
	EXPECT_EQ(L"", strPassword);
	EXPECT_EQ(rCase.m_bLoginUsable, bLogin);
	EXPECT_EQ(rCase.m_bLoginUsable, bPassword);
	// Compares two booleans, so it checks both ways: the focus is in the password box when that is
	// usable, and somewhere else when it is not.
	EXPECT_EQ(rCase.m_bLoginUsable, hFocus == hPassword);
	ExpectScriptDone(oUser);
}

INSTANTIATE_TEST_SUITE_P(OpenDatabase, OpenDatabaseSecurityTest, ::testing::ValuesIn(SECURITY_CASES),
	SecurityCaseName);

TEST_F(DialogTest, OpenDatabaseShowsTheLoginOfTheConnectionPickedAndClearsThePassword)
{
	UserScript oUser;
	std::vector<std::wstring> vSeen;

	// The two names sort as they are added, so Down in the combo moves from Ann's to Bob's and Up
	// moves back.
	App.m_nLastConnection = AddConnection(DsnConnection(L"Ann's", L"SalesDSN", CConConfig::SECURITY_LOGIN, L"ann"));
	AddConnection(DsnConnection(L"Bob's", L"SalesDSN", CConConfig::SECURITY_TRUSTED, L"bob"));

	// What the dialog shows: selection, login, password and whether the two boxes are usable.
	auto fnSeen = [&](HWND hDlg)
	{
		// One line for each look at the dialog, for example "Bob's|bob||off|off": selection,
		// login, empty password, both boxes disabled.
		vSeen.push_back(ComboSelection(hDlg, IDC_CONNECT_DATABASE) + L"|" + ItemText(hDlg, IDC_LOGIN) + L"|"
			+ ItemText(hDlg, IDC_PASSWORD) + L"|" + (IsItemEnabled(hDlg, IDC_LOGIN) ? L"on" : L"off") + L"|"
			+ (IsItemEnabled(hDlg, IDC_PASSWORD) ? L"on" : L"off"));
	};

	oUser.Then([&](HWND hDlg)
	{
		Type(hDlg, IDC_PASSWORD, L"secret");
		fnSeen(hDlg);
		PressKey(hDlg, IDC_CONNECT_DATABASE, VK_DOWN);
		fnSeen(hDlg);
		// Going back must bring Ann's login again but not the password typed before: a password
		// belongs to one visit to a connection and is dropped when the selection moves.
		PressKey(hDlg, IDC_CONNECT_DATABASE, VK_UP);
		fnSeen(hDlg);
		Click(hDlg, IDCANCEL);
	});

	Command(ID_DB_CONNECT);

	const std::vector<std::wstring> vExpected =
	{
		L"Ann's|ann|secret|on|on",
		L"Bob's|bob||off|off",
		L"Ann's|ann||on|on",
	};

	EXPECT_EQ(vExpected, vSeen);
	ExpectScriptDone(oUser);
}

TEST_F(DialogTest, OpenDatabasePreselectsTheLastConnectionAndTheFirstAfterManage)
{
	UserScript oUser;
	std::vector<std::wstring> vItems, vSelected;

	// Stored as Beta 0, Alpha 1, Gamma 2, but shown as Alpha, Beta, Gamma. The mixed order keeps a
	// position in the combo from passing for an index into the list.
	AddConnection(TestConnection(OdbcTest::SQLITE, L"Beta"));
	AddConnection(TestConnection(OdbcTest::SQLITE, L"Alpha"));
	App.m_nLastConnection = AddConnection(TestConnection(OdbcTest::SQLITE, L"Gamma"));

	// The combo sorts the names; Manage -> OK selects the first; the user picks Beta.
	oUser.Then([&](HWND hDlg)
	{
		vItems = ComboItems(hDlg, IDC_CONNECT_DATABASE);
		vSelected.push_back(ComboSelection(hDlg, IDC_CONNECT_DATABASE));
		Click(hDlg, IDC_CONNECT_MANAGE);
		vSelected.push_back(ComboSelection(hDlg, IDC_CONNECT_DATABASE));
		// Manage has put the selection on Alpha, so one step down reaches Beta, and OK opens that
		// connection.
		PressKey(hDlg, IDC_CONNECT_DATABASE, VK_DOWN);
		Click(hDlg, IDOK);
	});
	oUser.Then([](HWND hManage) { Click(hManage, IDOK); });

	Command(ID_DB_CONNECT);

	const std::vector<std::wstring> vSorted = { L"Alpha", L"Beta", L"Gamma" };
	EXPECT_EQ(vSorted, vItems);
	EXPECT_EQ((std::vector<std::wstring>{ L"Gamma", L"Alpha" }), vSelected);
	ASSERT_TRUE(App.m_oConnection.IsOpen());
	EXPECT_EQ(L"Orvid [Beta]", Title());
	// An index into the stored list, not a position in the combo: Beta stands second in the combo
	// but was added first.
	EXPECT_EQ(0u, App.m_nLastConnection);

	// Manage from the menu forgets the last connection: Open Database then preselects the first.
	oUser.Then([](HWND hManage) { Click(hManage, IDOK); });
	Command(ID_DB_MANAGE);
	// npos stands for "no last connection". Confirming Manage may reorder or remove records, so an
	// old index could point to a different one.
	EXPECT_EQ(Core::npos, App.m_nLastConnection);

	oUser.Then([&](HWND hDlg)
	{
		vSelected.push_back(ComboSelection(hDlg, IDC_CONNECT_DATABASE));
		Click(hDlg, IDCANCEL);
	});
	Command(ID_DB_CONNECT);

	// The third entry, added by the step just run; the two before it were compared above.
	EXPECT_EQ(L"Alpha", vSelected.back());
	// Cancel leaves the open connection alone.
	EXPECT_EQ(L"Orvid [Beta]", Title());
	ExpectScriptDone(oUser);
}

TEST_F(DialogTest, OpenDatabaseTakesAHundredCharactersOfLoginAndPassword)
{
	UserScript oUser;
	std::wstring strLogin, strPassword;
	// Longer than the limit, so that the cut at 100 characters shows.
	const std::wstring strLong(150, L'x');

	// With Login security both boxes are enabled and can be typed in.
	App.m_nLastConnection = AddConnection(DsnConnection(L"Sales", L"SalesDSN", CConConfig::SECURITY_LOGIN, L""));

	oUser.Then([&](HWND hDlg)
	{
		Type(hDlg, IDC_LOGIN, strLong);
		Type(hDlg, IDC_PASSWORD, strLong);
		strLogin    = ItemText(hDlg, IDC_LOGIN);
		strPassword = ItemText(hDlg, IDC_PASSWORD);
		Click(hDlg, IDCANCEL);
	});

	Command(ID_DB_CONNECT);

	EXPECT_EQ(std::wstring(100, L'x'), strLogin);
	EXPECT_EQ(std::wstring(100, L'x'), strPassword);
	ExpectScriptDone(oUser);
}

// ---- Manage Databases ----------------------------------------------------------------------

TEST_F(DialogTest, ManageDatabasesListsNameSourceAndLocation)
{
	UserScript oUser;
	std::vector<std::wstring> vHeaders, vRows;
	std::vector<int> vWidths;
	int nSelected = -1;

	// No database is set here, so the location column has to close the gap between server and
	// file.
	CConConfig oDriver;
	oDriver.m_strName   = L"By driver";
	oDriver.m_strDriver = L"D";
	oDriver.m_strServer = L"S";
	oDriver.m_strFile   = L"F";
	AddConnection(oDriver);

	CConConfig oBoth = DsnConnection(L"DSN and driver", L"Sales");
	oBoth.m_strDriver   = L"D";
	oBoth.m_strDatabase = L"B";
	AddConnection(oBoth);

	CConConfig oEvery = DsnConnection(L"Every place", L"");
	oEvery.m_strDriver   = L"SQLite3";
	oEvery.m_strServer   = L"S";
	oEvery.m_strDatabase = L"B";
	oEvery.m_strFile     = L"F";
	AddConnection(oEvery);

	AddConnection(DsnConnection(L"DSN only", L"OrvidTestPG"));

	oUser.Then([&](HWND hDlg)
	{
		// The column titles belong to a header control inside the list view, which has to be asked
		// for its handle.
		HWND hHeader = reinterpret_cast<HWND>(::SendDlgItemMessageW(hDlg, IDC_MANAGE_LIST, LVM_GETHEADER, 0, 0));

		for (int i = 0; i < static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)); ++i)
		{
			// Declared inside the loop, so each column starts with an empty buffer and a failed
			// query cannot repeat the previous title.
			wchar_t szText[64] = L"";
			HDITEMW oItem = {};

			// The mask selects what the control fills in: without HDI_WIDTH, cxy would stay 0.
			// cchTextMax must not exceed the size of szText.
			oItem.mask       = HDI_TEXT | HDI_WIDTH;
			oItem.pszText    = szText;
			oItem.cchTextMax = 64;
			::SendMessageW(hHeader, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&oItem));
			vHeaders.push_back(szText);
			vWidths.push_back(oItem.cxy);
		}

		vRows     = ListViewRows(hDlg, IDC_MANAGE_LIST, 3);
		nSelected = ListViewSelection(hDlg, IDC_MANAGE_LIST);
		Click(hDlg, IDCANCEL);
	});

	Command(ID_DB_MANAGE);

	EXPECT_EQ((std::vector<std::wstring>{ L"Name", L"DSN/Driver", L"Server/Database" }), vHeaders);
	EXPECT_EQ((std::vector<int>{ 100, 200, 200 }), vWidths);

	// The second column shows the DSN when there is one and the driver otherwise. The third joins
	// whichever of server, database and file are set, with single spaces: S and F give "S F", all
	// three "S B F", none an empty cell.
	const std::vector<std::wstring> vExpected =
	{
		L"By driver|D|S F",
		L"DSN and driver|Sales|B",
		L"Every place|SQLite3|S B F",
		L"DSN only|OrvidTestPG|",
	};

	EXPECT_EQ(vExpected, vRows);
	// The first row is selected as soon as the dialog opens, without a click.
	EXPECT_EQ(0, nSelected);
	ExpectScriptDone(oUser);
}

TEST_F(DialogTest, ManageDatabasesDeleteSelectsTheItemInItsPlaceAndCancelKeepsTheList)
{
	UserScript oUser;
	std::vector<std::wstring> vSeen;
	int nFocusAfterLast = 0;

	for (const wchar_t* pszName : { L"A", L"B", L"C", L"D" })
		AddConnection(DsnConnection(pszName, L"DSN"));
	// Any index other than npos would do: Cancel has to leave it as it is, whereas OK resets it.
	App.m_nLastConnection = 2;

	// Keeps the record pointers from before the dialog. Comparing addresses afterwards shows that
	// the records are the same objects, which equal names alone would not prove.
	const CConConfigs apBefore = App.m_apConConfigs;

	// The names left, the selected one and whether Edit and Delete are usable.
	auto fnSeen = [&](HWND hDlg)
	{
		// Builds a line such as "ACD|C|edit|delete|add": names left, selected name, then the
		// usable buttons. A disabled button still leaves its bar, so the emptied list reads
		// "|-|||add".
		std::wstring strSeen;

		for (int i = 0; i < ListViewCount(hDlg, IDC_MANAGE_LIST); ++i)
			strSeen += ListViewCell(hDlg, IDC_MANAGE_LIST, i, 0);

		const int nSelected = ListViewSelection(hDlg, IDC_MANAGE_LIST);

		strSeen += L"|" + (nSelected < 0 ? std::wstring(L"-") : ListViewCell(hDlg, IDC_MANAGE_LIST, nSelected, 0));
		strSeen += IsItemEnabled(hDlg, IDC_MANAGE_EDIT) ? L"|edit" : L"|";
		strSeen += IsItemEnabled(hDlg, IDC_MANAGE_DELETE) ? L"|delete" : L"|";
		strSeen += IsItemEnabled(hDlg, IDC_MANAGE_ADD) ? L"|add" : L"|";
		vSeen.push_back(strSeen);
	};

	// The selection after each deletion is the item that moved into the gap, or the new last one
	// if the end was deleted: removing B from ABCD selects C, removing D from ACD selects C again.
	oUser.Then([&](HWND hDlg)
	{
		fnSeen(hDlg);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_DOWN);
		Click(hDlg, IDC_MANAGE_DELETE);		// B, in the middle
		fnSeen(hDlg);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_END);
		Click(hDlg, IDC_MANAGE_DELETE);		// D, the last
		fnSeen(hDlg);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_HOME);
		Click(hDlg, IDC_MANAGE_DELETE);		// A, the first
		fnSeen(hDlg);
		::SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(hDlg, IDC_MANAGE_DELETE)), TRUE);
		// Pressed by keyboard with the focus on Delete, because this deletion disables the very
		// button that has the focus. A disabled control gets no keys, so the dialog must move the
		// focus on.
		PressKey(hDlg, IDC_MANAGE_DELETE, VK_SPACE);	// C, the only one
		fnSeen(hDlg);
		nFocusAfterLast = ::GetDlgCtrlID(DialogFocus(hDlg));
		Click(hDlg, IDCANCEL);
	});

	Command(ID_DB_MANAGE);

	const std::vector<std::wstring> vExpected =
	{
		L"ABCD|A|edit|delete|add",
		L"ACD|C|edit|delete|add",
		L"AC|C|edit|delete|add",
		L"C|C|edit|delete|add",
		L"|-|||add",
	};

	EXPECT_EQ(vExpected, vSeen);
	// The keys still reach the dialog: the focus left the disabled Delete button for Add.
	EXPECT_EQ(IDC_MANAGE_ADD, nFocusAfterLast);
	ExpectScriptDone(oUser);

	// Cancel: the same records, untouched, and the last connection remembered.
	ASSERT_EQ(apBefore.size(), App.m_apConConfigs.size());
	// Pointer by pointer, in order: neither copies nor rearranged records would match.
	for (size_t i = 0; i < apBefore.size(); ++i)
		EXPECT_EQ(apBefore[i].get(), App.m_apConConfigs[i].get());
	EXPECT_EQ((std::vector<std::wstring>{ L"A", L"B", L"C", L"D" }), Names());
	EXPECT_EQ(2u, App.m_nLastConnection);
}

// Deselecting (a click beside the items) greys Edit and Delete; selecting again enables them.
TEST_F(DialogTest, ManageDatabasesEditAndDeleteFollowTheSelection)
{
	UserScript oUser;
	std::vector<bool> vUsable;

	AddConnection(DsnConnection(L"A", L"DSN"));
	AddConnection(DsnConnection(L"B", L"DSN"));

	oUser.Then([&](HWND hDlg)
	{
		HWND hList = ::GetDlgItem(hDlg, IDC_MANAGE_LIST);
		LVITEMW oItem = {};

		vUsable.push_back(IsItemEnabled(hDlg, IDC_MANAGE_EDIT) && IsItemEnabled(hDlg, IDC_MANAGE_DELETE));

		// The state stays 0 while the mask names the selected bit, and index -1 addresses all
		// items, so the message clears the selection of the whole list.
		oItem.stateMask = LVIS_SELECTED;
		::SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&oItem));
		// Uses || where the other two looks use &&: false here means both buttons are grey, and
		// true there means both are usable.
		vUsable.push_back(IsItemEnabled(hDlg, IDC_MANAGE_EDIT) || IsItemEnabled(hDlg, IDC_MANAGE_DELETE));

		PressKey(hDlg, IDC_MANAGE_LIST, VK_DOWN);
		vUsable.push_back(IsItemEnabled(hDlg, IDC_MANAGE_EDIT) && IsItemEnabled(hDlg, IDC_MANAGE_DELETE));
		Click(hDlg, IDCANCEL);
	});

	Command(ID_DB_MANAGE);

	EXPECT_EQ((std::vector<bool>{ true, false, true }), vUsable);
	ExpectScriptDone(oUser);
}

namespace
{

// What a person does in Manage Databases: adds a record, edits one by double-click and one with
// the Edit button, deletes one; then confirms or cancels.
void AddEditAndDelete(UserScript& rUser, std::vector<std::wstring>& vRows, std::wstring& strEdited,
	int nEnd)
{
	// Drives Manage Databases from start to end; its Add, double-click and Edit run the three
	// steps queued below, in that order. With A, B and C in the list, New goes to the end, B
	// becomes B2, A is left alone, and End then Up reaches C for deletion. vRows and strEdited are
	// held by reference, so they must outlive the command that opens the dialog.
	rUser.Then([&vRows, nEnd](HWND hDlg)
	{
		Click(hDlg, IDC_MANAGE_ADD);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_HOME);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_DOWN);
		DoubleClickListViewItem(hDlg, IDC_MANAGE_LIST, 1);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_HOME);
		Click(hDlg, IDC_MANAGE_EDIT);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_END);
		PressKey(hDlg, IDC_MANAGE_LIST, VK_UP);
		Click(hDlg, IDC_MANAGE_DELETE);
		// Read before the closing button, so it shows the dialog's own list whether nEnd confirms
		// or cancels.
		vRows = ListViewRows(hDlg, IDC_MANAGE_LIST, 3);
		Click(hDlg, nEnd);
	});
	// Add.
	rUser.Then([](HWND hConfig)
	{
		Type(hConfig, IDC_CFG_NAME, L"New");
		Type(hConfig, IDC_CFG_DRIVER, L"SQLite3");
		Type(hConfig, IDC_CFG_FILE, L"/tmp/new.db");
		Click(hConfig, IDOK);
	});
	// Double-click on B: the dialog shows B's record, renamed to B2.
	rUser.Then([&strEdited](HWND hConfig)
	{
		// Read before the new name is set, to prove that the double-click opened B and not the row
		// selected when the dialog started.
		strEdited = ItemText(hConfig, IDC_CFG_NAME) + L"|" + ItemText(hConfig, IDC_CFG_DSN);
		SetItemText(hConfig, IDC_CFG_NAME, L"B2");
		Click(hConfig, IDOK);
	});
	// Edit on A: a new server, then cancelled.
	rUser.Then([](HWND hConfig)
	{
		// Typed and then cancelled: the callers check that this server does not turn up in A's
		// record.
		Type(hConfig, IDC_CFG_SERVER, L"ignored");
		Click(hConfig, IDCANCEL);
	});
}

} // namespace

TEST_F(DialogTest, ManageDatabasesCancelledAfterAddEditAndDeleteLeavesTheListUntouched)
{
	UserScript oUser;
	std::vector<std::wstring> vRows;
	std::wstring strEdited;

	for (const wchar_t* pszName : { L"A", L"B", L"C" })
		AddConnection(DsnConnection(pszName, L"DSN"));
	App.m_nLastConnection = 1;

	// Each edit inside the dialog was accepted with its own OK, yet cancelling the outer dialog
	// has to discard them all.
	AddEditAndDelete(oUser, vRows, strEdited, IDCANCEL);
	Command(ID_DB_MANAGE);

	// The dialog showed the work: C deleted, B renamed, New added; A's cancelled edit left out.
	EXPECT_EQ(L"B|DSN", strEdited);
	EXPECT_EQ((std::vector<std::wstring>{ L"A|DSN|", L"B2|DSN|", L"New|SQLite3|/tmp/new.db" }), vRows);
	ExpectScriptDone(oUser);

	EXPECT_EQ((std::vector<std::wstring>{ L"A", L"B", L"C" }), Names());
	// Names alone would not show a change to A's other fields.
	EXPECT_TRUE(App.m_apConConfigs[0]->m_strServer.Empty());
	EXPECT_EQ(1u, App.m_nLastConnection);
}

TEST_F(DialogTest, ManageDatabasesConfirmedReplacesTheListAndForgetsTheLastConnection)
{
	UserScript oUser;
	std::vector<std::wstring> vRows;
	std::wstring strEdited;

	// A and B get a DSN that can be opened, since B is connected to below; C is only listed and
	// deleted.
	for (const wchar_t* pszName : { L"A", L"B" })
		AddConnection(DsnConnection(pszName, L"OrvidTestSQLite"));
	AddConnection(DsnConnection(L"C", L"DSN"));

	App.m_AppCmds.OpenConnection(1, L"", L"");
	ASSERT_TRUE(App.m_oConnection.IsOpen());
	// Holding a reference keeps the record alive, so its address cannot be reused by a new record
	// and the comparison further down stays meaningful.
	const Core::SharedPtr<CConConfig> pOpen = App.m_pCurrConConfig;

	AddEditAndDelete(oUser, vRows, strEdited, IDOK);
	Command(ID_DB_MANAGE);
	ExpectScriptDone(oUser);

	// Checked with ASSERT because the lines below index the list up to 2.
	ASSERT_EQ((std::vector<std::wstring>{ L"A", L"B2", L"New" }), Names());
	EXPECT_EQ(CString(L"SQLite3"), App.m_apConConfigs[2]->m_strDriver);
	EXPECT_EQ(CString(L"/tmp/new.db"), App.m_apConConfigs[2]->m_strFile);
	// The security box was not touched while adding New, so a new record starts as None.
	EXPECT_EQ(CConConfig::SECURITY_NONE, App.m_apConConfigs[2]->m_eSecurity);
	EXPECT_TRUE(App.m_apConConfigs[0]->m_strServer.Empty());
	EXPECT_EQ(Core::npos, App.m_nLastConnection);

	// The open connection keeps the record it was opened with, and the recent list its name.
	EXPECT_TRUE(App.m_oConnection.IsOpen());
	EXPECT_EQ(pOpen.get(), App.m_pCurrConConfig.get());
	// B was renamed to B2 in the list, but the title and the recent entry go on using the name the
	// connection was opened under.
	EXPECT_EQ(L"Orvid [B]", Title());
	EXPECT_EQ(L"&1 B", MenuText(ID_DB_MRU_FIRST));
}

// ---- Configure Connection ------------------------------------------------------------------

namespace
{

// What is typed into a new record and what the dialog says to it.
struct ValidityCase
{
	// Names the test case; the connection's own name is m_pszConnection, which may be empty.
	const char*    m_pszName;
	const wchar_t* m_pszConnection;
	const wchar_t* m_pszDSN;
	const wchar_t* m_pszDriver;
	const wchar_t* m_pszServer;
	const wchar_t* m_pszDatabase;
	const wchar_t* m_pszFile;
	const wchar_t* m_pszMessage;	// nullptr: accepted
};

void PrintTo(const ValidityCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

const wchar_t* const NO_NAME   = L"You must supply a name for the connection.";
const wchar_t* const NO_SOURCE = L"You must supply either a DSN or a Driver name.";
const wchar_t* const NO_PLACE  = L"You must supply either a Server or File.";

// Columns: test name, connection name, DSN, driver, server, database, file, message. The refused
// rows come first, and NothingAtAll breaks more than one rule, so it fixes that the name is
// reported first.
const ValidityCase VALIDITY_CASES[] =
{
	{ "NameEmpty",           L"",    L"Sales", L"",  L"",  L"",  L"",  NO_NAME },
	{ "NothingAtAll",        L"",    L"",      L"",  L"",  L"",  L"",  NO_NAME },
	{ "NeitherDsnNorDriver", L"n",   L"",      L"",  L"S", L"B", L"F", NO_SOURCE },
	{ "DriverAndDatabase",   L"n",   L"",      L"D", L"",  L"B", L"",  NO_PLACE },
	{ "DsnAndDriverNoPlace", L"n",   L"Sales", L"D", L"",  L"",  L"",  NO_PLACE },
	{ "DriverAndServer",     L"n",   L"",      L"D", L"S", L"",  L"",  nullptr },
	{ "DriverAndFile",       L"n",   L"",      L"D", L"",  L"",  L"F", nullptr },
	{ "DsnAndDatabase",      L"n",   L"Sales", L"",  L"",  L"B", L"",  nullptr },
	{ "DsnOnly",             L"n",   L"Sales", L"",  L"",  L"",  L"",  nullptr },
};

class ValidityTest : public DialogTest, public ::testing::WithParamInterface<ValidityCase>
{
};

std::string ValidityCaseName(const ::testing::TestParamInfo<ValidityCase>& rInfo)
{
	return rInfo.param.m_pszName;
}

} // namespace

TEST_P(ValidityTest, ConfigureConnectionChecksTheRecordBeforeItCloses)
{
	const ValidityCase& rCase = GetParam();
	// Must stay in step with apszTyped below: the same index is used for the box and for the text
	// typed into it.
	const int aIDs[] = { IDC_CFG_NAME, IDC_CFG_DSN, IDC_CFG_DRIVER, IDC_CFG_SERVER, IDC_CFG_DATABASE, IDC_CFG_FILE };
	const wchar_t* const apszTyped[] = { rCase.m_pszConnection, rCase.m_pszDSN, rCase.m_pszDriver,
		rCase.m_pszServer, rCase.m_pszDatabase, rCase.m_pszFile };
	UserScript oUser;
	std::vector<std::wstring> vAfterBox;
	bool bStillOpen = false;
	int nItems = -1;

	// The Configure step runs inside the click on Add. Counting right after it gives 1 when the
	// record was accepted and 0 when it was refused and cancelled.
	oUser.Then([&](HWND hManage)
	{
		Click(hManage, IDC_MANAGE_ADD);
		nItems = ListViewCount(hManage, IDC_MANAGE_LIST);
		Click(hManage, IDOK);
	});
	oUser.Then([&](HWND hConfig)
	{
		for (size_t i = 0; i < 6; ++i)
			Type(hConfig, aIDs[i], apszTyped[i]);

		// For a refused record the message box appears and is answered inside this call, which
		// then returns with the dialog still open.
		Click(hConfig, IDOK);

		// An accepted record closes the dialog, so its boxes can no longer be read and the step
		// ends here.
		bStillOpen = ::IsWindow(hConfig) && ::IsWindowVisible(hConfig);
		if (!bStillOpen)
			return;

		for (int nID : aIDs)
			vAfterBox.push_back(ItemText(hConfig, nID));
		// Needed for a refused record: the click on Add in the Manage step does not return until
		// this dialog is gone.
		Click(hConfig, IDCANCEL);
	});
	// Queued last because the box comes up after Manage and Configure Connection; an accepted
	// record brings no box to answer.
	if (rCase.m_pszMessage != nullptr)
		oUser.Answer(IDOK);

	Command(ID_DB_MANAGE);
	ExpectScriptDone(oUser);

	if (rCase.m_pszMessage == nullptr)
	{
		EXPECT_TRUE(oUser.m_vBoxes.empty());
		EXPECT_EQ(1, nItems);
		ASSERT_EQ(1u, App.m_apConConfigs.size());

		const CConConfig& rConfig = *App.m_apConConfigs[0];
		EXPECT_EQ(CString(rCase.m_pszConnection), rConfig.m_strName);
		EXPECT_EQ(CString(rCase.m_pszDSN), rConfig.m_strDSN);
		EXPECT_EQ(CString(rCase.m_pszDriver), rConfig.m_strDriver);
		EXPECT_EQ(CString(rCase.m_pszServer), rConfig.m_strServer);
		EXPECT_EQ(CString(rCase.m_pszDatabase), rConfig.m_strDatabase);
		EXPECT_EQ(CString(rCase.m_pszFile), rConfig.m_strFile);
		return;
	}

	// The message over the dialog, which stays open with everything as typed.
	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(rCase.m_pszMessage, oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(L"Orvid", oUser.m_vBoxes[0].m_strCaption);
	EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), oUser.m_vBoxes[0].m_nIcon);
	ASSERT_TRUE(bStillOpen);
	// Compares all six boxes in typing order, so a refusal that cleared or altered one of them
	// would show.
	EXPECT_EQ(std::vector<std::wstring>(apszTyped, apszTyped + 6), vAfterBox);
	EXPECT_EQ(0, nItems);
	EXPECT_TRUE(App.m_apConConfigs.empty());
}

INSTANTIATE_TEST_SUITE_P(ConfigureConnection, ValidityTest, ::testing::ValuesIn(VALIDITY_CASES), ValidityCaseName);

TEST_F(DialogTest, ConfigureConnectionSecurityListAndTheLoginBox)
{
	UserScript oUser;
	std::vector<std::wstring> vItems, vSeen;

	AddConnection(DsnConnection(L"Login one", L"DSN", CConConfig::SECURITY_LOGIN, L"ann"));
	// 7 is none of the three security constants; the dialog has to cope with such a value in a
	// stored record.
	AddConnection(DsnConnection(L"Stored oddly", L"DSN", 7, L"bob"));

	auto fnSeen = [&](HWND hConfig)
	{
		// Gives for example "Trusted|ann|off": the login stays in its box when the box is
		// disabled.
		vSeen.push_back(ComboSelection(hConfig, IDC_CFG_SECURITY) + L"|" + ItemText(hConfig, IDC_CFG_LOGIN)
			+ (IsItemEnabled(hConfig, IDC_CFG_LOGIN) ? L"|on" : L"|off"));
	};

	oUser.Then([&](HWND hManage)
	{
		Click(hManage, IDC_MANAGE_EDIT);		// Login one
		PressKey(hManage, IDC_MANAGE_LIST, VK_DOWN);
		Click(hManage, IDC_MANAGE_EDIT);		// Stored oddly
		Click(hManage, IDOK);
	});
	// Starts on Login, goes down to Trusted and by Home to None, then confirms, so the record ends
	// as None. The login text must survive all three.
	oUser.Then([&](HWND hConfig)
	{
		vItems = ComboItems(hConfig, IDC_CFG_SECURITY);
		fnSeen(hConfig);
		PressKey(hConfig, IDC_CFG_SECURITY, VK_DOWN);
		fnSeen(hConfig);
		PressKey(hConfig, IDC_CFG_SECURITY, VK_HOME);
		fnSeen(hConfig);
		Click(hConfig, IDOK);
	});
	// Down from the None shown for the unknown value selects Login, and the OK replaces the odd
	// stored value with that valid one.
	oUser.Then([&](HWND hConfig)
	{
		fnSeen(hConfig);
		PressKey(hConfig, IDC_CFG_SECURITY, VK_DOWN);
		fnSeen(hConfig);
		Click(hConfig, IDOK);
	});

	Command(ID_DB_MANAGE);
	ExpectScriptDone(oUser);

	EXPECT_EQ((std::vector<std::wstring>{ L"None", L"Login", L"Trusted" }), vItems);

	const std::vector<std::wstring> vExpected =
	{
		L"Login|ann|on", L"Trusted|ann|off", L"None|ann|off",
		// A security value the program does not know shows as None.
		L"None|bob|off", L"Login|bob|on",
	};

	EXPECT_EQ(vExpected, vSeen);
	EXPECT_EQ(CConConfig::SECURITY_NONE, App.m_apConConfigs[0]->m_eSecurity);
	EXPECT_EQ(CConConfig::SECURITY_LOGIN, App.m_apConConfigs[1]->m_eSecurity);
}

namespace
{

// 255 characters that ini files, the registry, connection strings and format strings make hard.
std::wstring OddText(const wchar_t* pszStart)
{
	// A different start for each field makes a mix-up between two boxes visible.
	std::wstring strText = pszStart;

	// The blanks after the hexadecimal escapes also end them: an escape takes in as many hex
	// digits as follow it.
	strText += L" %s %d %n %% {x} [y] = ; \"q\" 'p' \\ & \x00E9 \x20AC \x042F \x4E2D ";

	// Pads to 255, the length the boxes accept, with letters chosen by position: at length 52 the
	// next is 'a', at 53 'b'. A dropped or shifted character therefore changes the rest of the
	// text.
	while (strText.size() < 255)
		strText += static_cast<wchar_t>(L'a' + strText.size() % 26);

	return strText;
}

} // namespace

TEST_F(DialogTest, ConfigureConnectionKeepsLongOddTextsAsTheyAre)
{
	UserScript oUser;
	std::vector<std::wstring> vShown;
	std::vector<std::wstring> vRow;

	CConConfig oOdd;
	oOdd.m_strName       = OddText(L"name").c_str();
	oOdd.m_strDSN        = OddText(L"dsn").c_str();
	oOdd.m_strDriver     = OddText(L"driver").c_str();
	oOdd.m_strServer     = OddText(L"server").c_str();
	oOdd.m_strDatabase   = OddText(L"database").c_str();
	oOdd.m_strFile       = OddText(L"file").c_str();
	oOdd.m_eSecurity     = CConConfig::SECURITY_LOGIN;
	oOdd.m_strLogin      = OddText(L"login").c_str();
	oOdd.m_strScriptsDir = OddText(L"scripts").c_str();
	AddConnection(oOdd);

	oUser.Then([&](HWND hManage)
	{
		Click(hManage, IDC_MANAGE_EDIT);
		// Read after Edit was confirmed, so the row shows the record as written back from the
		// boxes.
		vRow = ListViewRows(hManage, IDC_MANAGE_LIST, 2);
		Click(hManage, IDOK);
	});
	oUser.Then([&](HWND hConfig)
	{
		for (int nID : CONFIG_EDITS)
			vShown.push_back(ItemText(hConfig, nID));
		// OK with nothing changed: the texts travel from the record to the boxes and back, and a
		// box that shortened or altered one would change the record.
		Click(hConfig, IDOK);
	});

	Command(ID_DB_MANAGE);
	ExpectScriptDone(oUser);

	const std::vector<std::wstring> vExpected =
	{
		OddText(L"name"), OddText(L"dsn"), OddText(L"driver"), OddText(L"server"), OddText(L"database"),
		OddText(L"file"), OddText(L"login"), OddText(L"scripts"),
	};

	EXPECT_EQ(vExpected, vShown);
	EXPECT_EQ(std::vector<std::wstring>{ OddText(L"name") + L"|" + OddText(L"dsn") }, vRow);
	ASSERT_EQ(1u, App.m_apConConfigs.size());
	// oOdd was not passed to the dialog itself, so it still holds the texts as first written.
	EXPECT_TRUE(SameConfig(oOdd, *App.m_apConConfigs[0]));
	EXPECT_TRUE(oUser.m_vBoxes.empty());
}

TEST_F(DialogTest, ConfigureConnectionTakes255CharactersInEveryBox)
{
	UserScript oUser;
	std::vector<size_t> vLengths;

	oUser.Then([&](HWND hManage)
	{
		Click(hManage, IDC_MANAGE_ADD);
		Click(hManage, IDCANCEL);
	});
	oUser.Then([&](HWND hConfig)
	{
		// The login box takes text only while the security is Login.
		PressKey(hConfig, IDC_CFG_SECURITY, VK_DOWN);

		for (int nID : CONFIG_EDITS)
		{
			// More than any box takes, so the length read back is the box's own limit.
			Type(hConfig, nID, std::wstring(300, L'w'));
			vLengths.push_back(ItemText(hConfig, nID).size());
		}

		Click(hConfig, IDCANCEL);
	});

	Command(ID_DB_MANAGE);
	ExpectScriptDone(oUser);

	// One entry for each of the 8 IDs in CONFIG_EDITS; the count has to follow when a box is added
	// there.
	EXPECT_EQ(std::vector<size_t>(8, 255u), vLengths);
}

// ---- Select DSN and Select Driver ------------------------------------------------------------

namespace
{

// A picker, the Configure Connection button that opens it and the box it fills.
struct PickerCase
{
	const char*    m_pszName;
	const wchar_t* m_pszCaption;
	// The button and the edit box belong to Configure Connection, the list to the picker that the
	// button opens.
	int            m_nButton;
	int            m_nList;
	int            m_nEdit;
	// Names the test set-up registers (the test odbc.ini, the prefix's drivers), in sorted order.
	std::vector<std::wstring> m_vNames;
};

void PrintTo(const PickerCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

// The names must be in the order the picker shows them, since they are compared as a sequence.
const PickerCase PICKER_CASES[] =
{
	{ "SelectDSN", L"Select DSN", IDC_CFG_DSN_BROWSE, IDC_DSN_LIST, IDC_CFG_DSN,
	  { L"OrvidTestMariaDB", L"OrvidTestPG", L"OrvidTestSQLite" } },
	{ "SelectDriver", L"Select Driver", IDC_CFG_DRIVER_BROWSE, IDC_DRIVER_LIST, IDC_CFG_DRIVER,
	  { L"MariaDB Unicode", L"PostgreSQL ANSI", L"PostgreSQL Unicode", L"SQLite3" } },
};

class PickerTest : public DialogTest, public ::testing::WithParamInterface<PickerCase>
{
};

std::string PickerCaseName(const ::testing::TestParamInfo<PickerCase>& rInfo)
{
	return rInfo.param.m_pszName;
}

} // namespace

TEST_P(PickerTest, ListsTheSystemsNamesAndPutsThePickedOneInTheBox)
{
	const PickerCase& rCase = GetParam();
	UserScript oUser;
	std::vector<std::wstring> vCaptions, vNames, vBox;
	int nSelected = -1;
	bool bOk = false;
	std::wstring strLast;

	oUser.Then([&](HWND hManage)
	{
		Click(hManage, IDC_MANAGE_ADD);
		Click(hManage, IDCANCEL);
	});
	oUser.Then([&](HWND hConfig)
	{
		// Text typed by hand first, so the picked name has to replace it rather than be added to
		// it.
		Type(hConfig, rCase.m_nEdit, L"typed");
		// Each of the three clicks on this button opens a picker and uses up one of the three
		// steps queued below, in order.
		Click(hConfig, rCase.m_nButton);		// OK on the first name
		vBox.push_back(ItemText(hConfig, rCase.m_nEdit));
		Click(hConfig, rCase.m_nButton);		// a double-click on the last name
		vBox.push_back(ItemText(hConfig, rCase.m_nEdit));
		Click(hConfig, rCase.m_nButton);		// cancelled
		vBox.push_back(ItemText(hConfig, rCase.m_nEdit));
		Click(hConfig, IDCANCEL);
	});
	oUser.Then([&](HWND hPicker)
	{
		vCaptions.push_back(Text(hPicker));
		vNames    = ListBoxItems(hPicker, rCase.m_nList);
		nSelected = ListBoxSelection(hPicker, rCase.m_nList);
		bOk       = IsItemEnabled(hPicker, IDOK);
		Click(hPicker, IDOK);
	});
	oUser.Then([&](HWND hPicker)
	{
		vCaptions.push_back(Text(hPicker));
		// Worked out from the list itself, because the machine may have more names than the test
		// set-up registered.
		const int nLast = static_cast<int>(ListBoxItems(hPicker, rCase.m_nList).size()) - 1;
		strLast = ListBoxItems(hPicker, rCase.m_nList).at(nLast);
		DoubleClickListBoxItem(hPicker, rCase.m_nList, nLast);
	});
	oUser.Then([&](HWND hPicker)
	{
		vCaptions.push_back(Text(hPicker));
		PressKey(hPicker, rCase.m_nList, VK_END);
		// The selection has moved by now, but Cancel must leave the box with the name from the
		// double-click.
		Click(hPicker, IDCANCEL);
	});

	Command(ID_DB_MANAGE);
	ExpectScriptDone(oUser);

	EXPECT_EQ(std::vector<std::wstring>(3, rCase.m_pszCaption), vCaptions);

	// Every name the test set-up registered, sorted; other ones the machine knows may be among them.
	std::vector<std::wstring> vOurs;
	// Keeps the picker's order while leaving out the machine's other names, so the comparison
	// checks both that ours are present and how they are ordered.
	for (const std::wstring& strName : vNames)
		if (std::find(rCase.m_vNames.begin(), rCase.m_vNames.end(), strName) != rCase.m_vNames.end())
			vOurs.push_back(strName);

	EXPECT_EQ(rCase.m_vNames, vOurs);
	// The order ignores case, and covers the whole list, not just the names the test knows.
	EXPECT_TRUE(std::is_sorted(vNames.begin(), vNames.end(),
		[](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; }));
	// Stops here on an empty list, because front() below needs at least one name.
	ASSERT_FALSE(vNames.empty());
	EXPECT_EQ(0, nSelected);
	EXPECT_TRUE(bOk);
	// First name from OK, last name from the double-click, and the last again because the third
	// picker was cancelled.
	EXPECT_EQ((std::vector<std::wstring>{ vNames.front(), strLast, strLast }), vBox);
	EXPECT_TRUE(oUser.m_vBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Pickers, PickerTest, ::testing::ValuesIn(PICKER_CASES), PickerCaseName);
