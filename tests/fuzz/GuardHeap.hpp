#pragma once
// Guard pages for every block the code under test allocates.
//
// The fuzz programs replace the global operator new and delete. While a GuardScope is open on a
// thread, every block operator new hands to that thread ends exactly where a page begins that is
// reserved but never committed: a read or write past the end of any block faults at once, and so
// does one into a freed block larger than 32 KB, whose pages are decommitted (smaller ones are kept
// committed for reuse, as committing costs a system call; a double delete aborts). The Tarvix
// translator turns a fault in the program's own code into Tarvix::StructuredException; a fault
// inside a system library ends the process through the crash handler of Sentinel. Blocks sit at
// their exact end: their alignment is the largest power of two up to 8 that divides their size.
//
// The guarded pool is bounded. A block larger than the per-block limit, or one that no longer
// fits, is refused with std::bad_alloc and remembered, so that a target can report allocation
// without bound; the largest total asked for and alive at once is kept too.

#include <cstddef>

namespace Fuzz
{

class GuardScope
{
public:
	GuardScope();
	~GuardScope();

	// The size of the largest block refused while the scope was open, or 0.
	size_t RefusedBytes() const;
	// The guarded blocks alive when that block was refused.
	size_t BlocksAtRefusal() const;

private:
	GuardScope(const GuardScope&) = delete;
	GuardScope& operator=(const GuardScope&) = delete;
};

// The bytes asked for by the guarded blocks alive now, and the most alive at once since the scope
// began or the peak was last reset.
size_t GuardedBytes();
void ResetGuardedPeak();
size_t GuardedPeak();

// The largest block the guarded pool hands out.
const size_t GUARD_MAX_BLOCK = 32u * 1024u * 1024u;

} // namespace Fuzz
