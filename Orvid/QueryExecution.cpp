// Execute -> Current: the editor's statement (or its selection) runs on the open connection and
// its rows become the current result.
#include <Orvid/AppCmds.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/ParameterParser.hpp>
#include <Orvid/ParamsDlg.hpp>
#include <Hadrix/SQLException.hpp>
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/StrArray.hpp>
#include <memory>

namespace
{

// The selected text when there is a selection, else the whole text.
CString StatementOf(const CAppDlg& rDlg)
{
	const CString strText = rDlg.QueryText();
	int nStart = 0;
	int nEnd   = 0;

	rDlg.QuerySelection(nStart, nEnd);

	if ( (nStart < nEnd) && (static_cast<size_t>(nEnd) <= strText.Length()) )
		return strText.Mid(nStart, nEnd - nStart);

	return strText;
}

// Asks for the parameters' values and substitutes them; false when the user cancelled.
bool SubstituteParameters(CString& strStatement, const CStrArray& astrParams)
{
	CStrArray  astrValues;
	CParamsDlg oDlg;

	oDlg.m_pastrParams = &astrParams;
	oDlg.m_pastrValues = &astrValues;

	if (oDlg.RunModal(App.m_AppWnd) != IDOK)
		return false;

	strStatement = ReplaceParameters(strStatement, astrParams, astrValues);

	for (size_t i = 0; i < astrParams.Size(); ++i)
		App.m_mapParamValues[astrParams[i]] = astrValues[i];

	return true;
}

} // namespace

void CAppCmds::ExecuteQuery()
{
	CAppDlg& rDlg = App.m_AppWnd.AppDlg();

	if (rDlg.Editor().SendMessage(WM_GETTEXTLENGTH) == 0)
		return;

	CString   strStatement = StatementOf(rDlg);
	CStrArray astrParams;
	CString   strError;

	if (!ParseParameters(strStatement, astrParams, strError))
	{
		App.AlertMsg(L"Parameter error in query:-\n\n%s", strError.c_str());
		return;
	}

	if ( (astrParams.Size() > 0) && !SubstituteParameters(strStatement, astrParams) )
		return;

	try
	{
		CBusyCursor oBusy;

		rDlg.ClearResults();
		App.m_pQuery.reset();
		App.m_strFindValue = L"";
		App.m_nLastFound   = Core::npos;

		std::unique_ptr<CTable> pTable(App.m_oMDB.Query(L"Query", App.m_oConnection, strStatement));
		Core::SharedPtr<CQuery> pQuery(new CQuery);

		pQuery->m_strQuery = strStatement;
		pQuery->m_pTable.reset(pTable.release());
		App.m_pQuery = pQuery;

		rDlg.ShowResults(*App.m_pQuery->m_pTable);
		rDlg.SelectPage(CAppDlg::RESULTS_PAGE);
	}
	catch (const CSQLException& e)
	{
		App.m_pQuery.reset();
		rDlg.ClearResults();
		App.AlertMsg(L"%s", e.m_strError.c_str());
	}

	UpdateUI();
}
