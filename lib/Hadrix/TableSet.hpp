#pragma once
// A list of tables that does not own them.

#include <Legacy/Array.hpp>

class CTable;

class CTableSet : public TPtrArray<CTable>
{
public:
	CTableSet();
	//! Deletes nothing.
	~CTableSet();

	int Count() const		{ return Size(); }

private:
	CTableSet(const CTableSet&) = delete;
	CTableSet& operator=(const CTableSet&) = delete;
};
