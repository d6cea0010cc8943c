#include <Orvid/QueryPrefsDlg.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrCvtException.hpp>

CQueryPrefsDlg::CQueryPrefsDlg()
	: CDialog(IDD_OPTIONS), m_nMinColWidth(0), m_nMaxColWidth(0), m_bGridlines(false), m_bEditorColours(true),
	  m_bEditorLineNumbers(true), m_bKeepHistory(false)
{
	const CTRL aControls[] =
	{
		{ IDC_MIN_WIDTH,  &m_ebMinWidth },
		{ IDC_MAX_WIDTH,  &m_ebMaxWidth },
		{ IDC_NULL_VALUE, &m_ebNullValue },
		{ IDC_GRIDLINES,  &m_ckGridlines },
		{ IDC_KEEP_HISTORY, &m_ckKeepHistory },
		{ IDC_EDITOR_COLOURS,     &m_ckEditorColours },
		{ IDC_EDITOR_LINENUMBERS, &m_ckEditorLineNumbers },
		{ 0,              nullptr },
	};

	DefineCtrlTable(aControls);
}

CQueryPrefsDlg::~CQueryPrefsDlg()
{
}

void CQueryPrefsDlg::OnInitDialog()
{
	m_ebMinWidth.Text(CStrCvt::FormatUInt(m_nMinColWidth));
	m_ebMaxWidth.Text(CStrCvt::FormatUInt(m_nMaxColWidth));
	m_ebNullValue.Text(m_strNullValue);
	m_ckGridlines.Check(m_bGridlines);
	m_ckKeepHistory.Check(m_bKeepHistory);
	m_ckEditorColours.Check(m_bEditorColours);
	m_ckEditorLineNumbers.Check(m_bEditorLineNumbers);

	m_ebMinWidth.Filter(false);
	m_ebMinWidth.Filter(L"0123456789", true);
	m_ebMaxWidth.Filter(false);
	m_ebMaxWidth.Filter(L"0123456789", true);

	m_ebMinWidth.SendMessage(EM_LIMITTEXT, 3);
	m_ebMaxWidth.SendMessage(EM_LIMITTEXT, 3);
	m_ebNullValue.SendMessage(EM_LIMITTEXT, 10);
}

bool CQueryPrefsDlg::ReadWidth(const CEditBox& rBox, unsigned& nWidth)
{
	CString strText = rBox.Text();

	strText.Trim();

	if (strText.Empty())
	{
		// Zero is outside 1 to 255, so an empty box gets the same message as a number out of
		// range.
		nWidth = 0;
		return true;
	}

	try
	{
		nWidth = CStrCvt::ParseUInt(strText, CStrCvt::PARSE_ANY_FORMAT);
	}
	catch (const CStrCvtException&)
	{
		return false;
	}

	return true;
}

bool CQueryPrefsDlg::OnOk()
{
	unsigned nMinWidth = 0;
	unsigned nMaxWidth = 0;

	// Pasted text that is no number is out of range as well.
	if (!ReadWidth(m_ebMinWidth, nMinWidth) || !InRange(nMinWidth))
	{
		AlertMsg(L"The min column width must between 1 and 255");
		return false;
	}

	if (!ReadWidth(m_ebMaxWidth, nMaxWidth) || !InRange(nMaxWidth))
	{
		AlertMsg(L"The max column width must between 1 and 255");
		return false;
	}

	m_nMinColWidth = nMinWidth;
	m_nMaxColWidth = nMaxWidth;
	m_strNullValue = m_ebNullValue.Text();
	m_bGridlines   = m_ckGridlines.IsChecked();
	m_bKeepHistory = m_ckKeepHistory.IsChecked();
	m_bEditorColours     = m_ckEditorColours.IsChecked();
	m_bEditorLineNumbers = m_ckEditorLineNumbers.IsChecked();

	return true;
}
