/*
 * Finds rows by the integer in one column through a hash map from value to row pointer. Adding,
 * removing and looking up all use the same unsigned cast of the value, and Select wraps the lookup
 * in a set of one row or none.
 */
#include <Hadrix/IntMapIndex.hpp>
#include <Hadrix/Table.hpp>
#include <Core/Debug.hpp>

CIntMapIndex::CIntMapIndex(CTable& oTable, int nColumn)
	: CUniqIndex(oTable, nColumn)
{
	ASSERT(oTable.Column(nColumn).StgType() == MDST_INT);
}

CIntMapIndex::~CIntMapIndex()
{
	m_oMap.RemoveAll();
}

int CIntMapIndex::RowCount() const
{
	return m_oMap.Count();
}

void CIntMapIndex::AddRow(const CRow& oRow)
{
	const int nValue = oRow[m_nColumn].GetInt();

	ASSERT(FindRow(nValue) == nullptr);

	// The cast gives each int its own key: -1 is stored under 4294967295 and found there again.
	m_oMap.Add(static_cast<unsigned int>(nValue), const_cast<CRow*>(&oRow));
}

void CIntMapIndex::RemoveRow(const CRow& oRow)
{
	// The key is read from the row, so the column must still hold the value it was added under.
	m_oMap.Remove(static_cast<unsigned int>(oRow[m_nColumn].GetInt()));
}

void CIntMapIndex::Truncate()
{
	m_oMap.RemoveAll();
}

CResultSet CIntMapIndex::Select(const CValue& oValue) const
{
	CRow* pRow = FindRow(oValue);

	return (pRow != nullptr) ? CResultSet(m_oTable, *pRow) : CResultSet(m_oTable);
}

void CIntMapIndex::Reserve(int nRows)
{
	if ((m_oMap.Count() == 0) && (nRows >= 0))
		m_oMap.Reserve((nRows < MAX_RESERVE) ? nRows : MAX_RESERVE);
}

CRow* CIntMapIndex::FindRow(const CValue& oValue) const
{
	ASSERT(!oValue.IsNull() && (oValue.Type() == MDST_INT));

	if (oValue.IsNull() || (oValue.Type() != MDST_INT))
		return nullptr;

	return FindRow(oValue.GetInt());
}

CRow* CIntMapIndex::FindRow(int nValue) const
{
	return static_cast<CRow*>(m_oMap.Find(static_cast<unsigned int>(nValue)));
}
