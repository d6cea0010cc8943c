// The statement history at its limit of 50,000 entries (statements of one to eight lines, 40 to
// 600 characters, five connections): Tools > History until its list is painted (the file read,
// the dialog made and drawn); one keystroke in its search box until the list is filtered and
// painted again (each character of "from orders 42" typed in turn, then erased); and adding one
// entry as an execution ends, on a history of 45,000 entries (what a trim leaves), besides the add
// that finds the history over its limit and trims it. Five runs of each, taking turns; prints
// a table of medians with their least and greatest value:
//   scripts/with-services.sh build/release64/wine-run.sh build/release64/bench/HistoryBench.exe

#include "ProgramBench.hpp"
#include <Orvid/HistoryDlg.hpp>
#include <Orvid/HistoryFile.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/File.hpp>
#include <shlwapi.h>
#include <algorithm>
#include <cstdio>
#include <random>

COrvidApp App;

namespace
{

const size_t FULL = CHistoryFile::MAX_ENTRIES;
const size_t TRIMMED = CHistoryFile::MAX_ENTRIES * CHistoryFile::TRIM_PERCENT / 100;
const wchar_t* const WORDS[] = { L"select", L"from", L"where", L"orders", L"customers", L"join", L"on", L"and",
	L"group", L"by", L"order", L"id", L"name", L"total", L"42", L"count(*)", L"sum(amount)", L"'2026-01-01'" };
const wchar_t* const CONNECTIONS[] = { L"Sales", L"Lab", L"Warehouse", L"Accounts", L"Test" };

CHistoryEntry MadeEntry(std::mt19937& rRandom, size_t n)
{
	CHistoryEntry oEntry;
	const size_t nLength = 40 + rRandom() % 560;
	const size_t nLines = 1 + rRandom() % 8;

	while (oEntry.m_strStatement.size() < nLength)
	{
		oEntry.m_strStatement += WORDS[rRandom() % (sizeof(WORDS) / sizeof(WORDS[0]))];
		oEntry.m_strStatement += (rRandom() % (nLength / nLines + 1) < 8) ? L"\r\n" : L" ";
	}

	oEntry.m_tStarted      = 133500000000000000LL + static_cast<int64_t>(n) * 10000000;
	oEntry.m_strConnection = CONNECTIONS[n % 5];
	oEntry.m_nMicroseconds = rRandom() % 5000000;
	oEntry.m_nRows         = rRandom() % 100000;
	oEntry.m_eOutcome      = (n % 17 == 0) ? CHistoryEntry::FAILED : CHistoryEntry::DONE;

	if (oEntry.m_eOutcome == CHistoryEntry::FAILED)
		oEntry.m_strMessage = L"HY000 - [SQLite]no such table: orders (1)";

	return oEntry;
}

// A history of that many entries, written at once.
void WriteHistory(const std::wstring& strPath, size_t nEntries)
{
	std::mt19937 oRandom(7);
	std::string strBytes;

	for (size_t n = 0; n < nEntries; ++n)
		strBytes += CHistoryFile::Encode(MadeEntry(oRandom, n));

	FILE* pFile = _wfopen(strPath.c_str(), L"wb");
	fwrite(strBytes.data(), 1, strBytes.size(), pFile);
	fclose(pFile);
	DeleteFileW((strPath + L".lock").c_str());
}

// Tools > History until the list is painted; the dialog stays open.
double OpenHistory(std::unique_ptr<CHistoryDlg>& pDlg)
{
	const double dStart = Bench::Now();

	App.m_oHistory.Load();
	pDlg.reset(new CHistoryDlg(App.m_oHistory, L"Sales"));
	pDlg->Create(App.m_AppWnd);
	UpdateWindow(pDlg->m_hWnd);

	return Bench::Now() - dStart;
}

// One character typed (or erased) in the search box until the list is painted again.
double Keystroke(CHistoryDlg& rDlg, wchar_t cChar)
{
	HWND hSearch = GetDlgItem(rDlg.m_hWnd, IDC_HISTORY_SEARCH);
	HWND hList = GetDlgItem(rDlg.m_hWnd, IDC_HISTORY_LIST);
	const double dStart = Bench::Now();

	SendMessageW(hSearch, WM_CHAR, cChar, 0);
	UpdateWindow(hList);

	return Bench::Now() - dStart;
}

// The parts of the opening: the file read and decoded, and the list made of it.
double ReadFile(const std::wstring& strPath)
{
	std::vector<CHistoryEntry> vEntries;
	const double dStart = Bench::Now();

	CHistoryFile(strPath).Read(vEntries);

	return Bench::Now() - dStart;
}

// The file's bytes alone, and their decoding alone.
double RawRead(const std::wstring& strPath, std::string& strBytes)
{
	const double dStart = Bench::Now();
	FILE* pFile = _wfopen(strPath.c_str(), L"rb");

	strBytes.assign(static_cast<size_t>(CFile::Size(strPath.c_str())), '\0');
	fread(&strBytes[0], 1, strBytes.size(), pFile);
	fclose(pFile);

	return Bench::Now() - dStart;
}

double DecodeBytes(const std::string& strBytes)
{
	std::vector<CHistoryEntry> vEntries;
	const double dStart = Bench::Now();

	CHistoryFile::Decode(strBytes.data(), strBytes.size(), vEntries);

	return Bench::Now() - dStart;
}

double LoadHistory()
{
	const double dStart = Bench::Now();

	App.m_oHistory.Load();

	return Bench::Now() - dStart;
}

double Add(CHistory& rHistory, size_t n)
{
	std::mt19937 oRandom(static_cast<unsigned>(n));
	const CHistoryEntry oEntry = MadeEntry(oRandom, n);
	std::wstring strError;
	const double dStart = Bench::Now();

	rHistory.Add(oEntry, strError);

	return Bench::Now() - dStart;
}

int Run()
{
	const std::wstring strTemp = Bench::Env("ORVID_TEST_TMP_UNIX");

	if (strTemp.empty())
	{
		printf("Run with the test services up (scripts/with-services.sh).\n");
		return 1;
	}

	const std::wstring strFolder = L"Z:" + strTemp;
	const std::wstring strFull = strFolder + L"\\history-bench-full.history";
	const std::wstring strAdds = strFolder + L"\\history-bench-adds.history";

	WriteHistory(strFull, FULL);
	App.m_oHistory.SetPath(strFull);

	App.m_Module.SetHandle(GetModuleHandleW(nullptr));
	App.m_strPublisher = L"OrvidHistoryBench";
	App.m_iCmdShow = SW_SHOWNORMAL;

	if (!App.Open())
		return 3;

	printf("The statement history at %u entries (%.1f MB): Tools > History until its list is painted; one\n"
	       "keystroke in the search box until the list is filtered and painted (each of \"from orders 42\"\n"
	       "typed, then erased: the slowest keystroke of a run, and their median); adding one entry on a\n"
	       "history of %u entries (the median of 100 adds in a run), and the add that trims a history\n"
	       "over its limit. Seconds: the median of %d runs [least-greatest], taking turns.\n\n",
	       static_cast<unsigned>(FULL), CFile::Size(strFull.c_str()) / 1048576.0, static_cast<unsigned>(TRIMMED),
	       Bench::RUNS);

	Bench::Figures oRaw, oDecode, oRead, oLoad, oOpen, oSlowestKey, oMedianKey, oAdd, oRecount, oTrim;
	const std::wstring strTyped = L"from orders 42";
	size_t nListed = 0;

	for (int nRun = 0; nRun < Bench::RUNS; ++nRun)
	{
		std::string strBytes;
		oRaw.Add(RawRead(strFull, strBytes));
		oDecode.Add(DecodeBytes(strBytes));
		oRead.Add(ReadFile(strFull));
		oLoad.Add(LoadHistory());

		std::unique_ptr<CHistoryDlg> pDlg;
		oOpen.Add(OpenHistory(pDlg));

		std::vector<double> vKeys;

		for (wchar_t c : strTyped)
			vKeys.push_back(Keystroke(*pDlg, c));

		nListed = pDlg->Listed().size();

		for (size_t i = 0; i < strTyped.size(); ++i)
			vKeys.push_back(Keystroke(*pDlg, L'\b'));

		std::sort(vKeys.begin(), vKeys.end());
		oSlowestKey.Add(vKeys.back());
		oMedianKey.Add(vKeys[vKeys.size() / 2]);
		pDlg->Destroy();

		// Adds to a trimmed history; the first of them counts the file once (it was written
		// without the lock file, as after a crash).
		WriteHistory(strAdds, TRIMMED);
		CHistory oHistory;
		oHistory.SetPath(strAdds);
		oRecount.Add(Add(oHistory, 0));

		std::vector<double> vAdds;

		for (size_t n = 1; n <= 100; ++n)
			vAdds.push_back(Add(oHistory, n));

		std::sort(vAdds.begin(), vAdds.end());
		oAdd.Add(vAdds[vAdds.size() / 2]);

		// The add that finds the full history one over and trims it.
		WriteHistory(strAdds, FULL - 1);
		Add(oHistory, 0);
		oTrim.Add(Add(oHistory, 1));
	}

	printf("%-44s %26s %10s\n", "", "seconds", "target");
	printf("%-44s %26s %10s\n", "Tools > History, list painted", oOpen.Text(3).c_str(), "0.2");
	printf("%-44s %26s %10s\n", "  of which: the file read and decoded", oRead.Text(3).c_str(), "");
	printf("%-44s %26s %10s\n", "  of which: the list of entries made", oLoad.Text(3).c_str(), "");
	printf("%-44s %26s %10s\n", "  the bytes alone (fread)", oRaw.Text(3).c_str(), "");
	printf("%-44s %26s %10s\n", "  their decoding alone", oDecode.Text(3).c_str(), "");
	printf("%-44s %26s %10s\n", "keystroke, slowest of the word", oSlowestKey.Text(4).c_str(), "0.05");
	printf("%-44s %26s %10s\n", "keystroke, median of the word", oMedianKey.Text(4).c_str(), "0.05");
	printf("%-44s %26s %10s\n", "add one entry", oAdd.Text(5).c_str(), "0.001");
	printf("%-44s %26s %10s\n", "add that counts 45,000 (after a crash)", oRecount.Text(3).c_str(), "");
	printf("%-44s %26s %10s\n", "add that trims 50,001 to 45,000 (1 in 5,000)", oTrim.Text(3).c_str(), "");
	printf("\n\"from orders 42\" matched %u of %u entries of the connection Sales.\n", static_cast<unsigned>(nListed),
	       static_cast<unsigned>(FULL / 5));

	App.m_bModified = false;
	App.m_AppWnd.Destroy();
	SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidHistoryBench");
	DeleteFileW(strFull.c_str());
	DeleteFileW(strAdds.c_str());
	return 0;
}

} // namespace

int main()
{
	try
	{
		return Run();
	}
	catch (const Core::Exception& e)
	{
		printf("%ls\n", e.Message());
		return 1;
	}
}
