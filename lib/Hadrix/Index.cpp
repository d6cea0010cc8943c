/*
 * Binds an index to its table by reference, so the table must outlive it.
 */
#include <Hadrix/Index.hpp>
#include <Hadrix/Table.hpp>
#include <Core/Debug.hpp>

CIndex::CIndex(CTable& oTable, int nColumn)
	: m_oTable(oTable), m_nColumn(nColumn)
{
	ASSERT(m_oTable.Column(m_nColumn).Unique());
}

CIndex::~CIndex()
{
}
