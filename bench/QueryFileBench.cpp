// Opening a query file (until the title shows it and its text is in the editor, painted and
// editable) and saving it again, for files of 3, 10 and 30 MB of generated SQL: a dump of INSERT
// statements and comments, lines of varied length. Beside the whole open, the part of it the edit
// control takes to take the text (WM_SETTEXT). Five runs of each, each a process of its own, the
// commands taking turns; prints a table of medians with their least and greatest value:
//   scripts/with-services.sh build/release/wine-run.sh build/release/bench/QueryFileBench.exe

#include "BenchSupport.hpp"
#include <Orvid/OrvidApp.hpp>
#include <Tarvix/File.hpp>
#include <shellapi.h>
#include <shlwapi.h>
#include <string>
#include <vector>

COrvidApp App;

namespace
{

const int SIZES_MB[] = { 3, 10, 30 };

std::wstring FileOf(int nMB)
{
	wchar_t szTemp[MAX_PATH] = L"";
	GetTempPathW(MAX_PATH, szTemp);
	return std::wstring(szTemp) + L"querybench-" + std::to_wstring(nMB) + L".sql";
}

// A dump of nMB megabytes: INSERT statements of a shop's orders, with a comment now and then.
void MakeFile(int nMB)
{
	std::string strText;
	strText.reserve(static_cast<size_t>(nMB) * 1048576 + 256);

	for (int i = 0; strText.size() < static_cast<size_t>(nMB) * 1048576; ++i)
	{
		if (i % 50 == 0)
			strText += "-- orders " + std::to_string(i) + " to " + std::to_string(i + 49) + "\r\n";

		strText += "INSERT INTO orders (id, customer, amount, note, made) VALUES (" + std::to_string(i)
			+ ", 'Customer " + std::to_string(i % 977) + "', " + std::to_string(i % 10000) + "." + std::to_string(i % 100)
			+ ", '" + std::string(static_cast<size_t>(i % 60), 'x') + "', '2024-01-" + std::to_string(10 + i % 18) + "');\r\n";
	}

	CFile::WriteFile(FileOf(nMB).c_str(), std::vector<unsigned char>(strText.begin(), strText.end()));
}

bool OpenApp()
{
	App.m_Module.SetHandle(GetModuleHandleW(nullptr));
	App.m_strPublisher = L"OrvidQueryFileBench";
	App.m_iCmdShow = SW_SHOWNORMAL;

	return App.Open();
}

void CloseApp()
{
	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidQueryFileBench");
}

// The file opened as Query -> Open opens it; seconds until the window shows it.
double Open(const std::wstring& strFile)
{
	const double dStart = Bench::Now();

	App.m_AppCmds.OpenQueryFile(strFile.c_str());
	App.m_AppWnd.Update();
	App.m_AppWnd.AppDlg().Editor().Update();

	return Bench::Now() - dStart;
}

int Child(const wchar_t* pszMode, int nMB, const wchar_t* pszResult)
{
	if (!OpenApp())
		return 3;

	const std::wstring strFile = FileOf(nMB);
	double dTime = 0;

	if (wcscmp(pszMode, L"open") == 0)
	{
		dTime = Open(strFile);

		if (App.m_strQueryFile != CString(strFile.c_str()))
			return 4;
	}
	else if (wcscmp(pszMode, L"edit") == 0)
	{
		// The text as the editor gets it, without reading or decoding it.
		std::vector<unsigned char> vBytes;
		CFile::ReadFile(strFile.c_str(), vBytes);
		const std::wstring strText(vBytes.begin(), vBytes.end());

		const double dStart = Bench::Now();
		App.m_AppWnd.AppDlg().SetQueryText(strText.c_str());
		dTime = Bench::Now() - dStart;
	}
	else
	{
		Open(strFile);
		App.m_bModified = true;

		const double dStart = Bench::Now();
		App.m_AppCmds.OnQuerySave();
		dTime = Bench::Now() - dStart;

		if (App.m_bModified)
			return 5;
	}

	Bench::WriteResult(pszResult, "%.3f %.1f %.1f\n", dTime, 0, 0);
	CloseApp();
	return 0;
}

double Measure(const wchar_t* pszMode, int nMB)
{
	const std::string strLine = Bench::RunChild(std::wstring(pszMode) + L" " + std::to_wstring(nMB));
	double dSeconds = -1;

	sscanf(strLine.c_str(), "%lf", &dSeconds);
	return dSeconds;
}

int Orchestrate()
{
	printf("Opening a query file until the window shows it and saving it again; files of generated SQL.\n"
	       "Seconds: the median of %d runs [least-greatest], each a process of its own, the commands taking\n"
	       "turns. edit: the part of the open the edit control takes to take the text (WM_SETTEXT).\n\n",
	       Bench::RUNS);
	printf("%6s %22s %22s %6s %22s\n", "MB", "open s", "edit s", "edit%", "save s");

	for (int nMB : SIZES_MB)
	{
		MakeFile(nMB);

		Bench::Figures oOpen, oEdit, oSave;

		for (int nRun = 0; nRun < Bench::RUNS; ++nRun)
		{
			oOpen.Add(Measure(L"open", nMB));
			oEdit.Add(Measure(L"edit", nMB));
			oSave.Add(Measure(L"save", nMB));
		}

		if ( (oOpen.Min() < 0) || (oEdit.Min() < 0) || (oSave.Min() < 0) )
			printf("%6d  a measurement failed\n", nMB);
		else
			printf("%6d %22s %22s %5.0f%% %22s\n", nMB, oOpen.Text(3).c_str(), oEdit.Text(3).c_str(),
			       100.0 * oEdit.Median() / oOpen.Median(), oSave.Text(3).c_str());

		fflush(stdout);
		DeleteFileW(FileOf(nMB).c_str());
	}

	printf("\nTargets: open s and save s <= 1 at 10 MB and <= 3 at 30 MB.\n");
	return 0;
}

} // namespace

int main()
{
	int nArgs = 0;
	LPWSTR* ppszArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);

	if (nArgs == 4)
		return Child(ppszArgs[1], _wtoi(ppszArgs[2]), ppszArgs[3]);

	return Orchestrate();
}
