/*
 * Exercises a map from wide strings to void pointers: its hash function, exact key comparison, and
 * bulk adding and removing. The hash is checked first against values worked out by hand; the other
 * tests go through Add, Find and Remove. Values are made-up addresses derived from an index and
 * are only compared.
 */
#include <Legacy/StrPtrMap.hpp>

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

void* Value(int n)
{
	// Index 0 becomes address 4, so the value of the first key differs from the null of a failed
	// lookup.
	return reinterpret_cast<void*>(static_cast<intptr_t>(n) * 4 + 4);
}

}

TEST(StrPtrMap, HashMultipliesBy17AndOrsEachCharacter)
{
	struct Case { const wchar_t* pszKey; unsigned int nHash; };

	// The OR matters: 97 * 17 = 1649, and 1649 | 98 = 1651, whereas adding would give 1747.
	const Case aoCases[] =
	{
		{ L"", 0 },
		{ L"a", 97 },
		{ L"ab", 1651 },							// (97 * 17) | 98
		{ L"abc", (1651u * 17) | 99 },
		{ L"\u20AC", 0x20AC },					// characters are taken as unsigned codes
		{ L"\uFFFF\uFFFF", (0xFFFFu * 17) | 0xFFFF },
	};

	for (const Case& oCase : aoCases)
	{
		EXPECT_EQ(CStrPtrMap::HashKey(oCase.pszKey), oCase.nHash) << oCase.pszKey;
		// The item must hash like the static function.
		EXPECT_EQ(CStrPtrMapItem(oCase.pszKey, nullptr).HashKey(), oCase.nHash);
	}

	// 32-bit arithmetic wraps on long keys.
	unsigned int nExpected = 0;
	std::wstring strLong(40, L'z');

	// Repeats the hash step by step. The eighth z is the first to overflow 32 bits, as 122 * 17^7
	// is about 5 * 10^10.
	for (wchar_t ch : strLong)
		nExpected = (nExpected * 17) | ch;

	EXPECT_EQ(CStrPtrMap::HashKey(strLong.c_str()), nExpected);
}

TEST(StrPtrMap, KeysAreCaseSensitive)
{
	CStrPtrMap oMap;

	oMap.Add(L"Abc", Value(1));
	oMap.Add(L"abc", Value(2));
	oMap.Add(L"ABC", Value(3));

	EXPECT_EQ(oMap.Count(), 3);
	EXPECT_EQ(oMap.Find(L"Abc"), Value(1));
	EXPECT_EQ(oMap.Find(L"abc"), Value(2));
	EXPECT_EQ(oMap.Find(L"ABC"), Value(3));
	EXPECT_EQ(oMap.Find(L"aBc"), nullptr);

	oMap.Remove(L"abc");
	EXPECT_EQ(oMap.Find(L"abc"), nullptr);
	EXPECT_EQ(oMap.Find(L"Abc"), Value(1));
	EXPECT_EQ(oMap.Find(L"ABC"), Value(3));
}

// Empty, very long and non-Latin keys, and keys that share a hash or differ only at the end.
TEST(StrPtrMap, UnusualKeysAreStoredAndFound)
{
	const std::wstring strLong(100000, L'k');

	// The long keys ending in x and y collide: k (107) is odd, which keeps the low bit of the hash
	// set, and x (120) and y (121) differ in that bit alone. Only comparing the full text tells
	// them apart.
	const std::vector<std::wstring> vKeys =
	{
		L"",
		L" ",
		strLong,
		strLong + L"x",
		strLong + L"y",
		L"\u00E9t\u00E9",							// été
		L"\u041E\u0442\u0447\u0451\u0442",			// Отчёт
		L"\u6570\u636E\u5E93",						// 数据库
		L"\U0001F600",								// a surrogate pair
		L"a\u0301",									// a + combining acute: not the same key as á
		L"\u00E1",
		L"tab\tand\r\nnewline",
	};

	CStrPtrMap oMap;

	for (size_t i = 0; i < vKeys.size(); ++i)
		oMap.Add(vKeys[i].c_str(), Value(static_cast<int>(i)));

	ASSERT_EQ(oMap.Count(), static_cast<int>(vKeys.size()));

	for (size_t i = 0; i < vKeys.size(); ++i)
		EXPECT_EQ(oMap.Find(vKeys[i].c_str()), Value(static_cast<int>(i))) << i;

	EXPECT_EQ(oMap.Find((strLong + L"z").c_str()), nullptr);
	EXPECT_EQ(oMap.Find(strLong.substr(1).c_str()), nullptr);

	// Even positions go, so the long key ending in y is removed while its hash twin ending in x
	// has to stay.
	for (size_t i = 0; i < vKeys.size(); i += 2)
		oMap.Remove(vKeys[i].c_str());

	for (size_t i = 0; i < vKeys.size(); ++i)
		EXPECT_EQ(oMap.Find(vKeys[i].c_str()), (i % 2 == 0) ? nullptr : Value(static_cast<int>(i))) << i;
}

TEST(StrPtrMap, ManyKeysInASizedMap)
{
	const int nCount = 10000;

	CStrPtrMap oMap;

	oMap.Reserve(nCount);
	EXPECT_EQ(oMap.BucketCount(), 4093);		// 10000 / 4 = 2500 buckets at least

	// The key text is a temporary that is gone after each Add, so the later lookups work only if
	// the map keeps its own copy.
	for (int i = 0; i < nCount; ++i)
		oMap.Add(std::to_wstring(i).c_str(), Value(i));

	EXPECT_EQ(oMap.Count(), nCount);

	for (int i = 0; i < nCount; i += 3)
		oMap.Remove(std::to_wstring(i).c_str());

	for (int i = 0; i < nCount; ++i)
		EXPECT_EQ(oMap.Find(std::to_wstring(i).c_str()), (i % 3 == 0) ? nullptr : Value(i)) << i;

	oMap.RemoveAll();
	EXPECT_EQ(oMap.Count(), 0);
	// Key 1 survived the removals above, as 1 % 3 is not 0, so only RemoveAll can have taken it
	// out.
	EXPECT_EQ(oMap.Find(L"1"), nullptr);
}
