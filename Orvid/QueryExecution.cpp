// Execute -> Current: the editor's statement (or its selection) runs on the open connection and
// its rows become the current result.
#include <Orvid/AppCmds.hpp>
#include <Orvid/ExecutingDlg.hpp>
#include <Orvid/QueryRun.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/ParameterParser.hpp>
#include <Orvid/ParamsDlg.hpp>
#include <Hadrix/SQLException.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/StrArray.hpp>
#include <memory>
#include <new>

namespace
{

// The selected text when there is a selection, else the whole text.
CString StatementOf(const CAppDlg& rDlg)
{
	const CString strText = rDlg.QueryText();
	int nStart = 0;
	int nEnd   = 0;

	rDlg.QuerySelection(nStart, nEnd);

	// An empty selection is just the caret. In "SELECT 1; SELECT 2" a selection from 10 to 18 runs
	// only the second statement; a range past the end of the text falls back to the whole.
	if ( (nStart < nEnd) && (static_cast<size_t>(nEnd) <= strText.Length()) )
		return strText.Mid(nStart, nEnd - nStart);

	return strText;
}

// Asks for the parameters' values and substitutes them; false when the user cancelled.
bool SubstituteParameters(CString& strStatement, const CStrArray& astrParams, CStrArray& astrValues)
{
	CParamsDlg oDlg;

	oDlg.m_pastrParams = &astrParams;
	oDlg.m_pastrValues = &astrValues;

	if (oDlg.RunModal(App.m_AppWnd) != IDOK)
		return false;

	strStatement = ReplaceParameters(strStatement, astrParams, astrValues);

	// Remembered only after OK, and by name, so another statement using the same name is offered
	// this value.
	for (size_t i = 0; i < astrParams.Size(); ++i)
		App.m_mapParamValues[astrParams[i]] = astrValues[i];

	return true;
}

} // namespace

// Every early return comes before RunIntoResult, so a syntax error or a cancelled dialog leaves
// the previous result on show.
void CAppCmds::ExecuteQuery()
{
	CAppDlg& rDlg = App.m_AppWnd.AppDlg();

	if (rDlg.Editor().SendMessage(WM_GETTEXTLENGTH) == 0)
		return;

	// Keeps the text as typed, placeholders included, while strStatement becomes the text with the
	// values in place.
	CHistoryNote oNote;
	oNote.m_strTyped = StatementOf(rDlg);

	CString   strStatement = oNote.m_strTyped;
	// A reference into the note, so parsing fills in the names that the history receives.
	CStrArray& astrParams  = oNote.m_astrParams;
	CString   strError;

	if (!ParseParameters(strStatement, astrParams, strError))
	{
		App.AlertMsg(L"Parameter error in query:-\n\n%s", strError.c_str());
		return;
	}

	if ( (astrParams.Size() > 0) && !SubstituteParameters(strStatement, astrParams, oNote.m_astrValues) )
		return;

	CQueryRun oRun(App.m_oMDB, App.m_oConnection, strStatement);

	RunIntoResult(oRun, CQuery::STATEMENT, strStatement, oNote);
}

void CAppCmds::RunIntoResult(CQueryRun& rRun, int eKind, const CString& strStatement, const CHistoryNote& oNote)
{
	CBusyCursor oBusy;

	// The view is emptied before the query that owns the table it was given is released.
	App.m_AppWnd.AppDlg().ClearResults();
	App.m_pQuery.reset();
	App.m_strFindValue = L"";
	App.m_nLastFound   = Core::npos;

	FILETIME tStarted = {};
	LARGE_INTEGER nFrom = {};
	LARGE_INTEGER nTo = {};
	LARGE_INTEGER nFrequency = {};

	::GetSystemTimeAsFileTime(&tStarted);
	::QueryPerformanceCounter(&nFrom);

	const CQueryRun::Outcome eOutcome = RunStatement(rRun);

	::QueryPerformanceCounter(&nTo);
	::QueryPerformanceFrequency(&nFrequency);

	CTable* pResult = (eOutcome == CQueryRun::DONE) ? rRun.TakeTable() : nullptr;
	// Owns the table until ShowResult takes it, so the early return for a closed window frees it
	// too.
	std::unique_ptr<CTable> pOwned(pResult);

	// The cast keeps the fraction: 25,000,000 ticks at 10,000,000 a second give 2.5, where integer
	// division would give 2.
	const double  dSeconds = static_cast<double>(nTo.QuadPart - nFrom.QuadPart) / nFrequency.QuadPart;
	const int64_t nRows    = (pResult != nullptr) ? pResult->RowCount() : rRun.Rows();
	const CString strError = (eOutcome == CQueryRun::OUT_OF_MEMORY) ? CString(L"The result does not fit in memory.")
	                                                                 : rRun.Error();
	// Recorded before the window is checked, so a run whose window was closed still enters the
	// history. A failure to write is reported last, after the outcome itself.
	const CString strHistoryFailure = AddToHistory(oNote, tStarted, dSeconds, nRows, eOutcome, strError);

	// The window closed while the statement ran: there is nothing left to show it in.
	if (!App.m_AppWnd.Exists())
	{
		// The run is a local object of ExecuteQuery, so it must have finished before this function
		// returns.
		EndRun(rRun);
		return;
	}

	switch (eOutcome)
	{
		case CQueryRun::DONE:
			ShowResult(eKind, strStatement, pOwned.release());
			break;

		case CQueryRun::CANCELLED:
			App.NotifyMsg(L"The query was cancelled after %d %s fetched.", rRun.Rows(),
				(rRun.Rows() == 1) ? L"row had been" : L"rows had been");
			break;

		case CQueryRun::OUT_OF_MEMORY:
			ReportOutOfMemory(rRun.Rows());
			break;

		default:
			App.AlertMsg(L"%s", rRun.Error().c_str());
			break;
	}

	EndRun(rRun);

	if (!strHistoryFailure.Empty())
		App.AlertMsg(L"%s", strHistoryFailure.c_str());

	UpdateUI();
}

