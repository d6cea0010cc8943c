#pragma once
// The memory of a table's rows: slots of one size, each holding a row object with its fields and
// value block, handed out from large blocks; and the texts of the variable strings loaded into
// those rows. A result of a million rows so costs no allocation per row or text, and no heap
// overhead for each. A freed slot is used again; once the last slot is freed, every block goes
// back to the heap, texts included (they belong to the rows of the store's slots only).

#include <Core/Types.hpp>
#include <cstddef>
#include <vector>

class CRowStore
{
public:
	//! Slots of nSlotSize bytes (a multiple of a pointer's size).
	explicit CRowStore(size_t nSlotSize);
	//! Frees every block, slots still in use included.
	~CRowStore();

	size_t SlotSize() const				{ return m_nSlotSize; }
	//! Slots handed out and not yet freed.
	size_t SlotsInUse() const			{ return m_nSlotsInUse; }

	//! A zeroed slot, aligned as a pointer.
	void* NewSlot();
	//! Takes back a slot of this store.
	void FreeSlot(void* pSlot);

	//! Room for nChars characters, kept until the last slot is freed. A text goes into the current
	//! block while it fits; a long one gets a block of its own.
	tchar* NewText(size_t nChars);

private:
	// A block of slots or of texts.
	struct Block
	{
		unsigned char*	m_pStart;
		unsigned char*	m_pNext;
		unsigned char*	m_pEnd;
	};

	size_t				m_nSlotSize;
	size_t				m_nSlotsInUse;
	std::vector<void*>	m_vSlotBlocks;
	Block				m_oSlots;		//!< Where the next new slot comes from.
	void*				m_pFreeSlots;	//!< Freed slots, each holding the address of the next.
	std::vector<void*>	m_vTextBlocks;
	Block				m_oTexts;		//!< Where the next text goes.

	void Release();
	// A block of nBytes, zeroed for slots.
	static void* AllocateBlock(size_t nBytes, bool bZeroed);

	CRowStore(const CRowStore&) = delete;
	CRowStore& operator=(const CRowStore&) = delete;
};
