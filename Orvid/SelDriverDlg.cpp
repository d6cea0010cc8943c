/*
 * Fills the shared name-picking dialog with the installed ODBC drivers, and has a double-click in
 * the list handled by the base class.
 */
#include <Orvid/SelDriverDlg.hpp>
#include <Orvid/Resource.h>
#include <Hadrix/ODBCSource.hpp>

const CTRLMSG CSelDriverDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_DRIVER_LIST, LBN_DBLCLK, CSelDriverDlg::OnDoubleClick),
	END_CTRLMSG_TABLE
};

CSelDriverDlg::CSelDriverDlg()
	: CSelListDlg(IDD_SELECT_DRIVER, IDC_DRIVER_LIST, L"Failed to enumerate ODBC drivers.\n\n%s")
{
	m_pCtlMsgTable = s_aCtlMsgs;
}

CSelDriverDlg::~CSelDriverDlg()
{
}

void CSelDriverDlg::Enumerate(CStrArray& astrNames)
{
	CODBCSource::InstalledDrivers(astrNames);
}
