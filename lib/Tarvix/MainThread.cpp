/*
 * Wraps the thread that constructs it by id alone and drops thread messages while no application
 * object exists.
 */
#include <Tarvix/MainThread.hpp>
#include <Tarvix/App.hpp>

CMainThread::CMainThread()
{
	m_hThread   = NULL;
	m_nThreadID = GetCurrentThreadId();
}

CMainThread::~CMainThread()
{
}

void CMainThread::OnThreadMsg(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	if (CApp::Exists())
		CApp::This().OnThreadMsg(uMsg, wParam, lParam);
}
