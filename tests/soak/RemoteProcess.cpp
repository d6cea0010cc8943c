#include "RemoteProcess.hpp"
#include "SoakFailure.hpp"
#include <psapi.h>
#include <algorithm>

namespace
{

// Call it straight after the failing function, because a later system call may replace the error
// number.
std::string LastError(const char* pszWhat)
{
	return std::string(pszWhat) + " failed (error " + std::to_string(::GetLastError()) + ")";
}

struct WindowSearch
{
	DWORD             m_nProcess;
	std::vector<HWND> m_vWindows;
};

// Returns TRUE for other processes' windows and hidden ones too, so the enumeration goes on
// through all top-level windows.
BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
	WindowSearch& rSearch = *reinterpret_cast<WindowSearch*>(lParam);
	DWORD nProcess = 0;

	::GetWindowThreadProcessId(hWnd, &nProcess);

	if ( (nProcess == rSearch.m_nProcess) && ::IsWindowVisible(hWnd) )
		rSearch.m_vWindows.push_back(hWnd);

	return TRUE;
}

} // namespace

// The empty initializer zeroes the handles; the destructor takes a null process handle to mean
// that nothing was started.
CRemoteProcess::CRemoteProcess()
	: m_oInfo(), m_hLocalDll(NULL), m_nRemoteDll(0)
{
}

CRemoteProcess::~CRemoteProcess()
{
	if (m_hLocalDll != NULL)
		::FreeLibrary(m_hLocalDll);

	if (m_oInfo.hProcess == NULL)
		return;

	if (Running())
		::TerminateProcess(m_oInfo.hProcess, 1);

	::CloseHandle(m_oInfo.hThread);
	::CloseHandle(m_oInfo.hProcess);
}

void CRemoteProcess::Start(const std::wstring& strExe)
{
	STARTUPINFOW oStartup = {};
	oStartup.cb = sizeof(oStartup);

	// CreateProcessW may write into the command line, so it gets a modifiable string. The quotes
	// keep a path with spaces together as one argument.
	std::wstring strCommand = L"\"" + strExe + L"\"";
	// For C:\\app\\run.exe this is C:\\app, which becomes the working directory.
	const std::wstring strFolder = strExe.substr(0, strExe.find_last_of(L'\\'));

	if (!::CreateProcessW(strExe.c_str(), &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, strFolder.c_str(),
	                      &oStartup, &m_oInfo))
		throw CSoakFailure(LastError("starting the program") + ": " + Narrow(strExe));
}

// TerminateProcess returns before the process is gone, so the last wait has no limit; after it the
// exit code is final.
void CRemoteProcess::Stop(DWORD nMilliseconds)
{
	if (::WaitForSingleObject(m_oInfo.hProcess, nMilliseconds) != WAIT_OBJECT_0)
		::TerminateProcess(m_oInfo.hProcess, 1);

	::WaitForSingleObject(m_oInfo.hProcess, INFINITE);
}

