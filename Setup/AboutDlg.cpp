#include "AboutDlg.hpp"
#include "SetupRsc.hpp"
#include <Tarvix/Path.hpp>
#include <Tarvix/VerInfoReader.hpp>

CAboutDlg::CAboutDlg()
	: CDialog(IDD_ABOUT)
{
	const CTRL aCtrls[] =
	{
		{ IDC_VERSION,   &m_oVersion  },
		{ IDC_LEGAL,     &m_oLegal    },
		{ IDC_MAIL_LINK, &m_oMailLink },
		{ IDC_WEB_LINK,  &m_oWebLink  },
		{ 0,             nullptr      }
	};

	DefineCtrlTable(aCtrls);
}

CAboutDlg::~CAboutDlg()
{
}

void CAboutDlg::OnInitDialog()
{
	const tstring strProgram(CPath::Application().c_str());

	CString strVersion(Tarvix::VerInfoReader::StringValue(strProgram, L"ProductVersion"));

#ifdef _DEBUG
	strVersion += L" [Debug]";
#endif

	m_oVersion.Text(strVersion);
	m_oLegal.Text(Tarvix::VerInfoReader::StringValue(strProgram, L"LegalCopyright").c_str());

	m_oMailLink.SetProtocol(L"mailto:");
	m_oWebLink.SetProtocol(L"https://");
}
