#include <Hadrix/RowStore.hpp>
#include <Core/Debug.hpp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// Slot blocks grow with the table, from a few slots to about a megabyte: a small table takes
// little, a large one wastes at most one block's unused end.
const size_t FIRST_SLOTS = 8;
const size_t MAX_BLOCK_BYTES = 1024 * 1024;
// Text blocks, and the longest text that shares one.
const size_t TEXT_BLOCK_BYTES = 256 * 1024;
const size_t MAX_SHARED_TEXT_BYTES = 4 * 1024;

} // namespace

CRowStore::CRowStore(size_t nSlotSize)
	: m_nSlotSize(nSlotSize)
	, m_nSlotsInUse(0)
	, m_oSlots{ nullptr, nullptr, nullptr }
	, m_pFreeSlots(nullptr)
	, m_oTexts{ nullptr, nullptr, nullptr }
{
	ASSERT((nSlotSize >= sizeof(void*)) && ((nSlotSize % sizeof(void*)) == 0));
}

CRowStore::~CRowStore()
{
	Release();
}

void* CRowStore::AllocateBlock(size_t nBytes, bool bZeroed)
{
	void* pBlock = bZeroed ? calloc(1, nBytes) : malloc(nBytes);

	if (pBlock == nullptr)
		throw std::bad_alloc();

	return pBlock;
}

void* CRowStore::NewSlot()
{
	void* pSlot = nullptr;

	if (m_pFreeSlots != nullptr)
	{
		pSlot = m_pFreeSlots;
		m_pFreeSlots = *static_cast<void**>(pSlot);
		memset(pSlot, 0, m_nSlotSize);
	}
	else
	{
		if (m_oSlots.m_pNext == m_oSlots.m_pEnd)
		{
			// Each block as large as all before it, up to the limit, and at least one slot.
			size_t nSlots = FIRST_SLOTS;

			for (size_t i = 0; (i < m_vSlotBlocks.size()) && (nSlots * m_nSlotSize < MAX_BLOCK_BYTES); ++i)
				nSlots *= 2;

			if (nSlots * m_nSlotSize > MAX_BLOCK_BYTES)
				nSlots = (MAX_BLOCK_BYTES / m_nSlotSize > 0) ? MAX_BLOCK_BYTES / m_nSlotSize : 1;

			m_vSlotBlocks.reserve(m_vSlotBlocks.size() + 1);

			unsigned char* pBlock = static_cast<unsigned char*>(AllocateBlock(nSlots * m_nSlotSize, true));

			m_vSlotBlocks.push_back(pBlock);
			m_oSlots = Block{ pBlock, pBlock, pBlock + nSlots * m_nSlotSize };
		}

		// The block is zeroed and this slot never used.
		pSlot = m_oSlots.m_pNext;
		m_oSlots.m_pNext += m_nSlotSize;
	}

	++m_nSlotsInUse;
	return pSlot;
}

void CRowStore::FreeSlot(void* pSlot)
{
	ASSERT((pSlot != nullptr) && (m_nSlotsInUse > 0));

	*static_cast<void**>(pSlot) = m_pFreeSlots;
	m_pFreeSlots = pSlot;

	if (--m_nSlotsInUse == 0)
		Release();
}

tchar* CRowStore::NewText(size_t nChars)
{
	if (nChars > (SIZE_MAX / 2) / sizeof(tchar))
		throw std::bad_alloc();

	const size_t nBytes = nChars * sizeof(tchar);

	if (nBytes > MAX_SHARED_TEXT_BYTES)
	{
		m_vTextBlocks.reserve(m_vTextBlocks.size() + 1);

		void* pBlock = AllocateBlock(nBytes, false);

		m_vTextBlocks.push_back(pBlock);
		return static_cast<tchar*>(pBlock);
	}

	if (static_cast<size_t>(m_oTexts.m_pEnd - m_oTexts.m_pNext) < nBytes)
	{
		m_vTextBlocks.reserve(m_vTextBlocks.size() + 1);

		unsigned char* pBlock = static_cast<unsigned char*>(AllocateBlock(TEXT_BLOCK_BYTES, false));

		m_vTextBlocks.push_back(pBlock);
		m_oTexts = Block{ pBlock, pBlock, pBlock + TEXT_BLOCK_BYTES };
	}

	tchar* pszText = reinterpret_cast<tchar*>(m_oTexts.m_pNext);

	m_oTexts.m_pNext += nBytes;
	return pszText;
}

void CRowStore::Release()
{
	for (void* pBlock : m_vSlotBlocks)
		free(pBlock);

	for (void* pBlock : m_vTextBlocks)
		free(pBlock);

	m_vSlotBlocks.clear();
	m_vTextBlocks.clear();
	m_vSlotBlocks.shrink_to_fit();
	m_vTextBlocks.shrink_to_fit();
	m_oSlots = Block{ nullptr, nullptr, nullptr };
	m_oTexts = Block{ nullptr, nullptr, nullptr };
	m_pFreeSlots = nullptr;
	m_nSlotsInUse = 0;
}
