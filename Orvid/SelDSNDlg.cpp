/*
 * Fills the shared name-picking dialog with the ODBC data sources and routes a double-click in its
 * list to the base class.
 */
#include <Orvid/SelDSNDlg.hpp>
#include <Orvid/Resource.h>
#include <Hadrix/ODBCSource.hpp>

const CTRLMSG CSelDSNDlg::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_DSN_LIST, LBN_DBLCLK, CSelDSNDlg::OnDoubleClick),
	END_CTRLMSG_TABLE
};

CSelDSNDlg::CSelDSNDlg()
	: CSelListDlg(IDD_SELECT_DSN, IDC_DSN_LIST, L"Failed to enumerate ODBC DSNs.\n\n%s")
{
	m_pCtlMsgTable = s_aCtlMsgs;
}

CSelDSNDlg::~CSelDSNDlg()
{
}

void CSelDSNDlg::Enumerate(CStrArray& astrNames)
{
	CODBCSource::DataSources(astrNames);
}
