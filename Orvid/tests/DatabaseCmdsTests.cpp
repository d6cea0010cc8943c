// The Database menu's commands on the real drivers: Connect through the Open Database dialog,
// failing connections, one connection at a time, the recent connections, and the password that
// must never show or be stored.
#include "OrvidTestSupport.hpp"

using namespace OrvidTest;

namespace
{

// What the Open Database dialog showed when the user confirmed it.
struct Shown
{
	std::wstring m_strSelected;
	std::wstring m_strLogin;
	bool         m_bPasswordFocused;
};

class DatabaseCmdsTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());
	}

	// The user runs the statement in the editor and reads the first cell of the result.
	static std::wstring FirstCell(const wchar_t* pszQuery)
	{
		SetQuery(pszQuery);
		Command(ID_EXEC_CURRENT);
		return Cell(0, 1);
	}

	// Open Database: the user picks the item with the name (none: keeps the one selected), types
	// the password and presses OK.
	static void ConnectAs(UserScript& rUser, const std::wstring& strName, const std::wstring& strPassword,
		Shown* pShown = nullptr)
	{
		NoteSecret(strPassword);

		rUser.Then([strName, strPassword, pShown](HWND hDlg)
		{
			const std::vector<std::wstring> vItems = ComboItems(hDlg, IDC_CONNECT_DATABASE);
			const auto it = std::find(vItems.begin(), vItems.end(), strName);

			if (pShown != nullptr)
				*pShown = Shown{ ComboSelection(hDlg, IDC_CONNECT_DATABASE), ItemText(hDlg, IDC_LOGIN),
					DialogFocus(hDlg) == ::GetDlgItem(hDlg, IDC_PASSWORD) };

			if (it != vItems.end())
			{
				// A click on the item in the dropped-down list.
				::SendDlgItemMessageW(hDlg, IDC_CONNECT_DATABASE, CB_SETCURSEL, it - vItems.begin(), 0);
				::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONNECT_DATABASE, CBN_SELCHANGE),
					reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_CONNECT_DATABASE)));
			}

			Type(hDlg, IDC_PASSWORD, strPassword);
			Click(hDlg, IDOK);
		});
	}

	// Connect as the user does it from the menu.
	static void Connect(UserScript& rUser, const std::wstring& strName, const std::wstring& strPassword)
	{
		ConnectAs(rUser, strName, strPassword);
		Command(ID_DB_CONNECT);
	}

	static void ExpectDisconnected()
	{
		EXPECT_FALSE(App.m_oConnection.IsOpen());
		EXPECT_EQ(nullptr, App.m_pCurrConConfig.get());
		EXPECT_EQ(L"Orvid", Title());
		EXPECT_FALSE(MenuEnabled(ID_DB_DISCONNECT));
		EXPECT_FALSE(MenuEnabled(ID_EXEC_CURRENT));
	}

	static void ExpectConnectedTo(const wchar_t* pszName)
	{
		EXPECT_TRUE(App.m_oConnection.IsOpen());
		ASSERT_NE(nullptr, App.m_pCurrConConfig.get());
		EXPECT_EQ(CString(pszName), App.m_pCurrConConfig->m_strName);
		EXPECT_EQ(std::wstring(L"Orvid [") + pszName + L"]", Title());
		EXPECT_TRUE(MenuEnabled(ID_DB_DISCONNECT));
		EXPECT_TRUE(MenuEnabled(ID_EXEC_CURRENT));
	}
};

class ConnectTest : public DatabaseCmdsTest, public ::testing::WithParamInterface<OdbcTest::Driver>
{
};

} // namespace

