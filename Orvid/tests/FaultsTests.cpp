// Faults from outside the program: a full disk, a missing folder or a read-only file when saving, a
// driver that is not installed, a server that is not running, a database locked by another process or
// on a read-only disk, a server that goes away in the middle of a fetch, settings that cannot be
// written at exit, a statement history that cannot be written. Each gives its message, loses nothing that was there before, leaks no handle and
// leaves the program usable.
#include "OrvidTestSupport.hpp"
#include <Orvid/HistoryFile.hpp>
#include <Core/Exception.hpp>
#include <set>
#include <sstream>
#include <winternl.h>

using namespace OrvidTest;

namespace
{

// The kernel handles the process holds, found by asking after each handle value in turn. (The
// system's handle table is no way: GetProcessHandleCount answers 0 under Wine, and Wine's server
// can fall over listing every process's handles while one of them has closed its last.)
std::set<size_t> Handles()
{
	const auto IsHandle = [](size_t nValue)
	{
		DWORD dwFlags = 0;
		return ::GetHandleInformation(reinterpret_cast<HANDLE>(nValue), &dwFlags) != FALSE;
	};

	std::set<size_t> setHandles;
	size_t nFrom = 4;
	size_t nLimit = 0x4000;
	bool bTopInUse = true;

	// Handle values are multiples of four; the range doubles while its top quarter has any in use.
	while (bTopInUse)
	{
		bTopInUse = false;

		for (size_t nValue = nFrom; nValue < nLimit; nValue += 4)
		{
			if (!IsHandle(nValue))
				continue;

			setHandles.insert(nValue);
			bTopInUse = bTopInUse || (nValue >= nLimit - nLimit / 4);
		}

		nFrom = nLimit;
		nLimit *= 2;
	}

	return setHandles;
}

// What a handle is: its object's type and, for a thread, its id and whether it still runs.
std::string Describe(size_t nValue)
{
	typedef LONG (NTAPI* QueryObject)(HANDLE, int, PVOID, ULONG, PULONG);
	static const QueryObject fnQuery = reinterpret_cast<QueryObject>(reinterpret_cast<void*>(
		::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));

	HANDLE hObject = reinterpret_cast<HANDLE>(nValue);
	std::wstring strType = L"?";
	alignas(8) BYTE aInfo[1024] = {};

	// 2: ObjectTypeInformation, a UNICODE_STRING first.
	if ( (fnQuery != nullptr) && (fnQuery(hObject, 2, aInfo, sizeof(aInfo) - 2, nullptr) >= 0) )
	{
		const UNICODE_STRING& rName = *reinterpret_cast<const UNICODE_STRING*>(aInfo);
		strType.assign(rName.Buffer, rName.Length / sizeof(wchar_t));
	}

	std::ostringstream oText;
	oText << "0x" << std::hex << nValue << std::dec << " " << OdbcTest::Narrow(strType);

	if (strType == L"Thread")
		oText << " (thread " << ::GetThreadId(hObject)
		      << ((::WaitForSingleObject(hObject, 0) == WAIT_OBJECT_0) ? ", ended)" : ", running)");

	return oText.str();
}

// A thread that ends at once (whose handle a test keeps).
DWORD WINAPI EndAtOnce(void*)
{
	return 0;
}

class FaultTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		m_strDir = ScratchDir() + L"\\" + TestName();
		::CreateDirectoryW(m_strDir.c_str(), nullptr);
	}

	void ConnectSQLite()
	{
		m_oConfig = TestConnection(OdbcTest::SQLITE, L"Faults");
		App.m_AppCmds.OpenConnection(AddConnection(m_oConfig), L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	void Execute(const std::wstring& strQuery)
	{
		SetQuery(strQuery);
		Command(ID_EXEC_CURRENT);
	}

	// Connecting with the record fails with "Failed to connect" and a message that names
	// strMentioned, keeps no handle, and leaves the program disconnected and able to connect and
	// run a statement.
	void ExpectFailedConnectLeavesTheProgramUsable(const CConConfig& rConfig, const wchar_t* pszLogin,
		const wchar_t* pszPassword, const std::wstring& strMentioned)
	{
		const size_t nIndex = AddConnection(rConfig);

		NoteSecret(pszPassword);
		ExpectNoHandleLeak([&]
		{
			UserScript oUser;
			oUser.Answer(IDOK);
			App.m_AppCmds.OpenConnection(nIndex, pszLogin, pszPassword);

			ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
			const std::wstring& strText = oUser.m_vBoxes[0].m_strText;
			EXPECT_EQ(0u, strText.find(L"Failed to connect")) << OdbcTest::Narrow(strText);
			EXPECT_NE(std::wstring::npos, strText.find(strMentioned)) << OdbcTest::Narrow(strText);
		});

		EXPECT_FALSE(App.m_oConnection.IsOpen());
		EXPECT_EQ(L"Orvid", Title());
		ConnectSQLite();
		Execute(L"SELECT 5 AS five");
		ASSERT_NE(nullptr, App.m_pQuery.get());
	}

	// The handles one more run of the action leaves behind (the first run may load what the
	// program keeps loaded, such as a driver, and is not counted); what ends on its own a moment
	// after the action is given two seconds to go. pstrNew, if given, tells what the new ones are.
	static int HandlesLeftBy(std::function<void()> fnAction, std::string* pstrNew = nullptr)
	{
		fnAction();
		const std::set<size_t> setBefore = Handles();
		fnAction();
		const std::set<size_t> setAfter = SettledHandles(setBefore.size());

		EXPECT_FALSE(setBefore.empty());

		if (pstrNew != nullptr)
			for (size_t nValue : setAfter)
				if (setBefore.count(nValue) == 0)
					*pstrNew += " " + Describe(nValue);

		return static_cast<int>(setAfter.size()) - static_cast<int>(setBefore.size());
	}

	// The handles once they are no more than nBefore, or after two seconds.
	static std::set<size_t> SettledHandles(size_t nBefore)
	{
		std::set<size_t> setHandles = Handles();

		for (int nWait = 0; (nWait < 20) && (setHandles.size() > nBefore); ++nWait)
		{
			::Sleep(100);
			Pump();
			setHandles = Handles();
		}

		return setHandles;
	}

	static void ExpectNoHandleLeak(std::function<void()> fnFault)
	{
		std::string strNew;
		EXPECT_EQ(0, HandlesLeftBy(fnFault, &strNew)) << "new handles:" << strNew;
	}

	// The handles Wine's own save dialog keeps each time it is confirmed with the path.
	int SaveDialogHandles(const std::wstring& strPath)
	{
		return HandlesLeftBy([&]
		{
			UserScript oUser;
			CPath strChosen;
			oUser.ChooseFile(strPath);
			strChosen.Select(App.m_AppWnd, CPath::SAVE_FILE, L"All Files (*.*)\0*.*\0", L"csv", nullptr);
		});
	}

	// The full disk's folder as a Windows path; empty when the tests may not mount it.
	static std::wstring FullDisk()
	{
		const std::wstring strUnix = OdbcTest::Env("ORVID_TEST_FULL_UNIX");
		return strUnix.empty() ? std::wstring() : WindowsPath(strUnix);
	}

	std::wstring m_strDir;
	CConConfig   m_oConfig;
};

} // namespace

