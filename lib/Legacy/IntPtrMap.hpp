// A hash map from an unsigned 32-bit key to a pointer the map does not own.
#pragma once

#include <Legacy/Map.hpp>

class CIntPtrMapItem : public CMapItem
{
public:
	CIntPtrMapItem(unsigned int nKey, void* pValue)
		: m_nKey(nKey), m_pValue(pValue)
	{ }

	//! The key itself.
	unsigned int HashKey() const override;

	//! The keys are equal.
	bool operator==(const CMapItem& oItem) const override;

	unsigned int	m_nKey;		//!< The key.
	void*			m_pValue;	//!< The value, not owned.
};

class CIntPtrMap : public CMap
{
public:
	//! Adds the value under the key. Precondition: the key is not stored yet (if it is, the new
	//! value replaces the old one).
	void Add(unsigned int nKey, void* pValue);

	//! Removes the key. Precondition: the key is stored (if not, nothing happens).
	void Remove(unsigned int nKey);

	//! The value stored under the key, or null when the key is absent.
	void* Find(unsigned int nKey) const;
};
