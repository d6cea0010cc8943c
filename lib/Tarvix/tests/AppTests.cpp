/*
 * Drives the program's own WinMain inside the test process and checks its exit code, the message
 * boxes it shows and what the application's hooks saw. Constructing a ScriptedApp makes it the one
 * application, so a test first builds and scripts it, then calls RunWinMain, then reads the
 * recorded fields. The function run from OnOpen posts the messages the loop will meet, among them
 * the one that ends it. Tests of failures set a box catcher up first, and its after-box callback
 * posts the next message, proving the loop survived.
 */
#include "WindowTestSupport.hpp"
#include <Tarvix/App.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/MsgFilter.hpp>
#include <Tarvix/SeTranslator.hpp>
#include <Tarvix/TraceLogger.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace TarvixTest;

namespace
{

// A frame that turns a few user messages into test actions.
class ActionFrame : public CFrameWnd
{
public:
	explicit ActionFrame(int iIconID) : CFrameWnd(iIconID) {}

	// WM_USER is 0x400, so WM_DIVIDE is 0x401, the message number the fault report must show.
	enum { WM_DIVIDE = WM_USER + 1, WM_QUIT_WITH = WM_USER + 2, WM_THROW = WM_USER + 3 };

	// Stays -1 unless the division really yields a value.
	int  m_nQuotient = -1;
	bool m_bAfterFault = false;

protected:
	void OnUserMsg(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/) override
	{
		if (uMsg == WM_DIVIDE)
		{
			// Volatile makes the divisor unknown to the compiler, so the division is carried out
			// at run time and faults there instead of being folded or rejected.
			volatile int nZero = 0;
			m_nQuotient = 10 / nZero;
		}
		else if (uMsg == WM_QUIT_WITH)
		{
			m_bAfterFault = true;
			PostQuitMessage(static_cast<int>(wParam));
		}
		else if (uMsg == WM_THROW)
		{
			throw std::runtime_error("from a handler");
		}
	}
};

// An application whose hooks are scripted by the test.
class ScriptedApp : public TestApp<ActionFrame>
{
public:
	bool m_bOpenResult = true;
	bool m_bOnOpenCalled = false;
	bool m_bOnCloseCalled = false;
	int  m_nThrowInOpen = 0;   // 1 Core::Exception, 2 std::exception, 3 int
	std::wstring m_strTitleSeen;
	std::wstring m_strCmdLineSeen;
	int  m_iCmdShowSeen = 0;
	std::vector<UINT> m_vThreadMsgs;
	std::vector<UINT> m_vTimers;
	// Runs inside OnOpen, before the message loop. Whatever it posts waits in the thread's queue,
	// so a PostQuitMessage here ends the loop with that code as soon as the loop starts.
	std::function<void(ScriptedApp&)> m_fnOpen;

	bool OnOpen() override
	{
		// Everything is copied before a scripted throw, so the tests can check it even when
		// opening fails. The title and command line need copies because they are empty again once
		// WinMain has returned.
		m_bOnOpenCalled  = true;
		m_strTitleSeen   = m_strTitle.c_str();
		m_strCmdLineSeen = m_strCmdLine.c_str();
		m_iCmdShowSeen   = m_iCmdShow;

		if (m_nThrowInOpen == 1) throw Core::Exception(L"Open failed badly");
		if (m_nThrowInOpen == 2) throw std::logic_error("standard trouble");
		if (m_nThrowInOpen == 3) throw 42;

		if (m_fnOpen)
			m_fnOpen(*this);

		return m_bOpenResult;
	}

	bool m_bThrowInClose = false;

	bool OnClose() override
	{
		// Set before the throw, so a failing close still counts as called.
		m_bOnCloseCalled = true;
		if (m_bThrowInClose)
			throw Core::Exception(L"Settings not saved");
		return true;
	}

	void OnThreadMsg(UINT uMsg, WPARAM /*wParam*/, LPARAM /*lParam*/) override
	{
		m_vThreadMsgs.push_back(uMsg);
	}

	bool m_bThrowInTimer = false;

	void OnTimer(UINT iTimerID) override
	{
		m_vTimers.push_back(iTimerID);

		if (m_bThrowInTimer)
		{
			// The timer must die before the throw. It repeats every 10 ms, and a further tick
			// would throw again and add a second report where the test expects exactly one.
			KillTimer(NULL, iTimerID);
			throw Core::Exception(L"Timer work failed");
		}

		// The first tick ends the loop, with exit code 0.
		PostQuitMessage(0);
	}
};

int RunWinMain(const char* pszCmdLine = "")
{
	// WinMain takes a non-const char pointer, hence the cast for string literals.
	return ::WinMain(GetModuleHandleW(NULL), NULL, const_cast<char*>(pszCmdLine), SW_SHOWNORMAL);
}

} // namespace

