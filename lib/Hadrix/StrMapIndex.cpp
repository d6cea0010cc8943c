/*
 * Keeps a map from a copy of each row's string to the row, so that a lookup by text needs no walk
 * over the table.
 */
#include <Hadrix/StrMapIndex.hpp>
#include <Hadrix/Table.hpp>
#include <Core/Debug.hpp>

CStrMapIndex::CStrMapIndex(CTable& oTable, int nColumn)
	: CUniqIndex(oTable, nColumn)
{
	ASSERT(oTable.Column(nColumn).StgType() == MDST_STRING);
}

CStrMapIndex::~CStrMapIndex()
{
	m_oMap.RemoveAll();
}

int CStrMapIndex::RowCount() const
{
	return m_oMap.Count();
}

void CStrMapIndex::AddRow(const CRow& oRow)
{
	const tchar* pszValue = oRow[m_nColumn].GetString();

	ASSERT(FindRow(pszValue) == nullptr);

	m_oMap.Add(CString(pszValue), const_cast<CRow*>(&oRow));
}

void CStrMapIndex::RemoveRow(const CRow& oRow)
{
	// The key comes from the field as it is now, so the row must still hold the text it was added
	// under.
	m_oMap.Remove(CString(oRow[m_nColumn].GetString()));
}

void CStrMapIndex::Truncate()
{
	m_oMap.RemoveAll();
}

CResultSet CStrMapIndex::Select(const CValue& oValue) const
{
	CRow* pRow = FindRow(oValue);

	return (pRow != nullptr) ? CResultSet(m_oTable, *pRow) : CResultSet(m_oTable);
}

void CStrMapIndex::Reserve(int nRows)
{
	// Works on an empty map only, and MAX_RESERVE caps what a large row count can claim up front.
	if ((m_oMap.Count() == 0) && (nRows >= 0))
		m_oMap.Reserve((nRows < MAX_RESERVE) ? nRows : MAX_RESERVE);
}

CRow* CStrMapIndex::FindRow(const CValue& oValue) const
{
	ASSERT(!oValue.IsNull() && (oValue.Type() == MDST_STRING));

	if (oValue.IsNull() || (oValue.Type() != MDST_STRING))
		return nullptr;

	return FindRow(oValue.GetString());
}

CRow* CStrMapIndex::FindRow(const tchar* pszValue) const
{
	return static_cast<CRow*>(m_oMap.Find(CString(pszValue)));
}
