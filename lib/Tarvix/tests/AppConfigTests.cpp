/*
 * Tests the configuration class against both of its stores, the registry and an ini file. The
 * fixture gives each test clean storage, and Config makes a configuration whose store is already
 * settled. Plain fixture tests cover choosing and switching stores and the differences between
 * them; the parameterised ones run the same checks on both stores. Many tests write through the
 * configuration and read back with the lower-level classes, or the reverse, to pin the stored form
 * as well as the round trip.
 */
#include <Tarvix/AppConfig.hpp>
#include <Tarvix/IniConfigProvider.hpp>
#include <Tarvix/IniFile.hpp>
#include <Tarvix/RegConfigProvider.hpp>
#include <Tarvix/RegKey.hpp>
#include <Tarvix/RegistryException.hpp>
#include <Core/Exception.hpp>
#include "ConfigTestUtils.hpp"
#include <gtest/gtest.h>
#include <vector>

using Tarvix::AppConfig;
using ConfigTest::TestRegKey;

namespace
{

// Together with the test name this must lead to the same key as TestRegKey; the provider test at
// the end checks that they agree.
const tchar PUBLISHER[] = L"OrvidTests";

// Gives the comparisons a standard string, so that they compare text and not pointers.
tstring S(const CString& str)
{
	return tstring(static_cast<const tchar*>(str));
}

// Each test works with its own registry key Software\OrvidTests\<test name> and, one process at
// a time, with the test program's own ini file; both are removed before and after.
class AppConfigTest : public ::testing::Test
{
protected:
	// Declared first, so it is built before the constructor body deletes the ini file and
	// destroyed after the destructor body has deleted it again.
	ConfigTest::DefaultIniLock m_oLock;
	TestRegKey                 m_oKey;
	const tstring              m_strProduct = ConfigTest::TestName();
	const tstring              m_strIniPath = ConfigTest::DefaultIniPath();

	AppConfigTest()  { ::DeleteFileW(m_strIniPath.c_str()); }
	~AppConfigTest() { ::DeleteFileW(m_strIniPath.c_str()); }

	// The entry itself is irrelevant: writing it makes the file exist, which is what detection
	// looks for.
	void MakeIniFile()     { CIniFile().WriteString(L"Other", L"Marker", L"1"); }
	void MakeRegistryKey() { CRegKey::WriteKeyValue(HKEY_CURRENT_USER, m_oKey.Path().c_str(), L"Marker", L"1"); }
	bool IniExists() const { return ConfigTest::FileExists(m_strIniPath); }
	bool KeyExists() const { return CRegKey::Exists(HKEY_CURRENT_USER, m_oKey.Path().c_str()); }

	// A config in the given storage (made explicitly, so detection plays no part).
	AppConfig Config(AppConfig::StorageType eStorage)
	{
		// The registry needs no preparation, as it is chosen when there is no ini file. A test
		// that used the ini file before must delete it first, or the check below fails.
		if (eStorage == AppConfig::INI_FILE)
			MakeIniFile();

		AppConfig oConfig(PUBLISHER, m_strProduct);
		EXPECT_EQ(oConfig.getStorage(), eStorage);
		return oConfig;
	}
};

// Passes only if reading the value raises a ParseException with exactly this message. A missing
// exception is recorded without stopping the test, so the remaining cases still run; an exception
// of another type escapes and fails the test.
template<typename T>
void ExpectParseError(AppConfig& oConfig, const T& oDefault, const tchar* pszMessage)
{
	try
	{
		oConfig.readValue<T>(L"Typed", L"Value", oDefault);
		ADD_FAILURE() << "no exception, expected " << pszMessage;
	}
	catch (const Core::ParseException& e)
	{
		EXPECT_STREQ(e.Message(), pszMessage);
	}
}

} // namespace

