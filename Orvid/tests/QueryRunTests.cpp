// A statement that takes long, on every real driver: the window goes on painting, the Executing
// dialog shows the progress and cancels, closing the window cancels first, and a result larger than
// memory ends like a failed execution.
#include "OrvidTestSupport.hpp"
#include <Orvid/ExecutingDlg.hpp>
#include <Orvid/QueryRun.hpp>
#include <Hadrix/ODBCCursor.hpp>
#include <cstdio>
#include <memory>
#include <tuple>
#include <psapi.h>

using namespace OrvidTest;

namespace
{

class LongQueryTest : public AppTest, public ::testing::WithParamInterface<OdbcTest::Driver>
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		const CConConfig oConfig = TestConnection(GetParam(), L"Long");
		App.m_AppCmds.OpenConnection(AddConnection(oConfig), oConfig.m_strLogin, TestPassword(GetParam()).c_str());
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	// A statement that runs for seconds before its one row comes.
	std::wstring SlowStatement(int nSeconds) const
	{
		return GetParam().Slow(nSeconds);
	}

	// A statement with many rows, which the driver hands over one block at a time.
	std::wstring ManyRows(int nRows) const
	{
		return GetParam().Numbers(nRows, GetParam().SQLite() ? L", printf('%100s', 'x') AS pad" : L", repeat('x', 100) AS pad");
	}

	void Execute(const std::wstring& strQuery)
	{
		SetQuery(strQuery);
		Command(ID_EXEC_CURRENT);
	}

	bool ResultCommandsDisabled() const
	{
		return !MenuEnabled(ID_RESULTS_FIND) && !MenuEnabled(ID_RESULTS_SAVE) && !MenuEnabled(ID_RESULTS_PRINT);
	}

	// The Executing dialog cancelled once the condition holds (checked every 100 ms).
	static UserScript::Step CancelWhen(std::function<bool(HWND)> fnReady, std::wstring* pstrSeen = nullptr)
	{
		return [fnReady, pstrSeen](HWND hDialog)
		{
			struct Poll
			{
				static void Check(HWND hDialog, std::function<bool(HWND)> fnReady, std::wstring* pstrSeen)
				{
					if (!::IsWindow(hDialog))
						return;

					if (!fnReady(hDialog))
					{
						UserScript::Delay(100, [=]() { Check(hDialog, fnReady, pstrSeen); });
						return;
					}

					if (pstrSeen != nullptr)
						*pstrSeen = Text(hDialog) + L"|" + ItemText(hDialog, IDC_EXEC_ROWS) + L"|"
						          + ItemText(hDialog, IDC_EXEC_TIME);

					Click(hDialog, IDCANCEL);
				}
			};

			Poll::Check(hDialog, fnReady, pstrSeen);
		};
	}
};

} // namespace

TEST_P(LongQueryTest, AFastStatementShowsNoDialog)
{
	UserScript oUser;

	Execute(L"SELECT 1 AS one");

	EXPECT_TRUE(oUser.m_vCaptions.empty()) << oUser.Seen();
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_TRUE(App.m_AppWnd.IsEnabled());
}

