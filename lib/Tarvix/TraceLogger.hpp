#pragma once
// The trace log: receives every debug report (assertions, traces) through the core library's
// report hook and appends it to a text file, "TraceLog.txt" in the program's folder by default.
// Each line starts with the UTC time: "[dd/mm/yyyy hh:mm:ss.mmm] ".

#include <Core/Types.hpp>

namespace Tarvix
{

class TraceLogger
{
public:
	// Installs ReportHook as the core library's report hook.
	static void Install();

	// Sets the log file (non-null, at most MAX_PATH characters).
	static void SetLogFile(const tchar* pszLogFile);
	// The log file; empty until set or first used.
	static const tchar* LogFile();

	// When true, reports are not handed on to the default report handling after logging.
	// Off by default.
	static void SuppressDefault(bool bSuppress);

	// The report hook: appends the message, sets *pnReturnValue to 0 (no debugger break) and
	// returns true when the default handling is suppressed.
	static bool ReportHook(int nType, char* pszMessage, int* pnReturnValue);
};

} // namespace Tarvix