TEST_F(AppConfigTest, DetectionPrefersTheIniFile)
{
	struct Case { bool bIni; bool bKey; AppConfig::StorageType eStorage; };
	// All four combinations: the ini file wins whenever it exists, and the key's presence makes no
	// difference.
	const Case aCases[] =
	{
		{ false, false, AppConfig::REGISTRY },
		{ false, true,  AppConfig::REGISTRY },
		{ true,  false, AppConfig::INI_FILE },
		{ true,  true,  AppConfig::INI_FILE },
	};

	for (const Case& c : aCases)
	{
		::DeleteFileW(m_strIniPath.c_str());
		// The fixture cleans up only around the whole test, and each round ends with an ini file
		// present, so both stores are reset here.
		CRegKey::DeleteTree(HKEY_CURRENT_USER, m_oKey.Path().c_str());

		if (c.bIni)
			MakeIniFile();
		if (c.bKey)
			MakeRegistryKey();

		AppConfig oConfig(PUBLISHER, m_strProduct);
		// The two flags are printed on failure, so "10" means ini file without key.
		EXPECT_EQ(AppConfig::detectStorage(), c.eStorage) << c.bIni << c.bKey;
		EXPECT_EQ(oConfig.getStorage(), c.eStorage) << c.bIni << c.bKey;

		// Detection decides once: the ini file appearing later changes nothing.
		MakeIniFile();
		EXPECT_EQ(oConfig.getStorage(), c.eStorage);
	}
}

TEST_F(AppConfigTest, SwitchingToTheIniFileDeletesTheRegistryTree)
{
	AppConfig oConfig = Config(AppConfig::REGISTRY);

	// One value goes into a subkey and one into the product key itself, so the check after the
	// switch shows that the whole tree is gone.
	oConfig.writeString(L"UI", L"Name", L"in the registry");
	oConfig.writeString(L"", L"Version", L"1.0");
	ASSERT_TRUE(KeyExists());

	oConfig.setStorage(AppConfig::INI_FILE);

	EXPECT_FALSE(KeyExists());
	EXPECT_EQ(oConfig.getStorage(), AppConfig::INI_FILE);
	// Nothing is carried over.
	EXPECT_EQ(oConfig.readString(L"UI", L"Name", L"none"), L"none");

	oConfig.writeString(L"UI", L"Name", L"in the file");
	// Reading with CIniFile proves that the value reached the file, and the next check that
	// writing did not bring the key back.
	EXPECT_EQ(S(CIniFile().ReadString(L"UI", L"Name", L"")), L"in the file");
	EXPECT_FALSE(KeyExists());
}

TEST_F(AppConfigTest, SwitchingToTheRegistryDeletesTheIniFile)
{
	AppConfig oConfig = Config(AppConfig::INI_FILE);

	oConfig.writeString(L"UI", L"Name", L"in the file");
	// The key already exists before the switch but holds only the marker, so the read below still
	// gives its default.
	MakeRegistryKey();

	oConfig.setStorage(AppConfig::REGISTRY);

	EXPECT_FALSE(IniExists());
	EXPECT_EQ(oConfig.getStorage(), AppConfig::REGISTRY);
	EXPECT_EQ(oConfig.readString(L"UI", L"Name", L"none"), L"none");
	oConfig.writeString(L"UI", L"Name", L"in the registry");
	// Reads past the configuration to show that section "UI" is a subkey of the product key.
	EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, (m_oKey.Path() + L"\\UI").c_str(), L"Name", L"")),
		L"in the registry");
}

// Switching deletes the other store, so setting the store that is already in use must not count as
// a switch. Both stores exist here, and both must survive.
TEST_F(AppConfigTest, SettingTheStorageInUseDeletesNothing)
{
	MakeIniFile();
	MakeRegistryKey();

	// This object has not been asked for its storage, so setStorage must itself find out which
	// store is current.
	AppConfig oUndecided(PUBLISHER, m_strProduct);
	oUndecided.setStorage(AppConfig::INI_FILE);	// detection finds the ini file: no change
	EXPECT_TRUE(KeyExists());
	EXPECT_TRUE(IniExists());

	// Here the store is settled first, so the two calls below test an object that already knows
	// its answer.
	AppConfig oDecided(PUBLISHER, m_strProduct);
	ASSERT_EQ(oDecided.getStorage(), AppConfig::INI_FILE);
	oDecided.setStorage(AppConfig::AUTOMATIC);	// resolves to the ini file again
	oDecided.setStorage(AppConfig::INI_FILE);
	EXPECT_TRUE(KeyExists());
	EXPECT_TRUE(IniExists());
	EXPECT_EQ(oDecided.getStorage(), AppConfig::INI_FILE);
}