TEST_P(ConnectTest, ConnectOpensTheChosenConnectionAndDisconnectClosesIt)
{
	const OdbcTest::Driver& rDriver = GetParam();
	UserScript oUser;
	Shown oShown;

	AddConnection(DsnConnection(L"Another", L"OrvidNoSuchDsn"));
	const size_t nIndex = AddConnection(TestConnection(rDriver, L"Mine"));

	ConnectAs(oUser, L"Mine", TestPassword(rDriver), &oShown);
	Command(ID_DB_CONNECT);

	EXPECT_EQ(L"Another", oShown.m_strSelected);
	ExpectConnectedTo(L"Mine");
	EXPECT_TRUE(oUser.m_vBoxes.empty());
	ExpectScriptDone(oUser);
	EXPECT_EQ(nIndex, App.m_nLastConnection);
	EXPECT_EQ(App.m_apConConfigs[nIndex].get(), App.m_pCurrConConfig.get());
	EXPECT_EQ(L"&1 Mine", MenuText(ID_DB_MRU_FIRST));
	EXPECT_EQ(L"42", FirstCell(L"SELECT 6 * 7"));

	// The next Connect offers it first, with its login.
	ConnectAs(oUser, L"", TestPassword(rDriver), &oShown);
	Command(ID_DB_CONNECT);
	EXPECT_EQ(L"Mine", oShown.m_strSelected);
	EXPECT_EQ(OdbcTest::Wide(App.m_apConConfigs[nIndex]->m_strLogin), oShown.m_strLogin);
	ExpectConnectedTo(L"Mine");

	Command(ID_DB_DISCONNECT);
	ExpectDisconnected();
	// The result stays.
	EXPECT_EQ(L"42", Cell(0, 1));
	EXPECT_TRUE(MenuEnabled(ID_RESULTS_FIND));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ConnectTest, ODBC_DRIVERS);

namespace
{

// A connection that cannot be opened and the password the user types for it.
struct FailureCase
{
	const char*    m_pszName;
	CConConfig     (*m_pfnConfig)();
	const wchar_t* m_pszPassword;
	// Texts the message must show (the driver's words).
	const wchar_t* m_pszReason;
};

void PrintTo(const FailureCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

CConConfig UnknownDsn()
{
	return DsnConnection(L"Broken", L"OrvidNoSuchDsn");
}

// The PostgreSQL driver on its default port of a loopback address where no server listens (the
// test servers listen on 127.0.0.1 only; a record has no port of its own).
CConConfig DeadPort()
{
	CConConfig oConfig = DsnConnection(L"Broken", L"", CConConfig::SECURITY_LOGIN, L"orvid_test");

	oConfig.m_strDriver   = L"PostgreSQL Unicode";
	oConfig.m_strServer   = L"127.0.0.2";
	oConfig.m_strDatabase = L"orvid_test";

	return oConfig;
}

CConConfig WrongPassword()
{
	return DsnConnection(L"Broken", L"OrvidTestPG", CConConfig::SECURITY_LOGIN, L"orvid_test");
}

// The same on MariaDB: its driver's default port of an address where no server listens, and its
// test DSN.
CConConfig DeadMariaDBPort()
{
	CConConfig oConfig = DeadPort();

	oConfig.m_strDriver = L"MariaDB Unicode";

	return oConfig;
}

CConConfig WrongMariaDBPassword()
{
	return DsnConnection(L"Broken", L"OrvidTestMariaDB", CConConfig::SECURITY_LOGIN, L"orvid_test");
}

const FailureCase FAILURE_CASES[] =
{
	{ "UnknownDsn",    &UnknownDsn,    L"",                      L"OrvidNoSuchDsn" },
	{ "DeadPort",      &DeadPort,      L"Zq7x!Jw",               L"\"127.0.0.2\", port 5432 failed" },
	{ "WrongPassword", &WrongPassword, L"wr0ng",                 L"password authentication failed" },
	// The driver's own separators and braces in the password.
	{ "OddPassword",   &WrongPassword, L"S3cr;PWD=x;{Pa}ss%s",   L"password authentication failed" },
	{ "DeadMariaDBPort",      &DeadMariaDBPort,      L"Zq7x!Jw",             L"Can't connect to server on '127.0.0.2'" },
	{ "WrongMariaDBPassword", &WrongMariaDBPassword, L"wr0ng",               L"Access denied for user 'orvid_test'" },
	{ "OddMariaDBPassword",   &WrongMariaDBPassword, L"S3cr;PWD=x;{Pa}ss%s", L"Access denied for user 'orvid_test'" },
};

class FailureTest : public DatabaseCmdsTest, public ::testing::WithParamInterface<FailureCase>
{
};

std::string FailureCaseName(const ::testing::TestParamInfo<FailureCase>& rInfo)
{
	return rInfo.param.m_pszName;
}

// Every piece of four characters of the password that holds no separator of its own.
std::vector<std::wstring> PasswordPieces(const std::wstring& strPassword)
{
	std::vector<std::wstring> vPieces;

	for (size_t i = 0; i + 4 <= strPassword.size(); ++i)
	{
		const std::wstring strPiece = strPassword.substr(i, 4);

		if (strPiece.find_first_of(L";={}") == std::wstring::npos)
			vPieces.push_back(strPiece);
	}

	return vPieces;
}

} // namespace

// A failing second connection leaves none open; the message names the cause and never the
// password; the program goes on working.
TEST_P(FailureTest, AFailingConnectShowsTheMessageAndLeavesNoConnection)
{
	const FailureCase& rCase = GetParam();
	UserScript oUser;

	AddConnection(TestConnection(OdbcTest::SQLITE, L"Local"));
	AddConnection(rCase.m_pfnConfig());
	Connect(oUser, L"Local", L"");
	ExpectConnectedTo(L"Local");

	ConnectAs(oUser, L"Broken", rCase.m_pszPassword);
	oUser.Answer(IDOK);
	Command(ID_DB_CONNECT);
	ExpectScriptDone(oUser);

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	const ShownBox& rBox = oUser.m_vBoxes[0];

	EXPECT_EQ(L"Orvid", rBox.m_strCaption);
	EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), rBox.m_nIcon);
	EXPECT_EQ(0u, rBox.m_strText.find(L"Failed to connect to Database:")) << OdbcTest::Narrow(rBox.m_strText);
	EXPECT_NE(std::wstring::npos, rBox.m_strText.find(rCase.m_pszReason)) << OdbcTest::Narrow(rBox.m_strText);

	for (const std::wstring& strPiece : PasswordPieces(rCase.m_pszPassword))
		EXPECT_EQ(std::wstring::npos, rBox.m_strText.find(strPiece))
			<< OdbcTest::Narrow(strPiece) << " in " << OdbcTest::Narrow(rBox.m_strText);

	ExpectDisconnected();
	// The failed one is neither remembered nor recent.
	EXPECT_EQ(0u, App.m_nLastConnection);
	EXPECT_EQ(L"&1 Local", MenuText(ID_DB_MRU_FIRST));
	EXPECT_FALSE(MenuEnabled(ID_DB_MRU_FIRST + 1));

	// Still usable: the recent connection opens again and runs a query.
	Command(ID_DB_MRU_FIRST);
	ExpectConnectedTo(L"Local");
	EXPECT_EQ(L"3", FirstCell(L"SELECT 1 + 2"));
}

