/*
 * Checks how TraceLogger turns debug reports into lines of a text file: where a timestamp prefix
 * is put, where a line ends, and which file is used. The tests that read a log get an empty path
 * from ScratchLog, hand it to SetLogFile, send reports and compare what ReadLines returns. Report
 * calls the hook directly, and one test also goes through Core::DebugReport. The logger is used
 * through static calls, so its log path, suppress flag and installed hook outlive a test unless
 * they are put back.
 */
#include <Tarvix/TraceLogger.hpp>
#include <Core/Debug.hpp>
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using Tarvix::TraceLogger;

namespace
{

// A fresh log file in the test's scratch folder (Windows path of the Unix folder).
std::wstring ScratchLog(const wchar_t* pszName)
{
	const char* pszUnix = getenv("ORVID_TEST_TMP_UNIX");
	std::string strUnix = (pszUnix != nullptr) ? pszUnix : "/tmp";
	std::wstring strPath = L"Z:";

	// Under Wine drive Z: is the Unix root, so only the separators change: "/tmp" and "two.log"
	// give "Z:\tmp\two.log".
	for (char c : strUnix)
		strPath += (c == '/') ? L'\\' : static_cast<wchar_t>(c);

	strPath += L"\\";
	strPath += pszName;
	// Lines left by an earlier run would upset the line counts, so the old file goes first; it
	// doesn't matter if there is none.
	_wremove(strPath.c_str());

	return strPath;
}

// Returns the lines without their line ends. A file that can't be opened gives an empty list, so
// the caller's size check fails before a line is indexed.
std::vector<std::string> ReadLines(const std::wstring& strPath)
{
	FILE* pFile = _wfopen(strPath.c_str(), L"r");
	std::vector<std::string> vLines;

	if (pFile == nullptr)
		return vLines;

	char szLine[1024];

	// The buffer takes 1023 characters at a time; a longer line would come back as several
	// entries.
	while (fgets(szLine, sizeof(szLine), pFile) != nullptr)
	{
		std::string strLine = szLine;

		while (!strLine.empty() && ((strLine.back() == '\n') || (strLine.back() == '\r')))
			strLine.pop_back();

		vLines.push_back(strLine);
	}

	fclose(pFile);
	return vLines;
}

// Anchored at the start and including the space after the bracket, so replacing the match with
// nothing leaves just the report's text.
const std::regex s_rxPrefix(R"(^\[\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}\.\d{3}\] )");

// "[dd/mm/yyyy " of the current UTC date.
std::string UtcDatePrefix()
{
	SYSTEMTIME oNow;
	GetSystemTime(&oNow);

	char szPrefix[32] = "";
	snprintf(szPrefix, sizeof(szPrefix), "[%02d/%02d/%04d ", oNow.wDay, oNow.wMonth, oNow.wYear);
	return szPrefix;
}

// Passes the message to the hook as the debug layer would and returns the value the hook stored.
// The hook takes a writable char*, hence the copy, whose + 1 brings the terminating zero along.
// The start value 99 shows that a returned 0 was really written, and the false result means that
// default reporting still goes on.
int Report(const char* pszMessage)
{
	std::vector<char> vMessage(pszMessage, pszMessage + strlen(pszMessage) + 1);
	int nReturn = 99;

	EXPECT_FALSE(TraceLogger::ReportHook(Core::REPORT_WARN, vMessage.data(), &nReturn));
	return nReturn;
}

} // namespace

TEST(TraceLoggerTest, ReportsEndingInALineEndEachGetTheirOwnPrefix)
{
	std::wstring strLog = ScratchLog(L"two.log");
	TraceLogger::SetLogFile(strLog.c_str());

	// The date is taken before and after the reports, so a run across midnight UTC still matches
	// one of the two.
	const std::string strBefore = UtcDatePrefix();
	EXPECT_EQ(0, Report("first report\n"));
	EXPECT_EQ(0, Report("second report"));
	const std::string strAfter = UtcDatePrefix();

	std::vector<std::string> vLines = ReadLines(strLog);

	ASSERT_EQ(2u, vLines.size());
	EXPECT_TRUE(std::regex_search(vLines[0], s_rxPrefix)) << vLines[0];
	// Day, month and year of the UTC date, in that order.
	const std::string strDate = vLines[0].substr(0, strBefore.size());
	EXPECT_TRUE((strDate == strBefore) || (strDate == strAfter)) << vLines[0] << " / " << strBefore;
	EXPECT_TRUE(std::regex_search(vLines[1], s_rxPrefix)) << vLines[1];
	EXPECT_EQ("first report", std::regex_replace(vLines[0], s_rxPrefix, ""));
	EXPECT_EQ("second report", std::regex_replace(vLines[1], s_rxPrefix, ""));
}

