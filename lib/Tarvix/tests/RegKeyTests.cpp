/*
 * Exercises the registry key wrapper against the real HKEY_CURRENT_USER hive, both through its
 * static one-call helpers and through an object that holds an open handle. Each fixture test works
 * at or below the path its TestRegKey member supplies, and the first test relies on that key being
 * absent at the start. Some data is planted with RegSetValueExW instead of the class, to reach
 * stored forms that its text writers are not used for here. Failure shows in two ways: opening and
 * reading raise RegistryException, while deleting returns false and leaves a system error code.
 */
#include <Tarvix/RegKey.hpp>
#include <Tarvix/RegistryException.hpp>
#include "ConfigTestUtils.hpp"
#include <gtest/gtest.h>

using ConfigTest::TestRegKey;

namespace
{

tstring S(const CString& str)
{
	return tstring(static_cast<const tchar*>(str));
}

class RegKeyTest : public ::testing::Test
{
protected:
	TestRegKey   m_oTestKey;
	const tchar* Key() const { return m_oTestKey.Path().c_str(); }
	// Returns a temporary, so a c_str() taken from it lasts only to the end of the calling
	// expression.
	tstring      SubKey(const tchar* pszName) const { return m_oTestKey.Path() + L"\\" + pszName; }
};

} // namespace

TEST_F(RegKeyTest, ValuesRoundTripAndAbsentOnesGiveTheDefault)
{
	EXPECT_FALSE(CRegKey::Exists(HKEY_CURRENT_USER, Key()));
	// A missing key gives the default here, whereas ReadKeyDefaultValue raises for one.
	EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, Key(), L"Name", L"dflt")), L"dflt");

	CRegKey::WriteKeyValue(HKEY_CURRENT_USER, Key(), L"Name", L"First");
	EXPECT_TRUE(CRegKey::Exists(HKEY_CURRENT_USER, Key()));
	EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, Key(), L"Name", L"dflt")), L"First");
	EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, Key(), L"Other", L"dflt")), L"dflt");

	// Writing again opens the existing key.
	CRegKey::WriteKeyValue(HKEY_CURRENT_USER, Key(), L"Name", L"");
	// A stored empty string counts as a value, so the default must not replace it.
	EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, Key(), L"Name", L"dflt")), L"");

	// Long and unusual text comes back whole.
	const tstring strLong = tstring(70000, L'z') + L"\x20AC\t\x00e9";
	// 70003 characters take 140006 bytes without the terminator, more than a 64 KB buffer would
	// hold.
	CRegKey::WriteKeyValue(HKEY_CURRENT_USER, Key(), L"Long", strLong.c_str());
	EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, Key(), L"Long", L"")), strLong);
}

TEST_F(RegKeyTest, StoredValueWithoutTerminatorReadsWhole)
{
	CRegKey oKey;
	oKey.Create(HKEY_CURRENT_USER, Key());

	// Three characters without their terminator, as another program may store them.
	ASSERT_EQ(::RegSetValueExW(oKey.Handle(), L"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abc"), 6),
		ERROR_SUCCESS);
	// Only 6 bytes are stored, 3 characters of 2 bytes each, so the end of the text has to come
	// from the stored size and not from a terminating zero.
	EXPECT_EQ(S(oKey.ReadStringValue(L"Raw", L"")), L"abc");
}

TEST_F(RegKeyTest, ValueOfAnotherTypeRaisesWithItsTypeName)
{
	CRegKey oKey;
	oKey.Create(HKEY_CURRENT_USER, Key());

	const DWORD dwValue = 42;
	ASSERT_EQ(::RegSetValueExW(oKey.Handle(), L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
		sizeof(dwValue)), ERROR_SUCCESS);

	try
	{
		oKey.ReadStringValue(L"Number", L"");
		// FAIL leaves the test function, so a read that returns normally cannot pass unnoticed.
		FAIL() << "no exception";
	}
	catch (const Tarvix::RegistryException& e)
	{
		EXPECT_STREQ(e.Message(), L"Failed to read a string registry key because its type is REG_DWORD");
	}

	// The static helper lets the exception through: a value of the wrong type is not treated as an
	// absent one.
	EXPECT_THROW(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, Key(), L"Number", L""), Tarvix::RegistryException);
}

TEST_F(RegKeyTest, DefaultValue)
{
	CRegKey::WriteKeyDefaultValue(HKEY_CURRENT_USER, Key(), L"The default");
	EXPECT_EQ(S(CRegKey::ReadKeyDefaultValue(HKEY_CURRENT_USER, Key())), L"The default");

	CRegKey::WriteKeyDefaultValue(HKEY_CURRENT_USER, Key(), L"Changed");
	EXPECT_EQ(S(CRegKey::ReadKeyDefaultValue(HKEY_CURRENT_USER, Key())), L"Changed");
}