// An empty section name stands for the product: a section named after it in the ini file, and the
// product key itself, not a subkey, in the registry.
TEST_F(AppConfigTest, DefaultSectionIsTheProductSectionOrKey)
{
	{
		AppConfig oConfig = Config(AppConfig::INI_FILE);
		oConfig.writeString(L"", L"Version", L"1.0");
		EXPECT_EQ(S(CIniFile().ReadString(m_strProduct.c_str(), L"Version", L"")), L"1.0");
		EXPECT_EQ(oConfig.readString(L"", L"Version", L""), L"1.0");
	}
	{
		::DeleteFileW(m_strIniPath.c_str());
		// The ini file had to go first, as detection would otherwise choose it again.
		AppConfig oConfig = Config(AppConfig::REGISTRY);
		oConfig.writeString(L"", L"Version", L"2.0");
		EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, m_oKey.Path().c_str(), L"Version", L"")), L"2.0");
		EXPECT_EQ(oConfig.readString(L"", L"Version", L""), L"2.0");
	}
}

TEST_F(AppConfigTest, LongStringsAreCutOnlyInTheIniFile)
{
	// Longer than the 255 characters that come back from the ini file, so 45 are lost there while
	// the registry returns all 300.
	const tstring str300(300, L'w');
	{
		AppConfig oConfig = Config(AppConfig::INI_FILE);
		oConfig.writeString(L"S", L"Long", str300);
		EXPECT_EQ(oConfig.readString(L"S", L"Long", L""), tstring(255, L'w'));
	}
	{
		::DeleteFileW(m_strIniPath.c_str());
		AppConfig oConfig = Config(AppConfig::REGISTRY);
		oConfig.writeString(L"S", L"Long", str300);
		EXPECT_EQ(oConfig.readString(L"S", L"Long", L""), str300);
	}
}

TEST_F(AppConfigTest, RegistryValueOfAnotherTypeRaises)
{
	AppConfig oConfig = Config(AppConfig::REGISTRY);
	// Creates the "UI" subkey, which the Open below relies on.
	oConfig.writeString(L"UI", L"Other", L"x");

	CRegKey oKey;
	oKey.Open(HKEY_CURRENT_USER, (m_oKey.Path() + L"\\UI").c_str(), KEY_WRITE);
	const DWORD dwValue = 7;
	// Written with the system call because the value must be a DWORD, while the configuration
	// stores text. Reading it must raise an exception that names the type, not return the default.
	ASSERT_EQ(::RegSetValueExW(oKey.Handle(), L"Width", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
		sizeof(dwValue)), ERROR_SUCCESS);

	try
	{
		oConfig.readValue<unsigned>(L"UI", L"Width", 0u);
		FAIL() << "no exception";
	}
	catch (const Tarvix::RegistryException& e)
	{
		EXPECT_STREQ(e.Message(), L"Failed to read a string registry key because its type is REG_DWORD");
	}
}

// Adds the store as a parameter to the fixture, so each TEST_P below runs once per store with the
// same clean-up.
class AppConfigStorageTest : public AppConfigTest,
                             public ::testing::WithParamInterface<AppConfig::StorageType>
{
};

