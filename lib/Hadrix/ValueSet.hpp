#pragma once
// A list of values, owned (deep copies).

#include <Legacy/Array.hpp>
#include <Hadrix/Value.hpp>

class CValueSet : public TPtrArray<CValue>
{
public:
	CValueSet();
	CValueSet(const CValueSet& oSet);
	CValueSet(CValueSet&& oSet);
	CValueSet& operator=(const CValueSet& oSet);
	//! Deletes the values.
	~CValueSet();

	int Count() const					{ return Size(); }
	const CValue& Value(int n) const	{ return *At(n); }
};
