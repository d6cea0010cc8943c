// The SQL half of CTable: the SELECT text, loading through a cursor and writing inserted and
// updated rows back with generated INSERT and UPDATE statements.

#include <Hadrix/Table.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/SQLSource.hpp>
#include <Hadrix/SQLCursor.hpp>
#include <Hadrix/SQLParams.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>

#include <memory>

namespace
{

// The statement a parameter set belongs to; deleted with the set, also on an exception.
typedef std::unique_ptr<CSQLParams> ParamsPtr;
typedef std::unique_ptr<CSQLCursor> CursorPtr;

// Ties one parameter marker to the table column whose value it carries, along with that column's
// type and length.
void DescribeParam(SQLParam& oParam, int nColumn, const CColumn& oColumn)
{
	oParam.m_nColumn  = nColumn;
	oParam.m_eColType = oColumn.ColType();
	oParam.m_nLength  = oColumn.Length();
}

} // namespace

// Joins the clauses in the order SQL demands and skips those left empty. The texts go in verbatim
// after their keyword, so they must not repeat it: columns ID and NAME of table T with the
// condition "ID > 5" give "SELECT ID,NAME FROM T WHERE ID > 5".
CString CTable::SelectSQL() const
{
	ASSERT(Transient() == false);
	ASSERT(m_vColumns.Count() > 0);

	CString strSQL(L"SELECT ");

	strSQL += ColumnList();
	strSQL += L" FROM ";
	strSQL += m_strSQLTable.Empty() ? m_strName : m_strSQLTable;

	if (!m_strSQLWhere.Empty())
	{
		strSQL += L" WHERE ";
		strSQL += m_strSQLWhere;
	}

	if (!m_strSQLGroupBy.Empty())
	{
		strSQL += L" GROUP BY ";
		strSQL += m_strSQLGroupBy;
	}

	if (!m_strSQLOrderBy.Empty())
	{
		strSQL += L" ORDER BY ";
		strSQL += m_strSQLOrderBy;
	}

	return strSQL;
}

void CTable::Read(CSQLSource& rSource)
{
	// Runs before the transient test, so a transient table also ends up empty.
	DeleteAllRows();

	if (Transient())
		return;

	ASSERT(rSource.IsOpen());

	CursorPtr pCursor(rSource.ExecQuery(SelectSQL()));

	// The k-th non-transient column takes result column k, converted into the table's own types.
	int nResult = 0;

	for (int i = 0; i < m_vColumns.Count(); ++i)
	{
		const CColumn& oColumn = *m_vColumns[i];

		if (oColumn.Transient())
			continue;

		ASSERT(nResult < pCursor->NumColumns());

		if (nResult >= pCursor->NumColumns())
			break;

		SQLColumn& oSQLColumn = pCursor->Column(nResult++);

		// These checks need the name, type and size reported by the source, so they come before
		// the type and size are overwritten below.
		ASSERT(oColumn.Name() == oSQLColumn.m_strName);
		ASSERT( (oColumn.ColType() != MDCT_FXDSTR) || (oSQLColumn.m_eColType != MDCT_FXDSTR)
			 || (oColumn.Length() >= oSQLColumn.m_nSize) );

		// With table columns A, B (transient) and C, result column 0 goes to table column 0 and
		// result column 1 to table column 2. This must be settled before the first Fetch().
		oSQLColumn.m_nColumn  = i;
		oSQLColumn.m_eColType = oColumn.ColType();
		oSQLColumn.m_nSize    = oColumn.Length();
	}

	// Rows keep the identity values they were saved with, so updates find them by key; the
	// counter continues after the largest.
	const int nIdentCol = ( (m_nIdentCol >= 0) && !m_vColumns[m_nIdentCol]->Transient() ) ? m_nIdentCol : -1;
	// Starting from the present counter means that a load can raise it but never lower it.
	int       nMaxIdent = m_nIdentVal;

	try
	{
		while (pCursor->Fetch())
		{
			std::unique_ptr<CRow> pRow(CreateRow());

			pCursor->GetRow(*pRow);

			// The counter is set one below the saved value so that the insertion hands out that
			// same value again. With rows saved as 7 and 3, the counter goes to 6 and then 2
			// before the two insertions, while the maximum stays 7, so the next new row gets 8. A
			// row without a loaded identity continues after the maximum.
			if ( (nIdentCol >= 0) && !(*pRow)[nIdentCol].IsNull() )
				m_nIdentVal = (*pRow)[nIdentCol].GetInt() - 1;
			else
				m_nIdentVal = nMaxIdent;

			InsertRow(*pRow, false);
			// The table owns the row once InsertRow() has returned; before that, an exception from
			// GetRow() still deletes it.
			pRow.release();

			if (m_nIdentVal > nMaxIdent)
				nMaxIdent = m_nIdentVal;
		}
	}
	catch (...)
	{
		// The counter may stand below an identity already in the table, so the maximum is put back
		// before the exception goes on. Rows inserted up to then stay.
		m_nIdentVal = nMaxIdent;
		throw;
	}

	m_nIdentVal = nMaxIdent;
}

