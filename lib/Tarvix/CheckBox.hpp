#pragma once
// A check box.

#include <Tarvix/Button.hpp>

class CCheckBox : public CButton
{
public:
	CCheckBox();
	virtual ~CCheckBox();

	// BM_GETCHECK is BST_CHECKED.
	bool IsChecked() const;
	// BM_SETCHECK with BST_CHECKED or BST_UNCHECKED.
	void Check(bool bCheck = true);

	// "BUTTON" with BS_AUTOCHECKBOX.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
