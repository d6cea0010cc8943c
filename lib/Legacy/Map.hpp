// An intrusive chained hash map with a fixed number of buckets.
//
// Items derive from CMapItem, which supplies the hash key and the equality test; the map owns the
// items it holds and deletes them through their virtual destructor. The bucket count is 3 after
// construction and is changed only by Reserve(), while the map holds no item: there is no
// rehashing, so chains simply lengthen when a map holds more items than it was sized for.
// The bucket array is allocated by the first Add() and freed when the last item goes.
#pragma once

#include <Core/Debug.hpp>

class CMap;

class CMapItem
{
public:
	CMapItem()
		: m_pNext(nullptr)
	{ }

	virtual ~CMapItem()
	{ }

	//! The item's hash key.
	virtual unsigned int HashKey() const = 0;

	//! Whether the item equals another item of the same kind.
	virtual bool operator==(const CMapItem& oItem) const = 0;

	//! The negation of operator==.
	virtual bool operator!=(const CMapItem& oItem) const
	{
		return !operator==(oItem);
	}

private:
	friend class CMap;

	CMapItem*	m_pNext;	//!< The next item in the same bucket, or null.

	// Items live in one map at a time and are never copied.
	CMapItem(const CMapItem&) = delete;
	CMapItem& operator=(const CMapItem&) = delete;
};

class CMap
{
public:
	//! The largest expected item count Reserve() accepts.
	static const int MAX_RESERVE = 262151;

	//! An empty map of 3 buckets with no bucket array.
	CMap();

	//! Deletes every item. Not virtual.
	~CMap();

	//! Sizes the bucket array for nItems expected items: the smallest bucket count, from 7 upwards,
	//! not below nItems / 4. Allowed only while the map holds no item (0 <= nItems <= MAX_RESERVE).
	void Reserve(int nItems);

	//! Takes ownership of a heap item. Precondition: no equal item is stored; if one is, the new
	//! item takes its place and the old one is deleted.
	void Add(CMapItem* pItem);

	//! Unlinks and deletes the stored item equal to oItem, which is only a probe and stays the
	//! caller's. Precondition: such an item is stored; if none is, nothing happens.
	void Remove(const CMapItem& oItem);

	//! The stored item equal to oItem, or null.
	CMapItem* Find(const CMapItem& oItem) const;

	//! Deletes every item and frees the bucket array.
	void RemoveAll();

	int Count() const			{ return m_iCount; }
	int BucketCount() const		{ return m_iSize; }

protected:
	//! The bucket of an item: its hash key modulo the bucket count.
	virtual int Bucket(const CMapItem& oItem) const;

	int			m_iSize;	//!< Number of buckets.
	CMapItem**	m_pMap;		//!< The bucket chains, or null while the map is empty.
	int			m_iCount;	//!< Number of items stored.

private:
	// The map owns its items; copying it is not supported.
	CMap(const CMap&) = delete;
	CMap& operator=(const CMap&) = delete;
};
