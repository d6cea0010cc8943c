/*
 * Checks that the string array keeps its order through edits, finds the first match and copies its
 * strings deeply. Joined flattens an array into one text, so a single comparison covers both order
 * and content.
 */
#include <Tarvix/StrArray.hpp>
#include <gtest/gtest.h>
#include <utility>

namespace
{

tstring Joined(const CStrArray& astr)
{
	tstring str;

	for (size_t i = 0; i < astr.Size(); ++i)
	{
		if (i > 0)
			str += L'|';

		str += astr[i].c_str();
	}

	return str;
}

} // namespace

TEST(StrArrayTests, AddInsertAndDeleteKeepTheOrder)
{
	CStrArray astr;

	EXPECT_EQ(0u, astr.Size());
	EXPECT_EQ(0u, astr.Add(L"b"));
	EXPECT_EQ(1u, astr.Add(L"d"));
	astr.Insert(0, L"a");
	// Index 2 counts the "a" just inserted: a|b|d becomes a|b|c|d.
	astr.Insert(2, L"c");
	astr.Insert(astr.Size(), L"e");
	EXPECT_EQ(L"a|b|c|d|e", Joined(astr));

	// Later elements move down after each deletion: a|b|d|e, then b|d|e, then b|d.
	astr.Delete(2);
	astr.Delete(0);
	astr.Delete(astr.Size() - 1);
	EXPECT_EQ(L"b|d", Joined(astr));

	astr[1] = L"changed";
	EXPECT_EQ(L"b|changed", Joined(astr));

	astr.DeleteAll();
	EXPECT_EQ(0u, astr.Size());
}

TEST(StrArrayTests, FindComparesWithOrWithoutCase)
{
	CStrArray astr;

	astr.Add(L"Alpha");
	astr.Add(L"beta");
	astr.Add(L"alpha");
	astr.Add(L"");

	EXPECT_EQ(0, astr.Find(L"Alpha"));
	EXPECT_EQ(2, astr.Find(L"alpha"));
	// With case ignored, both 0 and 2 match, and the lower index wins.
	EXPECT_EQ(0, astr.Find(L"ALPHA", true));
	EXPECT_EQ(-1, astr.Find(L"ALPHA"));
	EXPECT_EQ(3, astr.Find(L""));
	EXPECT_EQ(-1, astr.Find(L"gamma", true));
	EXPECT_EQ(-1, CStrArray().Find(L"x"));
}

TEST(StrArrayTests, CopiesAreDeepAndIndependent)
{
	CStrArray astr;
	astr.Add(L"one");
	astr.Add(L"two");

	CStrArray astrCopy(astr);
	astrCopy[0] = L"uno";
	astrCopy.Add(L"three");

	EXPECT_EQ(L"one|two", Joined(astr));
	EXPECT_EQ(L"uno|two|three", Joined(astrCopy));
	// Different addresses for equal text show that the copy has its own buffer.
	EXPECT_NE(astr[1].c_str(), astrCopy[1].c_str());

	CStrArray astrAssigned;
	astrAssigned.Add(L"old");
	astrAssigned = astrCopy;
	EXPECT_EQ(L"uno|two|three", Joined(astrAssigned));

	// Self-assignment must not release the strings before they are copied.
	astrAssigned = astrAssigned;
	EXPECT_EQ(L"uno|two|three", Joined(astrAssigned));

	CStrArray astrMoved(std::move(astrAssigned));
	EXPECT_EQ(L"uno|two|three", Joined(astrMoved));
	EXPECT_EQ(0u, astrAssigned.Size());
}
