/*
 * Owns its values through pointers: assignment and destruction delete them, a move hands them
 * over.
 */
#include <Hadrix/ValueSet.hpp>
#include <Core/Debug.hpp>

CValueSet::CValueSet()
{
}

CValueSet::CValueSet(const CValueSet& oSet)
	: TPtrArray<CValue>(oSet)
{
}

CValueSet::CValueSet(CValueSet&& oSet)
	: TPtrArray<CValue>()
{
	// Take the other set's values and leave it empty.
	Reserve(oSet.Size());

	for (int i = 0; i < oSet.Size(); ++i)
		Add(oSet[i]);

	// Otherwise both destructors would delete the same values.
	oSet.RemoveAll();
}

CValueSet& CValueSet::operator=(const CValueSet& oSet)
{
	ASSERT(&oSet != this);

	// Self-assignment would delete the source before copying it.
	if (&oSet != this)
	{
		DeleteAll();
		DeepCopy(oSet);
	}

	return *this;
}

CValueSet::~CValueSet()
{
	DeleteAll();
}
