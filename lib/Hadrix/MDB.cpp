/*
 * Keeps a list of tables, passes whole-database calls on in list order, and joins tables by nested
 * scans. Select gives each set its table, then JoinRows goes depth first: a row that matches the
 * row above it recurses into the next entry, and the count returned tells how often that row must
 * be repeated. Row n of every set thus belongs to the same joined row.
 */
#include <Hadrix/MDB.hpp>
#include <Hadrix/ArrayGrowth.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Join.hpp>
#include <Core/Debug.hpp>
#include <cwchar>

namespace
{

//! The joined rows under prevRow at depth nDepth: appends the matching rows of entry nDepth (and
//! of the entries after it) to the sets and returns how many joined rows were added.
int JoinRows(const CJoin& oQuery, CTable* const* apTables, CJoinedSet& oResult, int nDepth,
			 const CRow* pPrevRow)
{
	const CJoin::Entry& oEntry = oQuery.At(nDepth);
	CTable& oTable = *apTables[nDepth];
	const bool bLast = (nDepth == oQuery.Count() - 1);
	const bool bNextOuter = !bLast && (oQuery.At(nDepth + 1).m_nType == CJoin::OUTER);
	CResultSet& oSet = oResult.Set(nDepth);
	int nTotal = 0;

	for (int r = 0; r < oTable.RowCount(); ++r)
	{
		CRow& oRow = oTable.Row(r);

		// At depth 0 pPrevRow is null, so the depth test must come before the comparison.
		if ((nDepth > 0) && !oRow[oEntry.m_nColumn].Equals((*pPrevRow)[oEntry.m_nPrevColumn]))
			continue;

		const int nCount = bLast ? 1 : JoinRows(oQuery, apTables, oResult, nDepth + 1, &oRow);

		if (nCount > 0)
		{
			// The deeper calls have already appended nCount rows to their sets, so this row is
			// repeated to keep the sets aligned: with two matches in the last table it is appended
			// twice.
			for (int i = 0; i < nCount; ++i)
				Hadrix::AppendGrowing(oSet, &oRow);

			nTotal += nCount;
		}
		else if (bNextOuter)
		{
			// No match further on, but the next table joins outer: one row with null rows after.
			Hadrix::AppendGrowing(oSet, &oRow);

			// The count is also 0 when the next table matched but a later inner join did not; null
			// rows then stand in place of that match too. The deeper sets have gained nothing for
			// this row, so one null row each keeps them level.
			for (int d = nDepth + 1; d < oQuery.Count(); ++d)
				Hadrix::AppendGrowing(oResult.Set(d), &apTables[d]->NullRow());

			++nTotal;
		}
	}

	return nTotal;
}

} // namespace

CMDB::CMDB()
{
}

CMDB::~CMDB()
{
	m_vTables.RemoveAll();
}

int CMDB::TableCount() const
{
	return m_vTables.Count();
}

const CTable& CMDB::Table(int nTable) const
{
	ASSERT((nTable >= 0) && (nTable < m_vTables.Count()));

	return *m_vTables[nTable];
}

CTable& CMDB::Table(int nTable)
{
	ASSERT((nTable >= 0) && (nTable < m_vTables.Count()));

	return *m_vTables[nTable];
}

CTable* CMDB::CreateTable(const tchar* pszName)
{
	ASSERT(pszName != nullptr);

	return new CTable(*this, pszName, 0);
}

void CMDB::AddTable(CTable& oTable)
{
	ASSERT(FindTable(static_cast<const tchar*>(oTable.Name())) == -1);

	m_vTables.Add(&oTable);
}

int CMDB::FindTable(const tchar* pszName) const
{
	ASSERT(pszName != nullptr);

	for (int i = 0; i < m_vTables.Count(); ++i)
	{
		if (wcscmp(static_cast<const tchar*>(m_vTables[i]->Name()), pszName) == 0)
			return i;
	}

	return -1;
}

CJoinedSet CMDB::Select(const CJoin& oQuery)
{
	ASSERT(oQuery.Count() > 1);

	const int nTables = oQuery.Count();
	CJoinedSet oResult(nTables);

	// Returns before &vTables[0] would index an empty array.
	if (nTables == 0)
		return oResult;

	TArray<CTable*> vTables;

	for (int i = 0; i < nTables; ++i)
	{
		CTable& oTable = Table(oQuery.At(i).m_nTable);

		vTables.Add(&oTable);
		oResult.Set(i) = CResultSet(oTable);
	}

	JoinRows(oQuery, &vTables[0], oResult, 0, nullptr);

	return oResult;
}

bool CMDB::Modified() const
{
	for (int i = 0; i < m_vTables.Count(); ++i)
	{
		if (m_vTables[i]->Modified())
			return true;
	}

	return false;
}

void CMDB::Read(Tarvix::IInputStream& rStream)
{
	// No table name is looked up here, so the list order must be the one the stream was written
	// in.
	for (int i = 0; i < m_vTables.Count(); ++i)
		m_vTables[i]->Read(rStream);
}

void CMDB::Write(Tarvix::IOutputStream& rStream)
{
	for (int i = 0; i < m_vTables.Count(); ++i)
		m_vTables[i]->Write(rStream);
}

void CMDB::ResetModified()
{
	for (int i = 0; i < m_vTables.Count(); ++i)
		m_vTables[i]->ResetModified();
}

void CMDB::Dump(Tarvix::IOutputStream& rStream)
{
	for (int i = 0; i < m_vTables.Count(); ++i)
		m_vTables[i]->Dump(rStream);
}
