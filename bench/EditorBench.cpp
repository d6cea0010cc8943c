// The query editor on large query files, beside the system's edit control that the Query page used
// before: opening a file until the title shows it and its text is painted and editable (for the edit
// control: the same file read, decoded and set into a multi-line edit control, then painted; and the
// parts of an open through WM_SETTEXT, which copies the text where Open hands it over), a key
// typed at the start, the middle and the end of the text, Ctrl+End, Page Down and a click far down,
// Ctrl+A with Ctrl+C, saving, and the memory the open text takes. The files: dumps of 10, 30 and
// 100 MB of varied SQL lines, and one 10 MB line. Five runs of each, each a process of its own, the
// commands taking turns; prints a table of medians with their least and greatest value:
//   scripts/with-services.sh build/release64/wine-run.sh build/release64/bench/EditorBench.exe
// The edit control runs the 10 and 30 MB dumps only (it takes minutes for 100 MB).

#include "BenchSupport.hpp"
#include <Orvid/OrvidApp.hpp>
#include <Orvid/QueryText.hpp>
#include <Tarvix/File.hpp>
#include <shellapi.h>
#include <shlwapi.h>
#include <string>
#include <vector>

COrvidApp App;

namespace
{

struct Sample
{
	const char* m_pszName;
	int         m_nMB;
	bool        m_bOneLine;
	bool        m_bEditControl;  // whether the edit control runs it too
};

const Sample SAMPLES[] =
{
	{ "dump 10 MB",  10,  false, true },
	{ "dump 30 MB",  30,  false, true },
	{ "dump 100 MB", 100, false, false },
	{ "line 10 MB",  10,  true,  false },
};

std::wstring FileOf(const Sample& rSample)
{
	wchar_t szTemp[MAX_PATH] = L"";
	GetTempPathW(MAX_PATH, szTemp);
	return std::wstring(szTemp) + L"editorbench-" + std::to_wstring(rSample.m_nMB) + (rSample.m_bOneLine ? L"-line" : L"") + L".sql";
}

// A dump of INSERT statements with comments and a function body now and then; or one long line.
void MakeFile(const Sample& rSample)
{
	const size_t nBytes = static_cast<size_t>(rSample.m_nMB) * 1048576;
	std::string  strText;
	strText.reserve(nBytes + 256);

	for (int i = 0; strText.size() < nBytes; ++i)
	{
		const std::string strEnd = rSample.m_bOneLine ? " " : "\r\n";

		if ( !rSample.m_bOneLine && (i % 50 == 0) )
			strText += "-- orders " + std::to_string(i) + " to " + std::to_string(i + 49) + "\r\n";

		if ( !rSample.m_bOneLine && (i % 500 == 0) )
			strText += "/* a block comment /* nested */ over\r\ntwo lines */ SELECT $body$ it's ${param} $body$;\r\n";

		strText += "INSERT INTO \"orders\" (id, customer, amount, note, made) VALUES (" + std::to_string(i)
			+ ", 'Customer " + std::to_string(i % 977) + "', " + std::to_string(i % 10000) + "." + std::to_string(i % 100)
			+ ", E'" + std::string(static_cast<size_t>(i % 60), 'x') + "', '2024-01-" + std::to_string(10 + i % 18) + "');" + strEnd;
	}

	CFile::WriteFile(FileOf(rSample).c_str(), std::vector<unsigned char>(strText.begin(), strText.end()));
}

bool OpenApp()
{
	App.m_Module.SetHandle(GetModuleHandleW(nullptr));
	App.m_strPublisher = L"OrvidEditorBench";
	App.m_iCmdShow = SW_SHOWNORMAL;

	return App.Open();
}

void CloseApp()
{
	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidEditorBench");
}

// The process's working set in MB (Wine reports no private usage).
double WorkingSetMB()
{
	PROCESS_MEMORY_COUNTERS oCounters = {};
	GetProcessMemoryInfo(GetCurrentProcess(), &oCounters, sizeof(oCounters));
	return oCounters.WorkingSetSize / 1048576.0;
}

void SetModifiers(bool bCtrl)
{
	BYTE aKeys[256] = {};
	GetKeyboardState(aKeys);
	aKeys[VK_CONTROL] = bCtrl ? 0x80 : 0;
	SetKeyboardState(aKeys);
}

// Seconds until the key's effect is painted.
double Key(HWND hWnd, UINT uMsg, WPARAM wParam, bool bCtrl)
{
	SetModifiers(bCtrl);
	const double dStart = Bench::Now();
	SendMessageW(hWnd, uMsg, wParam, 1);
	UpdateWindow(hWnd);
	const double dTime = Bench::Now() - dStart;
	SetModifiers(false);
	return dTime;
}

double TypeAt(HWND hWnd, LRESULT nPos)
{
	SendMessageW(hWnd, EM_SETSEL, static_cast<WPARAM>(nPos), nPos);
	UpdateWindow(hWnd);
	return Key(hWnd, WM_CHAR, L'x', false);
}

// The open as Query -> Open does it, with the editor or with an edit control in its place.
double Open(const std::wstring& strFile, bool bEditControl, HWND& hEditor)
{
	CTextEditor& rEditor = App.m_AppWnd.AppDlg().Editor();

	if (!bEditControl)
	{
		const double dStart = Bench::Now();
		App.m_AppCmds.OpenQueryFile(strFile.c_str());
		App.m_AppWnd.Update();
		rEditor.Update();
		hEditor = rEditor.Handle();
		return Bench::Now() - dStart;
	}

	RECT rcEditor = {};
	GetWindowRect(rEditor.Handle(), &rcEditor);
	MapWindowPoints(NULL, GetParent(rEditor.Handle()), reinterpret_cast<POINT*>(&rcEditor), 2);
	ShowWindow(rEditor.Handle(), SW_HIDE);

	hEditor = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN
		| ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_VSCROLL, rcEditor.left, rcEditor.top,
		rcEditor.right - rcEditor.left, rcEditor.bottom - rcEditor.top, GetParent(rEditor.Handle()), NULL,
		GetModuleHandleW(nullptr), nullptr);
	SendMessageW(hEditor, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), TRUE);
	SendMessageW(hEditor, EM_SETLIMITTEXT, 0, 0);

	const double dStart = Bench::Now();
	std::vector<unsigned char> vBytes;
	CFile::ReadFile(strFile.c_str(), vBytes);
	QueryEncoding eEncoding = QUERY_SINGLE_BYTE;
	const CString strText = DecodeQuery(vBytes, eEncoding);
	SetWindowTextW(hEditor, strText.c_str());
	App.m_strQueryFile = strFile.c_str();
	App.m_AppWnd.UpdateTitle();
	App.m_AppWnd.Update();
	UpdateWindow(hEditor);
	return Bench::Now() - dStart;
}

