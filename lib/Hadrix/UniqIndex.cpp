/*
 * Passes table and column to CIndex; subclasses supply the lookup.
 */
#include <Hadrix/UniqIndex.hpp>

CUniqIndex::CUniqIndex(CTable& oTable, int nColumn)
	: CIndex(oTable, nColumn)
{
}

CUniqIndex::~CUniqIndex()
{
}
