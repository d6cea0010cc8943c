#pragma once
// Assertion and trace reports, and the leak-report flag.
//
// mingw has no debug run time (no working _CrtDbgReport or _CrtSetReportHook), so the report
// machinery lives here. Every report (failed assertions, DebugTrace) goes through DebugReport():
//   1. the installed hook (SetReportHook) sees it first; when it returns true it has handled the
//      report fully and its *pnReturnValue is the result;
//   2. otherwise (no hook, or the hook returned false) the default handling writes the text to the
//      debugger output (OutputDebugStringA) and to stderr; it never shows a message box. Its result
//      is 1 ("break into the debugger") for errors and assertions while a debugger is attached,
//      else 0.
// A report made from inside a hook skips the hooks and gets the default handling only.

#include <Core/Types.hpp>

namespace Core
{

enum
{
	REPORT_WARN   = 0,
	REPORT_ERROR  = 1,
	REPORT_ASSERT = 2,
};

// A report hook: sets *pnReturnValue (1 = break into the debugger) and returns true when it
// handled the report fully, false to let the default handling run as well.
typedef bool (*ReportHook)(int nType, char* pszMessage, int* pnReturnValue);

// Installs the hook (null for none); returns the one it replaces.
ReportHook SetReportHook(ReportHook pfnHook);

// Reports the text; returns 1 when the caller should break into the debugger.
int DebugReport(int nType, const char* pszMessage);

// The assertion report "<file>(<line>) : Assertion failed: <expression>\n" (REPORT_ASSERT).
// Returns 1 when the caller should break into the debugger.
int AssertFailed(const char* pszExpression, const char* pszFile, int nLine);

// Breaks into the debugger.
void DebugBreakNow();

// Formats the text and reports it as REPORT_WARN in narrow characters; breaks into the debugger
// when the report asks for it. Diagnostic builds only.
void DebugTrace(const tchar* pszFormat, ...);

// Formats the text and writes it to the debugger output (OutputDebugStringW). Diagnostic builds only.
void DebugWrite(const tchar* pszFormat, ...);

// The process-wide leak-report flag, off by default. When it is on at process exit, a diagnostic
// build writes "Leak reporting enabled.\n" to the debugger output, followed by the number of
// blocks still allocated. There is no debug heap here, so the blocks cannot be listed one by one
// (no size, contents or place of allocation): what is counted is the blocks allocated with the C++
// operator new; malloc() and system allocations are not counted.
void EnableLeakReporting(bool bEnable);
bool IsLeakReportingEnabled();

// Diagnostic builds: the number of blocks allocated with operator new and not yet freed (0 in
// release builds).
long AllocatedBlockCount();
// Diagnostic builds: the number of blocks ever allocated with operator new (0 in release builds).
long AllocationCount();

} // namespace Core

// ASSERT(expr): in diagnostic builds a false expression is reported with its text, source file and
// line, then execution continues (or breaks into the debugger if the report asks). In release
// builds the expression is not evaluated (only its type is checked).
#ifdef _DEBUG
#define ASSERT(expr)                                                        \
	do                                                                      \
	{                                                                       \
		if (!(expr) && (Core::AssertFailed(#expr, __FILE__, __LINE__) == 1)) \
			Core::DebugBreakNow();                                          \
	} while (false)
#else
#define ASSERT(expr) ((void)sizeof(!(expr)))
#endif

// Marks a variable that is used only in assertions, so release builds do not warn about it.
#define DEBUG_USE_ONLY(x) ((void)(x))
