#pragma once
// The base of the thread classes: the thread's handle and id (both 0 here).

#include <windows.h>

class CThread
{
public:
	CThread();
	virtual ~CThread();

	virtual void Run() = 0;

	HANDLE Handle() const { return m_hThread; }
	DWORD  ThreadID() const { return m_nThreadID; }

protected:
	HANDLE m_hThread;
	DWORD  m_nThreadID;

private:
	CThread(const CThread&) = delete;
	CThread& operator=(const CThread&) = delete;
};