// Starts the run and returns once its outcome is known, which can be before the run itself is
// done; EndRun waits for the rest.
CQueryRun::Outcome CAppCmds::RunStatement(CQueryRun& rRun)
{
	CAppWnd& rWnd = App.m_AppWnd;

	// Nothing else can be started meanwhile; the window goes on painting.
	m_hFocusBeforeRun   = ::GetFocus();
	App.m_pRunningQuery = &rRun;
	rWnd.Enable(false);
	rRun.Start();

	// A statement that finishes within the delay shows no dialog. The window is checked again
	// because it may have closed during the wait.
	if ( !rRun.WaitForOutcome(PROGRESS_DELAY) && rWnd.Exists() )
	{
		CExecutingDlg oDlg(rRun);

		oDlg.RunModal(rWnd);
	}

	// Result() is read only after this wait, however the dialog ended and also when it was never
	// opened.
	rRun.WaitForOutcome(INFINITE);
	EnableAfterRun();

	return rRun.Result();
}

void CAppCmds::EndRun(CQueryRun& rRun)
{
	// Usually long over: the user has read the outcome meanwhile.
	if (!rRun.IsDone())
	{
		// RunStatement left the window enabled, so it is disabled again for this second wait.
		if (App.m_AppWnd.Exists())
			App.m_AppWnd.Enable(false);

		rRun.Wait(INFINITE);
		EnableAfterRun();
	}

	App.m_pRunningQuery = nullptr;
}

void CAppCmds::EnableAfterRun()
{
	CAppWnd& rWnd = App.m_AppWnd;

	if (!rWnd.Exists())
		return;

	// Enabled before the focus is restored, because a disabled window cannot take the keyboard
	// focus.
	rWnd.Enable(true);

	if (::IsWindow(m_hFocusBeforeRun))
		::SetFocus(m_hFocusBeforeRun);
}

void CAppCmds::ShowResult(int eKind, const CString& strStatement, CTable* pResult)
{
	// Takes ownership at once, so the table is freed if creating the query throws.
	std::unique_ptr<CTable> pTable(pResult);
	CAppDlg& rDlg = App.m_AppWnd.AppDlg();

	try
	{
		Core::SharedPtr<CQuery> pQuery(new CQuery);

		pQuery->m_eKind    = static_cast<CQuery::Kind>(eKind);
		pQuery->m_strQuery = strStatement;
		pQuery->m_pTable.reset(pTable.release());
		// Published before it is shown, so App keeps the table alive for as long as the view uses
		// it.
		App.m_pQuery = pQuery;

		rDlg.ShowResults(*App.m_pQuery->m_pTable);
		rDlg.SelectPage(CAppDlg::RESULTS_PAGE);
	}
	catch (const std::bad_alloc&)
	{
		// Counted before the query is released, since the table goes with it. A null query means
		// memory ran out before it was published.
		const int nRows = (App.m_pQuery.get() != nullptr) ? App.m_pQuery->m_pTable->RowCount() : 0;

		rDlg.ClearResults();
		App.m_pQuery.reset();
		ReportOutOfMemory(nRows);
	}
}

void CAppCmds::ReportOutOfMemory(int nRows)
{
	App.AlertMsg(L"The result does not fit in memory: memory ran out after %d rows had been fetched.\n\n"
		L"The rows fetched are freed. Select fewer rows or columns to see the result.", nRows);
}
