#pragma once
// The rows of a table, in insertion order, owned.

#include <Legacy/Array.hpp>
#include <Hadrix/Row.hpp>

class CRowSet : public TPtrArray<CRow>
{
public:
	CRowSet();
	//! Deletes the rows.
	~CRowSet();

	int Count() const		{ return Size(); }

private:
	CRowSet(const CRowSet&) = delete;
	CRowSet& operator=(const CRowSet&) = delete;
};
