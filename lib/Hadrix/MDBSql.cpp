// The SQL half of CMDB: running a query into a new table, loading and writing all tables.

#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/SQLSource.hpp>
#include <Hadrix/SQLCursor.hpp>
#include <Hadrix/FetchObserver.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>

#include <memory>

CTable* CMDB::Query(const tchar* pszName, CSQLSource& rSource, const tchar* pszQuery)
{
	return Query(pszName, rSource, pszQuery, nullptr);
}

CTable* CMDB::Query(const tchar* pszName, CSQLSource& rSource, const tchar* pszQuery,
					IFetchObserver* pObserver)
{
	ASSERT(pszName != nullptr);
	ASSERT(rSource.IsOpen());

	CString strQuery;

	if ( (pszQuery == nullptr) || (*pszQuery == L'\0') )
		strQuery = Core::Fmt(L"SELECT * FROM %s", pszName).c_str();
	else
		strQuery = pszQuery;

	// The cursor is freed on return and also when Load throws.
	std::unique_ptr<CSQLCursor> pCursor(rSource.ExecQuery(strQuery));

	return Load(pszName, *pCursor, pObserver);
}

CTable* CMDB::Load(const tchar* pszName, CSQLCursor& rCursor, IFetchObserver* pObserver)
{
	ASSERT(pszName != nullptr);

	std::unique_ptr<CTable> pTable(CreateTable(pszName));

	for (int i = 0; i < rCursor.NumColumns(); ++i)
	{
		// The columns are copied before the first Fetch because CODBCCursor then overwrites
		// m_nSize with the buffer's byte length: a fixed string of 10 code units would read as 24.
		const SQLColumn& oColumn = rCursor.Column(i);

		pTable->AddColumn(oColumn.m_strName, oColumn.m_eColType, oColumn.m_nSize,
						  oColumn.m_bNullable ? CColumn::NULLABLE : 0);
	}

	while (rCursor.Fetch())
	{
		std::unique_ptr<CRow> pRow(pTable->CreateRow());

		rCursor.GetRow(*pRow);
		pTable->InsertRow(*pRow, false);
		// Ownership is given up only after the insert, so a row whose GetRow throws is still freed
		// here.
		pRow.release();

		// The count includes the row just inserted, so the observer sees 1 first.
		if ( (pObserver != nullptr) && !pObserver->OnRowFetched(pTable->RowCount()) )
			return nullptr;
	}

	return pTable.release();
}

void CMDB::Read(CSQLSource& rSource)
{
	ASSERT(rSource.IsOpen());

	for (int i = 0; i < m_vTables.Count(); ++i)
		m_vTables[i]->Read(rSource);
}

void CMDB::Write(CSQLSource& rSource, int nFlags)
{
	ASSERT(rSource.IsOpen());

	// Each flag makes its own pass over all tables, so every insert comes before the first update.
	if (nFlags & WRITE_INSERTS)
	{
		for (int i = 0; i < m_vTables.Count(); ++i)
			m_vTables[i]->Write(rSource, WRITE_INSERTS);
	}

	if (nFlags & WRITE_UPDATES)
	{
		for (int i = 0; i < m_vTables.Count(); ++i)
			m_vTables[i]->Write(rSource, WRITE_UPDATES);
	}

	if (nFlags & WRITE_DELETES)
	{
		// Deletes run backwards through the list. With tables A and B, inserts go A, B and deletes
		// B, A, so rows of B that refer to A are gone before A's are deleted.
		for (int i = m_vTables.Count() - 1; i >= 0; --i)
			m_vTables[i]->Write(rSource, WRITE_DELETES);
	}
}