// One measurement of a sample: the figures of "mode" written to the result file.
int Child(const wchar_t* pszMode, int nSample, const wchar_t* pszResult)
{
	if (!OpenApp())
		return 3;

	const Sample& rSample      = SAMPLES[nSample];
	const bool    bEditControl = (wcscmp(pszMode, L"control") == 0);

	if (wcscmp(pszMode, L"parts") == 0)
	{
		// The parts of an open through WM_SETTEXT, as another program would set the text: reading and
		// decoding the file, the editor copying the text in, painting it.
		const double dStart = Bench::Now();
		std::vector<unsigned char> vBytes;
		CFile::ReadFile(FileOf(rSample).c_str(), vBytes);
		QueryEncoding eEncoding = QUERY_SINGLE_BYTE;
		const CString strText = DecodeQuery(vBytes, eEncoding);
		const double dRead = Bench::Now();
		App.m_AppWnd.AppDlg().SetQueryText(strText);
		const double dSet = Bench::Now();
		App.m_AppWnd.AppDlg().Editor().Update();
		Bench::WriteResult(pszResult, "%.4f %.4f %.4f\n", dRead - dStart, dSet - dRead, Bench::Now() - dSet);
		CloseApp();
		return 0;
	}

	const double  dBefore      = WorkingSetMB();
	HWND          hEditor      = NULL;
	const double  dOpen        = Open(FileOf(rSample), bEditControl, hEditor);

	if (App.m_strQueryFile != CString(FileOf(rSample).c_str()))
		return 4;

	const LRESULT nLength = SendMessageW(hEditor, WM_GETTEXTLENGTH, 0, 0);
	double d1 = dOpen, d2 = 0, d3 = 0;

	if ( (wcscmp(pszMode, L"open") == 0) || bEditControl )
	{
		// The memory the text takes, against its UTF-16 size.
		d2 = (WorkingSetMB() - dBefore) / (static_cast<double>(nLength) * 2 / 1048576);
	}
	else if (wcscmp(pszMode, L"type") == 0)
	{
		d1 = TypeAt(hEditor, 0);
		d2 = TypeAt(hEditor, nLength / 2);
		d3 = TypeAt(hEditor, nLength + 2);
	}
	else if (wcscmp(pszMode, L"move") == 0)
	{
		d1 = Key(hEditor, WM_KEYDOWN, VK_END, true);
		Key(hEditor, WM_KEYDOWN, VK_HOME, true);
		d2 = Key(hEditor, WM_KEYDOWN, VK_NEXT, false);

		// Far down: the view scrolled to the end, then a click in the text there.
		SendMessageW(hEditor, WM_VSCROLL, SB_BOTTOM, 0);
		UpdateWindow(hEditor);
		const double dStart = Bench::Now();
		SendMessageW(hEditor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 40));
		SendMessageW(hEditor, WM_LBUTTONUP, 0, MAKELPARAM(80, 40));
		UpdateWindow(hEditor);
		d3 = Bench::Now() - dStart;
	}
	else if (wcscmp(pszMode, L"copy") == 0)
	{
		d1 = Key(hEditor, WM_KEYDOWN, 'A', true);
		d2 = Key(hEditor, WM_KEYDOWN, 'C', true);

		App.m_bModified = true;
		const double dStart = Bench::Now();
		App.m_AppCmds.OnQuerySave();
		d3 = Bench::Now() - dStart;

		if (App.m_bModified)
			return 5;
	}

	Bench::WriteResult(pszResult, "%.4f %.4f %.4f\n", d1, d2, d3);
	CloseApp();
	return 0;
}

