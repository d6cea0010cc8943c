// How soon a cancel answers: a statement of 3 million rows joined to each of 3 rows run as
// Execute -> Current runs it (on a thread of its own, into a new table), cancelled at moments
// after the Executing dialog shows (PROGRESS_DELAY after the start), on SQLite, PostgreSQL and
// MariaDB. For each moment, five runs taking turns over the moments: the seconds from the cancel
// to the outcome (what the dialog waits for: it closes then), and to the run's end (what it
// fetched freed, which the user does not wait for). Prints a table of medians with their least
// and greatest value; the goal is an outcome within 0.2 s. Run the release build with the test
// services up:
//   scripts/with-services.sh build/release64/wine-run.sh build/release64/bench/CancelBench.exe [ENGINE...]
// ORVID_CANCEL_BENCH_SQLITE adds options to the SQLite connection ("StepAPI=1;": the driver steps
// the rows at each fetch instead of gathering them all in the execution).

#include "ProgramBench.hpp"
#include <Orvid/QueryRun.hpp>
#include <shellapi.h>
#include <map>

COrvidApp App;

namespace
{

const int MOMENTS[] = { 50, 300, 700, 1200, 1800, 2500, 3200, 4000, 4400, 5100 };

std::wstring LongJoin(const Bench::Driver& rDriver)
{
	const std::wstring strThree = L" CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) AS t";

	if (rDriver.m_bPostgres)
		return L"SELECT g, t.k FROM generate_series(1, 3000000) AS g" + strThree;

	if (rDriver.m_bMariaDB)
		return L"SELECT seq AS g, t.k FROM seq_1_to_3000000" + strThree;

	return L"WITH RECURSIVE r(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM r WHERE g < 3000000) SELECT g, t.k FROM r"
		+ strThree;
}

struct Answer
{
	bool   m_bRunning;	// the statement was still running at the moment
	double m_dOutcome;	// seconds from the cancel to the outcome
	double m_dEnd;		// and to the run's end
};

Answer CancelAt(CODBCSource& rSource, const std::wstring& strStatement, int nMoment)
{
	CQueryRun oRun(App.m_oMDB, rSource, strStatement.c_str());

	oRun.Start();
	::Sleep(CAppCmds::PROGRESS_DELAY + nMoment);

	Answer oAnswer = { !oRun.HasOutcome(), 0, 0 };
	const double dCancel = Bench::Now();

	oRun.Cancel();
	oRun.WaitForOutcome(INFINITE);
	oAnswer.m_dOutcome = Bench::Now() - dCancel;
	oRun.Wait(INFINITE);
	oAnswer.m_dEnd = Bench::Now() - dCancel;

	oAnswer.m_bRunning = oAnswer.m_bRunning && (oRun.Result() == CQueryRun::CANCELLED);
	delete oRun.TakeTable();

	return oAnswer;
}

void Measure(const Bench::Driver& rDriver)
{
	CODBCSource oSource;
	oSource.Open((rDriver.Connection(0) + (rDriver.m_bPostgres || rDriver.m_bMariaDB ? std::wstring()
		: Bench::Env("ORVID_CANCEL_BENCH_SQLITE"))).c_str());

	const std::wstring strStatement = LongJoin(rDriver);
	std::map<int, Bench::Figures> mapOutcome, mapEnd;
	std::map<int, int> mapEnded;

	for (int nRun = 0; nRun < Bench::RUNS; ++nRun)
		for (int nMoment : MOMENTS)
		{
			const Answer oAnswer = CancelAt(oSource, strStatement, nMoment);

			if (!oAnswer.m_bRunning)
			{
				++mapEnded[nMoment];
				continue;
			}

			mapOutcome[nMoment].Add(oAnswer.m_dOutcome);
			mapEnd[nMoment].Add(oAnswer.m_dEnd);
		}

	for (int nMoment : MOMENTS)
	{
		std::printf("%-10s %6d  %-22s %-22s %s\n", rDriver.m_pszName, nMoment, mapOutcome[nMoment].Text(3).c_str(),
			mapEnd[nMoment].Text(3).c_str(), mapOutcome[nMoment].Median() <= 0.2 ? "yes" : "NO");

		if (mapEnded[nMoment] > 0)
			std::printf("%-10s %6d  (%d runs had ended before the moment, not counted)\n", rDriver.m_pszName, nMoment,
				mapEnded[nMoment]);
	}

	std::fflush(stdout);
}

} // namespace

int main()
{
	int nArgs = 0;
	LPWSTR* ppszArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);

	std::printf("A cancel of 3 million rows joined to 3 rows, at a moment after the Executing dialog showed:\n"
		"seconds from the cancel to the outcome (the dialog closes) and to the run's end; median [least-greatest] "
		"of %d runs.\n\n", Bench::RUNS);
	std::printf("%-10s %6s  %-22s %-22s %s\n", "engine", "ms", "to the outcome", "to the run's end", "within 0.2 s");

	try
	{
		for (const Bench::Driver& rDriver : Bench::DRIVERS)
		{
			bool bWanted = (nArgs < 2);

			for (int i = 1; i < nArgs; ++i)
				bWanted = bWanted
				       || (_wcsicmp(ppszArgs[i], std::wstring(rDriver.m_pszName, rDriver.m_pszName + strlen(rDriver.m_pszName)).c_str()) == 0);

			if (bWanted)
				Measure(rDriver);
		}
	}
	catch (const CSQLException& e)
	{
		std::printf("%ls\n", static_cast<const tchar*>(e.m_strError));
		return 1;
	}

	return 0;
}
