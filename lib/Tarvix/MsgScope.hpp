#pragma once
// Points a window object's handled flag and result at a window procedure's locals for one message
// and puts the previous pointers back afterwards (also when a handler throws), so nested messages
// to the same window keep their own flag and result.

#include <Tarvix/MsgWnd.hpp>

class CMsgScope
{
public:
	CMsgScope(CMsgWnd& rWnd, bool* pbHandled, LRESULT* plResult)
		: m_rWnd(rWnd), m_pbPrevHandled(rWnd.m_pbMsgHandled), m_plPrevResult(rWnd.m_plMsgResult)
	{
		m_rWnd.m_pbMsgHandled = pbHandled;
		m_rWnd.m_plMsgResult  = plResult;
	}

	~CMsgScope()
	{
		m_rWnd.m_pbMsgHandled = m_pbPrevHandled;
		m_rWnd.m_plMsgResult  = m_plPrevResult;
	}

private:
	CMsgWnd&  m_rWnd;
	bool*     m_pbPrevHandled;
	LRESULT*  m_plPrevResult;

	CMsgScope(const CMsgScope&) = delete;
	CMsgScope& operator=(const CMsgScope&) = delete;
};
