/*
 * Checks Core::SharedPtr by counting live objects: the constructor and destructor of a tracked
 * type move one static counter, which the tests read after a copy, assignment or reset. The
 * fixture zeroes the counter before each test and expects zero after it, when the pointers local
 * to the test body are gone. One test installs a report hook to count assertions, and another
 * copies pointers on several threads at once.
 */
#include <Core/SharedPtr.hpp>
#include <Core/Debug.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace
{

// Counts its live instances, so a test sees exactly when the shared pointer deletes.
struct Tracked
{
	// A plain int, not atomic: the threads in the last test copy pointers but never create or
	// delete a Tracked.
	static int s_nLive;
	int m_nValue;

	explicit Tracked(int nValue = 0) : m_nValue(nValue) { ++s_nLive; }
	// Virtual, so a DerivedTracked may be deleted through a pointer to Tracked.
	virtual ~Tracked() { --s_nLive; }
};

int Tracked::s_nLive = 0;

struct DerivedTracked : Tracked
{
	explicit DerivedTracked(int nValue) : Tracked(nValue) {}
};

// Swallows (and counts) assertion reports for the precondition test.
int g_nAsserts = 0;

bool CountAsserts(int nType, char*, int* pnReturnValue)
{
	if (nType == Core::REPORT_ASSERT)
		++g_nAsserts;

	*pnReturnValue = 0;
	return true;
}

class SharedPtrTest : public ::testing::Test
{
protected:
	void SetUp() override { Tracked::s_nLive = 0; }
	// Runs after the test body's locals are destroyed. A positive count means an object was left
	// behind, a negative one that a destructor ran too often.
	void TearDown() override { EXPECT_EQ(0, Tracked::s_nLive) << "an object leaked or was deleted twice"; }
};

TEST_F(SharedPtrTest, EmptyPointerGetsNullAndDereferenceThrows)
{
	Core::SharedPtr<Tracked> p;

	EXPECT_EQ(nullptr, p.get());

	try
	{
		p->m_nValue = 1;
		FAIL() << "no exception from ->";
	}
	catch (const Core::NullPtrException& e)
	{
		EXPECT_STREQ(L"A null pointer was dereferenced", e.Message());
	}

	EXPECT_THROW(*p, Core::NullPtrException);

	Core::SharedPtr<Tracked> pNull(nullptr);
	EXPECT_EQ(nullptr, pNull.get());
	// The throw comes from ->, before there is any value to increment.
	EXPECT_THROW(pNull->m_nValue++, Core::NullPtrException);
}

TEST_F(SharedPtrTest, CopiesKeepTheObjectAliveUntilTheLastGoes)
{
	{
		Core::SharedPtr<Tracked> p1(new Tracked(7));
		{
			Core::SharedPtr<Tracked> p2(p1);
			EXPECT_EQ(p1.get(), p2.get());
			EXPECT_EQ(7, p2->m_nValue);

			// p2 is now the only owner, so the object goes at the inner brace although p1 is still
			// in scope.
			p1.reset();
			EXPECT_EQ(nullptr, p1.get());
			EXPECT_EQ(1, Tracked::s_nLive);
			EXPECT_EQ(7, (*p2).m_nValue);
		}
		EXPECT_EQ(0, Tracked::s_nLive);
	}
	EXPECT_EQ(0, Tracked::s_nLive);
}

TEST_F(SharedPtrTest, AssignmentReleasesTheOldObjectAndSharesTheNew)
{
	Core::SharedPtr<Tracked> pA(new Tracked(1));
	Core::SharedPtr<Tracked> pB(new Tracked(2));
	EXPECT_EQ(2, Tracked::s_nLive);

	// Object 1 loses its only owner, so two live objects become one; object 2 now has two owners.
	pA = pB;
	EXPECT_EQ(1, Tracked::s_nLive);
	EXPECT_EQ(2, pA->m_nValue);

	pB = Core::SharedPtr<Tracked>();
	EXPECT_EQ(1, Tracked::s_nLive);

	// Assigning an empty pointer releases like a reset: pA was the last owner of object 2.
	pA = pB;
	EXPECT_EQ(0, Tracked::s_nLive);
	EXPECT_EQ(nullptr, pA.get());
}

TEST_F(SharedPtrTest, SelfAssignmentAndSamePointerAssignmentChangeNothing)
{
	Core::SharedPtr<Tracked> p(new Tracked(3));
	Core::SharedPtr<Tracked> pSame(p);
	Tracked* pRaw = p.get();

	// First p is assigned to itself, then pointers that already share one object are assigned to
	// each other. The count must end at two each time.
	Core::SharedPtr<Tracked>& rAlias = p;
	p = rAlias;
	p = pSame;
	pSame = p;

	EXPECT_EQ(pRaw, p.get());
	EXPECT_EQ(1, Tracked::s_nLive);

	// Both references are still counted: the object survives one of them going.
	pSame.reset();
	EXPECT_EQ(1, Tracked::s_nLive);
	EXPECT_EQ(3, p->m_nValue);
}

TEST_F(SharedPtrTest, ResetReplacesTheObject)
{
	Core::SharedPtr<Tracked> p(new Tracked(1));
	Core::SharedPtr<Tracked> pShared(p);

	// Only p moves to the new object; pShared keeps object 1, so both are alive.
	p.reset(new Tracked(2));
	EXPECT_EQ(2, Tracked::s_nLive);
	EXPECT_EQ(2, p->m_nValue);
	EXPECT_EQ(1, pShared->m_nValue);

	pShared.reset(nullptr);
	EXPECT_EQ(1, Tracked::s_nLive);
}

TEST_F(SharedPtrTest, ResetToTheHeldPointerKeepsOwnershipAndAsserts)
{
	g_nAsserts = 0;
	Core::ReportHook pfnPrevious = Core::SetReportHook(CountAsserts);

	Core::SharedPtr<Tracked> p(new Tracked(5));
	Core::SharedPtr<Tracked> pCopy(p);
	// If the held pointer were adopted as a new object, it would have two separate counts, and
	// pCopy going would delete what p still uses.
	p.reset(p.get());

	Core::SetReportHook(pfnPrevious);

	EXPECT_EQ(1, Tracked::s_nLive);
	EXPECT_EQ(5, p->m_nValue);
	pCopy.reset();
	EXPECT_EQ(5, p->m_nValue);
#ifdef _DEBUG
	EXPECT_EQ(1, g_nAsserts);
#endif
}

TEST_F(SharedPtrTest, ReleasedObjectMayOwnTheAssignedPointer)
{
	// Each node carries one Tracked, so the live count is the number of nodes.
	struct Node
	{
		Core::SharedPtr<Node> m_pNext;
		Tracked m_oTracked;
	};

	Core::SharedPtr<Node> pHead(new Node);
	pHead->m_pNext = Core::SharedPtr<Node>(new Node);
	EXPECT_EQ(2, Tracked::s_nLive);

	// The head is released by this assignment, and with it the only other owner of its next node.
	pHead = pHead->m_pNext;
	// The source of the assignment lies inside the old head and dies with it, so its object must
	// gain the new owner before the head is released.
	EXPECT_EQ(1, Tracked::s_nLive);
	EXPECT_EQ(nullptr, pHead->m_pNext.get());
}

TEST_F(SharedPtrTest, SharesFromADerivedClass)
{
	Core::SharedPtr<DerivedTracked> pDerived(new DerivedTracked(9));
	Core::SharedPtr<Tracked> pBase(pDerived);
	Core::SharedPtr<Tracked> pOther;
	pOther = pDerived;

	// The base pointers share the count of pDerived, so the object outlives the pointer it was
	// first given to.
	pDerived.reset();
	EXPECT_EQ(1, Tracked::s_nLive);
	EXPECT_EQ(9, pBase->m_nValue);
	EXPECT_EQ(pBase.get(), pOther.get());
}

// The parameter points to a SharedPtr that must outlive the thread; it is only read here.
DWORD WINAPI CopyAndDropMany(LPVOID pvParam)
{
	const Core::SharedPtr<Tracked>& rShared = *static_cast<const Core::SharedPtr<Tracked>*>(pvParam);

	for (int i = 0; i < 100000; ++i)
	{
		// Each pass adds two owners and drops both at the closing brace, so one lost update would
		// leave the count wrong for good.
		Core::SharedPtr<Tracked> pCopy(rShared);
		Core::SharedPtr<Tracked> pAnother;
		pAnother = pCopy;
	}

	return 0;
}

TEST_F(SharedPtrTest, CountIsAtomicAcrossThreads)
{
	// Each thread reads a pointer of its own, so the threads share the count but no SharedPtr
	// object. After pObject is reset the count is four.
	std::vector<Core::SharedPtr<Tracked>> vShared(4, Core::SharedPtr<Tracked>());
	Core::SharedPtr<Tracked> pObject(new Tracked(1));
	for (auto& p : vShared)
		p = pObject;
	pObject.reset();

	std::vector<HANDLE> vThreads;
	for (auto& p : vShared)
	{
		// The thread keeps an address inside vShared, so the vector must not change size until the
		// threads have ended.
		HANDLE hThread = CreateThread(nullptr, 0, CopyAndDropMany, &p, 0, nullptr);
		ASSERT_NE(nullptr, hThread);
		vThreads.push_back(hThread);
	}

	EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(static_cast<DWORD>(vThreads.size()), vThreads.data(), TRUE, 60000));
	for (HANDLE hThread : vThreads)
		CloseHandle(hThread);

	// Every copy made on the threads is gone again: the last three owners going leave the object
	// alive, the fourth deletes it.
	EXPECT_EQ(1, Tracked::s_nLive);
	vShared.resize(1);
	EXPECT_EQ(1, Tracked::s_nLive);
	vShared.clear();
	EXPECT_EQ(0, Tracked::s_nLive);
}

} // namespace
