#include "GuardHeap.hpp"
#include <cstdlib>
#include <new>
#include <windows.h>

// The fuzz programs link with --allow-multiple-definition so that these operators, which come
// first, replace the counting ones of the core library's diagnostic build.

namespace
{

const size_t PAGE = 4096;
const size_t POOL_PAGES = 65536;	// 256 MB of address space

// The state of each page of the pool: free, or the first page of a block (holding the block's
// page count, guard page included), or another page of a block.
enum { PAGE_FREE = 0, PAGE_FIRST = 1, PAGE_OTHER = 2 };

unsigned char* s_pPool = nullptr;
unsigned char  s_aState[POOL_PAGES];
unsigned int   s_aPages[POOL_PAGES];
size_t         s_aBytes[POOL_PAGES];		// the size asked for, at a block's first page
size_t         s_nCursor = 0;
size_t         s_nLiveBytes = 0;
size_t         s_nPeakBytes = 0;
size_t         s_nLiveBlocks = 0;
size_t         s_nRefused = 0;
size_t         s_nBlocksAtRefusal = 0;
volatile LONG  s_nLock = 0;

// Freed blocks of up to CACHED_PAGES data pages stay committed and are handed out again, last
// freed first: committing and decommitting pages costs a system call each, twenty times what the
// rest of a small input costs. Their guard pages stay reserved, so over-reads still fault; a use
// after free is caught for larger blocks, whose pages are decommitted.
const size_t CACHED_PAGES = 8;
const size_t CACHE_SLOTS = 2048;

size_t s_aCache[CACHED_PAGES + 1][CACHE_SLOTS];
size_t s_anCached[CACHED_PAGES + 1];

// The thread whose allocations are guarded, 0 for none.
volatile DWORD s_nGuardedThread = 0;

class Lock
{
public:
	Lock()  { while (InterlockedCompareExchange(&s_nLock, 1, 0) != 0) Sleep(0); }
	~Lock() { InterlockedExchange(&s_nLock, 0); }
};

bool InPool(const void* p)
{
	const unsigned char* pByte = static_cast<const unsigned char*>(p);

	return (s_pPool != nullptr) && (pByte >= s_pPool) && (pByte < s_pPool + POOL_PAGES * PAGE);
}

size_t Alignment(size_t nSize)
{
	size_t nAlign = nSize & (~nSize + 1);

	return (nAlign == 0 || nAlign > 8) ? 8 : nAlign;
}

// The first run of nCount free pages starting between nFrom and nTo, or POOL_PAGES.
size_t FindFreeRun(size_t nFrom, size_t nTo, size_t nCount)
{
	size_t nFirst = nFrom;

	while ((nFirst < nTo) && (nFirst + nCount <= POOL_PAGES))
	{
		size_t i = 0;

		while ((i < nCount) && (s_aState[nFirst + i] == PAGE_FREE))
			++i;

		if (i == nCount)
			return nFirst;

		nFirst += i + 1;
	}

	return POOL_PAGES;
}

void Refuse(size_t nBytes)
{
	if (nBytes > s_nRefused)
	{
		s_nRefused = nBytes;
		s_nBlocksAtRefusal = s_nLiveBlocks;
	}
}

void* GuardedAlloc(size_t nSize)
{
	Lock oLock;

	if (s_pPool == nullptr)
	{
		s_pPool = static_cast<unsigned char*>(VirtualAlloc(nullptr, POOL_PAGES * PAGE, MEM_RESERVE, PAGE_NOACCESS));

		if (s_pPool == nullptr)
			return nullptr;
	}

	const size_t nBytes = (nSize == 0) ? 1 : nSize;

	if (nBytes > Fuzz::GUARD_MAX_BLOCK)
	{
		Refuse(nBytes);
		return nullptr;
	}

	const size_t nDataPages = (nBytes + PAGE - 1) / PAGE;
	const size_t nPages = nDataPages + 1;	// the guard page stays reserved
	// At the very end of the committed pages, aligned for what the size can hold.
	const size_t nOffset = (nDataPages * PAGE - nBytes) & ~(Alignment(nBytes) - 1);

	if ((nDataPages <= CACHED_PAGES) && (s_anCached[nDataPages] > 0))
	{
		const size_t nFirst = s_aCache[nDataPages][--s_anCached[nDataPages]];

		s_aState[nFirst] = PAGE_FIRST;
		s_aBytes[nFirst] = nBytes;
		s_nLiveBytes += nBytes;
		++s_nLiveBlocks;

		if (s_nLiveBytes > s_nPeakBytes)
			s_nPeakBytes = s_nLiveBytes;

		return s_pPool + nFirst * PAGE + nOffset;
	}

	// First fit from the cursor on, then from the start: freed pages are reused as late as
	// possible, so a use after free faults for a long while.
	size_t nFirst = FindFreeRun(s_nCursor, POOL_PAGES, nPages);

	if (nFirst == POOL_PAGES)
		nFirst = FindFreeRun(0, s_nCursor, nPages);

	if (nFirst != POOL_PAGES)
	{
		unsigned char* pBlock = s_pPool + nFirst * PAGE;

		// Committing fails once the pool is split into more pieces than the system keeps.
		if (VirtualAlloc(pBlock, nDataPages * PAGE, MEM_COMMIT, PAGE_READWRITE) == nullptr)
		{
			Refuse(nBytes);
			return nullptr;
		}

		s_aState[nFirst] = PAGE_FIRST;
		s_aPages[nFirst] = static_cast<unsigned int>(nPages);
		s_aBytes[nFirst] = nBytes;

		for (size_t i = 1; i < nPages; ++i)
			s_aState[nFirst + i] = PAGE_OTHER;

		s_nCursor = nFirst + nPages;
		s_nLiveBytes += nBytes;
		++s_nLiveBlocks;

		if (s_nLiveBytes > s_nPeakBytes)
			s_nPeakBytes = s_nLiveBytes;

		return pBlock + nOffset;
	}

	Refuse(nBytes);

	return nullptr;
}

void GuardedFree(void* p)
{
	Lock oLock;

	const size_t nFirst = static_cast<size_t>(static_cast<unsigned char*>(p) - s_pPool) / PAGE;

	if (s_aState[nFirst] != PAGE_FIRST)
		abort();	// not the start of a guarded block: a bad or double delete

	const size_t nPages = s_aPages[nFirst];
	const size_t nDataPages = nPages - 1;

	s_nLiveBytes -= s_aBytes[nFirst];
	--s_nLiveBlocks;

	if ((nDataPages <= CACHED_PAGES) && (s_anCached[nDataPages] < CACHE_SLOTS))
	{
		// Kept committed for the next block of this many pages; marked cached, not first.
		s_aState[nFirst] = PAGE_OTHER;
		s_aCache[nDataPages][s_anCached[nDataPages]++] = nFirst;
		return;
	}

	VirtualFree(s_pPool + nFirst * PAGE, nDataPages * PAGE, MEM_DECOMMIT);

	for (size_t i = 0; i < nPages; ++i)
		s_aState[nFirst + i] = PAGE_FREE;
}

void* Allocate(size_t nSize)
{
	if ((s_nGuardedThread != 0) && (GetCurrentThreadId() == s_nGuardedThread))
		return GuardedAlloc(nSize);

	return malloc((nSize != 0) ? nSize : 1);
}

void* AllocateOrThrow(size_t nSize)
{
	void* p = Allocate(nSize);

	if (p == nullptr)
		throw std::bad_alloc();

	return p;
}

void Release(void* p) noexcept
{
	if (p == nullptr)
		return;

	if (InPool(p))
		GuardedFree(p);
	else
		free(p);
}

} // namespace

