/*
 * Copies m_strValue into the box at the start and back on OK only, so Cancel keeps the caller's
 * value.
 */
#include <Orvid/FindDlg.hpp>
#include <Orvid/Resource.h>

CFindDlg::CFindDlg()
	: CDialog(IDD_FIND)
{
	const CTRL aControls[] =
	{
		{ IDC_FIND_VALUE, &m_ebValue },
		{ 0,              nullptr },
	};

	DefineCtrlTable(aControls);
}

CFindDlg::~CFindDlg()
{
}

void CFindDlg::OnInitDialog()
{
	m_ebValue.Text(m_strValue);
	m_ebValue.SendMessage(EM_LIMITTEXT, MAX_VALUE);
}

bool CFindDlg::OnOk()
{
	m_strValue = m_ebValue.Text();

	return true;
}
