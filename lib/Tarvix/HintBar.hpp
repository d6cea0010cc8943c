#pragma once
// The main area of a status bar: one line of hint text.

#include <Tarvix/CtrlWnd.hpp>
#include <Tarvix/String.hpp>

class CHintBar : public CCtrlWnd
{
public:
	CHintBar();
	virtual ~CHintBar();

	// Shows the text (non-null); repainted only when it changes.
	void Hint(const tchar* pszHint);
	const CString& Hint() const { return m_strHint; }

	// Class "HintBar" on the button face colour.
	virtual void GetClassParams(WNDCLASSW& rParams) override;
	virtual void GetCreateParams(WNDCREATE& rParams) override;
	// The hint at (2, 2) in the default GUI font and the button text colour.
	virtual void OnPaint(CDC& rDC) override;

private:
	CString m_strHint;
};
