/*
 * Ends the process with a report when an input hangs, faults unhandled, aborts or terminates,
 * after saving its bytes if a folder is set. Start() installs the handlers and one polling thread;
 * Begin() and End() must then alternate around each input, so that the thread knows when one runs.
 * The fatal paths meet in EndProcess(), which uses fixed buffers and direct system calls, since
 * the heap may be damaged by then.
 */
#include "Sentinel.hpp"
#include <Core/Debug.hpp>
#include <csignal>
#include <cstring>
#include <exception>
#include <windows.h>

namespace Fuzz
{

namespace
{

const size_t PATH_CHARS = 1024;

wchar_t          s_szSaveDir[PATH_CHARS] = L"";
unsigned         s_nLimitMs = 0;
HANDLE           s_hThread = NULL;

// The input that runs: published by Begin(), read by the watch thread and the handlers.
const char* volatile          s_pszTarget = nullptr;
const unsigned char* volatile s_pInput = nullptr;
volatile size_t               s_nInputSize = 0;
volatile LONG                 s_nSerial = 0;		// odd while an input runs
volatile DWORD                s_nStarted = 0;
volatile LONG                 s_bEnding = 0;

std::string s_strReports;

// Goes round stdio, whose lock a hung thread may hold and whose buffer TerminateProcess() would
// lose.
void WriteOut(const char* psz)
{
	DWORD nWritten = 0;

	WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), psz, static_cast<DWORD>(strlen(psz)), &nWritten, nullptr);
}

// Needs a terminated text in pszOut to append to, as do the helpers below. What does not fit is
// cut, and the result stays terminated.
void AppendWide(char* pszOut, size_t nSize, const wchar_t* pszWide)
{
	size_t n = strlen(pszOut);

	for (; (*pszWide != L'\0') && (n + 1 < nSize); ++pszWide)
		pszOut[n++] = (*pszWide < 0x80) ? static_cast<char>(*pszWide) : '?';

	pszOut[n] = '\0';
}

void AppendHex(char* pszOut, size_t nSize, unsigned long long nValue, int nDigits)
{
	static const char HEX[] = "0123456789abcdef";
	size_t n = strlen(pszOut);

	for (int i = nDigits - 1; (i >= 0) && (n + 1 < nSize); --i)
		pszOut[n++] = HEX[(nValue >> (4 * i)) & 0xF];

	pszOut[n] = '\0';
}

void AppendDecimal(char* pszOut, size_t nSize, unsigned long long nValue)
{
	char szDigits[24];
	int  n = 0;

	do
	{
		// Digits come out lowest first, so 1000 is held as 0001 and copied backwards below.
		szDigits[n++] = static_cast<char>('0' + nValue % 10);
		nValue /= 10;
	} while (nValue != 0);

	size_t nLen = strlen(pszOut);

	while ((n > 0) && (nLen + 1 < nSize))
		pszOut[nLen++] = szDigits[--n];

	pszOut[nLen] = '\0';
}

void AppendText(char* pszOut, size_t nSize, const char* psz)
{
	size_t n = strlen(pszOut);

	for (; (*psz != '\0') && (n + 1 < nSize); ++psz)
		pszOut[n++] = *psz;

	pszOut[n] = '\0';
}

void AppendWideTo(wchar_t* pszOut, const wchar_t* psz)
{
	size_t n = wcslen(pszOut);

	for (; (*psz != L'\0') && (n + 1 < PATH_CHARS); ++psz)
		pszOut[n++] = *psz;

	pszOut[n] = L'\0';
}