TEST(AppTest, WinMainRunsTheLoopAndReturnsTheQuitCode)
{
	ScriptedApp oApp;
	oApp.m_fnOpen = [](ScriptedApp&) { PostQuitMessage(3); };

	EXPECT_TRUE(Core::IsLeakReportingEnabled());  // switched on by the application
	EXPECT_EQ(3, RunWinMain("query file.sql"));

	// WinMain installed the trace log's report hook and the fault translator.
	EXPECT_EQ(&Tarvix::TraceLogger::ReportHook, Core::SetReportHook(nullptr));
	EXPECT_EQ(&Tarvix::SeTranslator::Translate, Tarvix::SeTranslator::Current());

	EXPECT_TRUE(oApp.m_bOnCloseCalled);
	EXPECT_EQ(L"TARVIXTESTS.EXE", oApp.m_strTitleSeen);
	EXPECT_EQ(L"query file.sql", oApp.m_strCmdLineSeen);
	EXPECT_EQ(SW_SHOWNORMAL, oApp.m_iCmdShowSeen);
	EXPECT_EQ(GetModuleHandleW(NULL), oApp.m_Module.Handle());
	// Close() empties title and command line.
	EXPECT_TRUE(oApp.m_strTitle.Empty());
	EXPECT_TRUE(oApp.m_strCmdLine.Empty());
}

TEST(AppTest, OnOpenFailingEndsWithOneAndWithoutLoopOrClose)
{
	ScriptedApp oApp;
	oApp.m_bOpenResult = false;
	// The code 5 differs from the expected 1, so a loop that ran by mistake would show in the
	// result.
	oApp.m_fnOpen = [](ScriptedApp&) { PostQuitMessage(5); };

	EXPECT_EQ(1, RunWinMain());
	EXPECT_TRUE(oApp.m_bOnOpenCalled);
	EXPECT_FALSE(oApp.m_bOnCloseCalled);
	EXPECT_EQ(1, oApp.m_MainThread.Result());  // the loop never took the quit
}

TEST(AppTest, ExceptionsEscapingOnOpenAreReportedAndEndWithOne)
{
	struct Case { int nKind; const wchar_t* pszText; };
	const Case aCases[] =
	{
		{ 1, L"Unexpected exception caught in WinMain()\n\nOpen failed badly" },
		{ 2, L"Unexpected exception caught in WinMain()\n\nstandard trouble" },
		{ 3, L"Unexpected unknown exception caught in WinMain()" },
	};

	for (const Case& oCase : aCases)
	{
		// A new catcher and application for each case: the box count starts at zero, and the
		// previous application is gone before the next is built. The catcher is declared first and
		// so outlives the application.
		BoxCatcher oBoxes;
		ScriptedApp oApp;
		oApp.m_nThrowInOpen = oCase.nKind;

		EXPECT_EQ(1, RunWinMain());
		EXPECT_FALSE(oApp.m_bOnCloseCalled);

		ASSERT_EQ(1u, oBoxes.m_vBoxes.size());
		EXPECT_EQ(oCase.pszText, oBoxes.m_vBoxes[0].m_strText);
		EXPECT_EQ(L"TARVIXTESTS.EXE", oBoxes.m_vBoxes[0].m_strCaption);
	}
}

TEST(AppTest, ExceptionEscapingOnCloseEndsWithOneAfterTheLoop)
{
	BoxCatcher oBoxes;
	ScriptedApp oApp;
	oApp.m_bThrowInClose = true;
	oApp.m_fnOpen = [](ScriptedApp&) { PostQuitMessage(6); };

	EXPECT_EQ(1, RunWinMain());
	// The loop itself ended normally with 6, and the thread object keeps that result; the
	// exception thrown afterwards turns only WinMain's return value into 1.
	EXPECT_EQ(6, oApp.m_MainThread.Result());
	ASSERT_EQ(1u, oBoxes.m_vBoxes.size());
	EXPECT_EQ(L"Unexpected exception caught in WinMain()\n\nSettings not saved", oBoxes.m_vBoxes[0].m_strText);
}

