// Results -> Find Next (F3) over a result of 1,000,000 rows of (int, double, varchar(20), text,
// timestamp) from SQLite, to a match in the last row only: a text ("the last row", in the note of
// the last row) and a number (999999, the last id). Beside it the same search made as a field's
// text was made before it was read in place: each field's Format() string, lower-cased by the
// system, searched with wcsstr. Five runs of each, taking turns, in one process after the result
// is shown; prints a table of medians with their least and greatest value:
//   scripts/with-services.sh build/release/wine-run.sh build/release/bench/FindBench.exe

#include "ProgramBench.hpp"
#include <Orvid/Resource.h>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <shlwapi.h>
#include <cwchar>

COrvidApp App;

namespace
{

const int ROWS = 1000000;
const Bench::Driver& SQLITE = Bench::DRIVERS[0];

// Find Next from the top, as the user presses F3 after a new execution; seconds until the grid
// shows the row found, and which row that is.
double FindNext(const wchar_t* pszValue, int& nFound)
{
	App.m_strFindValue = pszValue;
	App.m_nLastFound   = Core::npos;

	const double dStart = Bench::Now();

	App.m_AppWnd.SendMessage(WM_COMMAND, ID_RESULTS_FINDNEXT);
	App.m_AppWnd.AppDlg().Grid().Update();

	nFound = (App.m_nLastFound == Core::npos) ? -1 : static_cast<int>(App.m_nLastFound);
	return Bench::Now() - dStart;
}

// The search with a string for every field's text.
double FindByStrings(const wchar_t* pszValue, int& nFound)
{
	const CTable& oTable = *App.m_pQuery->m_pTable;
	const double dStart = Bench::Now();

	nFound = -1;

	for (int r = 0; (r < oTable.RowCount()) && (nFound < 0); ++r)
	{
		for (int c = 0; c < oTable.ColumnCount(); ++c)
		{
			const CField& oField = oTable.Row(r)[c];

			if (oField.IsNull())
				continue;

			CString strText = oField.Format();

			if (!strText.Empty())
				CharLowerBuffW(strText.Buffer(), static_cast<DWORD>(strText.Length()));

			if (wcsstr(strText, pszValue) != nullptr)
			{
				nFound = r;
				break;
			}
		}
	}

	return Bench::Now() - dStart;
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
		oSource.ExecStmt((L"UPDATE " + SQLITE.Table(ROWS) + L" SET note = 'The last row' WHERE id = "
			+ std::to_wstring(ROWS - 1)).c_str());
	}

	if (!Bench::OpenProgramConnected(SQLITE, ROWS, L"OrvidFindBench", SW_SHOWNORMAL))
		return 3;

	App.m_AppWnd.AppDlg().SetQueryText(Bench::SelectAll(SQLITE, ROWS).c_str());
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);

	if ( (App.m_pQuery.get() == nullptr) || (App.m_pQuery->m_pTable->RowCount() != ROWS) )
		return 4;

	printf("Results -> Find Next over %d rows of (int, double, varchar(20), text, timestamp) from SQLite to\n"
	       "a match in the last row only, against the same search with a string per field (Format(), the\n"
	       "system's lower case, wcsstr). Seconds: the median of %d runs [least-greatest], taking turns.\n\n",
	       ROWS, Bench::RUNS);
	printf("%-16s %22s %22s %7s\n", "value", "Find Next s", "per-field strings s", "ratio");

	for (const wchar_t* pszValue : { L"the last row", L"999999" })
	{
		Bench::Figures oFind, oStrings;
		bool bRight = true;

		for (int nRun = 0; nRun < Bench::RUNS; ++nRun)
		{
			int nFound = -1, nByStrings = -1;

			oFind.Add(FindNext(pszValue, nFound));
			oStrings.Add(FindByStrings(pszValue, nByStrings));
			bRight = bRight && (nFound == ROWS - 1) && (nByStrings == ROWS - 1);
		}

		printf("%-16ls %22s %22s %7.2f%s\n", pszValue, oFind.Text(3).c_str(), oStrings.Text(3).c_str(),
		       oFind.Median() / oStrings.Median(), bRight ? "" : "  (not found in the last row!)");
		fflush(stdout);
	}

	printf("\nTarget: Find Next s < 0.3.\n");

	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidFindBench");
	return 0;
}

} // namespace

int main()
{
	return Bench::RunReportingSqlErrors(Run);
}
