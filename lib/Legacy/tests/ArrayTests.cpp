/*
 * Exercises the array templates through their public calls, with a subclass that exposes the raw
 * block for checks on capacity, unused slots and storage release. Most of the integer tests build
 * an array with MakeArray() and compare its contents through Items(). The pointer-array tests
 * count live Counted objects instead, which shows exactly which pointees were copied or deleted.
 * That counter is shared by the tests, so each one has to bring it back to 0 before it ends.
 */
#include <Legacy/Array.hpp>

#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AssertCounter.hpp"

namespace
{

// Exposes the storage so tests can see what the public interface hides.
class TestArray : public TArray<int>
{
public:
	const unsigned char* Data() const	{ return m_pData; }
	// Works for slots beyond Size() too, as long as nSlot is below Capacity().
	int RawSlot(int nSlot) const		{ int n; std::memcpy(&n, m_pData + nSlot * sizeof(int), sizeof(int)); return n; }
};

// Counts live instances, to see which pointees an array deletes.
struct Counted
{
	explicit Counted(int nValue) : m_nValue(nValue)	{ ++s_nLive; }
	// Copies count as well, so the objects made by DeepCopy() show up in the total.
	Counted(const Counted& oOther) : m_nValue(oOther.m_nValue)	{ ++s_nLive; }
	~Counted()	{ --s_nLive; }

	int m_nValue;

	static inline int s_nLive = 0;
};

// A plain record larger than a pointer.
struct Record
{
	int		m_nID;
	double	m_dValue;
	char	m_cTag;
};

std::vector<int> Items(const TArray<int>& aItems)
{
	// Walks only up to Size(), so leftovers in unused slots never enter a comparison.
	std::vector<int> vItems;

	for (int i = 0; i < aItems.Size(); ++i)
		vItems.push_back(aItems[i]);

	return vItems;
}

TestArray MakeArray(std::initializer_list<int> lItems)
{
	// The capacity survives the return even if the array is copied, because a copy takes over the
	// source's capacity.
	TestArray aItems;

	for (int n : lItems)
		aItems.Add(n);

	return aItems;
}

int __cdecl CompareInts(const int* pLeft, const int* pRight)
{
	// Yields 1, 0 or -1. Subtracting the values instead could overflow for operands far apart.
	return (*pLeft > *pRight) - (*pLeft < *pRight);
}

// Reverses the order by swapping the operands. Its untyped parameters select CArray::Sort(),
// whereas CompareInts selects the typed overload.
int __cdecl CompareIntsDescending(const void* pLeft, const void* pRight)
{
	return CompareInts(static_cast<const int*>(pRight), static_cast<const int*>(pLeft));
}

}

TEST(Array, NewArrayHasNoStorage)
{
	TestArray aItems;

	EXPECT_EQ(aItems.Size(), 0);
	EXPECT_EQ(aItems.Capacity(), 0);
	EXPECT_EQ(aItems.Data(), nullptr);
	EXPECT_EQ(aItems.ItemSize(), static_cast<int>(sizeof(int)));
}

TEST(Array, ReserveRoundsUpToMultipleOfFour)
{
	struct Case { int nStart; int nReserve; int nExpected; };

	// Start count, second request, expected capacity. { 8, 3, 8 } shows that a smaller request
	// never shrinks the block, and { 4, 13, 16 } that growth may skip steps.
	const Case aoCases[] =
	{
		{ 0, 0, 0 }, { 0, 1, 4 }, { 0, 4, 4 }, { 0, 5, 8 }, { 8, 8, 8 }, { 8, 3, 8 }, { 4, 13, 16 },
	};

	for (const Case& oCase : aoCases)
	{
		TestArray aItems;

		aItems.Reserve(oCase.nStart);
		aItems.Reserve(oCase.nReserve);

		EXPECT_EQ(aItems.Capacity(), oCase.nExpected) << oCase.nStart << " then " << oCase.nReserve;
		EXPECT_EQ(aItems.Size(), 0);
		EXPECT_EQ(aItems.Data() == nullptr, oCase.nExpected == 0);
	}
}