// Each step runs only if its flag is set and its counter is above zero. Neither the counters nor
// the row marks are cleared here; without a ResetModified() in between, a second call sends the
// same inserts and updates again.
void CTable::Write(CSQLSource& rSource, int nFlags)
{
	if (Transient())
		return;

	ASSERT(m_vColumns.Count() > 0);
	ASSERT(rSource.IsOpen());

	if ( (nFlags & CMDB::WRITE_INSERTS) && (m_nInserted > 0) )
		WriteInserts(rSource);

	if ( (nFlags & CMDB::WRITE_UPDATES) && (m_nUpdated > 0) )
		WriteUpdates(rSource);

	if ( (nFlags & CMDB::WRITE_DELETES) && (m_nDeleted > 0) )
		WriteDeletes(rSource);
}

void CTable::WriteInserts(CSQLSource& rSource)
{
	bool bAny = false;

	// Stops at the first row still marked inserted; without one, no statement is prepared.
	for (int r = 0; r < m_vRows.Count() && !bAny; ++r)
		bAny = m_vRows[r]->Inserted();

	if (!bAny)
		return;

	CString strColumns;
	CString strValues;
	int     nParams = 0;

	// Builds both lists in one pass so that names and markers stay paired: ID and NAME give "ID,
	// NAME" and "?, ?", with nParams at 2.
	for (int i = 0; i < m_vColumns.Count(); ++i)
	{
		const CColumn& oColumn = *m_vColumns[i];

		if (oColumn.Transient())
			continue;

		if (nParams > 0)
		{
			strColumns += L", ";
			strValues  += L", ";
		}

		strColumns += oColumn.Name();
		strValues  += L"?";
		++nParams;
	}

	ASSERT(nParams > 0);

	// Written to the table the rows were loaded from.
	const CString& strTable = m_strSQLTable.Empty() ? m_strName : m_strSQLTable;

	CString strSQL(Core::Fmt(L"INSERT INTO %s (%s) VALUES (%s)",
							 static_cast<const tchar*>(strTable),
							 static_cast<const tchar*>(strColumns),
							 static_cast<const tchar*>(strValues)).c_str());

	ParamsPtr pParams(rSource.CreateParams(strSQL, nParams));

	// Skips the same columns as the loop above, so parameter k describes the k-th marker while i
	// remains the table's column index.
	for (int i = 0, k = 0; i < m_vColumns.Count(); ++i)
	{
		if (!m_vColumns[i]->Transient())
			DescribeParam(pParams->Param(k++), i, *m_vColumns[i]);
	}

	for (int r = 0; r < m_vRows.Count(); ++r)
	{
		const CRow& oRow = *m_vRows[r];

		if (!oRow.Inserted())
			continue;

		// One statement and one parameter set serve all inserted rows; only the values change from
		// row to row.
		pParams->SetRow(oRow);
		rSource.ExecStmt(strSQL, *pParams);
	}
}

void CTable::WriteUpdates(CSQLSource& rSource)
{
	const CString& strTable = m_strSQLTable.Empty() ? m_strName : m_strSQLTable;

	for (int r = 0; r < m_vRows.Count(); ++r)
	{
		const CRow& oRow = *m_vRows[r];

		// An inserted row is left to WriteInserts(), which sends its current values, later changes
		// included.
		if (!oRow.Updated() || oRow.Inserted())
			continue;

		// The statement is built anew for each row, because the set of modified fields can differ
		// between rows.
		CString strSet;
		CString strWhere;
		int     nModified = 0;
		int     nKeys = 0;

		for (int i = 0; i < m_vColumns.Count(); ++i)
		{
			const CColumn& oColumn = *m_vColumns[i];

			if (oColumn.Transient())
				continue;

			if (oRow[i].Modified())
			{
				if (nModified++ > 0)
					strSet += L", ";

				strSet += oColumn.Name();
				strSet += L" = ?";
			}

			if (oColumn.PrimaryKey())
			{
				// The WHERE clause is filled from the row's current key, so a changed key would no
				// longer match the stored row.
				ASSERT(oRow[i].Modified() == false);

				if (nKeys++ > 0)
					strWhere += L" AND ";

				strWhere += oColumn.Name();
				strWhere += L" = ?";
			}
		}

		// Only transient fields changed: nothing to write.
		if (nModified == 0)
			continue;

		// An update needs at least one non-transient primary key column to form its condition.
		ASSERT(nKeys > 0);

		CString strSQL(Core::Fmt(L"UPDATE %s SET %s WHERE %s",
								 static_cast<const tchar*>(strTable),
								 static_cast<const tchar*>(strSet),
								 static_cast<const tchar*>(strWhere)).c_str());

		ParamsPtr pParams(rSource.CreateParams(strSQL, nModified + nKeys));
		int       k = 0;

		// Markers are matched by position, so the modified columns come first and the keys second,
		// as in the text. For "SET NAME = ? WHERE ID = ?", parameter 0 is NAME and parameter 1 is
		// ID.
		for (int i = 0; i < m_vColumns.Count(); ++i)
		{
			if (!m_vColumns[i]->Transient() && oRow[i].Modified())
				DescribeParam(pParams->Param(k++), i, *m_vColumns[i]);
		}

		for (int i = 0; i < m_vColumns.Count(); ++i)
		{
			if (!m_vColumns[i]->Transient() && m_vColumns[i]->PrimaryKey())
				DescribeParam(pParams->Param(k++), i, *m_vColumns[i]);
		}

		pParams->SetRow(oRow);
		rSource.ExecStmt(strSQL, *pParams);
	}
}

void CTable::WriteDeletes(CSQLSource& /*rSource*/)
{
	// Deleted rows are counted but not written.
	ASSERT(false);
}
