/*
 * Exercises a hash map that owns heap-allocated items and chains those that fall into the same
 * bucket. TestItem separates identity from hash, and TestMap opens up the bucket state, so a test
 * can force collisions and see when the bucket array exists. Expected assertion counts go through
 * AssertCounter::Expected, because release builds report none. The live-item counter is shared by
 * the tests and never reset, so each test has to leave no item behind; the maps' destructors see
 * to that.
 */
#include <Legacy/Map.hpp>

#include <gtest/gtest.h>
#include <vector>

#include "AssertCounter.hpp"

namespace
{

// An item whose hash key is chosen by the test, so chains can be built at will; counts the live
// instances to show which items the map deletes.
class TestItem : public CMapItem
{
public:
	TestItem(int nKey, unsigned int nHash)
		: m_nKey(nKey), m_nHash(nHash)
	{ ++s_nLive; }

	~TestItem() override
	{ --s_nLive; }

	unsigned int HashKey() const override
	{ return m_nHash; }

	// Compares the key alone, not the hash. The cast requires that the map holds nothing but
	// TestItem objects.
	bool operator==(const CMapItem& oItem) const override
	{ return m_nKey == static_cast<const TestItem&>(oItem).m_nKey; }

	int				m_nKey;
	unsigned int	m_nHash;

	static inline int s_nLive = 0;
};

// Exposes the bucket array.
class TestMap : public CMap
{
public:
	bool HasBucketArray() const		{ return m_pMap != nullptr; }
	int BucketOf(const CMapItem& oItem) const	{ return Bucket(oItem); }

	TestItem* Find(int nKey, unsigned int nHash) const
	{
		// The probe is a temporary that dies with this statement, so lookups leave s_nLive
		// unchanged.
		return static_cast<TestItem*>(CMap::Find(TestItem(nKey, nHash)));
	}
};

}

TEST(Map, NewMapHasThreeBucketsAndNoArray)
{
	TestMap oMap;

	EXPECT_EQ(oMap.BucketCount(), 3);
	EXPECT_EQ(oMap.Count(), 0);
	EXPECT_FALSE(oMap.HasBucketArray());

	// A lookup must cope with the missing array and must not create it.
	EXPECT_EQ(oMap.Find(1, 1), nullptr);
	EXPECT_FALSE(oMap.HasBucketArray());

	oMap.Add(new TestItem(1, 1));
	EXPECT_TRUE(oMap.HasBucketArray());
	EXPECT_EQ(oMap.BucketCount(), 3);
	EXPECT_EQ(oMap.Count(), 1);
}

TEST(Map, ReserveChoosesTheSmallestFittingBucketCount)
{
	struct Case { int nItems; int nBuckets; };

	// The pairs straddle each step: the bucket count is the smallest available one not below
	// nItems / 4, rounded down. 31 / 4 = 7 fits 7 buckets, while 32 / 4 = 8 needs 17.
	const Case aoCases[] =
	{
		{ 0, 7 }, { 31, 7 }, { 32, 17 }, { 71, 17 }, { 72, 31 }, { 127, 31 }, { 128, 61 },
		{ 247, 61 }, { 248, 127 }, { 4000, 1021 }, { 131087, 32771 }, { 131088, 65537 },
		{ 262151, 65537 },
	};

	AssertCounter oAsserts;

	for (const Case& oCase : aoCases)
	{
		TestMap oMap;

		oMap.Reserve(oCase.nItems);
		EXPECT_EQ(oMap.BucketCount(), oCase.nBuckets) << oCase.nItems << " items";
		EXPECT_FALSE(oMap.HasBucketArray());
	}

	EXPECT_EQ(oAsserts.Count(), 0);

	TestMap oMap;

	// 262152 / 4 = 65538 exceeds the largest bucket count, so the call asserts and the map settles
	// for 65537.
	oMap.Reserve(262152);
	EXPECT_EQ(oAsserts.Count(), AssertCounter::Expected(1));
	EXPECT_EQ(oMap.BucketCount(), 65537);
}

TEST(Map, ItemsSitInTheirHashBucket)
{
	TestMap oMap;

	oMap.Reserve(100);
	ASSERT_EQ(oMap.BucketCount(), 31);

	// The hash key is taken as unsigned: 0xFFFFFFFF % 31 = 3.
	const TestItem oProbe(1, 0xFFFFFFFFu);

	EXPECT_EQ(oMap.BucketOf(oProbe), 3);
	EXPECT_EQ(oMap.BucketOf(TestItem(2, 62)), 0);
}