TEST(TraceLoggerTest, AReportSplitOverTwoCallsIsOneLineWithOnePrefix)
{
	std::wstring strLog = ScratchLog(L"split.log");
	TraceLogger::SetLogFile(strLog.c_str());

	Report("start of a line, ");
	Report("");                       // nothing, and no stray prefix
	Report("end of it\r\n");
	Report("next\n");

	// Four calls make two lines: the first three join up to the "\r\n", and "next" starts the
	// second.
	std::vector<std::string> vLines = ReadLines(strLog);

	ASSERT_EQ(2u, vLines.size());
	EXPECT_EQ("start of a line, end of it", std::regex_replace(vLines[0], s_rxPrefix, ""));
	EXPECT_TRUE(std::regex_search(vLines[0], s_rxPrefix));
	EXPECT_EQ(vLines[0].find('['), vLines[0].rfind('['));  // one prefix only
	EXPECT_EQ("next", std::regex_replace(vLines[1], s_rxPrefix, ""));
}

// The first report takes the whole way through Core::DebugReport. The second calls the hook
// directly with suppression on: the hook then returns true, which ends the handling, but the text
// must still reach the log.
TEST(TraceLoggerTest, InstalledHookReceivesCoreReportsAndCanSuppressTheDefault)
{
	std::wstring strLog = ScratchLog(L"hook.log");
	TraceLogger::SetLogFile(strLog.c_str());
	TraceLogger::Install();

	EXPECT_EQ(0, Core::DebugReport(Core::REPORT_ERROR, "through the core layer\n"));

	TraceLogger::SuppressDefault(true);
	char szMessage[] = "suppressed\n";
	int nReturn = 1;
	EXPECT_TRUE(TraceLogger::ReportHook(Core::REPORT_ASSERT, szMessage, &nReturn));
	EXPECT_EQ(0, nReturn);
	// Both the flag and the hook are global, so they are reset here; otherwise later reports in
	// this process would still be swallowed or logged.
	TraceLogger::SuppressDefault(false);

	Core::SetReportHook(nullptr);

	std::vector<std::string> vLines = ReadLines(strLog);

	ASSERT_EQ(2u, vLines.size());
	EXPECT_EQ("through the core layer", std::regex_replace(vLines[0], s_rxPrefix, ""));
	EXPECT_EQ("suppressed", std::regex_replace(vLines[1], s_rxPrefix, ""));
}

// The lost report has no line end, yet "kept" must start with a prefix: text that reached no file
// must not count as an open line.
TEST(TraceLoggerTest, UnwritableLogIsSkippedAndTheLineStateKept)
{
	std::wstring strLog = ScratchLog(L"later.log");

	TraceLogger::SetLogFile(L"Z:\\no\\such\\folder\\trace.log");
	EXPECT_EQ(0, Report("lost, without a line end"));

	TraceLogger::SetLogFile(strLog.c_str());
	Report("kept\n");

	std::vector<std::string> vLines = ReadLines(strLog);

	ASSERT_EQ(1u, vLines.size());
	EXPECT_TRUE(std::regex_search(vLines[0], s_rxPrefix)) << vLines[0];
}

TEST(TraceLoggerTest, DefaultLogIsTraceLogBesideTheProgram)
{
	// Needs a process in which no log has been chosen yet. The path stays empty until the first
	// report, and even an empty one settles it.
	EXPECT_STREQ(L"", TraceLogger::LogFile());

	wchar_t szExe[MAX_PATH] = L"";
	GetModuleFileNameW(NULL, szExe, MAX_PATH);
	std::wstring strExpected = szExe;
	// The + 1 keeps the backslash: for "C:\bin\t.exe" rfind gives 6, and the first 7 characters
	// are "C:\bin\".
	strExpected = strExpected.substr(0, strExpected.rfind(L'\\') + 1) + L"TraceLog.txt";

	char szEmpty[] = "";
	int nReturn = 5;
	TraceLogger::ReportHook(Core::REPORT_WARN, szEmpty, &nReturn);

	EXPECT_EQ(strExpected, TraceLogger::LogFile());
	EXPECT_EQ(0, nReturn);
}