bool CRemoteProcess::Running() const
{
	// A process handle becomes signalled when the process ends. A wait of zero only asks, and a
	// time-out means that it still runs.
	return ::WaitForSingleObject(m_oInfo.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD CRemoteProcess::ExitCode() const
{
	// For a process still running the system reports STILL_ACTIVE (259), so the code has meaning
	// only after the end.
	DWORD nCode = 0;
	::GetExitCodeProcess(m_oInfo.hProcess, &nCode);
	return nCode;
}

ULONGLONG PrivateBytes(HANDLE hProcess)
{
	ULONGLONG nPrivate = 0;
	const BYTE* pAddress = nullptr;
	MEMORY_BASIC_INFORMATION oRegion;

	// Walks from address zero, one region at a time, until the query fails beyond the last region.
	while (::VirtualQueryEx(hProcess, pAddress, &oRegion, sizeof(oRegion)) == sizeof(oRegion))
	{
		// Address space that is only reserved uses no storage and is left out.
		if ( (oRegion.State == MEM_COMMIT) && (oRegion.Type == MEM_PRIVATE) )
			nPrivate += oRegion.RegionSize;

		const BYTE* pNext = static_cast<const BYTE*>(oRegion.BaseAddress) + oRegion.RegionSize;

		// If the sum wraps at the top of the address space, the next address is not higher;
		// without this check the walk would start over.
		if (pNext <= pAddress)
			break;

		pAddress = pNext;
	}

	return nPrivate;
}

void CRemoteProcess::Memory(double& dWorkingSetMB, double& dPrivateMB) const
{
	PROCESS_MEMORY_COUNTERS oCounters = {};

	if (!::GetProcessMemoryInfo(m_oInfo.hProcess, &oCounters, sizeof(oCounters)))
		throw CSoakFailure(LastError("reading the program's memory counters"));

	// 1048576 is 1024 * 1024, so 52428800 bytes give 50.0.
	dWorkingSetMB = oCounters.WorkingSetSize / 1048576.0;

	// Wine answers 0 for another process's private bytes: the regions of its address space say it.
	dPrivateMB = PrivateBytes(m_oInfo.hProcess) / 1048576.0;
}

void* CRemoteProcess::Allocate(size_t nBytes)
{
	void* pRemote = ::VirtualAllocEx(m_oInfo.hProcess, nullptr, nBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);

	if (pRemote == nullptr)
		throw CSoakFailure(LastError("allocating memory in the program"));

	return pRemote;
}

void CRemoteProcess::Write(void* pRemote, const void* pData, size_t nBytes)
{
	SIZE_T nDone = 0;

	// A partial transfer counts as a failure, so callers never go on with half a structure.
	if (!::WriteProcessMemory(m_oInfo.hProcess, pRemote, pData, nBytes, &nDone) || (nDone != nBytes))
		throw CSoakFailure(LastError("writing into the program's memory"));
}

void CRemoteProcess::Read(const void* pRemote, void* pData, size_t nBytes) const
{
	SIZE_T nDone = 0;

	if (!::ReadProcessMemory(m_oInfo.hProcess, pRemote, pData, nBytes, &nDone) || (nDone != nBytes))
		throw CSoakFailure(LastError("reading the program's memory"));
}

void CRemoteProcess::RunThread(void* pStart, void* pArgument, DWORD nMilliseconds, DWORD& nExitCode)
{
	HANDLE hThread = ::CreateRemoteThread(m_oInfo.hProcess, nullptr, 0,
		reinterpret_cast<LPTHREAD_START_ROUTINE>(pStart), pArgument, 0, nullptr);

	if (hThread == NULL)
		throw CSoakFailure(LastError("starting a thread in the program"));

	// Closing the handle below does not stop the thread: after a time-out it may still run and use
	// its argument.
	const DWORD nWait = ::WaitForSingleObject(hThread, nMilliseconds);
	::GetExitCodeThread(hThread, &nExitCode);
	::CloseHandle(hThread);

	if (nWait != WAIT_OBJECT_0)
		throw CSoakFailure("a thread in the program did not end within " + std::to_string(nMilliseconds) + " ms");
}

void CRemoteProcess::Load(const std::wstring& strDll)
{
	// The system's DLLs sit at the same address in every process: LoadLibraryW's here is its there.
	void* pLoadLibrary = reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
	const size_t nBytes = (strDll.size() + 1) * sizeof(wchar_t);
	void* pPath = Allocate(nBytes);
	DWORD nModule = 0;

	Write(pPath, strDll.c_str(), nBytes);
	RunThread(pLoadLibrary, pPath, 30000, nModule);

	// The thread's exit code holds only the low 32 bits of the module's address: it tells whether
	// the DLL was loaded, and the program's list of modules tells where.
	if (nModule == 0)
		throw CSoakFailure("the program could not load " + Narrow(strDll));

	m_nRemoteDll = RemoteModule(strDll);
	m_hLocalDll  = ::LoadLibraryExW(strDll.c_str(), NULL, DONT_RESOLVE_DLL_REFERENCES);

	if (m_hLocalDll == NULL)
		throw CSoakFailure(LastError("mapping the DLL here") + ": " + Narrow(strDll));
}

ULONG_PTR CRemoteProcess::RemoteModule(const std::wstring& strDll) const
{
	HMODULE ahModules[512];
	DWORD nNeeded = 0;

	if (!::EnumProcessModules(m_oInfo.hProcess, ahModules, sizeof(ahModules), &nNeeded))
		throw CSoakFailure(LastError("listing the program's modules"));

	const std::wstring strName = strDll.substr(strDll.find_last_of(L"\\/") + 1);
	const DWORD nModules = std::min<DWORD>(nNeeded / sizeof(HMODULE), sizeof(ahModules) / sizeof(HMODULE));

	for (DWORD i = 0; i < nModules; ++i)
	{
		wchar_t szName[MAX_PATH] = L"";

		if ( ::GetModuleBaseNameW(m_oInfo.hProcess, ahModules[i], szName, MAX_PATH)
		  && (::lstrcmpiW(szName, strName.c_str()) == 0) )
			return reinterpret_cast<ULONG_PTR>(ahModules[i]);
	}

	throw CSoakFailure("the program loaded " + Narrow(strDll) + " but does not list it");
}

void CRemoteProcess::RunExport(const char* pszExport, void* pArgument, DWORD nMilliseconds)
{
	const ULONG_PTR nExport = reinterpret_cast<ULONG_PTR>(reinterpret_cast<void*>(::GetProcAddress(m_hLocalDll, pszExport)));

	if (nExport == 0)
		throw CSoakFailure(std::string("the DLL has no export ") + pszExport);

	// The two copies may lie at different addresses, but an export's offset is the same in both.
	// With the local copy at 0x10000000, an export at 0x10001500 has offset 0x1500; with the
	// remote copy at 0x20000000 it starts at 0x20001500.
	const ULONG_PTR nOffset = nExport - reinterpret_cast<ULONG_PTR>(m_hLocalDll);

	// Not passed on to the caller: an export hands back its results through the argument's memory.
	DWORD nExitCode = 0;
	RunThread(reinterpret_cast<void*>(m_nRemoteDll + nOffset), pArgument, nMilliseconds, nExitCode);
}

std::vector<HWND> CRemoteProcess::Windows() const
{
	// EnumWindows makes all its callbacks before it returns, so the search can live on the stack.
	WindowSearch oSearch = { m_oInfo.dwProcessId, {} };

	::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&oSearch));

	return oSearch.m_vWindows;
}
