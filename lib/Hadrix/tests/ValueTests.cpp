// Stand-alone values: one per storage type, deep copies of strings.

#include "HadrixTest.hpp"
#include <Hadrix/Value.hpp>
#include <vector>

class ValueTest : public HadrixTest::Test
{
};

TEST_F(ValueTest, EachConstructorGivesItsStorageType)
{
	int nTarget = 0;
	const struct { CValue oValue; STGTYPE eType; } aCases[] =
	{
		{ CValue(),							MDST_NULL },
		{ CValue(5),						MDST_INT },
		{ CValue(int64_t(5)),				MDST_INT64 },
		{ CValue(0.5),						MDST_DOUBLE },
		{ CValue(L'c'),						MDST_CHAR },
		{ CValue(L"text"),					MDST_STRING },
		{ CValue(true),						MDST_BOOL },
		{ CValue::TimeT(86400),				MDST_TIME_T },
		{ CValue(static_cast<void*>(&nTarget)),	MDST_POINTER },
	};

	for (const auto& oCase : aCases)
	{
		EXPECT_EQ(oCase.eType, oCase.oValue.Type());
		EXPECT_EQ(oCase.eType == MDST_NULL, oCase.oValue.IsNull());
	}

	// Rows are addressed by position: 7 is the time value and 8 the pointer, so a row added above
	// them shifts both indexes.
	EXPECT_EQ(int64_t(86400), aCases[7].oValue.GetTimeT());
	EXPECT_EQ(&nTarget, aCases[8].oValue.GetPtr());
	EXPECT_TRUE(CValue(L"a") == CValue(L"a"));
	EXPECT_FALSE(CValue(L"a") == CValue(L"A"));
	// Equality takes the storage type into account, so 1 as int differs from 1 as int64_t.
	EXPECT_FALSE(CValue(1) == CValue(int64_t(1)));
	EXPECT_TRUE(CValue() == CValue());
}

TEST_F(ValueTest, StringsAreCopiedAndReleased)
{
	std::vector<tchar> vText = { L'a', L'b', L'\0' };
	CValue oOwned(vText.data());
	CValue oLent = CValue::Borrowed(vText.data());
	// Copied before the buffer changes, so it captures "ab"; a copy made after the write below
	// would hold "zb".
	const CValue oCopyOfLent(oLent);

	vText[0] = L'z';
	EXPECT_EQ(std::wstring(L"ab"), oOwned.GetString());
	EXPECT_EQ(std::wstring(L"zb"), oLent.GetString());
	EXPECT_EQ(std::wstring(L"ab"), oCopyOfLent.GetString());		// a copy owns its text

	CValue oAssigned(3);

	oAssigned = oOwned;
	// Both texts are "ab", so this compares addresses: assignment must give the target its own
	// buffer.
	EXPECT_NE(oOwned.GetString(), oAssigned.GetString());
	EXPECT_EQ(std::wstring(L"ab"), oAssigned.GetString());

	oAssigned = CValue(2.5);
	EXPECT_EQ(MDST_DOUBLE, oAssigned.Type());
	EXPECT_EQ(2.5, oAssigned.GetDouble());

	// Self-assignment must not release or reset the value before reading it.
	oAssigned = oAssigned;
	EXPECT_EQ(2.5, oAssigned.GetDouble());
}
