/*
 * Adapts CMap to string keys: lookups and removals probe with a temporary item, and items hash
 * through the static CStrPtrMap::HashKey().
 */
#include <Legacy/StrPtrMap.hpp>

unsigned int CStrPtrMapItem::HashKey() const
{
	return CStrPtrMap::HashKey(m_strKey);
}

bool CStrPtrMapItem::operator==(const CMapItem& oItem) const
{
	return m_strKey == static_cast<const CStrPtrMapItem&>(oItem).m_strKey;
}

void CStrPtrMap::Add(const CString& strKey, void* pValue)
{
	CMap::Add(new CStrPtrMapItem(strKey, pValue));
}

void CStrPtrMap::Remove(const CString& strKey)
{
	CMap::Remove(CStrPtrMapItem(strKey, nullptr));
}

void* CStrPtrMap::Find(const CString& strKey) const
{
	const CMapItem* pItem = CMap::Find(CStrPtrMapItem(strKey, nullptr));

	return (pItem != nullptr) ? static_cast<const CStrPtrMapItem*>(pItem)->m_pValue : nullptr;
}

unsigned int CStrPtrMap::HashKey(const CString& strKey)
{
	unsigned int nHash = 0;

	// For "ab", 'a' gives 97; then 97 * 17 = 1649, and OR with 98 gives 1651. An empty key hashes
	// to 0.
	for (const tchar* pszChar = strKey; *pszChar != L'\0'; ++pszChar)
		nHash = (nHash * 17) | static_cast<unsigned int>(static_cast<unsigned short>(*pszChar));

	return nHash;
}
