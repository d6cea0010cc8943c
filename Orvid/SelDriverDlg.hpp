#pragma once
// The "Select Driver" dialog: picks one of the installed ODBC drivers.

#include <Orvid/SelListDlg.hpp>

class CSelDriverDlg : public CSelListDlg
{
public:
	CSelDriverDlg();
	virtual ~CSelDriverDlg();

protected:
	virtual void Enumerate(CStrArray& astrNames) override;

private:
	static const CTRLMSG s_aCtlMsgs[];
};