TEST_P(LongQueryTest, ARunTellsAWindowWhenItIsDoneAndOnlyWhileAsked)
{
	HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
	ASSERT_NE(static_cast<HWND>(NULL), hWnd);

	const UINT WM_DONE = WM_APP + 7;
	CQueryRun oRun(App.m_oMDB, App.m_oConnection, SlowStatement(1).c_str());
	MSG oMsg;

	oRun.NotifyWhenDone(hWnd, WM_DONE);
	oRun.Start();
	EXPECT_FALSE(::PeekMessageW(&oMsg, hWnd, WM_DONE, WM_DONE, PM_REMOVE));

	// The message comes once the outcome is there.
	ASSERT_EQ(1, ::GetMessageW(&oMsg, hWnd, WM_DONE, WM_DONE));
	EXPECT_EQ(CQueryRun::DONE, oRun.Result());
	EXPECT_TRUE(oRun.Wait(INFINITE));
	EXPECT_FALSE(::PeekMessageW(&oMsg, hWnd, WM_DONE, WM_DONE, PM_REMOVE));

	// Asked afterwards, at once; stopped, never.
	oRun.NotifyWhenDone(hWnd, WM_DONE + 1);
	EXPECT_TRUE(::PeekMessageW(&oMsg, hWnd, WM_DONE + 1, WM_DONE + 1, PM_REMOVE));

	CQueryRun oOther(App.m_oMDB, App.m_oConnection, L"SELECT 1 AS one");
	oOther.NotifyWhenDone(hWnd, WM_DONE);
	oOther.NotifyWhenDone(NULL, 0);
	oOther.Start();
	oOther.Wait(INFINITE);
	EXPECT_FALSE(::PeekMessageW(&oMsg, hWnd, WM_DONE, WM_DONE, PM_REMOVE));

	delete oRun.TakeTable();
	delete oOther.TakeTable();
	::DestroyWindow(hWnd);
}

TEST_P(LongQueryTest, ASlowStatementShowsItsProgressAndThenItsResult)
{
	UserScript oUser;
	std::wstring strCaption, strRows, strTime;
	bool bMainEnabled = true;

	oUser.Progress([&](HWND hDialog)
	{
		strCaption = Text(hDialog);
		bMainEnabled = App.m_AppWnd.IsEnabled();
		UserScript::Delay(600, [&, hDialog]()
		{
			if (::IsWindow(hDialog))
				strTime = ItemText(hDialog, IDC_EXEC_TIME);
		});
	});

	Execute(SlowStatement(2));

	EXPECT_EQ(L"Executing", strCaption);
	// Nothing else can be started meanwhile.
	EXPECT_FALSE(bMainEnabled);
	EXPECT_NE(L"0:00.0", strTime);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"slept", Header(1));
	EXPECT_EQ(CAppDlg::RESULTS_PAGE, MainDlg().CurrentPage());
	EXPECT_TRUE(App.m_AppWnd.IsEnabled());
	EXPECT_EQ(1u, oUser.m_vCaptions.size()) << oUser.Seen();
}

TEST_P(LongQueryTest, CancelWhileExecutingEndsWithoutAResultAndTheConnectionGoesOn)
{
	UserScript oUser;
	std::wstring strSeen;

	Execute(L"SELECT 1 AS previous");
	ASSERT_NE(nullptr, App.m_pQuery.get());

	oUser.Progress(CancelWhen([](HWND) { return true; }, &strSeen)).Answer(IDOK);
	const ULONGLONG nStart = ::GetTickCount64();
	Execute(SlowStatement(30));

	EXPECT_LT(::GetTickCount64() - nStart, 10000u);
	EXPECT_EQ(0u, strSeen.find(L"Executing|0|")) << OdbcTest::Narrow(strSeen);
	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	EXPECT_EQ(L"The query was cancelled after 0 rows had been fetched.", oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, Grid().RowCount());
	EXPECT_TRUE(ResultCommandsDisabled());
	EXPECT_TRUE(App.m_oConnection.IsOpen());

	Execute(L"SELECT 2 AS again");
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"2", Cell(0, 1));
}

TEST_P(LongQueryTest, CancelWhileFetchingStopsAtTheNextRowsAndSaysHowMany)
{
	UserScript oUser;
	std::wstring strSeen;

	// Cancelled once rows are arriving.
	oUser.Progress(CancelWhen([](HWND hDialog) { return ItemText(hDialog, IDC_EXEC_ROWS) != L"0"; }, &strSeen))
	     .Answer(IDOK);
	Execute(ManyRows(5000000));

	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	const std::wstring& strText = oUser.m_vBoxes[0].m_strText;
	EXPECT_EQ(0u, strText.find(L"The query was cancelled after ")) << OdbcTest::Narrow(strText);
	const int nRows = _wtoi(strText.c_str() + wcslen(L"The query was cancelled after "));
	EXPECT_GT(nRows, 0);
	EXPECT_LT(nRows, 5000000);
	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, Grid().RowCount());

	Execute(L"SELECT 3 AS again");
	ASSERT_NE(nullptr, App.m_pQuery.get());
}

