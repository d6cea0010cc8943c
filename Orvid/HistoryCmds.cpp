// The statement history: each execution added as it ends, and Tools > History, which puts a
// statement from it into the editor as a paste would.
#include <Orvid/AppCmds.hpp>
#include <Orvid/HistoryDlg.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/FileException.hpp>

namespace
{

CHistoryEntry::Outcome HistoryOutcome(int eOutcome)
{
	switch (eOutcome)
	{
		case CQueryRun::DONE:      return CHistoryEntry::DONE;
		case CQueryRun::CANCELLED: return CHistoryEntry::CANCELLED;
		default:                   return CHistoryEntry::FAILED;
	}
}

// The first line of the driver's first message (after "Reason:"), else of the whole text. The
// statement the message may quote before it is not kept: it holds the parameters' values.
tstring FirstMessageOf(const CString& strError)
{
	const tstring strReason = L"\n\nReason:\n\n";
	const tstring strText(strError.c_str());
	const size_t nReason = strText.find(strReason);
	const size_t nFrom = (nReason == tstring::npos) ? 0 : nReason + strReason.size();
	const size_t nStart = strText.find_first_not_of(L" \t\r\n", nFrom);

	if (nStart == tstring::npos)
		return tstring();

	return strText.substr(nStart, strText.find_first_of(L"\r\n", nStart) - nStart);
}

// Every value given to a parameter, as its placeholder again: a driver may quote a value.
tstring WithoutValues(tstring strText, const CHistoryNote& oNote)
{
	for (size_t i = 0; i < oNote.m_astrValues.Size(); ++i)
	{
		const tstring strValue(oNote.m_astrValues[i].c_str());
		const tstring strPlaceholder = L"${" + tstring(oNote.m_astrParams[i].c_str()) + L"}";

		if (strValue.empty())
			continue;

		for (size_t nAt = strText.find(strValue); nAt != tstring::npos; nAt = strText.find(strValue, nAt + strPlaceholder.size()))
			strText.replace(nAt, strValue.size(), strPlaceholder);
	}

	return strText;
}

} // namespace

CString CAppCmds::AddToHistory(const CHistoryNote& oNote, const FILETIME& tStarted, double dSeconds, int64_t nRows,
	int eOutcome, const CString& strError)
{
	if (!App.m_bKeepHistory || App.m_oHistory.Path().empty())
		return CString();

	CHistoryEntry oEntry;

	oEntry.m_tStarted      = (static_cast<int64_t>(tStarted.dwHighDateTime) << 32) | tStarted.dwLowDateTime;
	oEntry.m_strStatement  = oNote.m_strTyped.c_str();
	oEntry.m_nMicroseconds = static_cast<int64_t>(dSeconds * 1e6);
	oEntry.m_nRows         = nRows;
	oEntry.m_eOutcome      = HistoryOutcome(eOutcome);

	if (oEntry.m_eOutcome == CHistoryEntry::FAILED)
		oEntry.m_strMessage = WithoutValues(FirstMessageOf(strError), oNote);

	if (App.m_pCurrConConfig.get() != nullptr)
		oEntry.m_strConnection = App.m_pCurrConConfig->m_strName.c_str();

	tstring strFailure;

	// The first failure of the session is told; later ones are not, and each entry is tried again.
	if (App.m_oHistory.Add(oEntry, strFailure) || App.m_bHistoryFailed)
		return CString();

	App.m_bHistoryFailed = true;

	return CString::Fmt(L"The statement could not be added to the history:-\n\n%s\n\n"
		L"The statement itself is not affected. This message is not shown again until Orvid is restarted.",
		strFailure.c_str());
}

void CAppCmds::OnToolsHistory()
{
	try
	{
		CBusyCursor oBusy;
		App.m_oHistory.Load();
	}
	catch (const CFileException& e)
	{
		App.AlertMsg(L"The history could not be read:-\n\n%s", e.Message());
		return;
	}

	const bool bConnected = App.m_oConnection.IsOpen() && (App.m_pCurrConConfig.get() != nullptr);
	CHistoryDlg oDlg(App.m_oHistory, bConnected ? App.m_pCurrConConfig->m_strName.c_str() : nullptr);

	if (oDlg.RunModal(App.m_AppWnd) != IDOK)
		return;

	CAppDlg& rDlg = App.m_AppWnd.AppDlg();

	// As a paste: the selection is replaced, as one step of the editor's undo history that Undo
	// takes back, the typing before it kept.
	rDlg.SelectPage(CAppDlg::QUERY_PAGE);
	rDlg.Editor().SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(oDlg.m_strChosen.c_str()));

	if (!App.m_bModified)
	{
		App.m_bModified = true;
		App.m_AppWnd.UpdateTitle();
	}

	rDlg.Editor().Focus();
}