TEST(Array, AddGrowsByFourAndKeepsOrder)
{
	TestArray aItems;

	for (int i = 0; i < 9; ++i)
	{
		EXPECT_EQ(aItems.Add(i * 10), i);
		// Items 0 to 3 fit in 4 slots; i = 4 gives (4 / 4 + 1) * 4 = 8.
		EXPECT_EQ(aItems.Capacity(), (i / 4 + 1) * 4);
	}

	EXPECT_EQ(aItems.Size(), 9);
	EXPECT_EQ(aItems.Capacity(), 12);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 0, 10, 20, 30, 40, 50, 60, 70, 80 }));
}

TEST(Array, InsertShiftsLaterItems)
{
	TestArray aItems = MakeArray({ 1, 2, 3 });

	aItems.Insert(3, 4);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 1, 2, 3, 4 }));

	// The four slots are full here, so this insertion both enlarges the block and shifts every
	// item.
	aItems.Insert(0, 0);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 0, 1, 2, 3, 4 }));
	EXPECT_EQ(aItems.Capacity(), 8);

	aItems.Insert(2, 9);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 0, 1, 9, 2, 3, 4 }));

	TestArray aEmpty;

	aEmpty.Insert(0, 7);
	EXPECT_EQ(Items(aEmpty), (std::vector<int>{ 7 }));
}

TEST(Array, DeleteKeepsCapacityAndRemoveAllFreesIt)
{
	TestArray aItems = MakeArray({ 1, 2, 3, 4, 5 });

	aItems.Delete(0);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 2, 3, 4, 5 }));

	aItems.Delete(1);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 2, 4, 5 }));

	aItems.Delete(2);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 2, 4 }));
	// Five additions made the capacity 8, and three deletions have not reduced it.
	EXPECT_EQ(aItems.Capacity(), 8);

	aItems.Delete(0);
	aItems.Delete(0);
	EXPECT_EQ(aItems.Size(), 0);
	EXPECT_EQ(aItems.Capacity(), 8);
	EXPECT_NE(aItems.Data(), nullptr);

	// Gives RemoveAll() an item in use to drop; the later Add() shows that the array can be used
	// again afterwards.
	aItems.Add(6);
	aItems.RemoveAll();
	EXPECT_EQ(aItems.Size(), 0);
	EXPECT_EQ(aItems.Capacity(), 0);
	EXPECT_EQ(aItems.Data(), nullptr);

	aItems.Add(7);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 7 }));
}

TEST(Array, SetAndAtReachTheItem)
{
	TestArray aItems = MakeArray({ 1, 2, 3 });

	aItems.Set(1, 20);
	aItems[2] = 30;
	aItems.At(0) += 9;

	EXPECT_EQ(Items(aItems), (std::vector<int>{ 10, 20, 30 }));
	// TArray hides the untyped At(), so the cast to the base class is needed to reach it.
	EXPECT_EQ(*static_cast<const int*>(static_cast<const CArray&>(aItems).At(1)), 20);
}

TEST(Array, RecordsAreCopiedWhole)
{
	TArray<Record> aRecords;
	const Record oFirst  = { 1, 1.5, 'a' };
	const Record oSecond = { 2, -2.25, 'b' };

	aRecords.Add(oFirst);
	// Inserting in front moves the first record up by a full sizeof(Record), padding included; the
	// field checks below would expose a shift of the wrong width.
	aRecords.Insert(0, oSecond);

	ASSERT_EQ(aRecords.Size(), 2);
	EXPECT_EQ(aRecords.ItemSize(), static_cast<int>(sizeof(Record)));
	EXPECT_EQ(aRecords[0].m_nID, 2);
	EXPECT_EQ(aRecords[0].m_dValue, -2.25);
	EXPECT_EQ(aRecords[0].m_cTag, 'b');
	EXPECT_EQ(aRecords[1].m_nID, 1);
	EXPECT_EQ(aRecords[1].m_dValue, 1.5);
	EXPECT_EQ(aRecords[1].m_cTag, 'a');
}

// An item passed by reference into the array itself must survive the reallocation that adding
// it causes, and the shift that inserting it causes.
TEST(Array, ItemTakenFromTheSameArray)
{
	TestArray aItems = MakeArray({ 1, 2, 3, 4 });

	// The array must be full, or the next Add() would not need to enlarge the block.
	ASSERT_EQ(aItems.Capacity(), 4);

	aItems.Add(aItems[0]);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 1, 2, 3, 4, 1 }));

	// Item 2 holds 3 and lies after the insertion point, so it has moved to slot 3 by the time it
	// is copied.
	aItems.Insert(0, aItems[2]);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 3, 1, 2, 3, 4, 1 }));

	// Here the source, item 1, lies before the insertion point and stays where it is.
	aItems.Insert(3, aItems[1]);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 3, 1, 2, 1, 3, 4, 1 }));

	aItems.Insert(1, aItems[5]);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 3, 4, 1, 2, 1, 3, 4, 1 }));

	aItems.Set(0, aItems[3]);
	EXPECT_EQ(aItems[0], 2);
}