INSTANTIATE_TEST_SUITE_P(Connect, FailureTest, ::testing::ValuesIn(FAILURE_CASES), FailureCaseName);

// At most one connection: opening a second one ends the first one's server session.
TEST_F(DatabaseCmdsTest, ConnectingToASecondConnectionClosesTheFirst)
{
	UserScript oUser;

	AddConnection(TestConnection(OdbcTest::POSTGRES, L"Server"));
	AddConnection(TestConnection(OdbcTest::SQLITE, L"Local"));

	Connect(oUser, L"Server", TestPassword(OdbcTest::POSTGRES));
	ExpectConnectedTo(L"Server");
	const std::wstring strSession = FirstCell(L"SELECT pg_backend_pid()");
	ASSERT_FALSE(strSession.empty());

	Connect(oUser, L"Local", L"");
	ExpectConnectedTo(L"Local");
	EXPECT_EQ(L"sqlite", FirstCell(L"SELECT 'sqlite'"));

	// Seen from outside, the server session ends (the server notices within moments).
	CODBCSource oOutside;
	oOutside.Open(OdbcTest::Env("ORVID_TEST_PG").c_str());

	const std::wstring strCheck = L"DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = " + strSession
		+ L") THEN RAISE EXCEPTION 'the session is still there'; END IF; END $$";
	bool bGone = false;

	for (int i = 0; (i < 100) && !bGone; ++i)
	{
		try
		{
			oOutside.ExecStmt(strCheck.c_str());
			bGone = true;
		}
		catch (const CSQLException&)
		{
			::Sleep(50);
		}
	}

	EXPECT_TRUE(bGone) << "session " << OdbcTest::Narrow(strSession);
	EXPECT_EQ((std::vector<std::wstring>{ L"&1 Local", L"&2 Server" }),
		(std::vector<std::wstring>{ MenuText(ID_DB_MRU_FIRST), MenuText(ID_DB_MRU_FIRST + 1) }));
	ExpectScriptDone(oUser);
}

