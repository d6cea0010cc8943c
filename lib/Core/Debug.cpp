#include <Core/Debug.hpp>
#include <Core/AnsiWide.hpp>
#include <Core/StringUtils.hpp>

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace Core
{

namespace
{

ReportHook g_pfnReportHook = nullptr;

// Reports made while a hook runs (a hook that asserts, for example) skip the hooks.
thread_local int t_nReportDepth = 0;

volatile long g_bLeakReporting = 0;
volatile long g_bLeakReportRegistered = 0;

// There is no debug heap on this run time: it cannot list the blocks still allocated, nor say
// where each came from. What a diagnostic build can tell is how many blocks allocated with the
// C++ operator new are still allocated at exit: the replacement operators below count them.
// Blocks from malloc() and from the system's allocators are not counted; objects constructed
// before leak reporting was switched on and destroyed after the exit report count as still
// allocated.
volatile long g_nLiveBlocks = 0;
volatile long g_nAllocations = 0;

int DefaultReport(int nType, const char* pszMessage)
{
	OutputDebugStringA(pszMessage);
	fputs(pszMessage, stderr);
	fflush(stderr);

	if ((nType == REPORT_ERROR) || (nType == REPORT_ASSERT))
		return IsDebuggerPresent() ? 1 : 0;

	return 0;
}

void ReportLeaksAtExit()
{
#ifdef _DEBUG
	if (!g_bLeakReporting)
		return;

	OutputDebugStringA("Leak reporting enabled.\n");

	char szLine[128];
	_snprintf(szLine, sizeof(szLine), "Blocks allocated with operator new and not freed at exit: %ld\n",
	          static_cast<long>(g_nLiveBlocks));
	szLine[sizeof(szLine) - 1] = '\0';
	OutputDebugStringA(szLine);
#endif
}

} // namespace

ReportHook SetReportHook(ReportHook pfnHook)
{
	return reinterpret_cast<ReportHook>(
	    InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_pfnReportHook), reinterpret_cast<void*>(pfnHook)));
}

int DebugReport(int nType, const char* pszMessage)
{
	if (pszMessage == nullptr)
		pszMessage = "";

	ReportHook pfnHook = g_pfnReportHook;

	if ((pfnHook != nullptr) && (t_nReportDepth == 0))
	{
		++t_nReportDepth;

		try
		{
			// The hook gets a modifiable copy of the text.
			std::string strMessage(pszMessage);
			int nReturnValue = 0;
			bool bHandled = pfnHook(nType, &strMessage[0], &nReturnValue);

			--t_nReportDepth;

			if (bHandled)
				return nReturnValue;
		}
		catch (...)
		{
			// A report never throws; the default handling still shows the text.
			--t_nReportDepth;
		}
	}

	return DefaultReport(nType, pszMessage);
}

int AssertFailed(const char* pszExpression, const char* pszFile, int nLine)
{
	if (pszExpression == nullptr)
		pszExpression = "";

	if (pszFile == nullptr)
		pszFile = "";

	try
	{
		std::string strMessage(pszFile);
		strMessage += "(";
		strMessage += std::to_string(nLine);
		strMessage += ") : Assertion failed: ";
		strMessage += pszExpression;
		strMessage += "\n";

		return DebugReport(REPORT_ASSERT, strMessage.c_str());
	}
	catch (...)
	{
		return DebugReport(REPORT_ASSERT, "Assertion failed (no memory to describe it)\n");
	}
}

void DebugBreakNow()
{
	::DebugBreak();
}

void DebugTrace(const tchar* pszFormat, ...)
{
#ifdef _DEBUG
	va_list args;
	va_start(args, pszFormat);

	try
	{
		tstring strText = FmtEx(pszFormat, args);
		va_end(args);

		if (DebugReport(REPORT_WARN, WideToAnsi(strText)) == 1)
			DebugBreakNow();
	}
	catch (...)
	{
		va_end(args);
		throw;
	}
#else
	(void)pszFormat;
#endif
}

void DebugWrite(const tchar* pszFormat, ...)
{
#ifdef _DEBUG
	va_list args;
	va_start(args, pszFormat);

	try
	{
		tstring strText = FmtEx(pszFormat, args);
		va_end(args);

		OutputDebugStringW(strText.c_str());
	}
	catch (...)
	{
		va_end(args);
		throw;
	}
#else
	(void)pszFormat;
#endif
}

void EnableLeakReporting(bool bEnable)
{
	InterlockedExchange(&g_bLeakReporting, bEnable ? 1 : 0);

	// Registered when first switched on (normally while the application object is constructed),
	// so it runs after the destructors of everything constructed from then on.
	if (bEnable && (InterlockedExchange(&g_bLeakReportRegistered, 1) == 0))
		atexit(ReportLeaksAtExit);
}

bool IsLeakReportingEnabled()
{
	return (g_bLeakReporting != 0);
}

long AllocatedBlockCount()
{
	return g_nLiveBlocks;
}

long AllocationCount()
{
	return g_nAllocations;
}

} // namespace Core

#ifdef _DEBUG

// Counting replacements of the global allocation operators (the aligned forms stay the library's).

namespace
{

void* CountedNew(size_t nSize)
{
	void* pBlock = malloc((nSize != 0) ? nSize : 1);

	while (pBlock == nullptr)
	{
		std::new_handler pfnHandler = std::get_new_handler();

		if (pfnHandler == nullptr)
			throw std::bad_alloc();

		pfnHandler();
		pBlock = malloc((nSize != 0) ? nSize : 1);
	}

	InterlockedIncrement(&Core::g_nLiveBlocks);
	InterlockedIncrement(&Core::g_nAllocations);
	return pBlock;
}

void CountedDelete(void* pBlock) noexcept
{
	if (pBlock == nullptr)
		return;

	InterlockedDecrement(&Core::g_nLiveBlocks);
	free(pBlock);
}

} // namespace

void* operator new(size_t nSize)
{
	return CountedNew(nSize);
}

void* operator new[](size_t nSize)
{
	return CountedNew(nSize);
}

void* operator new(size_t nSize, const std::nothrow_t&) noexcept
{
	try
	{
		return CountedNew(nSize);
	}
	catch (...)
	{
		return nullptr;
	}
}

void* operator new[](size_t nSize, const std::nothrow_t&) noexcept
{
	try
	{
		return CountedNew(nSize);
	}
	catch (...)
	{
		return nullptr;
	}
}

void operator delete(void* pBlock) noexcept
{
	CountedDelete(pBlock);
}

void operator delete[](void* pBlock) noexcept
{
	CountedDelete(pBlock);
}

void operator delete(void* pBlock, size_t) noexcept
{
	CountedDelete(pBlock);
}

void operator delete[](void* pBlock, size_t) noexcept
{
	CountedDelete(pBlock);
}

void operator delete(void* pBlock, const std::nothrow_t&) noexcept
{
	CountedDelete(pBlock);
}

void operator delete[](void* pBlock, const std::nothrow_t&) noexcept
{
	CountedDelete(pBlock);
}

#endif
