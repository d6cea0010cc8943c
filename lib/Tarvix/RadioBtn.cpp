/*
 * Wraps the system radio button, whose window holds the checked state; no copy is kept here.
 */
#include <Tarvix/RadioBtn.hpp>
#include <Core/Debug.hpp>

CRadioBtn::CRadioBtn()
{
}

CRadioBtn::~CRadioBtn()
{
}

void CRadioBtn::Check(bool bCheck)
{
	ASSERT(m_hWnd != NULL);

	SendMessage(BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED);
}

bool CRadioBtn::IsChecked() const
{
	ASSERT(m_hWnd != NULL);

	return SendMessage(BM_GETCHECK) != BST_UNCHECKED;
}

void CRadioBtn::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"BUTTON";
	// Added to the base class's styles, not replacing them.
	rParams.dwStyle     |= BS_AUTORADIOBUTTON;
}
