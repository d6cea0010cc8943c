/*
 * Construction and teardown of the list; destruction only drops the pointers.
 */
#include <Hadrix/TableSet.hpp>

CTableSet::CTableSet()
{
}

CTableSet::~CTableSet()
{
	RemoveAll();
}