// The count the checks rest on sees one handle that an action leaves open, and names its kind.
TEST_F(FaultTest, TheHandleCheckSeesOneLeakedHandle)
{
	std::vector<HANDLE> vLeft;
	std::string strNew;

	const int nEvents = HandlesLeftBy([&] { vLeft.push_back(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }, &strNew);
	EXPECT_EQ(1, nEvents);
	EXPECT_NE(std::string::npos, strNew.find(" Event")) << strNew;

	// A thread's handle kept after the thread ended.
	strNew.clear();
	const int nThreads = HandlesLeftBy([&]
	{
		HANDLE hThread = ::CreateThread(nullptr, 0, &EndAtOnce, nullptr, 0, nullptr);
		::WaitForSingleObject(hThread, INFINITE);
		vLeft.push_back(hThread);
	}, &strNew);
	EXPECT_EQ(1, nThreads);
	EXPECT_NE(std::string::npos, strNew.find(" Thread (thread ")) << strNew;
	EXPECT_NE(std::string::npos, strNew.find(", ended)")) << strNew;

	for (HANDLE hLeft : vLeft)
		::CloseHandle(hLeft);
}

TEST_F(FaultTest, ACsvOntoAFullDiskKeepsThePreviousFile)
{
	if (FullDisk().empty())
		GTEST_SKIP() << "no small disk to fill (the tests mount one when they run as root)";

	const std::wstring strPath = FullDisk() + L"\\" + TestName() + L".csv";
	WriteFileBytes(strPath, "the previous file\r\n");
	ConnectSQLite();

	// About 200 KB of text: more than the disk has left.
	Execute(L"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 2000) "
	        L"SELECT i, printf('%100s', 'x') AS pad FROM r");
	ASSERT_NE(nullptr, App.m_pQuery.get());

	// The failed save keeps no handle beyond what the system's dialog keeps.
	const int nDialog = SaveDialogHandles(m_strDir + L"\\dialog.csv");
	const int nSave = HandlesLeftBy([&]
	{
		UserScript oUser;
		oUser.ChooseFile(strPath).Answer(IDOK);
		Command(ID_RESULTS_SAVE);

		ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
		EXPECT_EQ(0u, oUser.m_vBoxes[0].m_strText.find(L"An error occured writing to:\n\n" + strPath))
			<< OdbcTest::Narrow(oUser.m_vBoxes[0].m_strText);
	});
	EXPECT_EQ(nDialog, nSave);

	EXPECT_EQ("the previous file\r\n", FileBytes(strPath));
	// No half-written file of its own is left beside it (the other full-disk test's may come and go).
	WIN32_FIND_DATAW oFind;
	HANDLE hFind = ::FindFirstFileW((strPath + L".*.tmp").c_str(), &oFind);
	EXPECT_EQ(INVALID_HANDLE_VALUE, hFind);
	if (hFind != INVALID_HANDLE_VALUE)
		::FindClose(hFind);
	ASSERT_NE(nullptr, App.m_pQuery.get());
}

TEST_F(FaultTest, AQueryOntoAFullDiskKeepsThePreviousFileAndStaysModified)
{
	if (FullDisk().empty())
		GTEST_SKIP() << "no small disk to fill (the tests mount one when they run as root)";

	const std::wstring strPath = FullDisk() + L"\\" + TestName() + L".sql";
	WriteFileBytes(strPath, "SELECT 'before'");

	App.m_AppCmds.OpenQueryFile(strPath.c_str());
	const std::wstring strText = L"SELECT '" + std::wstring(100000, L'y') + L"'";
	SetQuery(strText);
	TypeQuery(L"-");

	ExpectNoHandleLeak([&]
	{
		UserScript oUser;
		oUser.Answer(IDOK);
		Command(ID_QUERY_SAVE);
		EXPECT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	});

	EXPECT_EQ("SELECT 'before'", FileBytes(strPath));
	EXPECT_EQ(L"-" + strText, Query());
	EXPECT_TRUE(App.m_bModified);
}

// (A path into a missing folder the system's save dialog refuses itself.)
TEST_F(FaultTest, ACsvOntoAReadOnlyFileIsRefusedAndTheFileKept)
{
	const std::wstring strLocked = m_strDir + L"\\locked.csv";
	WriteFileBytes(strLocked, "kept");
	::SetFileAttributesW(strLocked.c_str(), FILE_ATTRIBUTE_READONLY);

	ConnectSQLite();
	Execute(L"SELECT 1 AS one");

	// The refused save keeps no handle beyond what the system's dialog keeps.
	const int nDialog = SaveDialogHandles(m_strDir + L"\\dialog.csv");
	const int nSave = HandlesLeftBy([&]
	{
		UserScript oUser;
		oUser.ChooseFile(strLocked).Answer(IDOK);
		Command(ID_RESULTS_SAVE);

		ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
		EXPECT_EQ(L"Failed to open file:\n\n" + strLocked + L"\n\nThe file is read-only", oUser.m_vBoxes[0].m_strText);
	});
	EXPECT_EQ(nDialog, nSave);

	::SetFileAttributesW(strLocked.c_str(), FILE_ATTRIBUTE_NORMAL);
	EXPECT_EQ("kept", FileBytes(strLocked));
	ASSERT_NE(nullptr, App.m_pQuery.get());
}

TEST_F(FaultTest, ADriverThatIsNotInstalledLeavesTheProgramDisconnectedAndUsable)
{
	CConConfig oConfig;
	oConfig.m_strName   = L"Missing driver";
	oConfig.m_strDriver = L"Orvid No Such Driver";
	oConfig.m_strServer = L"nowhere";

	ExpectFailedConnectLeavesTheProgramUsable(oConfig, L"", L"", L"Orvid No Such Driver");
}

namespace
{

// The faults of a database server, on each test server.
class ServerFaultTest : public FaultTest, public ::testing::WithParamInterface<OdbcTest::Driver>
{
};

} // namespace

TEST_P(ServerFaultTest, AServerThatIsNotRunningGivesTheDriversMessageAndLeavesTheProgramUsable)
{
	// The server's address with a port where nothing listens: a server stopped before the connect.
	CConConfig oConfig;
	oConfig.m_strName     = L"Stopped server";
	oConfig.m_strDriver   = GetParam().m_bPostgres ? L"PostgreSQL Unicode" : L"MariaDB Unicode";
	oConfig.m_strServer   = L"127.0.0.2";
	oConfig.m_strDatabase = L"orvid_test";
	oConfig.m_eSecurity   = CConConfig::SECURITY_LOGIN;
	oConfig.m_strLogin    = L"orvid_test";

	ExpectFailedConnectLeavesTheProgramUsable(oConfig, L"orvid_test", L"Kq4!stopped", L"127.0.0.2");
}

TEST_F(FaultTest, ADatabaseOnAReadOnlyDiskIsReadAndRefusesWritesWithTheDriversMessage)
{
	const std::wstring strDatabase = OdbcTest::Env("ORVID_TEST_READONLY_DB");

	if (strDatabase.empty())
		GTEST_SKIP() << "no read-only disk (the test script mounts one as root)";

	CConConfig oConfig;
	oConfig.m_strName     = L"Read-only";
	oConfig.m_strDriver   = L"SQLite3";
	oConfig.m_strDatabase = strDatabase.c_str();
	App.m_AppCmds.OpenConnection(AddConnection(oConfig), L"", L"");
	ASSERT_TRUE(App.m_oConnection.IsOpen());

	Execute(L"SELECT name FROM items");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"kept", Cell(0, 1));

	ExpectNoHandleLeak([&]
	{
		UserScript oUser;
		oUser.Answer(IDOK);
		Execute(L"INSERT INTO items VALUES (2, 'lost')");

		ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
		EXPECT_NE(std::wstring::npos, oUser.m_vBoxes[0].m_strText.find(L"readonly"))
			<< OdbcTest::Narrow(oUser.m_vBoxes[0].m_strText);
		EXPECT_EQ(nullptr, App.m_pQuery.get());
	});

	Execute(L"SELECT count(*) AS n FROM items");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"1", Cell(0, 1));
}

