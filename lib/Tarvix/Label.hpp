#pragma once
// A static text.

#include <Tarvix/StdWnd.hpp>
#include <Tarvix/String.hpp>

class CLabel : public CStdWnd
{
public:
	CLabel();
	virtual ~CLabel();

	CString Text() const;
	void Text(const tchar* pszText);

	// "STATIC" with SS_SIMPLE.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