TEST(AppTest, DivisionByZeroInAHandlerIsReportedAndTheLoopRunsOn)
{
	BoxCatcher oBoxes;
	ScriptedApp oApp;
	HWND hFrame = NULL;

	oApp.m_fnOpen = [&hFrame](ScriptedApp& rApp)
	{
		ASSERT_TRUE(rApp.m_oFrame.Create());
		// Kept in a local because the expected report text, built after WinMain returns, prints
		// this handle.
		hFrame = rApp.m_oFrame.m_hWnd;
		// 0x12 and 0x34 are arbitrary markers that must reappear as W and L in the report.
		rApp.m_oFrame.PostMessage(ActionFrame::WM_DIVIDE, 0x12, 0x34);
	};
	// Once the report has been read and closed, the loop must still serve the window.
	oBoxes.m_fnAfterBox = [&oApp]() { oApp.m_oFrame.PostMessage(ActionFrame::WM_QUIT_WITH, 7, 0); };

	EXPECT_EQ(7, RunWinMain());
	EXPECT_TRUE(oApp.m_oFrame.m_bAfterFault);
	// The fault came before the assignment, and the handler was not resumed behind it.
	EXPECT_EQ(-1, oApp.m_oFrame.m_nQuotient);

	ASSERT_EQ(1u, oBoxes.m_vBoxes.size());
	EXPECT_EQ(Core::Fmt(L"Unexpected exception caught in PopupWndProc()\n\n"
		L"Message: H=0x%p M=0x00000401 W=0x00000012 L=0x00000034\n\n"
		L"Structured Exception: EXCEPTION_INT_DIVIDE_BY_ZERO", hFrame),
		oBoxes.m_vBoxes[0].m_strText);
}

TEST(AppTest, ThreadMessagesGoToOnThreadMsgAndTimersToOnTimer)
{
	ScriptedApp oApp;
	oApp.m_fnOpen = [](ScriptedApp&)
	{
		// A thread message has no window, so dispatching it would reach no window procedure; the
		// loop has to pass it on itself.
		PostThreadMessageW(GetCurrentThreadId(), WM_USER + 5, 1, 2);
		// Without a window the system ignores the ID given and chooses one, so the test counts the
		// ticks and does not compare IDs. WM_TIMER is produced only when no posted message waits,
		// so the thread message is handled before the tick that quits.
		SetTimer(NULL, 0, 10, &CApp::TimerProc);
	};

	EXPECT_EQ(0, RunWinMain());
	EXPECT_EQ(std::vector<UINT>{ WM_USER + 5 }, oApp.m_vThreadMsgs);
	ASSERT_EQ(1u, oApp.m_vTimers.size());
}

TEST(AppTest, ExceptionInOnTimerIsReportedAndTheLoopRunsOn)
{
	BoxCatcher oBoxes;
	ScriptedApp oApp;
	UINT_PTR nTimerID = 0;
	oApp.m_bThrowInTimer = true;

	oApp.m_fnOpen = [&nTimerID](ScriptedApp& rApp)
	{
		// The frame is needed only as a target for the quit message posted after the box.
		ASSERT_TRUE(rApp.m_oFrame.Create());
		nTimerID = SetTimer(NULL, 0, 10, &CApp::TimerProc);
	};
	oBoxes.m_fnAfterBox = [&oApp]() { oApp.m_oFrame.PostMessage(ActionFrame::WM_QUIT_WITH, 8, 0); };

	EXPECT_EQ(8, RunWinMain());
	EXPECT_TRUE(oApp.m_oFrame.m_bAfterFault);
	ASSERT_EQ(1u, oApp.m_vTimers.size());

	ASSERT_EQ(1u, oBoxes.m_vBoxes.size());
	// 0x113 is WM_TIMER, the window is null and W is the timer's ID. The prefix stops at L because
	// its value is not known beforehand.
	const std::wstring strPrefix = Core::Fmt(L"Unexpected exception caught in TimerProc()\n\n"
		L"Message: H=0x%p M=0x00000113 W=0x%08IX L=0x", static_cast<void*>(nullptr), nTimerID);
	const std::wstring& strText = oBoxes.m_vBoxes[0].m_strText;
	EXPECT_EQ(strPrefix, strText.substr(0, strPrefix.size())) << strText;
	// 19 is the two line feeds plus the 17 characters of the exception's text.
	EXPECT_EQ(L"\n\nTimer work failed", strText.substr(strText.size() - 19)) << strText;
}