TEST_P(AppConfigStorageTest, TypedValuesRoundTrip)
{
	AppConfig oConfig = Config(GetParam());

	oConfig.writeValue<int>(L"Typed", L"Int", -17);
	// The largest 32-bit unsigned value, which would not survive a detour through a signed int.
	oConfig.writeValue<unsigned>(L"Typed", L"UInt", 4294967295u);
	oConfig.writeValue<bool>(L"Typed", L"Bool", true);
	oConfig.writeValue<CRect>(L"Typed", L"Rect", CRect(-1, 2, 1024, 768));

	// Typed values are stored as plain text: decimal digits, "1" for true, and a rectangle as four
	// numbers separated by commas.
	EXPECT_EQ(oConfig.readString(L"Typed", L"UInt", L""), L"4294967295");
	EXPECT_EQ(oConfig.readString(L"Typed", L"Bool", L""), L"1");
	EXPECT_EQ(oConfig.readString(L"Typed", L"Rect", L""), L"-1,2,1024,768");

	EXPECT_EQ(oConfig.readValue<int>(L"Typed", L"Int", 0), -17);
	EXPECT_EQ(oConfig.readValue<unsigned>(L"Typed", L"UInt", 0u), 4294967295u);
	EXPECT_EQ(oConfig.readValue<bool>(L"Typed", L"Bool", false), true);
	EXPECT_EQ(oConfig.readValue<CRect>(L"Typed", L"Rect", CRect()), CRect(-1, 2, 1024, 768));

	// Missing or empty values give the default.
	oConfig.writeString(L"Typed", L"Empty", L"");
	EXPECT_EQ(oConfig.readValue<int>(L"Typed", L"Missing", 5), 5);
	EXPECT_EQ(oConfig.readValue<unsigned>(L"Typed", L"Empty", 6u), 6u);
	// The default is true on purpose: if empty text were parsed as false, this would show it.
	EXPECT_EQ(oConfig.readValue<bool>(L"Typed", L"Empty", true), true);
	EXPECT_EQ(oConfig.readValue<CRect>(L"Typed", L"Missing", CRect(1, 2, 3, 4)), CRect(1, 2, 3, 4));
	EXPECT_EQ(oConfig.readValue<CRect>(L"Typed", L"Empty", CRect(1, 2, 3, 4)), CRect(1, 2, 3, 4));
}

TEST_P(AppConfigStorageTest, BadStoredValuesRaiseWithTheStoredText)
{
	AppConfig oConfig = Config(GetParam());

	struct Case { const tchar* pszText; const tchar* pszRect; const tchar* pszInt; const tchar* pszBool; };
	// Each text is read as rectangle, int and bool; a null int message marks text that is a valid
	// int. A wrong number of parts reports the whole text, but "1,x,3,4" has four parts, so the
	// error names only 'x'. For bool, "yes" already fails as a number, while "2" is a number but
	// no boolean.
	const Case aCases[] =
	{
		{ L"1,2,3",     L"Failed to parse the rectangle: '1,2,3'",     L"Invalid number: '1,2,3'",     L"Invalid number: '1,2,3'" },
		{ L"1,2,3,4,5", L"Failed to parse the rectangle: '1,2,3,4,5'", L"Invalid number: '1,2,3,4,5'", L"Invalid number: '1,2,3,4,5'" },
		{ L"1,x,3,4",   L"Invalid number: 'x'",                        L"Invalid number: '1,x,3,4'",   L"Invalid number: '1,x,3,4'" },
		{ L"1,,3,4",    L"Invalid number: ''",                         L"Invalid number: '1,,3,4'",    L"Invalid number: '1,,3,4'" },
		{ L"2",         L"Failed to parse the rectangle: '2'",         nullptr,                        L"Invalid boolean: '2'" },
		{ L"-1",        L"Failed to parse the rectangle: '-1'",        nullptr,                        L"Invalid boolean: '-1'" },
		{ L"yes",       L"Failed to parse the rectangle: 'yes'",       L"Invalid number: 'yes'",       L"Invalid number: 'yes'" },
	};

	for (const Case& c : aCases)
	{
		SCOPED_TRACE(c.pszText);
		oConfig.writeString(L"Typed", L"Value", c.pszText);

		ExpectParseError<CRect>(oConfig, CRect(), c.pszRect);
		if (c.pszInt != nullptr)
			ExpectParseError<int>(oConfig, 0, c.pszInt);
		ExpectParseError<bool>(oConfig, false, c.pszBool);
	}

	// A value of any length is reported, not a crash.
	const tstring strLong(200, L'9');
	oConfig.writeString(L"Typed", L"Value", strLong);
	EXPECT_THROW(oConfig.readValue<unsigned>(L"Typed", L"Value", 0u), Core::ParseException);
	EXPECT_THROW(oConfig.readValue<CRect>(L"Typed", L"Value", CRect()), Core::ParseException);
}