TEST_F(FaultTest, ADatabaseLockedByAnotherProcessGivesTheDriversMessage)
{
	ConnectSQLite();
	Execute(L"CREATE TABLE IF NOT EXISTS counter (n INTEGER)");

	// The driver waits half a second for a lock (not its default of a hundred seconds).
	App.m_oConnection.Close();
	App.m_oConnection.Open((m_oConfig.ConnectionString(L"", L"") + L"Timeout=500;").c_str());

	// Another program holds the file locked in a transaction of its own.
	CODBCSource oOther;
	oOther.Open(m_oConfig.ConnectionString(L"", L""));
	oOther.ExecStmt(L"BEGIN EXCLUSIVE");

	ExpectNoHandleLeak([&]
	{
		UserScript oUser;
		oUser.Answer(IDOK);
		Execute(L"INSERT INTO counter VALUES (1)");

		ASSERT_FALSE(oUser.m_vBoxes.empty()) << oUser.Seen();
		EXPECT_NE(std::wstring::npos, oUser.m_vBoxes.back().m_strText.find(L"locked"))
			<< OdbcTest::Narrow(oUser.m_vBoxes.back().m_strText);
		EXPECT_EQ(nullptr, App.m_pQuery.get());
	});

	oOther.ExecStmt(L"ROLLBACK");
	oOther.Close();

	Execute(L"INSERT INTO counter VALUES (2)");
	ASSERT_NE(nullptr, App.m_pQuery.get());
}

