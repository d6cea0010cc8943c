#include <Orvid/AboutDlg.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/Path.hpp>
#include <Tarvix/VerInfoReader.hpp>

AboutDlg::AboutDlg()
	: CDialog(IDD_ABOUT)
{
	const CTRL aControls[] =
	{
		{ IDC_ABOUT_VERSION, &m_oVersion },
		{ IDC_ABOUT_LEGAL,   &m_oLegal },
		{ 0,                 nullptr },
	};

	DefineCtrlTable(aControls);
}

AboutDlg::~AboutDlg()
{
}

CString AboutDlg::VersionText()
{
	CString strVersion = Tarvix::VerInfoReader::StringValue(tstring(CPath::Module()), L"ProductVersion");

#ifdef _WIN64
	strVersion += L" (64-bit)";
#endif
#ifdef _DEBUG
	strVersion += L" [Debug]";
#endif

	return strVersion;
}

CString AboutDlg::LegalText()
{
	return Tarvix::VerInfoReader::StringValue(tstring(CPath::Module()), L"LegalCopyright");
}

void AboutDlg::OnInitDialog()
{
	// The labels have windows to write to only from here on, not in the constructor.
	m_oVersion.Text(VersionText());
	m_oLegal.Text(LegalText());
}
