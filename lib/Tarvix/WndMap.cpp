/*
 * Finds the object for a window handle in one shared map, created at first use. An object must be
 * added once its handle is set and removed before that handle is cleared, since the handle is the
 * key.
 */
#include <Tarvix/WndMap.hpp>
#include <Tarvix/MsgWnd.hpp>
#include <Core/Debug.hpp>

CWndMap::CWndMap()
{
}

CWndMap::~CWndMap()
{
	ASSERT(m_oMap.empty());
}

CWndMap& CWndMap::This()
{
	static CWndMap s_oMap;

	return s_oMap;
}

void CWndMap::Add(CMsgWnd& rWnd)
{
	ASSERT(rWnd.m_hWnd != NULL);

	// A second object added for the same handle replaces the first.
	if (rWnd.m_hWnd != NULL)
		m_oMap[rWnd.m_hWnd] = &rWnd;
}

void CWndMap::Remove(CMsgWnd& rWnd)
{
	ASSERT(rWnd.m_hWnd != NULL);

	auto it = m_oMap.find(rWnd.m_hWnd);

	ASSERT(it != m_oMap.end());

	if (it != m_oMap.end())
		m_oMap.erase(it);
}

CMsgWnd* CWndMap::Find(HWND hWnd) const
{
	ASSERT(hWnd != NULL);

	auto it = m_oMap.find(hWnd);

	return (it != m_oMap.end()) ? it->second : nullptr;
}
