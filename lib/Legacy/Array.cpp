/*
 * Keeps items as raw bytes in one malloc() block that Reserve() enlarges, so the address of an
 * item is valid only until a call grows the array or frees the block. Add() goes through Insert(),
 * which calls Reserve() before it shifts anything. Copying, assignment and destruction share
 * RemoveAll(), which relies on the block being null or owned by this array. Running out of memory
 * raises std::bad_alloc.
 */
#include <Legacy/Array.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

//! Whether pItem points into the block of nBytes bytes at pData.
bool PointsInto(const void* pItem, const unsigned char* pData, size_t nBytes)
{
	const unsigned char* pByte = static_cast<const unsigned char*>(pItem);

	return (pData != nullptr) && (pByte >= pData) && (pByte < pData + nBytes);
}

}

CArray::CArray(int nItemSize)
	: m_pData(nullptr)
	, m_nSize(0)
	, m_nAllocSize(0)
	, m_nItemSize(nItemSize)
{
	ASSERT(nItemSize > 0);
}

CArray::CArray(const CArray& oArray)
	: m_pData(nullptr)
	, m_nSize(0)
	, m_nAllocSize(0)
	, m_nItemSize(oArray.m_nItemSize)
{
	// operator=() starts with RemoveAll(), so the block pointer must already be null here.
	operator=(oArray);
}

CArray& CArray::operator=(const CArray& oArray)
{
	if (&oArray == this)
		return *this;

	// Leaves the array empty but consistent if the allocation below throws.
	RemoveAll();

	m_nItemSize = oArray.m_nItemSize;

	if (oArray.m_nAllocSize > 0)
	{
		const size_t nBytes = static_cast<size_t>(oArray.m_nAllocSize) * m_nItemSize;

		m_pData = static_cast<unsigned char*>(std::malloc(nBytes));

		if (m_pData == nullptr)
			throw std::bad_alloc();

		std::memcpy(m_pData, oArray.m_pData, nBytes);

		m_nAllocSize = oArray.m_nAllocSize;
		m_nSize      = oArray.m_nSize;
	}

	return *this;
}

CArray::~CArray()
{
	RemoveAll();
}

void CArray::Reserve(int nItems)
{
	if (m_nAllocSize >= nItems)
		return;

	// The capacity is the smallest multiple of 4 not below the count; it must also fit the
	// 32-bit size and the address space.
	if ( (nItems > INT_MAX - 3) || (static_cast<size_t>(nItems) > SIZE_MAX / m_nItemSize) )
		throw std::bad_alloc();

	// Adding 3 and clearing the low two bits rounds up: 5 becomes 8, 8 stays 8.
	const int    nAllocSize = (nItems + 3) & ~3;
	const size_t nBytes     = static_cast<size_t>(nAllocSize) * m_nItemSize;

	// Rounding can add up to three items beyond the count tested above, so the product is checked
	// again by division.
	if (nBytes / m_nItemSize != static_cast<size_t>(nAllocSize))
		throw std::bad_alloc();

	// Held in a local because a failed realloc() leaves the old block allocated, and m_pData must
	// still own it.
	void* pData = std::realloc(m_pData, nBytes);

	if (pData == nullptr)
		throw std::bad_alloc();

	m_pData      = static_cast<unsigned char*>(pData);
	m_nAllocSize = nAllocSize;
}

void* CArray::At(int nIndex) const
{
	ASSERT( (nIndex >= 0) && (nIndex < m_nSize) );

	return m_pData + static_cast<size_t>(nIndex) * m_nItemSize;
}

void CArray::Set(int nIndex, const void* pItem)
{
	ASSERT( (nIndex >= 0) && (nIndex < m_nSize) );
	ASSERT(pItem != nullptr);

	if ( (nIndex < 0) || (nIndex >= m_nSize) || (pItem == nullptr) )
		return;

	// The item may be one of our own.
	std::memmove(At(nIndex), pItem, m_nItemSize);
}

int CArray::Add(const void* pItem)
{
	ASSERT(pItem != nullptr);

	if (pItem == nullptr)
		return -1;

	Insert(m_nSize, pItem);

	return m_nSize - 1;
}

void CArray::Insert(int nIndex, const void* pItem)
{
	ASSERT( (nIndex >= 0) && (nIndex <= m_nSize) );
	ASSERT(pItem != nullptr);

	if ( (nIndex < 0) || (nIndex > m_nSize) || (pItem == nullptr) )
		return;

	// An item taken from this array must survive the reallocation and the move below, so keep
	// its position rather than its address.
	const bool   bOwnItem = PointsInto(pItem, m_pData, static_cast<size_t>(m_nAllocSize) * m_nItemSize);
	const size_t nOffset  = bOwnItem ? static_cast<const unsigned char*>(pItem) - m_pData : 0;

	Reserve(m_nSize + 1);

	// Computed only after Reserve(), which may move the block.
	unsigned char* pSlot  = m_pData + static_cast<size_t>(nIndex) * m_nItemSize;
	const size_t   nAfter = static_cast<size_t>(m_nSize - nIndex) * m_nItemSize;

	std::memmove(pSlot + m_nItemSize, pSlot, nAfter);

	if (bOwnItem)
	{
		// With 4-byte items, inserting item 2 at index 0 turns offset 8 into 12, where the shift
		// has put it.
		size_t nSource = nOffset;

		// Items at or after the insertion point have moved up one slot.
		if (nSource >= static_cast<size_t>(nIndex) * m_nItemSize)
			nSource += m_nItemSize;

		pItem = m_pData + nSource;
	}

	std::memmove(pSlot, pItem, m_nItemSize);

	++m_nSize;
}

void CArray::Delete(int nIndex)
{
	ASSERT( (nIndex >= 0) && (nIndex < m_nSize) );

	if ( (nIndex < 0) || (nIndex >= m_nSize) )
		return;

	unsigned char* pSlot  = m_pData + static_cast<size_t>(nIndex) * m_nItemSize;
	const size_t   nAfter = static_cast<size_t>(m_nSize - nIndex - 1) * m_nItemSize;

	// The ranges overlap, hence memmove(). The vacated last slot keeps its old bytes.
	std::memmove(pSlot, pSlot + m_nItemSize, nAfter);

	--m_nSize;
}

void CArray::RemoveAll()
{
	std::free(m_pData);

	m_pData      = nullptr;
	m_nSize      = 0;
	m_nAllocSize = 0;
}

void CArray::Sort(PFNCOMPARE pfnCompare)
{
	ASSERT(pfnCompare != nullptr);

	// The size test also keeps a null block away from qsort(), which need not preserve the order
	// of equal items.
	if ( (m_nSize > 1) && (pfnCompare != nullptr) )
		std::qsort(m_pData, m_nSize, m_nItemSize, pfnCompare);
}