TEST(Array, CopyTakesTheWholeAllocatedBlock)
{
	TestArray aSource = MakeArray({ 1, 2, 3, 4, 5 });

	// Deleting from the end shifts nothing, so 4 and 5 remain as bytes in slots 3 and 4, which the
	// raw checks below look for.
	aSource.Delete(4);
	aSource.Delete(3);

	TestArray aCopy(aSource);

	EXPECT_EQ(aCopy.Size(), 3);
	EXPECT_EQ(aCopy.Capacity(), 8);
	EXPECT_EQ(Items(aCopy), (std::vector<int>{ 1, 2, 3 }));
	EXPECT_NE(aCopy.Data(), aSource.Data());
	EXPECT_EQ(std::memcmp(aCopy.Data(), aSource.Data(), 8 * sizeof(int)), 0);
	EXPECT_EQ(aCopy.RawSlot(3), 4);		// the slots not in use came along
	EXPECT_EQ(aCopy.RawSlot(4), 5);

	aCopy.Set(0, 100);
	EXPECT_EQ(aSource[0], 1);

	TestArray aEmpty;
	TestArray aEmptyCopy(aEmpty);

	EXPECT_EQ(aEmptyCopy.Capacity(), 0);
	EXPECT_EQ(aEmptyCopy.Data(), nullptr);
}

TEST(Array, AssignmentReplacesTheContents)
{
	TestArray aTarget = MakeArray({ 9, 9, 9, 9, 9, 9 });
	TestArray aSource = MakeArray({ 1, 2 });

	aTarget = aSource;
	EXPECT_EQ(Items(aTarget), (std::vector<int>{ 1, 2 }));
	// The target had 8 slots for its six items; assignment adopts the source's capacity of 4
	// rather than keeping the larger block.
	EXPECT_EQ(aTarget.Capacity(), 4);

	// Without the identity check in operator=(), RemoveAll() would free the items before they
	// could be copied.
	aTarget = static_cast<const TestArray&>(aTarget);
	EXPECT_EQ(Items(aTarget), (std::vector<int>{ 1, 2 }));

	aTarget = TestArray();
	EXPECT_EQ(aTarget.Size(), 0);
	EXPECT_EQ(aTarget.Data(), nullptr);
}

TEST(Array, SortOrdersTheItemsInUse)
{
	TestArray aItems = MakeArray({ 5, -1, 3, 3, 0, 42, -7 });

	aItems.Sort(CompareInts);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ -7, -1, 0, 3, 3, 5, 42 }));

	aItems.Sort(CompareIntsDescending);
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 42, 5, 3, 3, 0, -1, -7 }));

	TestArray aEmpty;

	aEmpty.Sort(CompareInts);
	EXPECT_EQ(aEmpty.Size(), 0);
}

TEST(Array, ManyItemsSurviveRepeatedGrowth)
{
	TArray<void*> apItems;
	const int nCount = 1000000;

	for (int i = 0; i < nCount; ++i)
		apItems.Add(reinterpret_cast<void*>(static_cast<intptr_t>(i)));

	ASSERT_EQ(apItems.Size(), nCount);
	// Holds because 1000000 is itself a multiple of 4, so no rounding is left over.
	EXPECT_EQ(apItems.Capacity(), nCount);

	// Samples 101 items, the last at index 997300, which is why the final item is checked
	// separately.
	for (int i = 0; i < nCount; i += 9973)
		EXPECT_EQ(apItems[i], reinterpret_cast<void*>(static_cast<intptr_t>(i)));

	EXPECT_EQ(apItems[nCount - 1], reinterpret_cast<void*>(static_cast<intptr_t>(nCount - 1)));
}

