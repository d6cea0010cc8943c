// Scrolling the results grid through 100,000 rows of (int, double, varchar(20), text, timestamp)
// from SQLite, a page at a time as Page Down does it, each page painted before the next: with the
// grid's fallback drawing of emoji cells on (as it ships) and off (the list view alone), on the
// plain rows and on the same rows with an emoji at the end of every name (every visible name cell
// then drawn through fallback). Five runs of each, taking turns, in one process; prints a table of
// medians with their least and greatest value:
//   scripts/with-services.sh build/release64/wine-run.sh build/release64/bench/GridBench.exe

#include "ProgramBench.hpp"
#include <Orvid/Resource.h>
#include <Hadrix/Table.hpp>
#include <shlwapi.h>

COrvidApp App;

namespace
{

const int ROWS  = 100000;
const int PAGES = 200;
const Bench::Driver& SQLITE = Bench::DRIVERS[0];

bool Execute(const std::wstring& strQuery)
{
	App.m_AppWnd.AppDlg().SetQueryText(strQuery.c_str());
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);

	return (App.m_pQuery.get() != nullptr) && (App.m_pQuery->m_pTable->RowCount() == ROWS);
}

// Seconds for PAGES pages from the top, each painted; the row then at the top, for a check.
double ScrollPages(bool bFallback, int& nTop)
{
	CTableGrid& rGrid = App.m_AppWnd.AppDlg().Grid();

	rGrid.SetFallbackDrawing(bFallback);
	rGrid.Select(0);
	rGrid.SendMessage(LVM_ENSUREVISIBLE, 0, FALSE);
	rGrid.Update();

	const double dStart = Bench::Now();

	for (int i = 0; i < PAGES; ++i)
	{
		rGrid.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
		rGrid.Update();
	}

	const double dTime = Bench::Now() - dStart;

	nTop = static_cast<int>(rGrid.SendMessage(LVM_GETTOPINDEX));
	rGrid.SetFallbackDrawing(true);

	return dTime;
}

int Run()
{
	if (Bench::Env("ORVID_TEST_TMP_UNIX").empty())
	{
		printf("Run with the test services up (scripts/with-services.sh).\n");
		return 1;
	}

	{
		CODBCSource oSource;
		oSource.Open(SQLITE.Connection(ROWS).c_str());
		Bench::CreateTable(oSource, SQLITE, ROWS);
	}

	if (!Bench::OpenProgramConnected(SQLITE, ROWS, L"OrvidGridBench", SW_SHOWNORMAL))
		return 3;

	App.m_AppWnd.AppDlg().SelectPage(CAppDlg::RESULTS_PAGE);
	SetFocus(App.m_AppWnd.AppDlg().Grid().Handle());

	printf("Page Down %d times through %d rows of (int, double, varchar(20), text, timestamp) from SQLite,\n"
	       "each page painted, with the grid's fallback drawing on (as shipped) and off (the list view\n"
	       "alone). Seconds: the median of %d runs [least-greatest], taking turns.\n\n", PAGES, ROWS, Bench::RUNS);
	printf("%-22s %22s %22s %7s\n", "rows", "fallback on s", "fallback off s", "ratio");

	const std::wstring strTable = SQLITE.Table(ROWS);
	const struct { const char* m_pszName; std::wstring m_strQuery; } aCases[] =
	{
		{ "plain",               Bench::SelectAll(SQLITE, ROWS) },
		{ "an emoji every name", L"SELECT id, amount, name || ' ' || char(128512) AS name, note, made FROM " + strTable },
	};

	for (const auto& rCase : aCases)
	{
		if (!Execute(rCase.m_strQuery))
			return 4;

		Bench::Figures oOn, oOff;
		int nTopOn = -1, nTopOff = -1;

		for (int nRun = 0; nRun < Bench::RUNS; ++nRun)
		{
			oOn.Add(ScrollPages(true, nTopOn));
			oOff.Add(ScrollPages(false, nTopOff));
		}

		printf("%-22s %22s %22s %7.2f%s\n", rCase.m_pszName, oOn.Text(3).c_str(), oOff.Text(3).c_str(),
		       oOn.Median() / oOff.Median(), ((nTopOn == nTopOff) && (nTopOn > 0)) ? "" : "  (pages differ!)");
		fflush(stdout);
	}

	printf("\nTarget: fallback on within 5%% of off on the plain rows.\n");

	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidGridBench");
	return 0;
}

} // namespace

int main()
{
	return Bench::RunReportingSqlErrors(Run);
}
