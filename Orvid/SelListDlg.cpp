/*
 * Fills a list with the names a derived class enumerates, and keeps the picked one for the caller
 * when OK or a double-click ends the dialog.
 */
#include <Orvid/SelListDlg.hpp>
#include <Hadrix/SQLException.hpp>
#include <Tarvix/BusyCursor.hpp>

CSelListDlg::CSelListDlg(int iRscID, int iListID, const tchar* pszFailure)
	: CDialog(iRscID), m_pszFailure(pszFailure)
{
	const CTRL aControls[] =
	{
		{ IDOK,    &m_oOK },
		{ iListID, &m_lbNames },
		{ 0,       nullptr },
	};

	DefineCtrlTable(aControls);
}

CSelListDlg::~CSelListDlg()
{
}

void CSelListDlg::OnInitDialog()
{
	{
		CBusyCursor oBusy;
		CStrArray   astrNames;

		try
		{
			Enumerate(astrNames);

			for (size_t i = 0; i < astrNames.Size(); ++i)
				m_lbNames.Add(astrNames[i]);
		}
		catch (const CSQLException& e)
		{
			AlertMsg(m_pszFailure, e.m_strError.c_str());
		}
	}

	m_lbNames.RestoreSel(0);
	// If Enumerate throws, no name has been added yet, so OK is greyed.
	m_oOK.Enable(m_lbNames.Count() > 0);
}

bool CSelListDlg::OnOk()
{
	const int nItem = m_lbNames.CurSel();

	// Without a selection the dialog stays open.
	if (nItem < 0)
		return false;

	m_strName = m_lbNames.ItemText(nItem);

	return true;
}

void CSelListDlg::OnDoubleClick()
{
	if (OnOk())
		EndDialog(IDOK);
}
