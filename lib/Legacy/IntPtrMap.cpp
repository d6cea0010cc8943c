/*
 * Puts a typed face on CMap: Add() hands it a new heap item to own, while Remove() and Find() pass
 * a temporary item with a null value, since only keys are compared.
 */
#include <Legacy/IntPtrMap.hpp>

unsigned int CIntPtrMapItem::HashKey() const
{
	return m_nKey;
}

bool CIntPtrMapItem::operator==(const CMapItem& oItem) const
{
	return m_nKey == static_cast<const CIntPtrMapItem&>(oItem).m_nKey;
}

void CIntPtrMap::Add(unsigned int nKey, void* pValue)
{
	CMap::Add(new CIntPtrMapItem(nKey, pValue));
}

void CIntPtrMap::Remove(unsigned int nKey)
{
	CMap::Remove(CIntPtrMapItem(nKey, nullptr));
}

void* CIntPtrMap::Find(unsigned int nKey) const
{
	const CMapItem* pItem = CMap::Find(CIntPtrMapItem(nKey, nullptr));

	return (pItem != nullptr) ? static_cast<const CIntPtrMapItem*>(pItem)->m_pValue : nullptr;
}
