#pragma once
// The program under the soak: a process of its own, started here, whose memory and windows the
// driver reads and in which it can run a function of a DLL it loads there.

#include <string>
#include <vector>
#include <windows.h>

// The committed private memory of the process, in bytes, read from the regions of its address
// space.
ULONGLONG PrivateBytes(HANDLE hProcess);

class CRemoteProcess
{
public:
	CRemoteProcess();
	// Ends the process if it still runs.
	~CRemoteProcess();

	// Starts the program in its folder; throws CSoakFailure.
	void Start(const std::wstring& strExe);
	// Waits up to the milliseconds for the process to end on its own, then ends it.
	void Stop(DWORD nMilliseconds);

	bool  Running() const;
	DWORD Id() const { return m_oInfo.dwProcessId; }
	DWORD ExitCode() const;

	// The process's working set, and its committed private memory (what its address space holds
	// committed and of its own, neither images nor mapped files), in MB.
	void Memory(double& dWorkingSetMB, double& dPrivateMB) const;

	// A block of the process's memory, kept until the process ends.
	void* Allocate(size_t nBytes);
	void  Write(void* pRemote, const void* pData, size_t nBytes);
	void  Read(const void* pRemote, void* pData, size_t nBytes) const;

	// Loads the DLL into the process; then RunExport() runs its exports there.
	void Load(const std::wstring& strDll);
	// Runs the loaded DLL's export as a thread of the process with the argument and waits for it.
	void RunExport(const char* pszExport, void* pArgument, DWORD nMilliseconds);

	// The process's visible top-level windows.
	std::vector<HWND> Windows() const;

private:
	PROCESS_INFORMATION m_oInfo;
	HMODULE             m_hLocalDll;	// the DLL mapped here without running it, for its exports' offsets
	ULONG_PTR           m_nRemoteDll;	// the DLL's address in the process

	void  RunThread(void* pStart, void* pArgument, DWORD nMilliseconds, DWORD& nExitCode);
	// The address of the loaded DLL of that file name in the process.
	ULONG_PTR RemoteModule(const std::wstring& strDll) const;

	CRemoteProcess(const CRemoteProcess&) = delete;
	CRemoteProcess& operator=(const CRemoteProcess&) = delete;
};