TEST_P(AppConfigStorageTest, ListsAndSections)
{
	AppConfig oConfig = Config(GetParam());

	// The empty middle item must survive as nothing between two commas.
	oConfig.writeList(L"Lists", L"Names", { L"a", L"", L"c" });
	EXPECT_EQ(oConfig.readString(L"Lists", L"Names", L""), L"a,,c");

	// The vector starts filled to show that readList appends and does not clear.
	std::vector<tstring> vList{ L"kept" };
	oConfig.readList(L"Lists", L"Names", L"", vList);
	EXPECT_EQ(vList, (std::vector<tstring>{ L"kept", L"a", L"", L"c" }));

	std::vector<tstring> vDefault;
	// The default is split like a stored list, so "x,y" gives two items.
	oConfig.readList(L"Lists", L"Missing", L"x,y", vDefault);
	EXPECT_EQ(vDefault, (std::vector<tstring>{ L"x", L"y" }));

	std::vector<tstring> vEmpty;
	// An empty default adds no item at all, not one empty string.
	oConfig.readList(L"Lists", L"Missing", L"", vEmpty);
	EXPECT_TRUE(vEmpty.empty());

	// A neighbouring section, to show that deleting "Lists" leaves others untouched.
	oConfig.writeString(L"Keep", L"K", L"v");
	oConfig.deleteSection(L"Lists");
	EXPECT_EQ(oConfig.readString(L"Lists", L"Names", L"gone"), L"gone");
	EXPECT_EQ(oConfig.readString(L"Keep", L"K", L"gone"), L"v");

	// An empty name is no section of its own: deleting it removes nothing, in either store.
	oConfig.writeString(L"", L"Version", L"1");
	oConfig.deleteSection(L"");
	EXPECT_EQ(oConfig.readString(L"", L"Version", L"gone"), L"1");
	EXPECT_EQ(oConfig.readString(L"Keep", L"K", L"gone"), L"v");
}

// The names label each run by its store; Google Test needs them unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, AppConfigStorageTest,
	::testing::Values(AppConfig::REGISTRY, AppConfig::INI_FILE),
	[](const ::testing::TestParamInfo<AppConfig::StorageType>& info)
	{ return std::string(info.param == AppConfig::REGISTRY ? "Registry" : "IniFile"); });

// Uses the registry provider directly, without the configuration class or its detection. It checks
// the key path, the default while nothing is stored, and that a section lives and dies as a
// subkey.
TEST(ConfigProviders, RegistryProviderKeysAndDefaults)
{
	TestRegKey oKey;
	const tstring strProduct = ConfigTest::TestName();
	Tarvix::RegistryCfgProvider oProvider(PUBLISHER, strProduct);

	EXPECT_EQ(oProvider.KeyPath(), oKey.Path());
	EXPECT_EQ(oProvider.readString(L"Sec", L"K", L"dflt"), L"dflt");

	oProvider.writeString(L"Sec", L"K", L"v");
	EXPECT_EQ(S(CRegKey::ReadKeyValue(HKEY_CURRENT_USER, (oKey.Path() + L"\\Sec").c_str(), L"K", L"")), L"v");
	EXPECT_EQ(oProvider.readString(L"Sec", L"K", L"dflt"), L"v");

	oProvider.deleteSection(L"Sec");
	EXPECT_FALSE(CRegKey::Exists(HKEY_CURRENT_USER, (oKey.Path() + L"\\Sec").c_str()));
	// Deleting a missing section is no error.
	oProvider.deleteSection(L"Sec");
}
