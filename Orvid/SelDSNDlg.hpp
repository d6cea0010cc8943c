#pragma once
// The "Select DSN" dialog: picks one of the ODBC data sources.

#include <Orvid/SelListDlg.hpp>

class CSelDSNDlg : public CSelListDlg
{
public:
	CSelDSNDlg();
	virtual ~CSelDSNDlg();

protected:
	virtual void Enumerate(CStrArray& astrNames) override;

private:
	static const CTRLMSG s_aCtlMsgs[];
};
