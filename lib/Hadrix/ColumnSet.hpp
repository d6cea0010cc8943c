#pragma once
// The columns of a table, owned.

#include <Core/Types.hpp>
#include <Legacy/Array.hpp>
#include <Hadrix/Column.hpp>

class CColumnSet : public TPtrArray<CColumn>
{
public:
	CColumnSet();
	//! Deletes the columns.
	~CColumnSet();

	int Count() const		{ return Size(); }

	//! The index of the first column whose name equals the text exactly, or -1.
	int Find(const tchar* pszName) const;

	//! The sum of the columns' allocation sizes.
	int AllocSize() const;

private:
	CColumnSet(const CColumnSet&) = delete;
	CColumnSet& operator=(const CColumnSet&) = delete;
};
