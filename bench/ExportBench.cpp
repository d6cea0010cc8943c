// Results -> Save (the CSV file, once the file is chosen) of 100,000, 1,000,000 and 10,000,000 rows,
// against the raw ODBC fetch of the same rows and the database's own command-line client writing the
// same statement as text (sqlite3 -csv, psql --csv, mariadb --batch). The measurements of this
// program run in processes of their own; bench/export-bench.sh runs them, for both release builds
// side by side, with the clients and prints the table:
//   scripts/with-services.sh bash bench/export-bench.sh
// Modes (each writes "seconds" to the result file; the driver is SQLite, PostgreSQL or MariaDB,
// SQLite when not given):
//   ExportBench.exe make <rows> <file> [driver]    the table of the rows; writes its values' MB
//   ExportBench.exe raw <rows> <file> [driver]     the raw fetch; writes "seconds peak-MB start-MB"
//   ExportBench.exe csv <rows> <file> [driver]     the program: executes, then writes the CSV file;
//                                                  writes "seconds peak-MB start-MB" (the peak of
//                                                  the execution and the export)
//   ExportBench.exe copy <rows> <file> [driver]    the program: executes, then Results -> Copy All;
//                                                  writes "seconds text-MB peak-MB-before peak-MB-after"

#include "ProgramBench.hpp"
#include <Orvid/CsvWriter.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/Clipboard.hpp>
#include <Tarvix/SafeFile.hpp>
#include <shellapi.h>
#include <shlwapi.h>

COrvidApp App;

namespace
{

int Make(const Bench::Driver& rDriver, int nRows, const wchar_t* pszResult)
{
	CODBCSource oSource;
	oSource.Open(rDriver.Connection(nRows).c_str());

	const double dBytes = Bench::CreateTable(oSource, rDriver, nRows);

	Bench::WriteResult(pszResult, "%.1f %.1f %.1f\n", dBytes / 1048576.0, 0, 0);
	return 0;
}

int Raw(const Bench::Driver& rDriver, int nRows, const wchar_t* pszResult)
{
	CODBCSource oSource;
	oSource.Open(rDriver.Connection(nRows).c_str());

	const double dBase = Bench::MemoryMB();
	int nFetched = 0;
	const double dTime = Bench::RawFetch(oSource.Handle(), Bench::SelectAll(rDriver, nRows).c_str(), nFetched);

	if (nFetched != nRows)
		return 2;

	Bench::WriteResult(pszResult, "%.3f %.1f %.1f\n", dTime, Bench::PeakMB(), dBase);
	return 0;
}

// The program's result of the bench table's rows, as Execute (Ctrl+E) leaves it; dBaseMB receives
// the process's memory once the program is open and connected.
bool ExecuteInProgram(const Bench::Driver& rDriver, int nRows, const wchar_t* pszPublisher, double& dBaseMB)
{
	if (!Bench::OpenProgramConnected(rDriver, nRows, pszPublisher, App.m_iCmdShow))
		return false;

	dBaseMB = Bench::MemoryMB();

	App.m_AppWnd.AppDlg().SetQueryText(Bench::SelectAll(rDriver, nRows).c_str());
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);

	return (App.m_pQuery.get() != nullptr) && (App.m_pQuery->m_pTable->RowCount() == nRows);
}

int Csv(const Bench::Driver& rDriver, int nRows, const wchar_t* pszResult)
{
	double dBase = 0;

	if (!ExecuteInProgram(rDriver, nRows, L"OrvidExportBench", dBase))
		return 4;

	wchar_t szTemp[MAX_PATH] = L"";
	GetTempPathW(MAX_PATH, szTemp);
	const std::wstring strFile = std::wstring(szTemp) + L"export-bench.csv";

	const double dStart = Bench::Now();
	{
		CSafeFile oFile;
		oFile.Create(strFile.c_str());
		CCsvWriter(*App.m_pQuery->m_pTable, App.m_strNullValue).Write(oFile);
		oFile.Commit();
	}
	const double dTime = Bench::Now() - dStart;

	DeleteFileW(strFile.c_str());
	Bench::WriteResult(pszResult, "%.3f %.1f %.1f\n", dTime, Bench::PeakMB(), dBase);

	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidExportBench");
	return 0;
}

int Copy(const Bench::Driver& rDriver, int nRows, const wchar_t* pszResult)
{
	const wchar_t* const pszPublisher = L"OrvidCopyBench";

	double dBase = 0;

	if (!ExecuteInProgram(rDriver, nRows, pszPublisher, dBase))
		return 4;

	const double dPeakBefore = Bench::PeakMB();
	const double dStart = Bench::Now();
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_RESULTS_COPYALL);
	const double dTime = Bench::Now() - dStart;
	const double dPeakAfter = Bench::PeakMB();

	// The text on the clipboard: its size, and a check that it is the whole result.
	double dTextMB = 0;
	int nLines = 0;
	{
		CString strText;

		if (!CClipboard::PasteText(strText))
			return 5;

		dTextMB = strText.Length() * sizeof(tchar) / 1048576.0;

		for (const tchar* p = strText; *p != L'\0'; ++p)
			nLines += (*p == L'\n') ? 1 : 0;
	}

	if (nLines != nRows + 1)
		return 6;

	CClipboard::CopyText(App.m_AppWnd.Handle(), L"");
	if (FILE* pFile = _wfopen(pszResult, L"wb"))
	{
		fprintf(pFile, "%.3f %.1f %.1f %.1f\n", dTime, dTextMB, dPeakBefore, dPeakAfter);
		fclose(pFile);
	}

	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + pszPublisher).c_str());
	return 0;
}

} // namespace

int main()
{
	int nArgs = 0;
	LPWSTR* ppszArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);

	if ( (nArgs != 4) && (nArgs != 5) )
	{
		printf("usage: ExportBench.exe make|raw|csv|copy <rows> <result file> [driver]; bench/export-bench.sh runs it\n");
		return 1;
	}

	try
	{
		const int nRows = _wtoi(ppszArgs[2]);
		const Bench::Driver& rDriver = Bench::DriverNamed((nArgs == 5) ? ppszArgs[4] : L"SQLite");

		if (wcscmp(ppszArgs[1], L"make") == 0)
			return Make(rDriver, nRows, ppszArgs[3]);
		if (wcscmp(ppszArgs[1], L"raw") == 0)
			return Raw(rDriver, nRows, ppszArgs[3]);
		if (wcscmp(ppszArgs[1], L"copy") == 0)
			return Copy(rDriver, nRows, ppszArgs[3]);
		return Csv(rDriver, nRows, ppszArgs[3]);
	}
	catch (const Core::Exception& e)
	{
		printf("%ls\n", e.Message());
		return 1;
	}
	catch (const CSQLException& e)
	{
		printf("%ls\n", static_cast<const tchar*>(e.m_strError));
		return 1;
	}
}