// Items 0..11 all in one chain, then every other one removed: the chain must stay linked at its
// head, middle and tail.
TEST(Map, RemoveUnlinksFromAnywhereInAChain)
{
	TestMap oMap;

	// The map is not sized, so it has 3 buckets and hash 5 puts all the items in bucket 2.
	for (int i = 0; i < 12; ++i)
		oMap.Add(new TestItem(i, 5));

	for (int i = 0; i < 12; i += 2)
		oMap.Remove(TestItem(i, 5));

	EXPECT_EQ(oMap.Count(), 6);
	// The removal probes are already destroyed, so this counts the stored items and proves that
	// Remove deleted the other six.
	EXPECT_EQ(TestItem::s_nLive, 6);

	for (int i = 0; i < 12; ++i)
	{
		TestItem* pItem = oMap.Find(i, 5);

		if (i % 2 == 0)
		{
			EXPECT_EQ(pItem, nullptr) << i;
		}
		else
		{
			ASSERT_NE(pItem, nullptr) << i;
			EXPECT_EQ(pItem->m_nKey, i);
		}
	}
}

TEST(Map, RemovingTheLastItemFreesTheBucketArray)
{
	TestMap oMap;
	AssertCounter oAsserts;

	// Hashes 1 and 2 use different buckets, so emptying one chain must not free the array while
	// the other still holds an item.
	oMap.Add(new TestItem(1, 1));
	oMap.Add(new TestItem(2, 2));
	oMap.Remove(TestItem(1, 1));
	EXPECT_TRUE(oMap.HasBucketArray());

	oMap.Remove(TestItem(2, 2));
	EXPECT_FALSE(oMap.HasBucketArray());
	EXPECT_EQ(oMap.Count(), 0);
	EXPECT_EQ(TestItem::s_nLive, 0);

	// So the map may be sized again.
	oMap.Reserve(1000);
	EXPECT_EQ(oMap.BucketCount(), 257);
	EXPECT_EQ(oAsserts.Count(), 0);

	oMap.Add(new TestItem(3, 3));
	EXPECT_NE(oMap.Find(3, 3), nullptr);
}

TEST(Map, ReserveWhileItemsAreStoredIsRefused)
{
	TestMap oMap;
	AssertCounter oAsserts;

	for (int i = 0; i < 10; ++i)
		oMap.Add(new TestItem(i, i));

	// An item's bucket depends on the bucket count: hash 5 sits in bucket 2 of 3 but would be
	// looked for in bucket 5 of 257. Resizing under stored items would lose them.
	oMap.Reserve(1000);
	EXPECT_EQ(oAsserts.Count(), AssertCounter::Expected(1));
	EXPECT_EQ(oMap.BucketCount(), 3);

	for (int i = 0; i < 10; ++i)
		EXPECT_NE(oMap.Find(i, i), nullptr) << i;
}

TEST(Map, AddingAnEqualItemReplacesTheStoredOne)
{
	TestMap oMap;
	AssertCounter oAsserts;

	// Both items share bucket 1 (7 % 3), so the replacement below must keep the neighbour linked.
	oMap.Add(new TestItem(1, 7));
	oMap.Add(new TestItem(2, 7));

	TestItem* pReplacement = new TestItem(1, 7);

	oMap.Add(pReplacement);

	EXPECT_EQ(oAsserts.Count(), AssertCounter::Expected(1));
	EXPECT_EQ(oMap.Count(), 2);
	// Three items were created; the replaced one has been deleted by the map.
	EXPECT_EQ(TestItem::s_nLive, 2);
	EXPECT_EQ(oMap.Find(1, 7), pReplacement);
	EXPECT_NE(oMap.Find(2, 7), nullptr);

	// Adding the very item again changes nothing.
	oMap.Add(pReplacement);
	// Deleting the stored item as a duplicate would destroy the very object being added.
	EXPECT_EQ(oMap.Count(), 2);
	EXPECT_EQ(oMap.Find(1, 7), pReplacement);
}

TEST(Map, RemovingAnAbsentItemIsAssertedAndHarmless)
{
	TestMap oMap;
	AssertCounter oAsserts;

	// Here there is no bucket array yet; the second removal below walks a chain whose item has the
	// same hash but another key.
	oMap.Remove(TestItem(1, 1));
	EXPECT_EQ(oAsserts.Count(), AssertCounter::Expected(1));

	oMap.Add(new TestItem(1, 1));
	oMap.Remove(TestItem(4, 1));
	EXPECT_EQ(oAsserts.Count(), AssertCounter::Expected(2));
	EXPECT_EQ(oMap.Count(), 1);
	EXPECT_NE(oMap.Find(1, 1), nullptr);
}

TEST(Map, RemoveAllAndTheDestructorDeleteEveryItem)
{
	{
		TestMap oMap;

		for (int i = 0; i < 50; ++i)
			oMap.Add(new TestItem(i, i * 7u));

		ASSERT_EQ(TestItem::s_nLive, 50);

		oMap.RemoveAll();
		EXPECT_EQ(TestItem::s_nLive, 0);
		EXPECT_EQ(oMap.Count(), 0);
		EXPECT_FALSE(oMap.HasBucketArray());
		// 21 is the hash that item 3 had (3 * 7), looked up after the array is gone.
		EXPECT_EQ(oMap.Find(3, 21), nullptr);

		// These are left in the map on purpose: the end of the block runs the destructor, which
		// has to delete them.
		for (int i = 0; i < 5; ++i)
			oMap.Add(new TestItem(i, i));
	}

	EXPECT_EQ(TestItem::s_nLive, 0);
}