TEST(Array, BadIndexesAreAssertedAndChangeNothing)
{
	TestArray aItems = MakeArray({ 1, 2 });
	AssertCounter oAsserts;

	// Size() is 2, so each of these five calls breaks one index precondition. For Insert(), index
	// 2 would still be allowed, hence 3.
	aItems.Delete(2);
	aItems.Delete(-1);
	aItems.Insert(3, 9);
	aItems.Insert(-1, 9);
	aItems.Set(2, 9);

	EXPECT_EQ(oAsserts.Count(), AssertCounter::Expected(5));
	EXPECT_EQ(Items(aItems), (std::vector<int>{ 1, 2 }));

	oAsserts.Reset();
	aItems.Delete(1);
	// After the deletion Size() is 1, so index 1 is a valid append position and raises no
	// assertion.
	aItems.Insert(1, 3);
	EXPECT_EQ(oAsserts.Count(), 0);
}

TEST(PtrArray, DeleteAllSkipsNullsAndFreesTheStorage)
{
	{
		TPtrArray<Counted> apItems;

		apItems.Add(new Counted(1));
		apItems.Add(nullptr);
		apItems.Add(new Counted(2));
		apItems.Add(new Counted(3));
		// Four entries but three objects, since the null entry has no pointee.
		ASSERT_EQ(Counted::s_nLive, 3);

		apItems.DeleteAll();
		EXPECT_EQ(Counted::s_nLive, 0);
		EXPECT_EQ(apItems.Size(), 0);
		EXPECT_EQ(apItems.Capacity(), 0);
	}

	// Checked again after the scope ends: the destructor must not delete the pointees a second
	// time.
	EXPECT_EQ(Counted::s_nLive, 0);
}

TEST(PtrArray, DestructorLeavesThePointeesAlone)
{
	// Lives on the stack, so an array that deleted its pointees on destruction would be freeing
	// memory that never came from new.
	Counted oItem(7);

	{
		TPtrArray<Counted> apItems;

		apItems.Add(&oItem);
	}

	EXPECT_EQ(Counted::s_nLive, 1);
	EXPECT_EQ(oItem.m_nValue, 7);
}

TEST(PtrArray, DeepCopyAppendsCopiesAfterTheExistingItems)
{
	TPtrArray<Counted> apSource;
	TPtrArray<Counted> apTarget;

	apSource.Add(new Counted(1));
	apSource.Add(new Counted(2));
	apTarget.Add(new Counted(0));

	apTarget.DeepCopy(apSource);

	ASSERT_EQ(apTarget.Size(), 3);
	EXPECT_EQ(apTarget[0]->m_nValue, 0);
	EXPECT_EQ(apTarget[1]->m_nValue, 1);
	EXPECT_EQ(apTarget[2]->m_nValue, 2);
	EXPECT_NE(apTarget[1], apSource[0]);
	EXPECT_NE(apTarget[2], apSource[1]);
	// Three originals plus two copies. The item already in the target is neither replaced nor
	// duplicated.
	EXPECT_EQ(Counted::s_nLive, 5);

	// Each array owns its own pointees.
	apSource.DeleteAll();
	// The copies must outlive the source's pointees, which have just been deleted.
	EXPECT_EQ(apTarget[2]->m_nValue, 2);
	apTarget.DeleteAll();
	EXPECT_EQ(Counted::s_nLive, 0);
}

TEST(PtrArray, CopyConstructorCopiesThePointees)
{
	TPtrArray<Counted> apSource;

	apSource.Add(new Counted(4));
	apSource.Add(new Counted(5));

	TPtrArray<Counted> apCopy(apSource);
	TRefArray<Counted> apRefs;

	apRefs.Add(new Counted(6));

	TRefArray<Counted> apRefCopy(apRefs);

	ASSERT_EQ(apCopy.Size(), 2);
	EXPECT_NE(apCopy[0], apSource[0]);
	EXPECT_EQ(apCopy[0]->m_nValue, 4);
	EXPECT_EQ(apCopy[1]->m_nValue, 5);
	ASSERT_EQ(apRefCopy.Size(), 1);
	EXPECT_NE(apRefCopy[0], apRefs[0]);
	EXPECT_EQ(apRefCopy[0]->m_nValue, 6);
	// Three originals, 4, 5 and 6, and one copy of each.
	EXPECT_EQ(Counted::s_nLive, 6);

	// All four arrays need their own DeleteAll(), because no destructor releases pointees.
	apSource.DeleteAll();
	apCopy.DeleteAll();
	apRefs.DeleteAll();
	apRefCopy.DeleteAll();
	EXPECT_EQ(Counted::s_nLive, 0);
}
