/*
 * Wraps the system button control, letting CStdWnd fill the creation parameters before the class
 * name is set.
 */
#include <Tarvix/Button.hpp>
#include <Core/Debug.hpp>

CButton::CButton()
{
}

CButton::~CButton()
{
}

void CButton::Click()
{
	ASSERT(m_hWnd != NULL);

	SendMessage(BM_CLICK);
}

void CButton::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"BUTTON";
}
