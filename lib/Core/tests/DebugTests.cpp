/*
 * Checks how debug reports travel: an assertion, trace or direct report goes first to the
 * installed hook and, if that declines, to the default handling, which writes to stderr and the
 * debugger. The fixture installs a recording hook around each of its tests and compares what
 * arrives. Debugger output and the leak report at exit can only be seen from outside, so one test
 * runs this same program again as a debuggee and collects its strings. The last test covers the
 * counters of operator new.
 */
#include <Core/Debug.hpp>
#include <Core/AnsiWide.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <string>
#include <vector>

namespace
{

struct Report
{
	int         nType;
	std::string strMessage;
};

// A hook that records every report; its answer and result are set per test.
class DebugReportTest : public ::testing::Test
{
protected:
	// The recorder's state is static because a hook is a plain function without an object. It
	// outlives a test, so SetUp resets it.
	static std::vector<Report> s_vReports;
	static bool s_bHandled;
	static int  s_nReturnValue;

	static bool RecordingHook(int nType, char* pszMessage, int* pnReturnValue)
	{
		// The text is copied into a string, so a record does not depend on the reporter's buffer.
		s_vReports.push_back(Report{ nType, pszMessage });
		*pnReturnValue = s_nReturnValue;
		return s_bHandled;
	}

	void SetUp() override
	{
		s_vReports.clear();
		s_bHandled = true;
		s_nReturnValue = 0;
		m_pfnPrevious = Core::SetReportHook(RecordingHook);
	}

	void TearDown() override
	{
		// This also demands that the recorder is still installed. A test that swaps the hook must
		// put the recorder back before it ends.
		EXPECT_EQ(&RecordingHook, Core::SetReportHook(m_pfnPrevious));
	}