TEST_P(ServerFaultTest, AServerThatGoesAwayInTheMiddleOfAFetchLeavesTheProgramUsable)
{
	const OdbcTest::Driver& rDriver = GetParam();
	const bool bPostgres = rDriver.m_bPostgres;
	CConConfig oConfig = TestConnection(rDriver, L"Victim");
	const std::wstring strPassword = TestPassword(rDriver);
	const std::wstring strConnection = OdbcTest::Env(bPostgres ? "ORVID_TEST_PG" : "ORVID_TEST_MARIADB");
	const size_t nIndex = AddConnection(oConfig);

	App.m_AppCmds.OpenConnection(nIndex, L"orvid_test", strPassword.c_str());
	ASSERT_TRUE(App.m_oConnection.IsOpen());

	CODBCSource oAdmin;
	oAdmin.Open(strConnection.c_str());

	ExpectNoHandleLeak([&]
	{
		// Rows come from the server a block at a time, so the fetch needs the server until its end.
		// (MariaDB's driver reads every row while the statement executes: the loss ends that.)
		App.m_oConnection.Close();
		App.m_oConnection.Open((strConnection + (bPostgres ? L"UseDeclareFetch=1;Fetch=100;" : L"")).c_str());

		Execute(bPostgres ? L"SELECT pg_backend_pid() AS pid" : L"SELECT CONNECTION_ID() AS pid");
		ASSERT_NE(nullptr, App.m_pQuery.get());
		const std::wstring strSession = OdbcTest::Wide(App.m_pQuery->m_pTable->Row(0)[0].Format());

		UserScript oUser;
		oUser.Progress([&](HWND)
		{
			// While the Executing dialog shows, the server ends the program's session.
			oAdmin.ExecStmt((bPostgres ? L"SELECT pg_terminate_backend(" + strSession + L")" : L"KILL " + strSession).c_str());
		}).Answer(IDOK);
		Execute(rDriver.Numbers(20000, bPostgres ? L", pg_sleep(0.0005)" : L", SLEEP(0.0005)"));

		ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
		const std::wstring& strText = oUser.m_vBoxes[0].m_strText;
		EXPECT_EQ(0u, strText.find(bPostgres ? L"Failed to fetch result set" : L"Failed to execute the statement"))
			<< OdbcTest::Narrow(strText);
		// PostgreSQL's driver tells the server's last word when it read it before the socket closed,
		// else that the connection was lost: which comes first is the machine's timing.
		const bool bTellsTheLoss = bPostgres
			? (strText.find(L"terminating connection") != std::wstring::npos)
			  || (strText.find(L"The connection has been lost") != std::wstring::npos)
			: (strText.find(L"Lost connection") != std::wstring::npos);
		EXPECT_TRUE(bTellsTheLoss) << OdbcTest::Narrow(strText);
		EXPECT_EQ(nullptr, App.m_pQuery.get());
		EXPECT_EQ(0, Grid().RowCount());
	});

	// Connecting again brings the program back.
	App.m_AppCmds.OpenConnection(nIndex, L"orvid_test", strPassword.c_str());
	Execute(L"SELECT 6 AS six");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"6", Cell(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerFaultTest, ::testing::Values(OdbcTest::POSTGRES, OdbcTest::MARIADB),
	OdbcTest::DriverName);

TEST_F(FaultTest, SettingsThatCannotBeWrittenAtExitAreReportedAndTheStoredOnesStay)
{
	ConfigTest::DefaultIniLock oLock;

	// A registry key name may hold at most 255 characters: this store cannot be written.
	const std::wstring strStored = SettingsKey();
	App.m_strPublisher = L"OrvidTests\\" + TestName() + L"\\" + std::wstring(300, L'k');

	// A failed write keeps no handle (the store is opened and closed again for each).
	ExpectNoHandleLeak([&]
	{
		EXPECT_THROW(App.SaveConfig(), Core::Exception);
	});

	UserScript oUser;
	App.m_AppWnd.SendMessage(WM_CLOSE);
	while (!Pump())
		::Sleep(1);

	EXPECT_FALSE(App.OnClose());

	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	EXPECT_EQ(0u, oUser.m_vBoxes[0].m_strText.find(L"Failed to save the application configuration:-\n\n"))
		<< OdbcTest::Narrow(oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), oUser.m_vBoxes[0].m_nIcon);
	EXPECT_FALSE(App.m_oConnection.IsOpen());
}