namespace Fuzz
{

GuardScope::GuardScope()
{
	Lock oLock;

	s_nGuardedThread = GetCurrentThreadId();
	s_nPeakBytes = s_nLiveBytes;
	s_nRefused = 0;
}

size_t GuardedBytes()
{
	return s_nLiveBytes;
}

size_t GuardScope::BlocksAtRefusal() const
{
	return s_nBlocksAtRefusal;
}

void ResetGuardedPeak()
{
	Lock oLock;

	s_nPeakBytes = s_nLiveBytes;
}

size_t GuardedPeak()
{
	return s_nPeakBytes;
}

GuardScope::~GuardScope()
{
	s_nGuardedThread = 0;
}

size_t GuardScope::RefusedBytes() const
{
	return s_nRefused;
}

} // namespace Fuzz

void* operator new(size_t nSize)
{
	return AllocateOrThrow(nSize);
}

void* operator new[](size_t nSize)
{
	return AllocateOrThrow(nSize);
}

void* operator new(size_t nSize, const std::nothrow_t&) noexcept
{
	return Allocate(nSize);
}

void* operator new[](size_t nSize, const std::nothrow_t&) noexcept
{
	return Allocate(nSize);
}

void operator delete(void* p) noexcept
{
	Release(p);
}

void operator delete[](void* p) noexcept
{
	Release(p);
}

void operator delete(void* p, size_t) noexcept
{
	Release(p);
}

void operator delete[](void* p, size_t) noexcept
{
	Release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
	Release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
	Release(p);
}
