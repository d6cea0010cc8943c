/*
 * Owns result sets through a pointer array: assignment and destruction delete them, while moving
 * hands the pointers over.
 */
#include <Hadrix/GroupSet.hpp>
#include <Core/Debug.hpp>

CGroupSet::CGroupSet()
{
}

CGroupSet::CGroupSet(const CGroupSet& oSet)
	: TPtrArray<CResultSet>(oSet)
{
}

CGroupSet::CGroupSet(CGroupSet&& oSet)
	: TPtrArray<CResultSet>()
{
	// Take the other set's groups and leave it empty.
	Reserve(oSet.Size());

	for (int i = 0; i < oSet.Size(); ++i)
		Add(oSet[i]);

	// Without this, both destructors would delete the same result sets.
	oSet.RemoveAll();
}

CGroupSet& CGroupSet::operator=(const CGroupSet& oSet)
{
	ASSERT(&oSet != this);

	if (&oSet != this)
	{
		DeleteAll();
		DeepCopy(oSet);
	}

	return *this;
}

CGroupSet::~CGroupSet()
{
	DeleteAll();
}
