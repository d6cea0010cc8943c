/*
 * Appends non-empty debug reports to a text file that is opened and closed again for each report.
 * Install connects ReportHook, which settles on the default path if none is set and then writes
 * the message. The path, the start-of-line flag and the suppress flag are static, so they hold for
 * the whole program.
 */
#include <Tarvix/TraceLogger.hpp>
#include <Core/Debug.hpp>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <windows.h>

namespace Tarvix
{

namespace
{

tchar s_szLogFile[MAX_PATH + 1] = L"";
bool  s_bStartOfLine = true;
bool  s_bSuppressDefault = false;

const tchar s_szDefaultName[] = L"TraceLog.txt";

// The program's folder joined with "TraceLog.txt".
void SetDefaultLogFile()
{
	tchar szPath[MAX_PATH + 1] = L"";
	DWORD nLength = GetModuleFileNameW(NULL, szPath, MAX_PATH);

	// 0 means failure and MAX_PATH a cut-off path. The log path then stays empty, so this report
	// is not written and the next one tries again.
	if ( (nLength == 0) || (nLength >= MAX_PATH) )
		return;

	tchar* pszSlash = wcsrchr(szPath, L'\\');
	// For "C:\App\a.exe" the last backslash is at index 6, so nFolder is 7 and the default name
	// replaces "a.exe".
	size_t nFolder = (pszSlash != nullptr) ? static_cast<size_t>(pszSlash - szPath + 1) : 0;

	if (nFolder + wcslen(s_szDefaultName) > MAX_PATH)
		return;

	wcscpy(szPath + nFolder, s_szDefaultName);
	wcscpy(s_szLogFile, szPath);
}

} // namespace

void TraceLogger::Install()
{
	Core::SetReportHook(&TraceLogger::ReportHook);
}

void TraceLogger::SetLogFile(const tchar* pszLogFile)
{
	ASSERT(pszLogFile != nullptr);
	ASSERT(wcslen(pszLogFile) <= MAX_PATH);

	// A refused path leaves the former one in use. An empty path is accepted and makes the next
	// report choose the default.
	if ( (pszLogFile == nullptr) || (wcslen(pszLogFile) > MAX_PATH) )
		return;

	wcscpy(s_szLogFile, pszLogFile);
}

const tchar* TraceLogger::LogFile()
{
	return s_szLogFile;
}

void TraceLogger::SuppressDefault(bool bSuppress)
{
	s_bSuppressDefault = bSuppress;
}

bool TraceLogger::ReportHook(int /*nType*/, char* pszMessage, int* pnReturnValue)
{
	if (s_szLogFile[0] == L'\0')
		SetDefaultLogFile();

	size_t nLength = (pszMessage != nullptr) ? strlen(pszMessage) : 0;

	// An empty report writes nothing (not even a dangling time prefix).
	if ( (nLength > 0) && (s_szLogFile[0] != L'\0') )
	{
		FILE* pFile = _wfopen(s_szLogFile, L"a");

		if (pFile != nullptr)
		{
			if (s_bStartOfLine)
			{
				SYSTEMTIME oNow;

				GetSystemTime(&oNow);
				fprintf(pFile, "[%02d/%02d/%04d %02d:%02d:%02d.%03d] ", oNow.wDay, oNow.wMonth,
					oNow.wYear, oNow.wHour, oNow.wMinute, oNow.wSecond, oNow.wMilliseconds);
			}

			fputs(pszMessage, pFile);
			fclose(pFile);

			char cLast = pszMessage[nLength - 1];
			// A report without a final line break leaves the line open, so the next one continues
			// it without a time prefix.
			s_bStartOfLine = (cLast == '\r') || (cLast == '\n');
		}
	}

	if (pnReturnValue != nullptr)
		*pnReturnValue = 0;

	return s_bSuppressDefault;
}

} // namespace Tarvix
