#pragma once
// Blocks produced on a thread of their own while the blocks before them are read: a ring of slots
// that a producer fills, in order, and one reader takes, in the same order. The producer's work
// for the next block overlaps the reader's work on the last one.
//
// Until Start() is called, and when the system has no thread for it, the reader's Next() produces
// each block itself, on its own thread; what it reads is the same either way.

#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>

class CBlockPipeline
{
public:
	// What the producer made of a slot.
	enum Filled
	{
		MORE,   // a block, and more may follow
		HOLD,   // a block that must be read before the next one is produced
		END     // no block: the end of what there is
	};

	// Fills the slot with the next block. An exception is raised by the Next() that reaches the
	// block it failed on, after every block before it was read; nothing is produced after it.
	using Producer = std::function<Filled(int nSlot)>;

	CBlockPipeline(int nSlots, Producer fnProduce);
	~CBlockPipeline();

	// Produces the coming blocks on a thread of its own. False when the system has none: the
	// blocks are then produced by Next().
	bool Start();
	bool Started() const;

	// The slot of the next block, once it is filled; -1 at the end. The slot returned before is
	// the producer's again.
	int Next();

	// Ends the producer's thread, waiting for the block it is producing.
	void Stop();

	// How long a thread spins for the other before it sleeps: about 50 microseconds, longer than
	// most blocks take. Under Wine a wake-up costs more than a block.
	static const int SPIN_LIMIT = 2048;

private:
	// The reader and the producer each count the blocks they have seen; each waits for the other's
	// count, spinning a while before it sleeps, and wakes the other only when it sleeps.
	const int          m_nSlots;
	Producer           m_fnProduce;
	HANDLE             m_hThread;
	SRWLOCK            m_oLock;       // Held by a thread going to sleep, and by the thread waking it.
	CONDITION_VARIABLE m_oFilled;     // The reader sleeps on it for a block.
	CONDITION_VARIABLE m_oFree;       // The producer sleeps on it for a free slot.
	// Written by the producer; each thread's members on cache lines of their own.
	alignas(64) std::atomic<long> m_nFilled;   // Blocks produced; block k is in slot k % m_nSlots.
	std::atomic<long>  m_nHold;       // A produced HOLD block not yet given back, or -1.
	std::atomic<bool>  m_bEnded;      // The producer has finished: the end, or a failure.
	std::atomic<bool>  m_bProducerSleeps;
	std::exception_ptr m_pFailure;    // Set before m_bEnded.

	// Written by the reader.
	alignas(64) std::atomic<long> m_nGivenBack;  // Blocks the reader has read and given back.
	std::atomic<bool>  m_bStop;
	std::atomic<bool>  m_bReaderSleeps;
	long               m_nRead;       // Blocks the reader has taken.
	bool               m_bReading;    // The reader holds block m_nRead - 1.

	static unsigned __stdcall ThreadProc(void* pPipeline);
	void Produce();
	bool HasRoom() const;
	bool HasBlockOrEnd() const;
	// Spins, then sleeps on the condition variable, until the test holds.
	template <typename Test>
	void WaitUntil(Test fnTest, std::atomic<bool>& rSleeps, CONDITION_VARIABLE& rCondition);
	void WakeIfSleeping(std::atomic<bool>& rSleeps, CONDITION_VARIABLE& rCondition);
	void GiveBack();
	int NextProducedHere();

	CBlockPipeline(const CBlockPipeline&) = delete;
	CBlockPipeline& operator=(const CBlockPipeline&) = delete;
};