namespace
{

// Fixture of the recent connections: "Server" (login security) and "Local" (none) opened once each,
// so the recent items read "&1 Local" and "&2 Server"; then disconnected.
class RecentTest : public DatabaseCmdsTest
{
protected:
	static const UINT RECENT_LOCAL  = ID_DB_MRU_FIRST;
	static const UINT RECENT_SERVER = ID_DB_MRU_FIRST + 1;

	void SetUp() override
	{
		DatabaseCmdsTest::SetUp();

		AddConnection(TestConnection(OdbcTest::POSTGRES, L"Server"));
		AddConnection(DsnConnection(L"Local", L"OrvidTestSQLite"));

		App.m_AppCmds.OpenConnection(0, L"orvid_test", TestPassword(OdbcTest::POSTGRES).c_str());
		App.m_AppCmds.OpenConnection(1, L"", L"");
		Command(ID_DB_DISCONNECT);
		ASSERT_EQ(L"&1 Local", MenuText(RECENT_LOCAL));
		ASSERT_EQ(L"&2 Server", MenuText(RECENT_SERVER));
	}
};

} // namespace

TEST_F(RecentTest, ALoginConnectionAsksForThePasswordOthersConnectAtOnce)
{
	UserScript oUser;
	Shown oShown;

	ConnectAs(oUser, L"", TestPassword(OdbcTest::POSTGRES), &oShown);
	Command(RECENT_SERVER);
	EXPECT_EQ(L"Server", oShown.m_strSelected);
	EXPECT_EQ(L"orvid_test", oShown.m_strLogin);
	EXPECT_TRUE(oShown.m_bPasswordFocused);
	ExpectConnectedTo(L"Server");
	EXPECT_EQ(0u, App.m_nLastConnection);
	EXPECT_EQ(L"&1 Server", MenuText(ID_DB_MRU_FIRST));

	// No dialog for a connection without login; it replaces the open one.
	const size_t nWindows = oUser.m_vCaptions.size();
	ASSERT_EQ(L"&2 Local", MenuText(ID_DB_MRU_FIRST + 1));
	Command(ID_DB_MRU_FIRST + 1);
	ExpectConnectedTo(L"Local");
	EXPECT_EQ(nWindows, oUser.m_vCaptions.size());
	EXPECT_EQ(1u, App.m_nLastConnection);
	EXPECT_EQ(L"&1 Local", MenuText(ID_DB_MRU_FIRST));
	ExpectScriptDone(oUser);
}

TEST_F(RecentTest, CancellingTheLoginDialogConnectsNothing)
{
	UserScript oUser;

	oUser.Cancel();
	Command(RECENT_SERVER);

	ExpectDisconnected();
	EXPECT_EQ(L"&1 Local", MenuText(RECENT_LOCAL));
	ExpectScriptDone(oUser);
}

// The recent item opens the connection it names, whatever the user picked in the dialog.
TEST_F(RecentTest, TheRecentConnectionOpensEvenWhenAnotherIsPicked)
{
	UserScript oUser;

	AddConnection(DsnConnection(L"Elsewhere", L"OrvidNoSuchDsn", CConConfig::SECURITY_LOGIN, L"orvid_test"));

	ConnectAs(oUser, L"Elsewhere", TestPassword(OdbcTest::POSTGRES));
	Command(RECENT_SERVER);

	ExpectConnectedTo(L"Server");
	EXPECT_TRUE(oUser.m_vBoxes.empty());
	ExpectScriptDone(oUser);
}

