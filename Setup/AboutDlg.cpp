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

#ifdef _WIN64
	strVersion += L" (64-bit)";
#endif
#ifdef _DEBUG
	strVersion += L" [Debug]";
#endif

	m_oVersion.Text(strVersion);
	m_oLegal.Text(Tarvix::VerInfoReader::StringValue(strProgram, L"LegalCopyright").c_str());

	m_oMailLink.SetProtocol(L"mailto:");
	m_oWebLink.SetProtocol(L"https://");

	UnderlineLinks();
}

// A link label selects its underlined font while the static control asks for its colours, but
// Wine's static control selects the font it was given after that: the links are given it too.
void CAboutDlg::UnderlineLinks()
{
	HFONT hFont = reinterpret_cast<HFONT>(m_oMailLink.SendMessage(WM_GETFONT));

	if (hFont == NULL)
		hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

	CLogFont oLogFont(hFont);

	oLogFont.lfUnderline = TRUE;

	if (!m_oLinkFont.Create(oLogFont))
		return;

	for (CURLLabel* pLink : { &m_oMailLink, &m_oWebLink })
		pLink->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_oLinkFont.Handle()), FALSE);
}
