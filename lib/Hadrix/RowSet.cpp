/*
 * Deletes the rows still in the set when it is destroyed.
 */
#include <Hadrix/RowSet.hpp>

CRowSet::CRowSet()
{
}

CRowSet::~CRowSet()
{
	DeleteAll();
}