namespace
{

std::vector<std::wstring> HistoryStatements(const std::wstring& strPath)
{
	std::vector<CHistoryEntry> vEntries;
	std::vector<std::wstring> vStatements;

	CHistoryFile(strPath).Read(vEntries);

	for (const CHistoryEntry& rEntry : vEntries)
		vStatements.push_back(rEntry.m_strStatement);

	return vStatements;
}

} // namespace

// A read-only history file, and one whose folder cannot be made (a file stands in its place).
TEST_F(FaultTest, AHistoryThatCannotBeWrittenNeverStopsAStatementAndIsToldOnceASession)
{
	const std::wstring strReadOnly = m_strDir + L"\\read-only.history";
	const std::wstring strBlocked = m_strDir + L"\\blocker";
	WriteFileBytes(strBlocked, "a file, not a folder");

	App.m_oHistory.SetPath(strReadOnly);
	CHistoryEntry oEarlier;
	oEarlier.m_strStatement = L"SELECT 'earlier'";
	CHistoryFile(strReadOnly).Append(oEarlier);
	const std::string strBefore = FileBytes(strReadOnly);
	::SetFileAttributesW(strReadOnly.c_str(), FILE_ATTRIBUTE_READONLY);

	ConnectSQLite();

	{
		UserScript oUser;
		oUser.Answer(IDOK);
		Execute(L"SELECT 1 AS one");

		ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
		const std::wstring& strText = oUser.m_vBoxes[0].m_strText;
		EXPECT_EQ(0u, strText.find(L"The statement could not be added to the history:-\n\nFailed to open file:\n\n"
			+ strReadOnly + L"\n\nThe file is read-only")) << OdbcTest::Narrow(strText);
	}

	// The statement was not stopped: its result is there.
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"1", Cell(0, 1));

	// Later failures, of this file or another, say nothing more, and keep no handle.
	ExpectNoHandleLeak([&] { Execute(L"SELECT 2 AS two"); });
	App.m_oHistory.SetPath(strBlocked + L"\\Orvid.history");
	ExpectNoHandleLeak([&] { Execute(L"SELECT 3 AS three"); });
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"3", Cell(0, 1));

	::SetFileAttributesW(strReadOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
	EXPECT_EQ(strBefore, FileBytes(strReadOnly));
	EXPECT_EQ("a file, not a folder", FileBytes(strBlocked));
}

