#include <Orvid/GoToLineDlg.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrCvtException.hpp>

CGoToLineDlg::CGoToLineDlg()
	: CDialog(IDD_GOTO_LINE), m_nLineCount(1), m_nLine(1)
{
	const CTRL aControls[] =
	{
		{ IDC_GOTO_LINE_LABEL,  &m_lblPrompt },
		{ IDC_GOTO_LINE_NUMBER, &m_ebLine },
		{ 0,                    nullptr },
	};

	DefineCtrlTable(aControls);
}

CGoToLineDlg::~CGoToLineDlg()
{
}

void CGoToLineDlg::OnInitDialog()
{
	m_lblPrompt.Text(CString::Fmt(L"&Line number (1 - %u):", static_cast<unsigned>(m_nLineCount)));
	m_ebLine.Text(CStrCvt::FormatUInt(static_cast<unsigned>(m_nLine)));
	m_ebLine.Filter(false);
	m_ebLine.Filter(L"0123456789", true);
	m_ebLine.SendMessage(EM_LIMITTEXT, 10);
	m_ebLine.SendMessage(EM_SETSEL, 0, -1);
}

bool CGoToLineDlg::OnOk()
{
	CString strText = m_ebLine.Text();
	strText.Trim();

	unsigned nLine = 0;

	try
	{
		nLine = strText.Empty() ? 0 : CStrCvt::ParseUInt(strText, CStrCvt::PARSE_DECIMAL_ONLY);
	}
	catch (const CStrCvtException&)
	{
		nLine = 0;
	}

	if ( (nLine < 1) || (nLine > m_nLineCount) )
	{
		AlertMsg(L"The line number must be between 1 and %u.", static_cast<unsigned>(m_nLineCount));
		return false;
	}

	m_nLine = nLine;
	return true;
}
