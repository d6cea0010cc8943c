/*
 * Builds a join description by appending entries, whose order decides which table each one joins
 * to.
 */
#include <Hadrix/Join.hpp>

CJoin::CJoin()
{
}

void CJoin::Add(int nTable)
{
	Add(nTable, -1, INNER, -1);
}

void CJoin::Add(int nTable, int nPrevColumn, int nType, int nColumn)
{
	Entry oEntry;

	oEntry.m_nTable = nTable;
	oEntry.m_nPrevColumn = nPrevColumn;
	oEntry.m_nType = nType;
	oEntry.m_nColumn = nColumn;

	m_vEntries.Add(oEntry);
}
