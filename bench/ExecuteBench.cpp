// Execute -> Current (Ctrl+E) until the grid shows the result, against the raw ODBC fetch of the
// same rows, for 10,000, 100,000, 1,000,000 and 10,000,000 rows of (int, double, varchar(20), text,
// timestamp) from SQLite, PostgreSQL and MariaDB, with the peak memory of each. Every measurement
// runs in a process of its own, five runs of each with the commands taking turns; and the same
// execution done all on the user-interface thread, for what running the statement on a thread of
// its own costs. Prints a table of medians with their least and greatest value; run a release
// build with the test services up:
//   scripts/with-services.sh build/release64/wine-run.sh build/release64/bench/ExecuteBench.exe
// Both builds side by side, their runs taking turns: scripts/with-services.sh bash bench/execute-bench.sh
// The 32-bit build leaves out the counts above Bench::MAX_ROWS_32BIT (10,000,000: it says so).
// ORVID_BENCH_ROWS="10000 100000 1000000" picks the row counts (a quick run leaves out 10,000,000),
// ORVID_BENCH_DRIVERS="SQLite PostgreSQL" the drivers.
// The children: ExecuteBench.exe raw|grid|direct|make <driver> <rows> <result file>; make creates
// the table and writes its values' MB.

#include "ProgramBench.hpp"
#include <Orvid/Resource.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <memory>

COrvidApp App;

namespace
{

// The raw fetch: seconds, peak and starting memory. One statement first, as the program runs one
// before it is measured.
int RunRaw(const Bench::Driver& rDriver, int nRows, const wchar_t* pszResult)
{
	CODBCSource oSource;
	oSource.Open(rDriver.Connection(nRows).c_str());

	const double dBase = Bench::MemoryMB();
	int nFetched = 0;

	Bench::RawFetch(oSource.Handle(), L"SELECT 1", nFetched);

	const double dTime = Bench::RawFetch(oSource.Handle(), Bench::SelectAll(rDriver, nRows).c_str(), nFetched);

	if (nFetched != nRows)
		return 2;

	Bench::WriteResult(pszResult, "%.3f %.1f %.1f\n", dTime, Bench::PeakMB(), dBase);
	return 0;
}

// The program: the query in the editor, Ctrl+E, and the grid painted with the result.
int RunProgram(const Bench::Driver& rDriver, int nRows, bool bDirect, const wchar_t* pszResult)
{
	if (!Bench::OpenProgramConnected(rDriver, nRows, L"OrvidBench", SW_SHOWNORMAL))
		return 3;

	CAppDlg& rDlg = App.m_AppWnd.AppDlg();
	const double dBase = Bench::MemoryMB();

	// One execution first: the grid's first showing sizes it, which costs Wine's list view about
	// 0.1 s once per run of the program.
	rDlg.SetQueryText(L"SELECT 1");
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);
	rDlg.SetQueryText(Bench::SelectAll(rDriver, nRows).c_str());
	rDlg.SelectPage(CAppDlg::QUERY_PAGE);

	const double dStart = Bench::Now();
	std::unique_ptr<CTable> pDirect;

	if (bDirect)
	{
		// What the command did before statements had a thread: all of it on this one.
		pDirect.reset(App.m_oMDB.Query(L"Query", App.m_oConnection, Bench::SelectAll(rDriver, nRows).c_str()));
		rDlg.ShowResults(*pDirect);
		rDlg.SelectPage(CAppDlg::RESULTS_PAGE);
		App.m_AppCmds.UpdateUI();
	}
	else
	{
		App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);
	}

	rDlg.Grid().Update();

	const double dTime = Bench::Now() - dStart;

	if (rDlg.Grid().RowCount() != nRows)
		return 5;

	Bench::WriteResult(pszResult, "%.3f %.1f %.1f\n", dTime, Bench::PeakMB(), dBase);

	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidBench");
	return 0;
}

// The bench table of the rows, made anew; writes the MB its values take (Bench::CreateTable).
int Make(const Bench::Driver& rDriver, int nRows, const wchar_t* pszResult)
{
	CODBCSource oSource;
	oSource.Open(rDriver.Connection(nRows).c_str());

	Bench::WriteResult(pszResult, "%.1f %.1f %.1f\n", Bench::CreateTable(oSource, rDriver, nRows) / 1048576.0, 0, 0);
	return 0;
}

struct Measure
{
	double m_dSeconds = 0;
	double m_dPeakMB = 0;
	double m_dBaseMB = 0;
	bool   m_bOK = false;
};

Measure Child(const wchar_t* pszMode, const Bench::Driver& rDriver, int nRows)
{
	Measure oMeasure;
	std::wstring strName(rDriver.m_pszName, rDriver.m_pszName + strlen(rDriver.m_pszName));
	const std::string strLine = Bench::RunChild(std::wstring(pszMode) + L" " + strName + L" " + std::to_wstring(nRows));

	oMeasure.m_bOK = sscanf(strLine.c_str(), "%lf %lf %lf", &oMeasure.m_dSeconds, &oMeasure.m_dPeakMB,
		&oMeasure.m_dBaseMB) == 3;

	return oMeasure;
}

// The runs of one mode: seconds and the memory each run took above its start.
struct Runs
{
	Bench::Figures m_oSeconds;
	Bench::Figures m_oMB;
	bool           m_bOK = true;