TEST_P(LongQueryTest, TheWindowRepaintsWhileTheStatementRuns)
{
	UserScript oUser;
	bool bPainted = false;
	HWND hEditor = MainDlg().Editor().Handle();

	oUser.Progress([&, hEditor](HWND hDialog)
	{
		// Part of the window needs painting; the program paints it while the statement runs.
		::InvalidateRect(hEditor, nullptr, TRUE);
		UserScript::Delay(300, [&, hEditor, hDialog]()
		{
			bPainted = !::GetUpdateRect(hEditor, nullptr, FALSE);
			Click(hDialog, IDCANCEL);
		});
	}).Answer(IDOK);

	Execute(SlowStatement(30));

	EXPECT_TRUE(bPainted);
}

TEST_P(LongQueryTest, ClosingTheWindowWhileAStatementRunsCancelsItAndAsksAsUsual)
{
	UserScript oUser;

	SetQuery(SlowStatement(30));
	TypeQuery(L" ");

	oUser.Progress([](HWND) { App.m_AppWnd.PostMessage(WM_CLOSE); }).Answer(IDNO);

	const ULONGLONG nStart = ::GetTickCount64();
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);

	EXPECT_LT(::GetTickCount64() - nStart, 10000u);
	EXPECT_FALSE(App.m_AppWnd.Exists());
	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	EXPECT_EQ(L"The current query has been modified.\n\nDo you want to save it first?", oUser.m_vBoxes[0].m_strText);

	while (!Pump())
		::Sleep(1);

	ConfigTest::DefaultIniLock oLock;
	App.Close();
	EXPECT_FALSE(App.m_oConnection.IsOpen());
}

TEST_P(LongQueryTest, LoggingOffWhileAStatementRunsCancelsItFirst)
{
	UserScript oUser;
	LRESULT lAnswer = -1;

	SetQuery(SlowStatement(30));
	oUser.Progress([&](HWND) { lAnswer = App.m_AppWnd.SendMessage(WM_QUERYENDSESSION); });

	const ULONGLONG nStart = ::GetTickCount64();
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);
	Pump();

	EXPECT_LT(::GetTickCount64() - nStart, 10000u);
	EXPECT_EQ(1, lAnswer);
	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_EQ(nullptr, App.m_pRunningQuery);
	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	EXPECT_EQ(0u, oUser.m_vBoxes[0].m_strText.find(L"The query was cancelled after "));
}

INSTANTIATE_TEST_SUITE_P(Drivers, LongQueryTest, ODBC_DRIVERS);

namespace
{

// The process's committed private memory, in MB.
double PrivateMB()
{
	PROCESS_MEMORY_COUNTERS_EX oCounters = {};
	::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&oCounters),
		sizeof(oCounters));
	return oCounters.PrivateUsage / 1048576.0;
}

// Takes the process's address space but what is left free (reserved, not committed: it costs no
// memory), so that a large result reaches the end of it soon.
class AddressSpaceTaker
{
public:
	explicit AddressSpaceTaker(size_t nLeaveMB)
	{
		const size_t nBlock = 64 * 1048576;

		while (void* pBlock = ::VirtualAlloc(nullptr, nBlock, MEM_RESERVE, PAGE_NOACCESS))
			m_vBlocks.push_back(pBlock);

		for (size_t nFreed = 0; (nFreed < nLeaveMB / 64) && !m_vBlocks.empty(); ++nFreed)
		{
			::VirtualFree(m_vBlocks.back(), 0, MEM_RELEASE);
			m_vBlocks.pop_back();
		}
	}

	~AddressSpaceTaker()
	{
		for (void* pBlock : m_vBlocks)
			::VirtualFree(pBlock, 0, MEM_RELEASE);
	}