TEST_F(RecentTest, ARenamedConnectionIsInvalid)
{
	UserScript oUser;

	oUser.Then([](HWND hManage)
	{
		PressKey(hManage, IDC_MANAGE_LIST, VK_END);
		Click(hManage, IDC_MANAGE_EDIT);
		Click(hManage, IDOK);
	});
	oUser.Then([](HWND hConfig)
	{
		SetItemText(hConfig, IDC_CFG_NAME, L"Local renamed");
		Click(hConfig, IDOK);
	});
	Command(ID_DB_MANAGE);

	oUser.Answer(IDOK);
	Command(RECENT_LOCAL);

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"The connection is invalid.", oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(L"Orvid", oUser.m_vBoxes[0].m_strCaption);
	EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), oUser.m_vBoxes[0].m_nIcon);
	ExpectDisconnected();
	// Names differing in case only are other names.
	App.m_apConConfigs[1]->m_strName = L"local";
	oUser.Answer(IDOK);
	Command(RECENT_LOCAL);
	EXPECT_EQ(2u, oUser.m_vBoxes.size());
	ExpectDisconnected();
	ExpectScriptDone(oUser);
}

namespace
{

// The connection list changed by Manage inside the login dialog of a recent item.
struct ManagedCase
{
	const char*    m_pszName;
	int            m_nDeleted;		// the item deleted in Manage Databases (0: Local, 1: Server)
	const wchar_t* m_pszMessage;	// nullptr: Server connects
};

void PrintTo(const ManagedCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

const ManagedCase MANAGED_CASES[] =
{
	// Server moves up to index 0 of the new list.
	{ "AnotherDeleted",   0, nullptr },
	{ "ThisOneDeleted",   1, L"The connection is invalid." },
};

class ManagedRecentTest : public RecentTest, public ::testing::WithParamInterface<ManagedCase>
{
};

std::string ManagedCaseName(const ::testing::TestParamInfo<ManagedCase>& rInfo)
{
	return rInfo.param.m_pszName;
}

} // namespace

TEST_P(ManagedRecentTest, ManagingInTheLoginDialogStillOpensTheRecentConnectionOrNone)
{
	const ManagedCase& rCase = GetParam();
	UserScript oUser;

	// Local first, so that Server moves when Local goes.
	std::swap(App.m_apConConfigs[0], App.m_apConConfigs[1]);

	oUser.Then([&](HWND hDlg)
	{
		Click(hDlg, IDC_CONNECT_MANAGE);
		if (IsItemEnabled(hDlg, IDC_PASSWORD))
			Type(hDlg, IDC_PASSWORD, TestPassword(OdbcTest::POSTGRES));
		Click(hDlg, IDOK);
	});
	oUser.Then([&](HWND hManage)
	{
		if (rCase.m_nDeleted == 1)
			PressKey(hManage, IDC_MANAGE_LIST, VK_END);
		Click(hManage, IDC_MANAGE_DELETE);
		Click(hManage, IDOK);
	});
	if (rCase.m_pszMessage != nullptr)
		oUser.Answer(IDOK);

	Command(RECENT_SERVER);
	ExpectScriptDone(oUser);

	ASSERT_EQ(1u, App.m_apConConfigs.size());

	if (rCase.m_pszMessage == nullptr)
	{
		EXPECT_TRUE(oUser.m_vBoxes.empty());
		ExpectConnectedTo(L"Server");
		EXPECT_EQ(0u, App.m_nLastConnection);
		return;
	}

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(rCase.m_pszMessage, oUser.m_vBoxes[0].m_strText);
	ExpectDisconnected();
}

INSTANTIATE_TEST_SUITE_P(Recent, ManagedRecentTest, ::testing::ValuesIn(MANAGED_CASES), ManagedCaseName);

TEST_F(DatabaseCmdsTest, OddAndLongConnectionNamesShowAsTheyAre)
{
	UserScript oUser;
	std::wstring strLong = L"Long ";

	while (strLong.size() < 255)
		strLong += static_cast<wchar_t>(L'a' + strLong.size() % 26);

	const std::wstring strOdd = L"%s %n %d {DSN=x;} & \"q\" 'p' \\ \x00E9 \x20AC \x042F";

	for (const std::wstring& strName : { strOdd, strLong })
	{
		AddConnection(DsnConnection(strName.c_str(), L"OrvidTestSQLite"));
		Connect(oUser, strName, L"");
		ExpectConnectedTo(strName.c_str());
		EXPECT_EQ(L"&1 " + strName, MenuText(ID_DB_MRU_FIRST));
	}

	EXPECT_EQ(L"&2 " + strOdd, MenuText(ID_DB_MRU_FIRST + 1));
	Command(ID_DB_MRU_FIRST + 1);
	ExpectConnectedTo(strOdd.c_str());
	EXPECT_TRUE(oUser.m_vBoxes.empty());
	ExpectScriptDone(oUser);
}

namespace
{

// The settings stored in the registry, or in the ini file beside the program.
class SecretTest : public DatabaseCmdsTest, public ::testing::WithParamInterface<bool>
{
protected:
	// The test opens the program itself, after choosing the store.
	void SetUp() override
	{
		AppTest::SetUp();
	}
};

// The program's ini file for the test's time; it makes the program keep its settings there.
struct IniFileForTest
{
	explicit IniFileForTest(const std::wstring& strPath)
		: m_strPath(strPath)
	{
		WriteFileBytes(strPath, "[Orvid]\r\nVersion=1.0\r\n");
	}

