#pragma once
// The main dialog that fills the main window: a tab host with the Query page (the SQL editor) and
// the Results page (the results grid).

#include <Orvid/TableGrid.hpp>
#include <Tarvix/TextEditor.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/MainDlg.hpp>
#include <Tarvix/TabWndHost.hpp>

class CTable;

class CAppDlg : public CMainDlg
{
public:
	enum { QUERY_PAGE = 0, RESULTS_PAGE = 1 };

	CAppDlg();
	virtual ~CAppDlg();

	// Lays the grid out for the table's columns and shows its rows.
	void ShowResults(const CTable& oTable);
	// Removes every row and column from the grid.
	void ClearResults();
	// Selects a page as the user would.
	void SelectPage(int nPage);
	int CurrentPage() const;

	// The query text and its selection (start, end) in characters.
	CString QueryText() const;
	// The same without a copy, for writing it out.
	const CTextPieces& QueryPieces() const { return m_oEditor.Pieces(); }
	void SetQueryText(const tchar* pszText);
	// The same with a block the editor takes over (the text is its first nLength characters).
	void TakeQueryText(std::vector<wchar_t>&& vText, size_t nLength);
	// The same with single-byte text, which the editor keeps as bytes.
	void TakeQueryBytes(std::vector<unsigned char>&& vBytes);
	void QuerySelection(int& nStart, int& nEnd) const;
	// The query's text as it is now counts as saved (undoing back to it clears the modified mark).
	void MarkQuerySaved();
	// The editor's options from the settings.
	void ApplyEditorOptions();
	// The Go To Line dialog over the main window, then the caret at the line chosen.
	void GoToLine();

	CTabWndHost& Tabs() { return m_oTabs; }
	CTextEditor& Editor() { return m_oEditor; }
	CTableGrid&  Grid() { return m_oGrid; }

protected:
	virtual void OnInitDialog() override;

	void    OnEditorChange();
	LRESULT OnGridRightClick(NMHDR& rMsgHdr);
	LRESULT OnGridDoubleClick(NMHDR& rMsgHdr);
	LRESULT OnGridKeyDown(NMHDR& rMsgHdr);

private:
	CTabWndHost m_oTabs;
	CTextEditor m_oEditor;
	CTableGrid  m_oGrid;
	// The fixed font of the editor and the grid at the screen's DPI.
	CFont       m_oFixedFont;

	void SetUpGrid();
	// The Row Data dialog for the selected row, if there is one.
	void ShowSelectedRow();
	// Copies text to the clipboard for the dialog.
	void CopyToClipboard(const tchar* pszText) const;

	static const GRAVITY s_aGravities[];
	static const CTRLMSG s_aCtlMsgs[];
};
