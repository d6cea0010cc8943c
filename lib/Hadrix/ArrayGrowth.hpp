#pragma once
// Appending to the containers' arrays in amortised constant time.
//
// The arrays grow by four slots at a time, which costs a reallocation every few items when a
// table, a selection or a join collects many rows. The database reserves room geometrically
// before appending instead.

namespace Hadrix
{

//! Appends the item, doubling the array's capacity when it is full.
template<typename TArrayType, typename TItem>
int AppendGrowing(TArrayType& vArray, const TItem& oItem)
{
	if (vArray.Size() == vArray.Capacity())
		vArray.Reserve((vArray.Size() < 8) ? 8 : vArray.Size() * 2);

	return vArray.Add(oItem);
}

} // namespace Hadrix