	Core::ReportHook m_pfnPrevious = nullptr;
};

std::vector<Report> DebugReportTest::s_vReports;
bool DebugReportTest::s_bHandled = true;
int DebugReportTest::s_nReturnValue = 0;

#ifdef _DEBUG

TEST_F(DebugReportTest, FailedAssertReachesTheHookWithExpressionFileAndLine)
{
	int nValue = 3;
	bool bContinued = false;

	// The line number is taken on the same source line as the assertion; splitting the two would
	// make the expected text wrong.
	ASSERT(nValue == 4); const int nLine = __LINE__;
	bContinued = true;

	ASSERT_EQ(1u, s_vReports.size());
	EXPECT_EQ(Core::REPORT_ASSERT, s_vReports[0].nType);
	EXPECT_EQ(std::string(__FILE__) + "(" + std::to_string(nLine) + ") : Assertion failed: nValue == 4\n",
	          s_vReports[0].strMessage);
	EXPECT_TRUE(bContinued);
}

TEST_F(DebugReportTest, PassingAssertEvaluatesOnceAndReportsNothing)
{
	int nEvaluations = 0;

	// The increment sits inside the expression to reveal a macro that evaluates it twice, for
	// instance once to test and once to report.
	ASSERT(++nEvaluations == 1);

	EXPECT_EQ(1, nEvaluations);
	EXPECT_TRUE(s_vReports.empty());
}

TEST_F(DebugReportTest, DebugTraceDeliversFormattedNarrowTextAsWarning)
{
	Core::DebugTrace(L"Row %d of %s (%hs) %I64d\n", 5, L"Caf\u00e9 \u20ac", "narrow", 1234567890123LL);

	ASSERT_EQ(1u, s_vReports.size());
	EXPECT_EQ(Core::REPORT_WARN, s_vReports[0].nType);
	EXPECT_EQ("Row 5 of Caf\xe9 ? (narrow) 1234567890123\n", s_vReports[0].strMessage);
}

#else

TEST_F(DebugReportTest, ReleaseAssertDoesNotEvaluateTheExpression)
{
	int nEvaluations = 0;

	// The expression would be false if it ran, so the zero count and the empty list show that the
	// macro drops it entirely.
	ASSERT(++nEvaluations == 5);
	Core::DebugTrace(L"not reported %d", 1);

	EXPECT_EQ(0, nEvaluations);
	EXPECT_TRUE(s_vReports.empty());
}

#endif

int s_nOtherCalls = 0;

bool OtherHook(int, char*, int* pnReturnValue)
{
	++s_nOtherCalls;
	*pnReturnValue = 0;
	return true;
}

TEST_F(DebugReportTest, SetReportHookReturnsThePreviousHookAndRestoringWorks)
{
	s_nOtherCalls = 0;

	EXPECT_EQ(&RecordingHook, Core::SetReportHook(&OtherHook));
	Core::DebugReport(Core::REPORT_WARN, "to the other hook\n");
	EXPECT_EQ(1, s_nOtherCalls);
	EXPECT_TRUE(s_vReports.empty());

	EXPECT_EQ(&OtherHook, Core::SetReportHook(&RecordingHook));
	Core::DebugReport(Core::REPORT_ERROR, "back to the recorder\n");
	// The count stays at one, so the replaced hook no longer receives reports.
	EXPECT_EQ(1, s_nOtherCalls);
	ASSERT_EQ(1u, s_vReports.size());
	EXPECT_EQ(Core::REPORT_ERROR, s_vReports[0].nType);
	EXPECT_EQ("back to the recorder\n", s_vReports[0].strMessage);
}

TEST_F(DebugReportTest, HandlingHookDecidesTheResult)
{
	s_bHandled = true;
	s_nReturnValue = 1;
	// When the hook returns true, the value it stored becomes the result of the report, here 1 and
	// then 0.
	EXPECT_EQ(1, Core::DebugReport(Core::REPORT_ASSERT, "break please\n"));

	s_nReturnValue = 0;
	EXPECT_EQ(0, Core::DebugReport(Core::REPORT_ASSERT, "no break\n"));
	EXPECT_EQ(2u, s_vReports.size());
}

// Runs the report with stderr redirected to a file and returns what was written there.
std::string StderrOf(int nType, const char* pszMessage, int* pnResult)
{
	wchar_t szFolder[MAX_PATH];
	wchar_t szFile[MAX_PATH];
	EXPECT_NE(0u, GetTempPathW(MAX_PATH, szFolder));
	EXPECT_NE(0u, GetTempFileNameW(szFolder, L"rpt", 0, szFile));

	// Binary mode keeps a line feed as one byte, so the text can be compared exactly.
	FILE* pFile = _wfopen(szFile, L"w+b");
	EXPECT_NE(nullptr, pFile);
	if (pFile == nullptr)
		return std::string();

	// Text still buffered belongs to the real stderr and must leave before descriptor 2 is
	// redirected.
	fflush(stderr);
	// The duplicate keeps the original target open while descriptor 2 points to the file; it is
	// the only way back.
	int nSaved = _dup(2);
	_dup2(_fileno(pFile), 2);

	*pnResult = Core::DebugReport(nType, pszMessage);

	// This flush must come before the descriptor is restored, or buffered report text would miss
	// the file.
	fflush(stderr);
	_dup2(nSaved, 2);
	_close(nSaved);

	std::string strOutput;
	fseek(pFile, 0, SEEK_SET);
	char szBuffer[256];
	size_t nRead;
	while ((nRead = fread(szBuffer, 1, sizeof(szBuffer), pFile)) > 0)
		strOutput.append(szBuffer, nRead);
	// Windows refuses to delete the file while it is open here, so closing comes first.
	fclose(pFile);
	DeleteFileW(szFile);

	return strOutput;
}

TEST_F(DebugReportTest, DeclinedReportGoesToTheDefaultHandlingToo)
{
	s_bHandled = false;
	s_nReturnValue = 1;	// Ignored: the default handling decides, and no debugger is attached.

	int nResult = -1;
	EXPECT_EQ("declined report\n", StderrOf(Core::REPORT_ASSERT, "declined report\n", &nResult));
	EXPECT_EQ(0, nResult);
	ASSERT_EQ(1u, s_vReports.size());
	EXPECT_EQ("declined report\n", s_vReports[0].strMessage);

	s_bHandled = true;
	// A handled report leaves stderr empty, yet the hook has still seen it, which makes two
	// records in all.
	EXPECT_EQ("", StderrOf(Core::REPORT_WARN, "handled report\n", &nResult));
	EXPECT_EQ(2u, s_vReports.size());
}

// A hook that asserts must not recurse into itself; the inner report takes the default path.
bool AssertingHook(int, char*, int* pnReturnValue)
{
	// The depth would reach 2 if the inner report came back to this hook, and the check below
	// would fail.
	static int s_nDepth = 0;
	++s_nDepth;
	EXPECT_EQ(1, s_nDepth);
	Core::DebugReport(Core::REPORT_ASSERT, "report from inside the hook\n");
	--s_nDepth;

	*pnReturnValue = 0;
	return true;
}

TEST_F(DebugReportTest, ReportFromInsideTheHookDoesNotRecurse)
{
	Core::SetReportHook(AssertingHook);

	int nResult = -1;
	// Only the inner text appears: the outer report was handled by the hook, the inner one fell
	// through to stderr.
	EXPECT_EQ("report from inside the hook\n", StderrOf(Core::REPORT_WARN, "outer\n", &nResult));
	EXPECT_EQ(0, nResult);

	// TearDown expects the recorder to be the current hook.
	Core::SetReportHook(RecordingHook);
}

// ---- output seen by a debugger --------------------------------------------------------------

// Run on its own it only checks the flag; run as the debuggee of the test below it produces the
// debugger output that the test checks, including the leak report at exit.
TEST(DebugChildTest, WritesToTheDebuggerAndReportsLeaksAtExit)
{
	Core::SetReportHook(nullptr);
	Core::DebugWrite(L"DebugWrite %d %s %hs\n", 42, L"wide", "narrow");
	Core::DebugReport(Core::REPORT_WARN, "unhooked report\n");

	// Reporting must be off until it is asked for, so this check has to precede the call that
	// enables it.
	EXPECT_FALSE(Core::IsLeakReportingEnabled());
	Core::EnableLeakReporting(true);
	EXPECT_TRUE(Core::IsLeakReportingEnabled());

	static int* s_pLeaked = nullptr;
	s_pLeaked = new int(1);	// Never freed, on purpose.
	EXPECT_NE(nullptr, s_pLeaked);
}

#ifdef _DEBUG
// Closes the child's handles on every way out of the test, including the early return of a failed
// ASSERT. They start as null, so nothing is closed if the process was never created.
class DebuggeeHandles
{
public:
	PROCESS_INFORMATION m_oInfo = {};
	~DebuggeeHandles()
	{
		if (m_oInfo.hThread != nullptr)
			CloseHandle(m_oInfo.hThread);
		if (m_oInfo.hProcess != nullptr)
			CloseHandle(m_oInfo.hProcess);
	}
};

// The event carries only an address in the debuggee's memory, so the text is copied across while
// the debuggee is still stopped at the event.
std::string ReadDebugString(HANDLE hProcess, const OUTPUT_DEBUG_STRING_INFO& oInfo)
{
	if (oInfo.fUnicode)
	{
		std::wstring strWide(oInfo.nDebugStringLength, L'\0');
		SIZE_T nRead = 0;
		ReadProcessMemory(hProcess, oInfo.lpDebugStringData, &strWide[0], strWide.size() * sizeof(wchar_t), &nRead);
		// The count read is in bytes, so it is halved into UTF-16 characters: 20 bytes make 10. A
		// short read leaves a shorter string.
		strWide.resize(nRead / sizeof(wchar_t));
		return std::string(Core::WideToAnsi(strWide.c_str()));
	}

	std::string str(oInfo.nDebugStringLength, '\0');
	SIZE_T nRead = 0;
	ReadProcessMemory(hProcess, oInfo.lpDebugStringData, &str[0], str.size(), &nRead);
	str.resize(nRead);
	// Going through the C string drops the terminator, which would otherwise end up inside the
	// joined output.
	return std::string(str.c_str());
}

TEST(DebugOutputTest, DebugWriteDefaultReportsAndLeakReportReachTheDebugger)
{
	wchar_t szExe[MAX_PATH];
	ASSERT_NE(0u, GetModuleFileNameW(nullptr, szExe, MAX_PATH));

	// The path is quoted because it may contain spaces. The filter limits the child to its own
	// test; without it the child would run this test too and start further children.
	std::wstring strCmdLine = std::wstring(L"\"") + szExe + L"\" --gtest_filter=DebugChildTest.*";

	STARTUPINFOW oStartup = {};
	oStartup.cb = sizeof(oStartup);
	DebuggeeHandles oChild;
	// CreateProcessW may write to the command line, so it gets the string's own buffer, not a
	// constant.
	ASSERT_TRUE(CreateProcessW(nullptr, &strCmdLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
	                           nullptr, nullptr, &oStartup, &oChild.m_oInfo));

	std::string strOutput;
	// The start value is not zero, so the success check below can only pass on a code delivered by
	// the exit event.
	DWORD dwExitCode = 0xFFFFFFFF;

	for (bool bRunning = true; bRunning; )
	{
		DEBUG_EVENT oEvent = {};
		ASSERT_TRUE(WaitForDebugEvent(&oEvent, 60000)) << "the debuggee did not finish";

		DWORD dwContinue = DBG_CONTINUE;

		switch (oEvent.dwDebugEventCode)
		{
		case OUTPUT_DEBUG_STRING_EVENT:
			strOutput += ReadDebugString(oChild.m_oInfo.hProcess, oEvent.u.DebugString);
			break;
		case EXCEPTION_DEBUG_EVENT:
			// The system raises a breakpoint when a debugged process starts, and that one is
			// swallowed. Other exceptions go back to the child, whose own handlers must see them.
			if (oEvent.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
				dwContinue = DBG_EXCEPTION_NOT_HANDLED;
			break;
		case CREATE_PROCESS_DEBUG_EVENT:
			// The debugger owns the file handle that comes with this event and with each loaded
			// DLL, and must close it.
			if (oEvent.u.CreateProcessInfo.hFile != nullptr)
				CloseHandle(oEvent.u.CreateProcessInfo.hFile);
			break;
		case LOAD_DLL_DEBUG_EVENT:
			if (oEvent.u.LoadDll.hFile != nullptr)
				CloseHandle(oEvent.u.LoadDll.hFile);
			break;
		case EXIT_PROCESS_DEBUG_EVENT:
			dwExitCode = oEvent.u.ExitProcess.dwExitCode;
			bRunning = false;
			break;
		}

		// The debuggee stays suspended after each event until this call, which the exit event
		// needs as well.
		ContinueDebugEvent(oEvent.dwProcessId, oEvent.dwThreadId, dwContinue);
	}

	EXPECT_EQ(0u, dwExitCode);
	EXPECT_NE(std::string::npos, strOutput.find("DebugWrite 42 wide narrow\n")) << strOutput;
	EXPECT_NE(std::string::npos, strOutput.find("unhooked report\n")) << strOutput;

	const std::string strLeaks = "Leak reporting enabled.\nBlocks allocated with operator new and not freed at exit: ";
	size_t nPos = strOutput.find(strLeaks);
	ASSERT_NE(std::string::npos, nPos) << strOutput;
	// The number follows the searched text directly, and atol stops at the first character that is
	// no digit. Only a minimum is checked, since other blocks may be alive at exit besides the
	// leaked one.
	EXPECT_GE(atol(strOutput.c_str() + nPos + strLeaks.size()), 1L) << strOutput;
}
#endif

#ifdef _DEBUG
TEST(AllocationCountTest, CountsLiveBlocksOfOperatorNew)
{
	// Both counters are compared with their values at the start, because other code has allocated
	// before. Frees lower the count of live blocks but leave the running total alone.
	long nLive = Core::AllocatedBlockCount();
	long nTotal = Core::AllocationCount();

	int* pValue = new int(1);
	char* pArray = new char[100];
	EXPECT_EQ(nLive + 2, Core::AllocatedBlockCount());
	EXPECT_EQ(nTotal + 2, Core::AllocationCount());

	delete pValue;
	delete[] pArray;
	EXPECT_EQ(nLive, Core::AllocatedBlockCount());
	EXPECT_EQ(nTotal + 2, Core::AllocationCount());
}
#endif

} // namespace