// Writes the bytes to <save dir>\<target>\<hash>.bin without the heap; the path goes to pszPath.
bool SaveRaw(const char* pszTarget, const unsigned char* pBytes, size_t nBytes, wchar_t* pszPath)
{
	pszPath[0] = L'\0';

	if ((s_szSaveDir[0] == L'\0') || (pszTarget == nullptr))
		return false;

	// FNV-1a over the bytes: the same input gets the same name again and overwrites its earlier
	// file.
	unsigned long long nHash = 0xCBF29CE484222325ull;

	for (size_t i = 0; i < nBytes; ++i)
		nHash = (nHash ^ pBytes[i]) * 0x100000001B3ull;

	wchar_t szTarget[64] = L"";

	for (size_t i = 0; (pszTarget[i] != '\0') && (i + 1 < 64); ++i)
		szTarget[i] = static_cast<wchar_t>(pszTarget[i]);

	AppendWideTo(pszPath, s_szSaveDir);
	// Makes one level only, so the parent of the save folder must exist. The result is ignored
	// because the folder may be there already.
	CreateDirectoryW(pszPath, nullptr);
	AppendWideTo(pszPath, L"\\");
	AppendWideTo(pszPath, szTarget);
	CreateDirectoryW(pszPath, nullptr);
	AppendWideTo(pszPath, L"\\");

	wchar_t szName[24] = L"";
	static const wchar_t HEX[] = L"0123456789abcdef";

	for (int i = 0; i < 16; ++i)
		szName[i] = HEX[(nHash >> (4 * (15 - i))) & 0xF];

	AppendWideTo(pszPath, szName);
	AppendWideTo(pszPath, L".bin");

	HANDLE hFile = CreateFileW(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

	if (hFile == INVALID_HANDLE_VALUE)
		return false;

	DWORD nWritten = 0;
	// An empty input needs no write: nWritten stays 0, equals nBytes, and the empty file counts as
	// saved.
	const BOOL bWritten = (nBytes == 0) || WriteFile(hFile, pBytes, static_cast<DWORD>(nBytes), &nWritten, nullptr);

	CloseHandle(hFile);

	return bWritten && (nWritten == nBytes);
}

// Saves the running input, says why the process ends and ends it.
[[noreturn]] void EndProcess(const char* pszWhy, UINT nExitCode)
{
	// Only the first to get here reports; anyone else waits for the end.
	if (InterlockedExchange(&s_bEnding, 1) != 0)
	{
		for (;;)
			Sleep(1000);
	}

	// Static, to spare a stack that may be nearly used up; only one thread gets this far.
	static wchar_t szPath[PATH_CHARS];
	static char    szLine[2 * PATH_CHARS];
	const char*    pszTarget = s_pszTarget;

	const bool bSaved = (pszTarget != nullptr)
		&& SaveRaw(pszTarget, s_pInput, s_nInputSize, szPath);

	szLine[0] = '\0';
	AppendText(szLine, sizeof(szLine), "\n");
	AppendText(szLine, sizeof(szLine), (pszTarget != nullptr) ? pszTarget : "(no input running)");
	AppendText(szLine, sizeof(szLine), ": FAILURE: ");
	AppendText(szLine, sizeof(szLine), pszWhy);

	AppendText(szLine, sizeof(szLine), " (input of ");
	AppendDecimal(szLine, sizeof(szLine), s_nInputSize);
	AppendText(szLine, sizeof(szLine), " bytes");

	if (bSaved)
	{
		AppendText(szLine, sizeof(szLine), ", saved as ");
		AppendWide(szLine, sizeof(szLine), szPath);
	}

	AppendText(szLine, sizeof(szLine), ")\n");
	WriteOut(szLine);

	// Runs no destructors or exit handlers, which could block or fault again in a damaged process.
	TerminateProcess(GetCurrentProcess(), nExitCode);

	for (;;)
		Sleep(1000);
}

DWORD WINAPI WatchThread(LPVOID)
{
	LONG nWatched = 0;

	for (;;)
	{
		Sleep(100);

		const LONG nSerial = s_nSerial;

		if ((nSerial & 1) == 0)
			continue;

		// A new input is only noted; its time is first checked at the next poll.
		if (nSerial != nWatched)
		{
			nWatched = nSerial;
			continue;
		}

		// Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
		// ms.
		if (GetTickCount() - s_nStarted > s_nLimitMs)
		{
			static char szWhy[96] = "one input ran longer than the time limit of ";

			AppendDecimal(szWhy, sizeof(szWhy), s_nLimitMs);
			AppendText(szWhy, sizeof(szWhy), " ms (a hang)");
			EndProcess(szWhy, 3);
		}
	}
}

LONG WINAPI UnhandledFault(EXCEPTION_POINTERS* pInfo)
{
	static char szWhy[96] = "unhandled processor fault 0x";

	AppendHex(szWhy, sizeof(szWhy), pInfo->ExceptionRecord->ExceptionCode, 8);
	AppendText(szWhy, sizeof(szWhy), " (inside a system library)");
	EndProcess(szWhy, 4);
}

void OnTerminate()
{
	EndProcess("std::terminate was called", 5);
}

void OnAbort(int)
{
	EndProcess("abort was called", 6);
}

// Joins the messages with one newline and strips those at the end, so a null or empty message adds
// nothing.
bool OnReport(int /*nType*/, char* pszMessage, int* pnReturnValue)
{
	if (!s_strReports.empty())
		s_strReports += "\n";

	s_strReports += (pszMessage != nullptr) ? pszMessage : "";

	while (!s_strReports.empty() && (s_strReports.back() == '\n'))
		s_strReports.pop_back();

	*pnReturnValue = 0;

	return true;
}

} // namespace

void Sentinel::Start(const std::wstring& strSaveDir, unsigned nLimitMs)
{
	// Emptied first because AppendWideTo() appends: a second Start() would otherwise join both
	// paths.
	s_szSaveDir[0] = L'\0';
	AppendWideTo(s_szSaveDir, strSaveDir.c_str());
	s_nLimitMs = nLimitMs;

	SetUnhandledExceptionFilter(&UnhandledFault);
	std::set_terminate(&OnTerminate);
	signal(SIGABRT, &OnAbort);
	Core::SetReportHook(&OnReport);

	// Created after the limit is set, and kept by a later Start(), whose new limit it then reads.
	if (s_hThread == NULL)
		s_hThread = CreateThread(nullptr, 0, &WatchThread, nullptr, 0, nullptr);
}

// The vector is not copied: it must live unchanged until the next Begin(), as End() leaves the
// pointers set.
void Sentinel::Begin(const char* pszTarget, const Bytes& vInput)
{
	s_pszTarget = pszTarget;
	s_pInput = vInput.data();
	s_nInputSize = vInput.size();
	s_strReports.clear();
	s_nStarted = GetTickCount();
	// Comes last, so that the thread sees the odd serial only once the start time is in place.
	InterlockedIncrement(&s_nSerial);
}

void Sentinel::End()
{
	InterlockedIncrement(&s_nSerial);
}

// Gives the path, or an empty string when no folder is set or the write failed; the process goes
// on.
std::wstring Sentinel::Save(const char* pszTarget, const Bytes& vInput)
{
	static wchar_t szPath[PATH_CHARS];

	if (!SaveRaw(pszTarget, vInput.data(), vInput.size(), szPath))
		return std::wstring();

	return szPath;
}

std::string Sentinel::TakeReports()
{
	std::string str;

	str.swap(s_strReports);

	return str;
}

} // namespace Fuzz