TEST_F(FaultTest, AHistoryOnAFullDiskKeepsItsWholeEntriesAndTheStatementItsResult)
{
	if (FullDisk().empty())
		GTEST_SKIP() << "no small disk to fill (the tests mount one when they run as root)";

	const std::wstring strPath = FullDisk() + L"\\" + TestName() + L".history";
	App.m_oHistory.SetPath(strPath);
	ConnectSQLite();
	Execute(L"SELECT 'fits' AS f");
	ASSERT_EQ(std::vector<std::wstring>{ L"SELECT 'fits' AS f" }, HistoryStatements(strPath));
	const std::string strBefore = FileBytes(strPath);

	// An entry larger than the room left is cut short on the disk, and taken back.
	const std::wstring strLong = L"SELECT '" + std::wstring(100000, L'z') + L"' AS z";

	ExpectNoHandleLeak([&]
	{
		UserScript oUser;
		// Told the first time only.
		if (!App.m_bHistoryFailed)
			oUser.Answer(IDOK);
		Execute(strLong);
		ASSERT_NE(nullptr, App.m_pQuery.get());
		EXPECT_EQ(L"z", Cell(0, 1).substr(0, 1));
	});
	EXPECT_TRUE(App.m_bHistoryFailed);

	// The file is as it was before: the room is free again for what comes next.
	EXPECT_EQ(strBefore, FileBytes(strPath));

	::DeleteFileW(strPath.c_str());
	::DeleteFileW((strPath + L".lock").c_str());
}