	size_t Blocks() const { return m_vBlocks.size(); }

private:
	std::vector<void*> m_vBlocks;
};

class OutOfMemoryTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		// The program's table is what fills the memory.
		OpenStreamingPostgres(L"Memory");
	}
};

} // namespace

// Where a result runs out of memory first: a 32-bit process at the end of its address space, which
// these tests bring near. A 64-bit process has terabytes of it; what ends first there is the
// machine's memory, and under Wine the system then ends the process, which no test can survive.
#ifdef _WIN64
#define SKIP_WITHOUT_AN_ADDRESS_SPACE_TO_FILL() \
	GTEST_SKIP() << "a 64-bit process does not run out of address space"
#else
#define SKIP_WITHOUT_AN_ADDRESS_SPACE_TO_FILL() (void)0
#endif

TEST_F(OutOfMemoryTest, AResultLargerThanMemoryEndsLikeAFailureAndFreesItsRows)
{
	SKIP_WITHOUT_AN_ADDRESS_SPACE_TO_FILL();
	UserScript oUser;
	const double dBefore = PrivateMB();

	{
		AddressSpaceTaker oTaker(640);
		ASSERT_GT(oTaker.Blocks(), 10u);

		oUser.Answer(IDOK);
		SetQuery(L"SELECT g, repeat('x', 200) AS pad FROM generate_series(1, 50000000) AS g");
		App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);
		Pump();
	}

	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	const std::wstring& strText = oUser.m_vBoxes[0].m_strText;
	EXPECT_EQ(0u, strText.find(L"The result does not fit in memory: memory ran out after ")) << OdbcTest::Narrow(strText);
	EXPECT_GT(_wtoi(strText.c_str() + wcslen(L"The result does not fit in memory: memory ran out after ")), 100000);
	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, Grid().RowCount());
	// What was fetched is given back.
	EXPECT_LT(PrivateMB() - dBefore, 150.0);

	SetQuery(L"SELECT 4 AS after");
	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"4", Cell(0, 1));
}

TEST_P(LongQueryTest, ACatalogueListingStopsAtItsFirstRowOnceCancelled)
{
	App.m_oConnection.ExecStmt(L"CREATE TABLE IF NOT EXISTS listed_once (a INTEGER)");

	CQueryRun oRun(App.m_oConnection, [](IFetchObserver& rObserver)
	{
		std::unique_ptr<CODBCCursor> pCursor(App.m_oConnection.Tables());
		return App.m_oMDB.Load(L"Tables", *pCursor, &rObserver);
	});

	// Cancelled before it starts: the fetch ends at the first row it is told of.
	oRun.Cancel();
	oRun.Start();

	ASSERT_TRUE(oRun.Wait(10000));
	EXPECT_EQ(CQueryRun::CANCELLED, oRun.Result());
	EXPECT_EQ(1, oRun.Rows());
	EXPECT_EQ(nullptr, oRun.TakeTable());

	// The connection goes on.
	Execute(L"SELECT 1 AS one");
	ASSERT_NE(nullptr, App.m_pQuery.get());
}

namespace
{

class HugeValueTest : public AppTest, public ::testing::WithParamInterface<OdbcTest::Driver>
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		m_oConfig = TestConnection(GetParam(), L"Huge");
		App.m_AppCmds.OpenConnection(AddConnection(m_oConfig), m_oConfig.m_strLogin, TestPassword(GetParam()).c_str());
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	CConConfig m_oConfig;
};

} // namespace