TEST(AppTest, MessageBoxesCarryIconButtonsTitleAndFormattedText)
{
	BoxCatcher oBoxes;
	ScriptedApp oApp;
	ASSERT_TRUE(oApp.m_oFrame.Create());

	// One answer for each box, in the order they are shown; the third, No, belongs to the query.
	oBoxes.Answer(IDOK);
	oBoxes.Answer(IDOK);
	oBoxes.Answer(IDNO);
	oBoxes.Answer(IDOK);

	EXPECT_EQ(IDOK, oApp.AlertMsg(L"Alert %d '%s'", 1, L"one"));
	EXPECT_EQ(IDOK, oApp.NotifyMsg(L"Notify %hs", "narrow"));
	EXPECT_EQ(IDNO, oApp.QueryMsg(L"Query?"));
	EXPECT_EQ(IDOK, oApp.FatalMsg(L"Fatal %u", 7u));

	ASSERT_EQ(4u, oBoxes.m_vBoxes.size());
	const wchar_t* apszTexts[] = { L"Alert 1 'one'", L"Notify narrow", L"Query?", L"Fatal 7" };
	const wchar_t* apszIcons[] = { IDI_WARNING, IDI_INFORMATION, IDI_QUESTION, IDI_ERROR };

	for (size_t i = 0; i < 4; ++i)
	{
		const ShownBox& rBox = oBoxes.m_vBoxes[i];

		EXPECT_EQ(apszTexts[i], rBox.m_strText);
		EXPECT_EQ(L"Test App", rBox.m_strCaption);
		EXPECT_EQ(oApp.m_oFrame.m_hWnd, rBox.m_hOwner);
		// System icons loaded with a null instance are shared, so loading the same one again gives
		// the same handle and comparing handles is enough.
		EXPECT_EQ(LoadIconW(NULL, apszIcons[i]), rBox.m_hIcon) << i;
		EXPECT_EQ(i == 2, rBox.m_bHasYes);
		EXPECT_EQ(i == 2, rBox.m_bHasNo);
	}
}

TEST(AppTest, CommonControlsOlderThan471AreRefused)
{
	// A library that reports a chosen version.
	class FakeComCtl32 : public CComCtl32
	{
	public:
		FakeComCtl32(DWORD nMajor, DWORD nMinor, bool bInit)
			: m_nMajor(nMajor), m_nMinor(nMinor), m_bInit(bInit) {}
		bool GetVersion(DWORD& nMajor, DWORD& nMinor) override
			{ nMajor = m_nMajor; nMinor = m_nMinor; return true; }
		// Keeps the flags so the test can see what the application asked for.
		bool Initialise(DWORD nFlags) override { m_nFlags = nFlags; return m_bInit; }
		DWORD m_nMajor, m_nMinor, m_nFlags = 0;
		bool m_bInit;
	};

	struct Case { DWORD nMajor, nMinor; bool bInit; bool bResult; const wchar_t* pszBox; };
	// The version counts as a pair: 3.99 is refused although 99 exceeds 71, and 6.0 passes
	// although 0 is below it. 4.70 and 4.71 are the two sides of the limit. 5.81 is new enough and
	// fails only through its initialisation.
	const Case aCases[] =
	{
		{ 4, 70, true,  false, L"This application requires at least v4.71 of COMCTL32.DLL." },
		{ 3, 99, true,  false, L"This application requires at least v4.71 of COMCTL32.DLL." },
		{ 4, 71, true,  true,  nullptr },
		{ 6, 0,  true,  true,  nullptr },
		{ 5, 81, false, false, L"Failed to initialise COMCTL32.DLL" },
	};

	for (const Case& oCase : aCases)
	{
		BoxCatcher oBoxes;
		ScriptedApp oApp;
		FakeComCtl32 oLib(oCase.nMajor, oCase.nMinor, oCase.bInit);

		EXPECT_EQ(oCase.bResult, oApp.InitComCtl32(oLib)) << oCase.nMajor << "." << oCase.nMinor;

		if (oCase.pszBox == nullptr)
		{
			EXPECT_TRUE(oBoxes.m_vBoxes.empty());
			EXPECT_EQ(0x129u, oLib.m_nFlags);
		}
		else
		{
			ASSERT_EQ(1u, oBoxes.m_vBoxes.size());
			EXPECT_EQ(oCase.pszBox, oBoxes.m_vBoxes[0].m_strText);
		}
	}

	// The real library passes.
	ScriptedApp oApp;
	DWORD nMajor = 0, nMinor = 0;
	ASSERT_TRUE(oApp.m_oComCtl32.IsLoaded());
	EXPECT_TRUE(oApp.m_oComCtl32.GetVersion(nMajor, nMinor));
	EXPECT_TRUE(oApp.InitComCtl32(oApp.m_oComCtl32));
}

