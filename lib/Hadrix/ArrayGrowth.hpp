#pragma once
// Appending to the containers' arrays in amortised constant time.
//
// The arrays grow by four slots at a time, which costs a reallocation every few items when a
// table, a selection or a join collects many rows. The database reserves room geometrically
// before appending instead: by half the size each time, so that a large array holds at most a
// third of its room unused, and while it is copied to a larger block the two hold two and a half
// times its items (doubling would leave half unused and need three times).

#include <climits>

namespace Hadrix
{

//! Appends the item, growing the array's capacity by half when it is full.
template<typename TArrayType, typename TItem>
int AppendGrowing(TArrayType& vArray, const TItem& oItem)
{
	if (vArray.Size() == vArray.Capacity())
	{
		const int nSize = vArray.Size();
		const int nGrowth = nSize / 2;

		// Beyond the largest count an int holds, Reserve() reports the lack of memory.
		vArray.Reserve((nSize < 8) ? 8 : ((nSize > INT_MAX - nGrowth) ? INT_MAX : nSize + nGrowth));
	}

	return vArray.Add(oItem);
}

} // namespace Hadrix