// A text of 40 million characters (80 MB as the program holds it; MariaDB sends no row beyond its
// 16 MB packet, so 15 million there) with little memory left: the drivers themselves run out before
// the value is whole (SQLite's says so, PostgreSQL's gives no reason); either way the execution
// fails like any other, or, where the memory holds it, the value arrives whole. It never arrives
// cut.
TEST_P(HugeValueTest, AValueLargerThanTheMemoryLeftFailsTheExecutionOrArrivesWhole)
{
	SKIP_WITHOUT_AN_ADDRESS_SPACE_TO_FILL();
	const OdbcTest::Driver& rDriver = GetParam();
	const int          nChars = rDriver.m_bMariaDB ? 15000000 : 40000000;
	const std::wstring strChars = std::to_wstring(nChars);
	const std::wstring strTable = L"huge_" + std::to_wstring(::GetCurrentProcessId());
	const std::wstring strValue = rDriver.m_bMariaDB ? L"CONCAT(REPEAT('y', " + strChars + L"), 'end')"
								: rDriver.m_bPostgres ? L"repeat('y', " + strChars + L") || 'end'"
								: L"printf('%.*c', " + strChars + L", 'y') || 'end'";

	Prepare(rDriver, m_oConfig, {
		(L"DROP TABLE IF EXISTS " + strTable).c_str(),
		(L"CREATE TABLE " + strTable + L" (id INTEGER, body " + (rDriver.m_bMariaDB ? L"LONGTEXT" : L"TEXT") + L")").c_str(),
		(L"INSERT INTO " + strTable + L" SELECT 1, " + strValue).c_str() });

	// The Executing dialog, when the execution takes long enough to show it, is left to run; a
	// message box after it closes as no step is left for it.
	UserScript oUser;
	oUser.Then([](HWND hWnd) { if (UserScript::IsMessageBox(hWnd)) UserScript::PressBoxButton(hWnd, IDOK); });

	{
		AddressSpaceTaker oTaker(64);
		ASSERT_GT(oTaker.Blocks(), 10u);

		SetQuery(L"SELECT body, id FROM " + strTable);
		App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);
		Pump();
	}

	if (App.m_pQuery.get() != nullptr)
	{
		ASSERT_EQ(1, App.m_pQuery->m_pTable->RowCount());
		const CString strBody = App.m_pQuery->m_pTable->Row(0)[0].Format();
		ASSERT_EQ(static_cast<size_t>(nChars) + 3, strBody.Length());
		EXPECT_EQ(0, wcscmp(static_cast<const tchar*>(strBody) + nChars, L"end"));
	}
	else
	{
		ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
		const std::wstring& strText = oUser.m_vBoxes[0].m_strText;
		EXPECT_TRUE( (strText.find(L"The result does not fit in memory") == 0) || (strText.find(L"Failed to fetch result set") == 0) )
			<< OdbcTest::Narrow(strText);
		EXPECT_EQ(0, Grid().RowCount());
	}

	Prepare(GetParam(), m_oConfig, { (L"DROP TABLE IF EXISTS " + strTable).c_str() });

	SetQuery(L"SELECT 4 AS after");
	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"4", Cell(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Drivers, HugeValueTest, ODBC_DRIVERS);

namespace
{

// Cancel pressed in the Executing dialog at a moment of a long statement: a result of 3 million
// rows joined to 3 rows, which on every engine is still running (executing, then fetching) seconds
// after the dialog showed. The moments are milliseconds after the dialog showed.
const int CANCEL_MOMENTS[] = { 50, 300, 700, 1200, 1800, 2500, 3200, 4000, 4400, 5100 };

typedef std::tuple<OdbcTest::Driver, int> CancelMoment;

std::string CancelMomentName(const ::testing::TestParamInfo<CancelMoment>& oInfo)
{
	return std::string(std::get<0>(oInfo.param).m_pszName) + "_At" + std::to_string(std::get<1>(oInfo.param)) + "ms";
}

// The moment a window is destroyed, by the system's own account.
class DestroyWatch
{
public:
	explicit DestroyWatch(HWND hWnd) : m_hWnd(hWnd), m_nGone(0)
	{
		s_pThis = this;
		m_hHook = ::SetWindowsHookExW(WH_CBT, &DestroyWatch::CbtProc, NULL, ::GetCurrentThreadId());
	}

