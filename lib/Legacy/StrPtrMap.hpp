// A hash map from a string key (case-sensitive) to a pointer the map does not own.
#pragma once

#include <Legacy/Map.hpp>
#include <Tarvix/String.hpp>

class CStrPtrMapItem : public CMapItem
{
public:
	CStrPtrMapItem(const CString& strKey, void* pValue)
		: m_strKey(strKey), m_pValue(pValue)
	{ }

	//! From 0, for every character: multiply by 17, then OR in the character code (32-bit, wrapping).
	unsigned int HashKey() const override;

	//! The keys are identical, character by character.
	bool operator==(const CMapItem& oItem) const override;

	CString	m_strKey;	//!< The key.
	void*	m_pValue;	//!< The value, not owned.
};

class CStrPtrMap : public CMap
{
public:
	//! Adds the value under the key. Precondition: the key is not stored yet (if it is, the new
	//! value replaces the old one).
	void Add(const CString& strKey, void* pValue);

	//! Removes the key. Precondition: the key is stored (if not, nothing happens).
	void Remove(const CString& strKey);

	//! The value stored under the key, or null when the key is absent.
	void* Find(const CString& strKey) const;

	//! The hash key of a string, as the map's items compute it.
	static unsigned int HashKey(const CString& strKey);
};
