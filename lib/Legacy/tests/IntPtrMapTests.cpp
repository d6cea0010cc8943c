/*
 * Exercises an integer-keyed map of void pointers through adding, finding, removing, counting and
 * sizing. The values are made-up addresses computed from the key or index, so a wrong lookup shows
 * as a wrong address; the tests compare them and never dereference them.
 */
#include <Legacy/IntPtrMap.hpp>

#include <gtest/gtest.h>
#include <cstdint>

namespace
{

void* Value(unsigned int n)
{
	// The added 4 keeps Value(0) at address 4, apart from the null that Find gives for an absent
	// key.
	return reinterpret_cast<void*>(static_cast<uintptr_t>(n) * 4 + 4);
}

}

TEST(IntPtrMap, FindsWhatWasAddedAcrossTheKeyRange)
{
	const unsigned int anKeys[] = { 0, 1, 3, 6, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 65537, 131074 };

	CIntPtrMap oMap;

	for (unsigned int nKey : anKeys)
		oMap.Add(nKey, Value(nKey));

	EXPECT_EQ(oMap.Count(), static_cast<int>(sizeof(anKeys) / sizeof(anKeys[0])));

	for (unsigned int nKey : anKeys)
		EXPECT_EQ(oMap.Find(nKey), Value(nKey)) << nKey;

	EXPECT_EQ(oMap.Find(2), nullptr);
	EXPECT_EQ(oMap.Find(0xFFFFFFFEu), nullptr);

	oMap.Remove(0xFFFFFFFFu);
	oMap.Remove(0);

	EXPECT_EQ(oMap.Find(0xFFFFFFFFu), nullptr);
	EXPECT_EQ(oMap.Find(0), nullptr);
	EXPECT_EQ(oMap.Find(3), Value(3));
	EXPECT_EQ(oMap.Find(6), Value(6));		// shared the bucket of 0 and 3
	EXPECT_EQ(oMap.Count(), static_cast<int>(sizeof(anKeys) / sizeof(anKeys[0])) - 2);
}

TEST(IntPtrMap, AStoredNullValueLooksAbsent)
{
	CIntPtrMap oMap;

	// The entry counts, yet Find answers null as for an absent key.
	oMap.Add(5, nullptr);

	EXPECT_EQ(oMap.Count(), 1);
	EXPECT_EQ(oMap.Find(5), nullptr);
}

TEST(IntPtrMap, ManyKeysInASizedMap)
{
	const unsigned int nCount = 20000;

	CIntPtrMap oMap;

	oMap.Reserve(nCount);
	EXPECT_EQ(oMap.BucketCount(), 8191);		// 20000 / 4 = 5000 buckets at least

	// The multiplier is odd, so multiplying modulo 2^32 gives each i its own key.
	for (unsigned int i = 0; i < nCount; ++i)
		oMap.Add(i * 2654435761u, Value(i));

	for (unsigned int i = 0; i < nCount; i += 2)
		oMap.Remove(i * 2654435761u);

	EXPECT_EQ(oMap.Count(), static_cast<int>(nCount / 2));

	for (unsigned int i = 0; i < nCount; ++i)
		EXPECT_EQ(oMap.Find(i * 2654435761u), (i % 2 == 0) ? nullptr : Value(i)) << i;
}