	~DestroyWatch()
	{
		::UnhookWindowsHookEx(m_hHook);
		s_pThis = nullptr;
	}

	// Microseconds on the performance counter; 0 while it is there.
	LONGLONG Gone() const { return m_nGone; }

	static LONGLONG Now()
	{
		LARGE_INTEGER nCount, nFrequency;
		::QueryPerformanceCounter(&nCount);
		::QueryPerformanceFrequency(&nFrequency);
		return static_cast<LONGLONG>(nCount.QuadPart * 1000000.0 / nFrequency.QuadPart);
	}

private:
	HWND     m_hWnd;
	LONGLONG m_nGone;
	HHOOK    m_hHook;

	static DestroyWatch* s_pThis;

	static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		if ( (nCode == HCBT_DESTROYWND) && (s_pThis != nullptr) && (reinterpret_cast<HWND>(wParam) == s_pThis->m_hWnd) )
			s_pThis->m_nGone = Now();

		return ::CallNextHookEx(NULL, nCode, wParam, lParam);
	}
};

DestroyWatch* DestroyWatch::s_pThis = nullptr;

class CancelMomentTest : public AppTest, public ::testing::WithParamInterface<CancelMoment>
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		const CConConfig oConfig = TestConnection(Engine(), L"Moments");
		App.m_AppCmds.OpenConnection(AddConnection(oConfig), oConfig.m_strLogin, TestPassword(Engine()).c_str());
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	const OdbcTest::Driver& Engine() const { return std::get<0>(GetParam()); }
	UINT Moment() const { return static_cast<UINT>(std::get<1>(GetParam())); }

	// 3 million rows joined to each of 3 rows: 9 million rows, still coming at the last moment.
	std::wstring LongJoin() const
	{
		return Engine().Numbers(3000000, L", t.k")
			+ L" CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) AS t";
	}
};

} // namespace

// The statement is still running at the moment, the cancel ends it, no result is left, and the
// connection runs the next statement. How soon the dialog went is printed (the figures to compare
// are bench/CancelBench's): a bound on it would fail on a loaded machine.
TEST_P(CancelMomentTest, CancelAtThisMomentEndsTheStatementAndTheConnectionGoesOn)
{
	UserScript oUser;
	HWND     hDialog = NULL;
	bool     bRunning = false;
	LONGLONG nCancelled = 0;
	std::unique_ptr<DestroyWatch> pWatch;

	oUser.Progress([&](HWND hShown)
	{
		hDialog = hShown;
		pWatch.reset(new DestroyWatch(hShown));
		UserScript::Delay(Moment(), [&, hShown]()
		{
			bRunning = ::IsWindow(hShown) && (App.m_pRunningQuery != nullptr) && !App.m_pRunningQuery->IsDone();
			nCancelled = DestroyWatch::Now();
			::SendMessageW(hShown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
		});
	}).Answer(IDOK);

	SetQuery(LongJoin());
	Command(ID_EXEC_CURRENT);

	ASSERT_NE(static_cast<HWND>(NULL), hDialog) << "the Executing dialog did not show";
	ASSERT_TRUE(bRunning) << "the statement had ended before " << Moment() << " ms: it is not long enough";
	ASSERT_NE(0, pWatch->Gone());
	std::printf("cancel at %4u ms on %-10s: the dialog went %.3f s after the cancel\n", Moment(), Engine().m_pszName,
		(pWatch->Gone() - nCancelled) / 1e6);

	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	EXPECT_EQ(0u, oUser.m_vBoxes[0].m_strText.find(L"The query was cancelled after ")) << OdbcTest::Narrow(oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, Grid().RowCount());

	SetQuery(L"SELECT 5 AS next");
	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"5", Cell(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Moments, CancelMomentTest,
	::testing::Combine(::testing::Values(OdbcTest::SQLITE, OdbcTest::POSTGRES, OdbcTest::MARIADB),
	                   ::testing::ValuesIn(CANCEL_MOMENTS)), CancelMomentName);
