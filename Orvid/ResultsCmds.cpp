// The Results menu: find, find next, copy all, save as CSV and print, and the Row Data dialog.
#include <Orvid/AppCmds.hpp>
#include <Orvid/CsvWriter.hpp>
#include <Orvid/FindDlg.hpp>
#include <Orvid/LinePrinter.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/ResultFinder.hpp>
#include <Orvid/ResultText.hpp>
#include <Orvid/RowDataDlg.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/Clipboard.hpp>
#include <Tarvix/FileException.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/Printer.hpp>
#include <Tarvix/SafeFile.hpp>
#include <cwchar>
#include <new>

namespace
{

// Pairs of label and pattern, each ended by a NUL. The literal's own terminator supplies the
// second NUL that ends the whole list.
const tchar* const CSV_FILTER = L"CSV Files (*.csv)\0*.csv\0All Files (*.*)\0*.*\0";

// Hands out a reference, not a copy, so it is good only while App.m_pQuery keeps this table.
const CTable& ResultTable()
{
	ASSERT(App.m_pQuery.get() != nullptr);

	return *App.m_pQuery->m_pTable;
}

// Lower case in place, as the system maps characters.
void ToLower(CString& strText)
{
	if (!strText.Empty())
		::CharLowerBuffW(strText.Buffer(), static_cast<DWORD>(strText.Length()));
}

// A result row as a printed line: each field's text followed by a space.
CString PrintLine(const CRow& oRow)
{
	CString strLine;

	for (int nCol = 0; nCol < oRow.ColumnCount(); ++nCol)
	{
		const CField& oField = oRow[nCol];

		// Fields 7 and null, with (null) as the null text, print as "7 (null) ", trailing space
		// included.
		strLine += oField.IsNull() ? App.m_strNullValue : oField.Format();
		strLine += L' ';
	}

	return strLine;
}

} // namespace

void CAppCmds::OnResultsFind()
{
	ASSERT(App.m_pQuery.get() != nullptr);

	CFindDlg oDlg;

	oDlg.m_strValue = App.m_strFindValue;

	if (oDlg.RunModal(App.m_AppWnd) != IDOK)
		return;

	App.m_strFindValue = oDlg.m_strValue;
	// With npos the search starts at row 0, even when the same value is entered again.
	App.m_nLastFound   = Core::npos;

	OnResultsFindNext();
}

void CAppCmds::OnResultsFindNext()
{
	ASSERT(App.m_pQuery.get() != nullptr);

	// Changes the stored value itself, so the Find dialog next opens with the lower-case text.
	ToLower(App.m_strFindValue);

	const CString strValue = App.m_strFindValue;

	if (strValue.Empty())
		return;

	const CTable&       oTable = ResultTable();
	CTableGrid&         rGrid  = App.m_AppWnd.AppDlg().Grid();
	const CResultFinder oFinder(oTable, strValue);

	// Two passes at most. With 10 rows and the last match in row 7, the first pass starts at row
	// 8; if it fails, the second starts at row 0 and can find row 7 again. A first pass from row 0
	// has already covered the table, so it is not repeated.
	for (bool bWrapped = false; ; bWrapped = true)
	{
		const size_t nStart = (App.m_nLastFound == Core::npos) ? 0 : App.m_nLastFound + 1;
		// After a match in the last row nStart equals the row count; that counts as no match and
		// leads to the wrap.
		const int    nRow   = (nStart < static_cast<size_t>(oTable.RowCount())) ? oFinder.Find(static_cast<int>(nStart)) : -1;

		if (nRow >= 0)
		{
			rGrid.Select(nRow);
			// The match may lie outside the rows on view.
			rGrid.SendMessage(LVM_ENSUREVISIBLE, nRow, FALSE);
			App.m_nLastFound = static_cast<size_t>(nRow);
			return;
		}

		if ( (nStart == 0) || bWrapped )
			return;

		App.m_nLastFound = Core::npos;
	}
}

void CAppCmds::OnResultsCopyAll()
{
	const CTable& oTable = ResultTable();

	// Tests the columns, not the rows: a result without rows still copies its line of column
	// names.
	if (oTable.ColumnCount() == 0)
	{
		App.NotifyMsg(L"The result set is empty");
		return;
	}

	bool bCopied = false;

	try
	{
		CBusyCursor       oBusy;
		const CResultText oText(oTable);

		bCopied = CClipboard::CopyText(App.m_AppWnd.AppDlg().Handle(), oText.Blocks());
	}
	catch (const std::bad_alloc&)
	{
		App.AlertMsg(L"The result does not fit in memory as text: nothing was copied.");
		return;
	}

	if (!bCopied)
		App.AlertMsg(L"The result could not be put on the clipboard.");
}

void CAppCmds::OnResultsSave()
{
	const CTable& oTable = ResultTable();

	if (oTable.RowCount() == 0)
	{
		App.NotifyMsg(L"The result set is empty");
		return;
	}

	CPath strPath;

	if (!strPath.Select(App.m_AppWnd, CPath::SAVE_FILE, CSV_FILTER, L"csv", CPath::ApplicationDir()))
		return;

	try
	{
		CBusyCursor oBusy;
		CSafeFile   oFile;

		oFile.Create(strPath);
		CCsvWriter(oTable, App.m_strNullValue).Write(oFile);
		// Reached only when everything was written, as an exception from Create or Write skips it.
		oFile.Commit();
	}
	catch (const CFileException& e)
	{
		// Passed as an argument, so a percent sign in the message is not read as a format.
		App.AlertMsg(L"%s", e.Message());
	}
}

void CAppCmds::OnResultsPrint()
{
	const CTable& oTable = ResultTable();

	if (oTable.RowCount() == 0)
	{
		App.NotifyMsg(L"The result set is empty");
		return;
	}

	CPrinter oPrinter;

	if (!oPrinter.Select(App.m_AppWnd))
		return;

	const CString strDocument = CString(L"Orvid Results ") + App.m_strQueryFile;

	CBusyCursor oBusy;

	if (!CLinePrinter::Print(oPrinter, strDocument, static_cast<size_t>(oTable.RowCount()),
	                         [&oTable](size_t n) { return PrintLine(oTable.Row(static_cast<int>(n))); }))
		App.AlertMsg(L"Failed to print the results.");
}

void CAppCmds::ShowRowData(const CRow& oRow)
{
	// The dialog keeps a pointer to the row, which must therefore last until RunModal returns.
	CRowDataDlg oDlg(oRow);

	oDlg.RunModal(App.m_AppWnd.AppDlg());
}
