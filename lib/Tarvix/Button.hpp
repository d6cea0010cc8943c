#pragma once
// A push button.

#include <Tarvix/StdWnd.hpp>

class CButton : public CStdWnd
{
public:
	CButton();
	virtual ~CButton();

	// Clicks the button as the user would (BM_CLICK): the parent receives BN_CLICKED.
	void Click();

	// "BUTTON".
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