TEST(AppTest, OnlyOneApplicationAndDestructionClearsIt)
{
	EXPECT_FALSE(CApp::Exists());
	{
		ScriptedApp oApp;
		EXPECT_TRUE(CApp::Exists());
		EXPECT_EQ(&oApp, &CApp::This());

		ReportCatcher oReports;
		{
			// The second one trips the precondition (and then takes over as the instance, which
			// it gives up again when destroyed).
			class Second : public CApp { public: Second(CFrameWnd& r, CCmdControl& c) : CApp(r, c) {} };
			Second oSecond(oApp.m_oFrame, oApp.m_oCommands);
			EXPECT_TRUE(oReports.ReportedPrecondition("g_pThis == NULL"));
			// Done while oSecond still lives: its destructor runs at the next closing brace, and
			// oApp is destroyed one block later.
			CApp::g_pThis = &oApp;
		}
	}
	EXPECT_FALSE(CApp::Exists());
}

namespace
{

// The debugger output of this thread, as OutputDebugString hands it to a debugger: an exception
// (narrow DBG_PRINTEXCEPTION_C or wide 0x4001000A) that a vectored handler sees on its way.
std::vector<std::wstring> s_vDebugOutput;

LONG CALLBACK DebugOutputWatcher(EXCEPTION_POINTERS* pInfo)
{
	const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;

	// The second parameter holds the string's address, so the count is checked before it is read.
	if ( (pRecord->ExceptionCode == DBG_PRINTEXCEPTION_C) && (pRecord->NumberParameters >= 2) )
	{
		const char* psz = reinterpret_cast<const char*>(pRecord->ExceptionInformation[1]);
		// Widens byte by byte, which is exact for ASCII text such as this test's.
		s_vDebugOutput.push_back(std::wstring(psz, psz + strlen(psz)));
	}
	else if ( (pRecord->ExceptionCode == 0x4001000A) && (pRecord->NumberParameters >= 2) )
	{
		s_vDebugOutput.push_back(reinterpret_cast<const wchar_t*>(pRecord->ExceptionInformation[1]));
	}

	// Only watches: the exception goes on to its usual handler.
	return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

TEST(AppTest, ReportUnhandledWithoutApplicationWritesTheDebuggerOutput)
{
	// No application: nothing may be shown (a box would block this test).
	BoxCatcher oBoxes;
	s_vDebugOutput.clear();
	// Vectored handlers run before frame-based ones, so the watcher sees the exception before
	// OutputDebugString's own handler ends it. The 1 puts it ahead of other vectored handlers.
	PVOID hWatcher = AddVectoredExceptionHandler(1, &DebugOutputWatcher);

	ReportUnhandled(L"Unexpected %s", L"thing");

	// Removed before the checks, since a failing ASSERT leaves the test at once and would leave
	// the watcher installed.
	RemoveVectoredExceptionHandler(hWatcher);
	EXPECT_TRUE(oBoxes.m_vBoxes.empty());
	ASSERT_FALSE(s_vDebugOutput.empty());
	// Only the first entry is compared, so the same text raised again in the other form does no
	// harm. The line feed is added by ReportUnhandled.
	EXPECT_EQ(L"Unexpected thing\n", s_vDebugOutput.front());
}

TEST(AppTest, TheArgumentsAreWhatFollowsTheProgramsName)
{
	// Blanks before the name and between it and the arguments are dropped, but trailing ones stay,
	// as in "q.sql ". A closing quote ends the name even with no blank after it, and an unclosed
	// quote takes the whole line, leaving nothing. Characters outside ASCII come through
	// unchanged.
	const struct { const wchar_t* m_pszLine; const wchar_t* m_pszTail; } aCases[] =
	{
		{ L"Orvid.exe q.sql",                                       L"q.sql" },
		{ L"  Orvid.exe   q.sql ",                                  L"q.sql " },
		{ L"\"C:\\Program Files\\Orvid\\Orvid.exe\" \"C:\\q\\a b.sql\"", L"\"C:\\q\\a b.sql\"" },
		{ L"\"C:\\x y\\Orvid.exe\"C:\\q.sql",                        L"C:\\q.sql" },
		{ L"Orvid.exe",                                             L"" },
		{ L"\"unclosed quote",                                      L"" },
		{ L"Orvid.exe C:\\\x0417\x0430\x043F\x0440\x043E\x0441\\\x20AC.sql", L"C:\\\x0417\x0430\x043F\x0440\x043E\x0441\\\x20AC.sql" },
		{ L"",                                                      L"" },
	};

	// A failure names its case by the length of the command line.
	for (const auto& rCase : aCases)
		EXPECT_EQ(std::wstring(rCase.m_pszTail), CommandLineTail(rCase.m_pszLine)) << static_cast<int>(wcslen(rCase.m_pszLine));
}
