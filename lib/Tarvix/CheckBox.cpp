/*
 * Adds a checked state to CButton; the control itself holds it, so nothing is cached here.
 */
#include <Tarvix/CheckBox.hpp>
#include <Core/Debug.hpp>

CCheckBox::CCheckBox()
{
}

CCheckBox::~CCheckBox()
{
}

bool CCheckBox::IsChecked() const
{
	ASSERT(m_hWnd != NULL);

	return SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void CCheckBox::Check(bool bCheck)
{
	ASSERT(m_hWnd != NULL);

	SendMessage(BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED);
}

void CCheckBox::GetCreateParams(WNDCREATE& rParams)
{
	CButton::GetCreateParams(rParams);

	// ORed in to keep the styles already set by the base classes.
	rParams.dwStyle |= BS_AUTOCHECKBOX;
}
