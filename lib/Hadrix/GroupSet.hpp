#pragma once
// The groups of a grouping: result sets, owned.

#include <Legacy/Array.hpp>
#include <Hadrix/ResultSet.hpp>

class CGroupSet : public TPtrArray<CResultSet>
{
public:
	CGroupSet();
	CGroupSet(const CGroupSet& oSet);
	CGroupSet(CGroupSet&& oSet);
	CGroupSet& operator=(const CGroupSet& oSet);
	//! Deletes the result sets.
	~CGroupSet();

	int Count() const						{ return Size(); }
	const CResultSet& Group(int n) const	{ return *At(n); }
};
