/*
 * Ties a control object to a child window, either one that exists (Attach) or a new one (Create).
 * Both record the parent and the id first, since later steps and overrides read them from the
 * members.
 */
#include <Tarvix/CtrlWnd.hpp>
#include <Tarvix/WndMap.hpp>
#include <Core/Debug.hpp>

CCtrlWnd::CCtrlWnd()
	: m_iID(0), m_pParent(nullptr)
{
}

CCtrlWnd::~CCtrlWnd()
{
	// A control object that goes before its window leaves the window to the system control alone,
	// so no message can reach the object once it is gone.
	if (m_hWnd != NULL)
	{
		// Unsubclassing and the map lookup both need the handle, so it is cleared last.
		Unsubclass();

		// The map may hold another object for this handle; only this object's own entry is taken
		// out.
		if (CWndMap::This().Find(m_hWnd) == this)
			CWndMap::This().Remove(*this);

		m_hWnd = NULL;
	}
}

bool CCtrlWnd::RegisterClass()
{
	ASSERT(m_hWnd == NULL);

	WNDCLASSW oClass = {};

	GetClassParams(oClass);

	return RegisterClass(oClass);
}

bool CCtrlWnd::Attach(CWnd& rParent, int iID, HWND hWnd)
{
	ASSERT(hWnd != NULL);
	ASSERT(iID != 0);
	ASSERT(m_hWnd == NULL);

	if (hWnd == NULL)
		return false;

	// The map and the subclassing receive just this object, so the handle has to be in place
	// before them.
	m_hWnd    = hWnd;
	m_iID     = iID;
	m_pParent = &rParent;

	CWndMap::This().Add(*this);
	Subclass();

	OnCreate(ClientRect());

	return true;
}

bool CCtrlWnd::Create(CWnd& rParent, int iID, const CRect& rcPos, DWORD dwExStyle, DWORD dwStyle)
{
	m_pParent = &rParent;
	m_iID     = iID;
	m_rcPos   = rcPos;

	return CPopupWnd::Create(dwExStyle, dwStyle);
}

bool CCtrlWnd::Create(CWnd& rParent, int iID, const CRect& rcPos)
{
	m_pParent = &rParent;
	m_iID     = iID;
	m_rcPos   = rcPos;

	return CPopupWnd::Create();
}

void CCtrlWnd::GetCreateParams(WNDCREATE& rParams)
{
	ASSERT(m_pParent != nullptr);
	ASSERT(m_iID != 0);

	CPopupWnd::GetCreateParams(rParams);

	// Assigned, not combined: styles set by the base are dropped, and a derived class must add its
	// own after calling this.
	rParams.dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
	rParams.rcPos   = m_rcPos;
	rParams.hParent = (m_pParent != nullptr) ? m_pParent->Handle() : NULL;
	rParams.hMenu   = reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_iID));
}
