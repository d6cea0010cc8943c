#pragma once
// A progress bar (the common control "msctls_progress32").

#include <Tarvix/StdWnd.hpp>

class CProgressBar : public CStdWnd
{
public:
	CProgressBar();
	virtual ~CProgressBar();

	// PBM_SETRANGE: the bounds travel as 16-bit values (lower in the low word, upper in the high).
	void SetRange(int nLower, int nUpper);
	// PBM_SETPOS.
	void SetPos(int nPos);

	// "msctls_progress32".
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
