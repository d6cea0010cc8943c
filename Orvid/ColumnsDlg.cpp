/*
 * Lets the user edit an offered table name; m_strTable changes only when OK is accepted.
 */
#include <Orvid/ColumnsDlg.hpp>
#include <Orvid/Resource.h>

CColumnsDlg::CColumnsDlg()
	: CDialog(IDD_COLUMNS)
{
	const CTRL aControls[] =
	{
		{ IDC_COLUMNS_TABLE, &m_ebTable },
		{ 0,                 nullptr },
	};

	DefineCtrlTable(aControls);
}

CColumnsDlg::~CColumnsDlg()
{
}

void CColumnsDlg::OnInitDialog()
{
	m_ebTable.Text(m_strTable);
	// 0 to -1 selects the whole text, so typing replaces the offered name.
	m_ebTable.SendMessage(EM_SETSEL, 0, -1);
}

bool CColumnsDlg::OnOk()
{
	const CString strTable = m_ebTable.Text();

	if (strTable.Empty())
	{
		m_ebTable.Focus();
		return false;
	}

	m_strTable = strTable;

	return true;
}
