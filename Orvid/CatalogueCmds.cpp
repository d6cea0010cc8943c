// Tools > Tables and Tools > Columns: the data source's own catalogue as results, run as a query
// runs (on its thread, with the Executing dialog and its Cancel when it takes long), so that
// Find, Row Data, the copies and Save work on it. The query, its file and its text stay as they
// are.
#include <Orvid/AppCmds.hpp>
#include <Orvid/ColumnsDlg.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/Row.hpp>
#include <Core/Debug.hpp>
#include <memory>

namespace
{

// A table to list the columns of: its name, and the catalogue and schema of the table list's row
// it was offered from (absent ones are null: any).
struct TableName
{
	CString m_strName;
	bool    m_bCatalogue = false;
	CString m_strCatalogue;
	bool    m_bSchema = false;
	CString m_strSchema;

	const tchar* Catalogue() const { return m_bCatalogue ? static_cast<const tchar*>(m_strCatalogue) : nullptr; }
	const tchar* Schema() const { return m_bSchema ? static_cast<const tchar*>(m_strSchema) : nullptr; }
};

// The name Tools > Columns offers: the table on the selected row when the result on show is the
// table list, else the one asked for last.
TableName OfferedTable()
{
	TableName oTable;
	CTableGrid& rGrid = App.m_AppWnd.AppDlg().Grid();

	oTable.m_strName = App.m_strColumnsTable;

	if ( (App.m_pQuery.get() == nullptr) || (App.m_pQuery->m_eKind != CQuery::TABLE_LIST)
	  || (rGrid.Selection() < 0) || (rGrid.Row(rGrid.Selection()).ColumnCount() <= CQuery::TABLE_FIELD) )
		return oTable;

	const CRow& oRow = rGrid.Row(rGrid.Selection());

	if (oRow[CQuery::TABLE_FIELD].IsNull())
		return oTable;

	oTable.m_strName      = oRow[CQuery::TABLE_FIELD].Format();
	oTable.m_bCatalogue   = !oRow[CQuery::CATALOGUE_FIELD].IsNull();
	oTable.m_strCatalogue = oRow[CQuery::CATALOGUE_FIELD].Format();
	oTable.m_bSchema      = !oRow[CQuery::SCHEMA_FIELD].IsNull();
	oTable.m_strSchema    = oRow[CQuery::SCHEMA_FIELD].Format();

	return oTable;
}

// The rows of a catalogue cursor in a new table of the program's database.
CTable* Load(const tchar* pszName, CODBCCursor* pCursor, IFetchObserver& rObserver)
{
	std::unique_ptr<CODBCCursor> pOwned(pCursor);

	return App.m_oMDB.Load(pszName, *pOwned, &rObserver);
}

} // namespace

void CAppCmds::OnToolsTables()
{
	ASSERT(App.m_oConnection.IsOpen());

	CQueryRun oRun(App.m_oConnection, [](IFetchObserver& rObserver)
	{
		return Load(L"Tables", App.m_oConnection.Tables(), rObserver);
	});

	CHistoryNote oNote;
	oNote.m_strTyped = L"-- Tools > Tables";

	RunIntoResult(oRun, CQuery::TABLE_LIST, CString(), oNote);
}

void CAppCmds::OnToolsColumns()
{
	ASSERT(App.m_oConnection.IsOpen());

	TableName   oTable = OfferedTable();
	CColumnsDlg oDlg;

	oDlg.m_strTable = oTable.m_strName;

	if (oDlg.RunModal(App.m_AppWnd) != IDOK)
		return;

	// A name typed over the one offered is looked for in every catalogue and schema.
	if (oDlg.m_strTable != oTable.m_strName)
		oTable = TableName();

	oTable.m_strName = oDlg.m_strTable;
	App.m_strColumnsTable = oTable.m_strName;

	CQueryRun oRun(App.m_oConnection, [&oTable](IFetchObserver& rObserver)
	{
		return Load(L"Columns", App.m_oConnection.Columns(oTable.Catalogue(), oTable.Schema(), oTable.m_strName),
			rObserver);
	});

	CHistoryNote oNote;
	oNote.m_strTyped = CString(L"-- Tools > Columns: ") + oTable.m_strName;

	RunIntoResult(oRun, CQuery::COLUMN_LIST, CString(), oNote);
}
