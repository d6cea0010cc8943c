#pragma once
// A radio button: one of a group of buttons of which the system keeps exactly one checked.

#include <Tarvix/StdWnd.hpp>

class CRadioBtn : public CStdWnd
{
public:
	CRadioBtn();
	virtual ~CRadioBtn();

	// BM_SETCHECK with BST_CHECKED or BST_UNCHECKED.
	void Check(bool bCheck = true);
	// BM_GETCHECK is not BST_UNCHECKED.
	bool IsChecked() const;

	// "BUTTON" with BS_AUTORADIOBUTTON.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