	void Add(const Measure& oMeasure)
	{
		m_bOK = m_bOK && oMeasure.m_bOK;
		m_oSeconds.Add(oMeasure.m_dSeconds);
		m_oMB.Add(oMeasure.m_dPeakMB - oMeasure.m_dBaseMB);
	}
};

int Orchestrate()
{
	if (Bench::Env("ORVID_TEST_TMP_UNIX").empty())
	{
		printf("Run with the test services up (scripts/with-services.sh).\n");
		return 1;
	}

	printf("Execute -> Current until the grid shows the result (after one warm-up execution), against\n"
	       "the raw ODBC fetch; (int, double, varchar(20), text, timestamp) rows. Seconds and MB: the median\n"
	       "of %d runs [least-greatest], the three commands taking turns in each run, each run a process of\n"
	       "its own; memory in MB above the process's start, at its peak (%d-bit build).\n\n", Bench::RUNS,
	       static_cast<int>(8 * sizeof(void*)));
	printf("%-10s %8s %22s %22s %6s %7s %7s %6s %7s %9s %22s %7s\n", "driver", "rows", "raw s", "grid s", "ratio",
	       "+ms", "data MB", "drv MB", "Orvid MB", "Orvid/lim", "direct s", "thread");

	for (const Bench::Driver& rDriver : Bench::DRIVERS)
	{
		if (!Bench::DriverChosen(rDriver))
			continue;

		for (int nRows : Bench::RowCounts({ 10000, 100000, 1000000, 10000000 }))
		{
			if (!Bench::ProcessHolds(nRows))
			{
				printf("%-10s %8d  not run: a 32-bit process cannot hold %d rows\n", rDriver.m_pszName, nRows, nRows);
				continue;
			}

			double dRawData = 0;

			try
			{
				CODBCSource oSource;
				oSource.Open(rDriver.Connection(nRows).c_str());
				dRawData = Bench::CreateTable(oSource, rDriver, nRows) / 1048576.0;
			}
			catch (const CSQLException& e)
			{
				printf("%ls\n", static_cast<const tchar*>(e.m_strError));
				return 1;
			}

			Runs oRaw, oGrid, oDirect;

			for (int nRun = 0; nRun < Bench::RUNS; ++nRun)
			{
				oRaw.Add(Child(L"raw", rDriver, nRows));
				oGrid.Add(Child(L"grid", rDriver, nRows));
				oDirect.Add(Child(L"direct", rDriver, nRows));
			}

			if (!oRaw.m_bOK || !oGrid.m_bOK || !oDirect.m_bOK)
			{
				printf("%-10s %8d  a measurement failed\n", rDriver.m_pszName, nRows);
				continue;
			}

			const double dRaw    = oRaw.m_oSeconds.Median();
			const double dGrid   = oGrid.m_oSeconds.Median();
			const double dDirect = oDirect.m_oSeconds.Median();
			const double dDriver = oRaw.m_oMB.Median();
			const double dOrvid  = oGrid.m_oMB.Median();

			printf("%-10s %8d %22s %22s %6.2f %+7.0f %7.1f %6.1f %7.1f %9.2f %22s %+6.1f%%\n", rDriver.m_pszName, nRows,
			       oRaw.m_oSeconds.Text(3).c_str(), oGrid.m_oSeconds.Text(3).c_str(), dGrid / dRaw,
			       1000.0 * (dGrid - dRaw), dRawData, dDriver, dOrvid, dOrvid / (2 * dRawData + dDriver),
			       oDirect.m_oSeconds.Text(3).c_str(), 100.0 * (dGrid - dDirect) / dDirect);
			fflush(stdout);
		}
	}

	printf("\nratio: grid s / raw s (medians); +ms: grid s - raw s. direct s: the same statement run and shown\n"
	       "all on the user-interface thread; thread: what the statement's own thread and the Executing\n"
	       "dialog cost against it. MB figures are medians.\n");
	printf("Orvid/lim: Orvid MB / (2 x data MB + drv MB), the memory limit: twice the values' own bytes (the\n"
	       "same in both builds) and what the driver itself takes to fetch them (measured in the build's own\n"
	       "process).\n");
	printf("Targets: ratio <= 1.25 at 100,000 rows and more, +ms <= 30 at 10,000; Orvid MB <= 2 x data MB\n"
	       "+ drv MB (Orvid/lim <= 1) in both builds; thread <= +5%%.\n");
	return 0;
}

} // namespace

int main()
{
	int nArgs = 0;
	LPWSTR* ppszArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);

	try
	{
		if (nArgs == 5)
		{
			const Bench::Driver& rDriver = Bench::DriverNamed(ppszArgs[2]);
			const int nRows = _wtoi(ppszArgs[3]);

			if (wcscmp(ppszArgs[1], L"make") == 0)
				return Make(rDriver, nRows, ppszArgs[4]);
			if (wcscmp(ppszArgs[1], L"raw") == 0)
				return RunRaw(rDriver, nRows, ppszArgs[4]);

			return RunProgram(rDriver, nRows, wcscmp(ppszArgs[1], L"direct") == 0, ppszArgs[4]);
		}

		return Orchestrate();
	}
	catch (const CSQLException& e)
	{
		printf("%ls\n", static_cast<const tchar*>(e.m_strError));
		return 1;
	}
}
