#pragma once
// A thread with a message loop and a chain of message filters.

#include <Tarvix/Thread.hpp>
#include <vector>

class IMsgFilter;

class CMsgThread : public CThread
{
public:
	CMsgThread();
	// The filter list must be empty by now.
	virtual ~CMsgThread();

	// Runs the message loop until WM_QUIT; the quit code is then in Result().
	virtual void Run() override;

	// A message without a window numbered WM_USER or above. Default: nothing.
	virtual void OnThreadMsg(UINT uMsg, WPARAM wParam, LPARAM lParam);

	// Handles every message waiting in the queue. Returns false when WM_QUIT was taken (posted
	// again with the same code when bRepostQuit), true when the queue is empty.
	bool ProcessMsgQueue(bool bRepostQuit);

	// Filters see messages in the order added; they are not owned.
	void AddMsgFilter(IMsgFilter* pFilter);
	void RemoveMsgFilter(IMsgFilter* pFilter);

	// The exit code taken from WM_QUIT; 1 until then.
	int Result() const { return m_nResult; }

protected:
	MSG                      m_oMsg;
	std::vector<IMsgFilter*> m_oMsgFilters;
	int                      m_nResult;
};
