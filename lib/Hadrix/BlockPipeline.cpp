/*
 * Hands numbered blocks from a producer callback to one reader, through slots that are reused in
 * turn. Produce() publishes a block by raising m_nFilled; Next() takes it, and the following
 * Next() gives it back through GiveBack(), which makes room again. Each side works on atomics and
 * takes the lock only to sleep or to wake a sleeper. Start(), Next() and Stop() share plain
 * members such as m_hThread, so they belong on one thread.
 */
#include <Hadrix/BlockPipeline.hpp>
#include <Core/Debug.hpp>

#include <process.h>

CBlockPipeline::CBlockPipeline(int nSlots, Producer fnProduce)
	: m_nSlots(nSlots)
	, m_fnProduce(std::move(fnProduce))
	, m_hThread(NULL)
	, m_nFilled(0)
	, m_nHold(-1)
	, m_bEnded(false)
	, m_bProducerSleeps(false)
	, m_nGivenBack(0)
	, m_bStop(false)
	, m_bReaderSleeps(false)
	, m_nRead(0)
	, m_bReading(false)
{
	// The reader keeps a slot while it reads, so a second one is needed for the producer to work
	// meanwhile.
	ASSERT(nSlots >= 2);

	::InitializeSRWLock(&m_oLock);
	::InitializeConditionVariable(&m_oFilled);
	::InitializeConditionVariable(&m_oFree);
}

CBlockPipeline::~CBlockPipeline()
{
	// The thread uses this object, so it must have ended before the members are destroyed.
	Stop();
}

bool CBlockPipeline::Start()
{
	if (m_hThread != NULL)
		return true;

	if (m_bEnded)
		return false;

	// _beginthreadex, not CreateThread: the producer uses the C run time.
	m_hThread = reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &CBlockPipeline::ThreadProc, this, 0, nullptr));

	return (m_hThread != NULL);
}

bool CBlockPipeline::Started() const
{
	return (m_hThread != NULL);
}

void CBlockPipeline::Stop()
{
	if (m_hThread == NULL)
		return;

	// Set before the wake-up: HasRoom() is true once it is set, so a producer waiting for a slot
	// gets out.
	m_bStop = true;
	WakeIfSleeping(m_bProducerSleeps, m_oFree);

	::WaitForSingleObject(m_hThread, INFINITE);
	::CloseHandle(m_hThread);

	m_hThread = NULL;
	// What the producer left unread is not for the reader: the blocks after it are not there.
	m_bEnded  = true;
	m_pFailure = nullptr;
}

unsigned __stdcall CBlockPipeline::ThreadProc(void* pPipeline)
{
	static_cast<CBlockPipeline*>(pPipeline)->Produce();
	return 0;
}

bool CBlockPipeline::HasRoom() const
{
	// A block still being read takes up room: with 3 slots, 5 filled and 2 given back, 5 - 2 = 3
	// and the producer waits.
	return m_bStop || ( (m_nHold < 0) && (m_nFilled - m_nGivenBack < m_nSlots) );
}

bool CBlockPipeline::HasBlockOrEnd() const
{
	return (m_nFilled > m_nRead) || m_bEnded;
}

template <typename Test>
void CBlockPipeline::WaitUntil(Test fnTest, std::atomic<bool>& rSleeps, CONDITION_VARIABLE& rCondition)
{
	for (int i = 0; i < SPIN_LIMIT; ++i)
	{
		if (fnTest())
			return;

		YieldProcessor();
	}

	// The other thread sees that this one sleeps, or this one sees what the other did.
	::AcquireSRWLockExclusive(&m_oLock);
	// The flag goes up before the next test, while the other thread changes its state before it
	// reads the flag. So at least one of them sees the other, and no wake-up is lost.
	rSleeps = true;

	while (!fnTest())
		::SleepConditionVariableSRW(&rCondition, &m_oLock, INFINITE, 0);

	rSleeps = false;
	::ReleaseSRWLockExclusive(&m_oLock);
}

void CBlockPipeline::WakeIfSleeping(std::atomic<bool>& rSleeps, CONDITION_VARIABLE& rCondition)
{
	if (!rSleeps)
		return;

	// The sleeper holds the lock from its last test until it sleeps.
	::AcquireSRWLockExclusive(&m_oLock);
	::WakeConditionVariable(&rCondition);
	::ReleaseSRWLockExclusive(&m_oLock);
}

void CBlockPipeline::Produce()
{
	for (;;)
	{
		WaitUntil([this] { return HasRoom(); }, m_bProducerSleeps, m_oFree);

		if (m_bStop)
			return;

		const long nBlock = m_nFilled;

		// Starts as END, so a producer that throws is handled like one that has finished.
		Filled             eFilled = END;
		std::exception_ptr pFailure;

		try
		{
			eFilled = m_fnProduce(static_cast<int>(nBlock % m_nSlots));
		}
		catch (...)
		{
			pFailure = std::current_exception();
		}

		if (eFilled == END)
		{
			m_pFailure = pFailure;
			m_bEnded   = true;
			WakeIfSleeping(m_bReaderSleeps, m_oFilled);
			return;
		}

		// Noted before m_nFilled publishes the block. Otherwise the reader could give the block
		// back first, and the late hold would never be cleared.
		if (eFilled == HOLD)
			m_nHold = nBlock;

		m_nFilled = nBlock + 1;
		WakeIfSleeping(m_bReaderSleeps, m_oFilled);
	}
}

int CBlockPipeline::Next()
{
	if (m_hThread == NULL)
		return m_bEnded ? -1 : NextProducedHere();

	// Must come before the wait: with all slots in use, or a block on hold, the producer cannot go
	// on until this one is returned.
	GiveBack();
	WaitUntil([this] { return HasBlockOrEnd(); }, m_bReaderSleeps, m_oFilled);

	// Every block comes before the end.
	if (m_nFilled > m_nRead)
	{
		m_bReading = true;
		return static_cast<int>(m_nRead++ % m_nSlots);
	}

	std::exception_ptr pFailure;

	// Taken out of the member, so the failure is raised once and later calls return -1.
	std::swap(pFailure, m_pFailure);

	if (pFailure)
		std::rethrow_exception(pFailure);

	return -1;
}

void CBlockPipeline::GiveBack()
{
	if (!m_bReading)
		return;

	m_bReading = false;

	// m_nRead is already one past the block being given back.
	if (m_nHold == m_nRead - 1)
		m_nHold = -1;

	m_nGivenBack = m_nRead;
	WakeIfSleeping(m_bProducerSleeps, m_oFree);
}

int CBlockPipeline::NextProducedHere()
{
	GiveBack();

	// Block numbers go on, so that a thread started later goes on after them.
	const long nBlock = m_nFilled;
	const int  nSlot  = static_cast<int>(nBlock % m_nSlots);
	const Filled eFilled = m_fnProduce(nSlot);

	if (eFilled == END)
	{
		m_bEnded = true;
		return -1;
	}

	if (eFilled == HOLD)
		m_nHold = nBlock;

	// Both counts move together, as the block is handed out at once; m_nGivenBack follows at the
	// next call.
	m_nFilled  = nBlock + 1;
	m_nRead    = nBlock + 1;
	m_bReading = true;
	return nSlot;
}