	~IniFileForTest()
	{
		::DeleteFileW(m_strPath.c_str());
	}

	std::wstring m_strPath;
};

std::string StoreName(const ::testing::TestParamInfo<bool>& rInfo)
{
	return rInfo.param ? "IniFile" : "Registry";
}

// The text as bytes of both encodings an ini file may hold.
bool HoldsText(const std::string& strBytes, const std::wstring& strText)
{
	const std::string strNarrow = OdbcTest::Narrow(strText);
	const std::string strWide(reinterpret_cast<const char*>(strText.data()), strText.size() * sizeof(wchar_t));

	return (strBytes.find(strNarrow) != std::string::npos) || (strBytes.find(strWide) != std::string::npos);
}

} // namespace

// The password typed at connect time goes to the driver only: not into the title, any message or
// either settings store.
TEST_P(SecretTest, ThePasswordIsNeitherShownNorStored)
{
	const bool bIniFile = GetParam();
	const std::wstring strPassword = TestPassword(OdbcTest::POSTGRES);
	const std::wstring strIni = ConfigTest::DefaultIniPath();
	std::unique_ptr<ConfigTest::DefaultIniLock> pLock;
	std::unique_ptr<IniFileForTest> pIniFile;
	UserScript oUser;

	ASSERT_FALSE(strPassword.empty());

	if (bIniFile)
	{
		pLock.reset(new ConfigTest::DefaultIniLock);
		pIniFile.reset(new IniFileForTest(strIni));
	}

	ASSERT_TRUE(Open());
	AddConnection(TestConnection(OdbcTest::POSTGRES, L"Server"));

	// A wrong password first (its message), then the right one.
	ConnectAs(oUser, L"Server", strPassword + L"x");
	oUser.Answer(IDOK);
	Command(ID_DB_CONNECT);
	ConnectAs(oUser, L"Server", strPassword);
	Command(ID_DB_CONNECT);

	ASSERT_TRUE(App.m_oConnection.IsOpen());
	EXPECT_EQ(L"Orvid [Server]", Title());
	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(std::wstring::npos, oUser.m_vBoxes[0].m_strText.find(strPassword));
	ExpectScriptDone(oUser);

	ASSERT_TRUE(Close());

	if (bIniFile)
	{
		const std::string strBytes = FileBytes(strIni);

		EXPECT_TRUE(HoldsText(strBytes, L"Name=Server"));
		EXPECT_TRUE(HoldsText(strBytes, L"Login=orvid_test"));
		EXPECT_FALSE(HoldsText(strBytes, strPassword));
		EXPECT_TRUE(StoredValues(SettingsKey()).empty());
		return;
	}

	const std::map<std::wstring, std::wstring> mapValues = StoredValues(SettingsKey());

	EXPECT_EQ(L"Server", mapValues.at(L"Connection[0]/Name"));
	EXPECT_EQ(L"orvid_test", mapValues.at(L"Connection[0]/Login"));
	EXPECT_EQ(L"Server", mapValues.at(L"MRU/1"));

	for (const auto& rValue : mapValues)
	{
		EXPECT_EQ(std::wstring::npos, rValue.first.find(strPassword));
		EXPECT_EQ(std::wstring::npos, rValue.second.find(strPassword)) << OdbcTest::Narrow(rValue.first);
	}
}

INSTANTIATE_TEST_SUITE_P(Stores, SecretTest, ::testing::Bool(), StoreName);
