// Blocks produced ahead on a thread of their own: every block read once, in order, and not written
// while it is read; nothing produced past a held block until it is given back; a failure raised
// where the block it failed on would have been; the thread ended on request, whatever it is doing.

#include "HadrixTest.hpp"
#include <Hadrix/BlockPipeline.hpp>

#include <atomic>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace
{

// A producer of numbered blocks: each slot holds the number of the block in it.
struct Numbers
{
	explicit Numbers(int nSlots, int nBlocks) : m_vSlots(nSlots, -1), m_nBlocks(nBlocks) {}

	CBlockPipeline::Filled Produce(int nSlot)
	{
		const int nBlock = m_nProduced;

		if (nBlock == m_nFailAt)
			throw std::runtime_error("block " + std::to_string(nBlock));

		if (nBlock >= m_nBlocks)
			return CBlockPipeline::END;

		++m_nStarted;

		if (m_nProducerSleep > 0)
			::Sleep(m_nProducerSleep);

		m_vSlots[nSlot] = nBlock;
		++m_nProduced;
		return m_setHold.count(nBlock) ? CBlockPipeline::HOLD : CBlockPipeline::MORE;
	}

	std::unique_ptr<CBlockPipeline> Pipeline()
	{
		return std::unique_ptr<CBlockPipeline>(new CBlockPipeline(static_cast<int>(m_vSlots.size()),
			[this](int nSlot) { return Produce(nSlot); }));
	}

	std::vector<int> m_vSlots;
	int              m_nBlocks;
	std::atomic<int> m_nStarted{ 0 };
	std::atomic<int> m_nProduced{ 0 };
	int              m_nFailAt = -1;
	int              m_nProducerSleep = 0;
	std::set<int>    m_setHold;
};

struct OrderCase
{
	int  m_nSlots;
	int  m_nBlocks;
	int  m_nStartAfter;     // blocks read before the thread starts; -1: never
	int  m_nProducerSleep;  // ms per block
	int  m_nReaderSleep;    // ms per block
	bool m_bHoldSome;
};

class BlockPipelineOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(BlockPipelineOrder, ReadsEveryBlockOnceInOrderAndUntouchedWhileRead)
{
	const OrderCase& c = GetParam();
	Numbers oNumbers(c.m_nSlots, c.m_nBlocks);

	oNumbers.m_nProducerSleep = c.m_nProducerSleep;

	if (c.m_bHoldSome)
		oNumbers.m_setHold = { 0, 3, 4, c.m_nBlocks - 1 };

	std::unique_ptr<CBlockPipeline> pPipeline = oNumbers.Pipeline();

	for (int nBlock = 0; nBlock < c.m_nBlocks; ++nBlock)
	{
		if (nBlock == c.m_nStartAfter)
		{
			ASSERT_TRUE(pPipeline->Start());
		}

		const int nSlot = pPipeline->Next();

		ASSERT_GE(nSlot, 0) << "block " << nBlock;
		ASSERT_LT(nSlot, c.m_nSlots);
		EXPECT_EQ(nBlock, oNumbers.m_vSlots[nSlot]);

		if (c.m_nReaderSleep > 0)
			::Sleep(c.m_nReaderSleep);

		// The producer writes no slot the reader holds.
		EXPECT_EQ(nBlock, oNumbers.m_vSlots[nSlot]) << "block " << nBlock;
	}

	EXPECT_EQ(-1, pPipeline->Next());
	EXPECT_EQ(-1, pPipeline->Next());
	EXPECT_EQ(c.m_nStartAfter >= 0, pPipeline->Started());
	EXPECT_EQ(c.m_nBlocks, oNumbers.m_nProduced.load());
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockPipelineOrder, ::testing::Values(
	OrderCase{ 2, 200, 0, 0, 0, false },
	OrderCase{ 2, 200, 4, 0, 0, true },
	OrderCase{ 3, 100, 1, 0, 1, false },     // the reader slower: the ring fills
	OrderCase{ 8, 100, 4, 0, 1, true },
	OrderCase{ 8, 40, 0, 1, 0, false },      // the producer slower: the reader waits
	OrderCase{ 3, 40, 2, 1, 0, true },
	OrderCase{ 4, 30, -1, 0, 0, true },      // never started: all produced by the reader
	OrderCase{ 2, 1, 0, 0, 0, false },
	OrderCase{ 2, 0, -1, 0, 0, false }));

TEST(BlockPipeline, ProducesNothingPastAHeldBlockUntilItIsGivenBack)
{
	Numbers oNumbers(8, 20);

	oNumbers.m_setHold = { 5 };

	std::unique_ptr<CBlockPipeline> pPipeline = oNumbers.Pipeline();

	ASSERT_TRUE(pPipeline->Start());

	for (int nBlock = 0; nBlock <= 5; ++nBlock)
		ASSERT_EQ(nBlock, oNumbers.m_vSlots[pPipeline->Next()]);

	// Time enough to fill the ring, had the hold not stopped the producer.
	::Sleep(100);
	EXPECT_EQ(6, oNumbers.m_nProduced.load());

	for (int nBlock = 6; nBlock < 20; ++nBlock)
		ASSERT_EQ(nBlock, oNumbers.m_vSlots[pPipeline->Next()]);

	EXPECT_EQ(-1, pPipeline->Next());
}

TEST(BlockPipeline, AFailureIsRaisedAfterTheBlocksBeforeItAndEndsTheBlocks)
{
	for (const bool bThread : { true, false })
	{
		Numbers oNumbers(4, 50);

		oNumbers.m_nFailAt = 7;

		std::unique_ptr<CBlockPipeline> pPipeline = oNumbers.Pipeline();

		if (bThread)
		{
			ASSERT_TRUE(pPipeline->Start());
		}

		for (int nBlock = 0; nBlock < 7; ++nBlock)
		{
			// Time for the producer to reach the failure before the blocks before it are read.
			::Sleep(bThread ? 5 : 0);
			ASSERT_EQ(nBlock, oNumbers.m_vSlots[pPipeline->Next()]) << "thread " << bThread;
		}

		try
		{
			pPipeline->Next();
			ADD_FAILURE() << "no failure, thread " << bThread;
		}
		catch (const std::runtime_error& e)
		{
			EXPECT_STREQ("block 7", e.what());
		}

		EXPECT_EQ(7, oNumbers.m_nProduced.load());

		if (bThread)
		{
			EXPECT_EQ(-1, pPipeline->Next());
		}
	}
}

TEST(BlockPipeline, StopEndsTheThreadWhileItProducesOrWaits)
{
	// Waiting for a free slot: the reader has taken nothing of a full ring.
	{
		Numbers oNumbers(3, 1000);
		std::unique_ptr<CBlockPipeline> pPipeline = oNumbers.Pipeline();

		ASSERT_TRUE(pPipeline->Start());

		for (int i = 0; (i < 500) && (oNumbers.m_nProduced.load() < 3); ++i)
			::Sleep(10);

		// Time to overfill the ring, had the producer not waited.
		::Sleep(50);
		pPipeline->Stop();
		EXPECT_EQ(3, oNumbers.m_nProduced.load());
		EXPECT_FALSE(pPipeline->Started());
		EXPECT_EQ(-1, pPipeline->Next());
	}

	// In the middle of a block: Stop waits for it, and no block follows it.
	{
		Numbers oNumbers(3, 1000);

		oNumbers.m_nProducerSleep = 100;

		std::unique_ptr<CBlockPipeline> pPipeline = oNumbers.Pipeline();

		ASSERT_TRUE(pPipeline->Start());
		ASSERT_EQ(0, oNumbers.m_vSlots[pPipeline->Next()]);
		pPipeline.reset();
		// The block begun when Stop came was finished, and none begun after it.
		EXPECT_EQ(oNumbers.m_nStarted.load(), oNumbers.m_nProduced.load());
		EXPECT_LE(oNumbers.m_nProduced.load(), 3);
	}
}

} // namespace
