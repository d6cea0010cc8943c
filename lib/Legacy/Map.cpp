#include <Legacy/Map.hpp>

#include <cstdlib>
#include <new>

namespace
{

//! The bucket counts Reserve() chooses from; the first is the count of a new map.
const int s_aiSizes[] = { 3, 7, 17, 31, 61, 127, 257, 509, 1021, 2053, 4093, 8191, 16381, 32771, 65537 };

const int s_nSizes = sizeof(s_aiSizes) / sizeof(s_aiSizes[0]);

}

CMap::CMap()
	: m_iSize(s_aiSizes[0])
	, m_pMap(nullptr)
	, m_iCount(0)
{
}

CMap::~CMap()
{
	RemoveAll();
}

void CMap::Reserve(int nItems)
{
	ASSERT(m_pMap == nullptr);
	ASSERT( (nItems >= 0) && (nItems <= MAX_RESERVE) );

	// The bucket of every stored item depends on the count.
	if (m_pMap != nullptr)
		return;

	const int nMinimum = nItems / 4;

	// The smallest candidate from 7 upwards not below the minimum; the largest when none is.
	int i = 1;

	while ( (i < s_nSizes - 1) && (s_aiSizes[i] < nMinimum) )
		++i;

	m_iSize = s_aiSizes[i];
}

void CMap::Add(CMapItem* pItem)
{
	ASSERT(pItem != nullptr);

	if (pItem == nullptr)
		return;

	if (m_pMap == nullptr)
	{
		m_pMap = static_cast<CMapItem**>(std::calloc(m_iSize, sizeof(CMapItem*)));

		if (m_pMap == nullptr)
			throw std::bad_alloc();
	}

	CMapItem** ppLink = &m_pMap[Bucket(*pItem)];
	CMapItem** ppEqual = ppLink;

	while ( (*ppEqual != nullptr) && (**ppEqual != *pItem) )
		ppEqual = &(*ppEqual)->m_pNext;

	// No two stored items may be equal: an equal one is replaced by the new item.
	ASSERT(*ppEqual == nullptr);

	if (*ppEqual != nullptr)
	{
		CMapItem* pStored = *ppEqual;

		if (pStored != pItem)
		{
			pItem->m_pNext = pStored->m_pNext;
			*ppEqual = pItem;
			delete pStored;
		}

		return;
	}

	pItem->m_pNext = *ppLink;
	*ppLink = pItem;

	++m_iCount;
}

void CMap::Remove(const CMapItem& oItem)
{
	ASSERT(m_pMap != nullptr);

	if (m_pMap == nullptr)
		return;

	for (CMapItem** ppItem = &m_pMap[Bucket(oItem)]; *ppItem != nullptr; ppItem = &(*ppItem)->m_pNext)
	{
		CMapItem* pStored = *ppItem;

		if (*pStored != oItem)
			continue;

		*ppItem = pStored->m_pNext;
		delete pStored;

		if (--m_iCount == 0)
		{
			std::free(m_pMap);
			m_pMap = nullptr;
		}

		return;
	}

	ASSERT(false);		// No equal item is stored.
}

CMapItem* CMap::Find(const CMapItem& oItem) const
{
	if (m_pMap == nullptr)
		return nullptr;

	for (CMapItem* pStored = m_pMap[Bucket(oItem)]; pStored != nullptr; pStored = pStored->m_pNext)
	{
		if (*pStored == oItem)
			return pStored;
	}

	return nullptr;
}

void CMap::RemoveAll()
{
	if (m_pMap != nullptr)
	{
		for (int i = 0; i < m_iSize; ++i)
		{
			CMapItem* pItem = m_pMap[i];

			while (pItem != nullptr)
			{
				CMapItem* pNext = pItem->m_pNext;

				delete pItem;
				pItem = pNext;
			}
		}

		std::free(m_pMap);
	}

	m_pMap   = nullptr;
	m_iCount = 0;
}

int CMap::Bucket(const CMapItem& oItem) const
{
	return static_cast<int>(oItem.HashKey() % static_cast<unsigned int>(m_iSize));
}
