#pragma once
// The message loop of the program's main thread (the thread that constructs it; not owned).
// Thread messages go to the application's OnThreadMsg.

#include <Tarvix/MsgThread.hpp>

class CMainThread : public CMsgThread
{
public:
	CMainThread();
	virtual ~CMainThread();

	virtual void OnThreadMsg(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
