/*
 * Pumps the thread's message queue: Run empties it with ProcessMsgQueue and then sleeps in
 * WaitMessage until more arrives. Messages without a window go to OnThreadMsg from WM_USER
 * upwards. The others pass the filters in order, and what no filter consumes is translated and
 * dispatched. Filters are held as plain pointers, so each must be removed before it or the thread
 * object is destroyed.
 */
#include <Tarvix/MsgThread.hpp>
#include <Tarvix/MsgFilter.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <cstring>

CMsgThread::CMsgThread()
	: m_nResult(1)
{
	memset(&m_oMsg, 0, sizeof(m_oMsg));
}

CMsgThread::~CMsgThread()
{
	ASSERT(m_oMsgFilters.empty());
}

void CMsgThread::Run()
{
	memset(&m_oMsg, 0, sizeof(m_oMsg));

	while (ProcessMsgQueue(false))
		WaitMessage();

	memset(&m_oMsg, 0, sizeof(m_oMsg));
}

void CMsgThread::OnThreadMsg(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

bool CMsgThread::ProcessMsgQueue(bool bRepostQuit)
{
	while (PeekMessageW(&m_oMsg, NULL, 0, 0, PM_NOREMOVE))
	{
		// The peek left the message in the queue, so this call takes it without blocking.
		BOOL bResult = GetMessageW(&m_oMsg, NULL, 0, 0);

		if (bResult == 0)
		{
			m_nResult = static_cast<int>(m_oMsg.wParam);

			// Lets a nested loop end while the outer loop still receives its own WM_QUIT.
			if (bRepostQuit)
				PostQuitMessage(m_nResult);

			return false;
		}

		if (bResult == -1)
			return true;

		// A thread message goes to the thread only.
		if ( (m_oMsg.hwnd == NULL) && (m_oMsg.message >= WM_USER) )
		{
			OnThreadMsg(m_oMsg.message, m_oMsg.wParam, m_oMsg.lParam);
			continue;
		}

		bool bConsumed = false;

		// By index: a filter may add or remove filters while it runs.
		for (size_t i = 0; (i < m_oMsgFilters.size()) && !bConsumed; ++i)
			bConsumed = m_oMsgFilters[i]->ProcessMessage(m_oMsg);

		if (!bConsumed)
		{
			TranslateMessage(&m_oMsg);
			DispatchMessageW(&m_oMsg);
		}
	}

	return true;
}

void CMsgThread::AddMsgFilter(IMsgFilter* pFilter)
{
	ASSERT(pFilter != nullptr);
	ASSERT(std::find(m_oMsgFilters.begin(), m_oMsgFilters.end(), pFilter) == m_oMsgFilters.end());

	if ( (pFilter == nullptr)
	  || (std::find(m_oMsgFilters.begin(), m_oMsgFilters.end(), pFilter) != m_oMsgFilters.end()) )
		return;

	m_oMsgFilters.push_back(pFilter);
}

void CMsgThread::RemoveMsgFilter(IMsgFilter* pFilter)
{
	auto it = std::find(m_oMsgFilters.begin(), m_oMsgFilters.end(), pFilter);

	ASSERT(it != m_oMsgFilters.end());

	if (it != m_oMsgFilters.end())
		m_oMsgFilters.erase(it);
}