TEST_F(RegKeyTest, OpeningAMissingKeyRaisesWithTheSystemError)
{
	try
	{
		CRegKey::ReadKeyDefaultValue(HKEY_CURRENT_USER, SubKey(L"Missing").c_str());
		FAIL() << "no exception";
	}
	catch (const Tarvix::RegistryException& e)
	{
		const tstring strMessage(e.Message());
		// Searching backwards from position 0 can match only at the start, so this is a prefix
		// test. The system's own wording after the dash is left open, as it varies with the
		// language.
		EXPECT_EQ(strMessage.rfind(L"Failed to open a registry key [0x00000002 - ", 0), 0u) << strMessage;
		EXPECT_EQ(strMessage.back(), L']');
	}

	CRegKey oKey;
	EXPECT_THROW(oKey.Open(HKEY_CURRENT_USER, SubKey(L"Missing").c_str(), KEY_READ), Tarvix::RegistryException);
	// A failed Open must leave the object closed.
	EXPECT_FALSE(oKey.IsOpen());
}

TEST_F(RegKeyTest, OpenCloseAndReopen)
{
	CRegKey oKey;

	oKey.Create(HKEY_CURRENT_USER, Key());
	EXPECT_TRUE(oKey.IsOpen());
	oKey.WriteStringValue(L"V", L"1");
	oKey.Close();
	EXPECT_FALSE(oKey.IsOpen());

	oKey.Open(HKEY_CURRENT_USER, Key(), KEY_READ);
	EXPECT_EQ(S(oKey.ReadStringValue(L"V", L"")), L"1");
}

TEST_F(RegKeyTest, DeletingKeysAndTrees)
{
	// Writing to A\B has to create A on the way, which gives DeleteTree a nested tree to remove.
	CRegKey::WriteKeyValue(HKEY_CURRENT_USER, SubKey(L"A\\B").c_str(), L"V", L"1");
	CRegKey::WriteKeyValue(HKEY_CURRENT_USER, SubKey(L"C").c_str(), L"V", L"1");

	// A key with subkeys is not deleted by DeleteKey; DeleteTree takes all.
	EXPECT_TRUE(CRegKey::DeleteKey(HKEY_CURRENT_USER, SubKey(L"C").c_str()));
	EXPECT_FALSE(CRegKey::Exists(HKEY_CURRENT_USER, SubKey(L"C").c_str()));

	::SetLastError(0);
	// The last error was cleared first, so the code checked next must come from this call.
	EXPECT_FALSE(CRegKey::DeleteKey(HKEY_CURRENT_USER, SubKey(L"Missing").c_str()));
	EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

	EXPECT_TRUE(CRegKey::DeleteTree(HKEY_CURRENT_USER, Key()));
	EXPECT_FALSE(CRegKey::Exists(HKEY_CURRENT_USER, SubKey(L"A").c_str()));
	EXPECT_FALSE(CRegKey::Exists(HKEY_CURRENT_USER, Key()));

	::SetLastError(0);
	EXPECT_FALSE(CRegKey::DeleteTree(HKEY_CURRENT_USER, Key()));
	EXPECT_NE(::GetLastError(), 0u);
}

TEST(RegKeyTypeName, NamesEveryKnownTypeAndNumbersTheRest)
{
	const tchar* const apszNames[] =
	{
		L"REG_NONE", L"REG_SZ", L"REG_EXPAND_SZ", L"REG_BINARY", L"REG_DWORD", L"REG_DWORD_BIG_ENDIAN",
		L"REG_LINK", L"REG_MULTI_SZ", L"REG_RESOURCE_LIST", L"REG_FULL_RESOURCE_DESCRIPTOR",
		L"REG_RESOURCE_REQUIREMENTS_LIST", L"REG_QWORD",
	};

	// The index is the registry type number itself, so the names must stay in the order of the
	// Windows constants, from REG_NONE = 0 to REG_QWORD = 11.
	for (DWORD i = 0; i < 12; ++i)
		EXPECT_EQ(S(CRegKey::TypeName(i)), apszNames[i]);

	EXPECT_EQ(S(CRegKey::TypeName(12)), L"12");
	// Unknown types are written in decimal: 0x20000 is 131072.
	EXPECT_EQ(S(CRegKey::TypeName(0x20000)), L"131072");
}