struct Triple
{
	Bench::Figures m_a[3];
};

void Measure(const wchar_t* pszMode, int nSample, Triple& rFigures)
{
	const std::string strLine = Bench::RunChild(std::wstring(pszMode) + L" " + std::to_wstring(nSample));
	double d[3] = { -1, -1, -1 };

	sscanf(strLine.c_str(), "%lf %lf %lf", &d[0], &d[1], &d[2]);

	for (int i = 0; i < 3; ++i)
		rFigures.m_a[i].Add(d[i]);
}

void PrintRow(const char* pszSample, const char* pszWhat, const Triple& rFigures, int nColumns, int nDigits)
{
	printf("%-12s %-26s", pszSample, pszWhat);

	for (int i = 0; i < nColumns; ++i)
		printf(" %24s", rFigures.m_a[i].Min() < 0 ? "failed" : rFigures.m_a[i].Text(nDigits).c_str());

	printf("\n");
	fflush(stdout);
}

int Orchestrate()
{
	printf("The query editor against the edit control on large query files. The median of %d runs\n"
	       "[least-greatest], each a process of its own, the commands taking turns. Seconds, except\n"
	       "memory: what the open text takes against its UTF-16 size.\n\n", Bench::RUNS);

	for (int nSample = 0; nSample < static_cast<int>(sizeof(SAMPLES) / sizeof(SAMPLES[0])); ++nSample)
	{
		const Sample& rSample = SAMPLES[nSample];
		MakeFile(rSample);

		Triple oOpen, oParts, oControl, oType, oMove, oCopy;

		for (int nRun = 0; nRun < Bench::RUNS; ++nRun)
		{
			Measure(L"open", nSample, oOpen);
			Measure(L"parts", nSample, oParts);

			if (rSample.m_bEditControl)
				Measure(L"control", nSample, oControl);

			if (rSample.m_nMB == 100)
			{
				Measure(L"type", nSample, oType);
				Measure(L"move", nSample, oMove);
				Measure(L"copy", nSample, oCopy);
			}
		}

		printf("%-12s %-26s %24s %24s %24s\n", "", "", "open s", "memory x", "");
		PrintRow(rSample.m_pszName, "editor", oOpen, 2, 3);
		printf("%-12s %-26s %24s %24s %24s\n", "", "", "read, decode s", "set text s", "paint s");
		PrintRow(rSample.m_pszName, "editor: WM_SETTEXT's parts", oParts, 3, 3);

		if (rSample.m_bEditControl)
			PrintRow(rSample.m_pszName, "edit control", oControl, 2, 3);

		if (rSample.m_nMB == 100)
		{
			printf("%-12s %-26s %24s %24s %24s\n", "", "", "start s", "middle s", "end s");
			PrintRow(rSample.m_pszName, "key typed, painted", oType, 3, 4);
			printf("%-12s %-26s %24s %24s %24s\n", "", "", "Ctrl+End s", "PgDn s", "click far down s");
			PrintRow(rSample.m_pszName, "moves, painted", oMove, 3, 4);
			printf("%-12s %-26s %24s %24s %24s\n", "", "", "Ctrl+A s", "Ctrl+C s", "save s");
			PrintRow(rSample.m_pszName, "select, copy, save", oCopy, 3, 3);
		}

		DeleteFileW(FileOf(rSample).c_str());
	}

	printf("\nTargets: open <= 0.3 s at 10 MB, 1 s at 30 MB, 3 s at 100 MB; keys and moves <= 0.016 s;\n"
	       "Ctrl+A, Ctrl+C and save <= 1 s; memory <= 2.5 times the text's UTF-16 size.\n");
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
