// The application object: start-up and shut-down with the settings in the registry or in the ini
// file beside the program, and what bad settings do.
#include "OrvidTestSupport.hpp"
#include <Tarvix/RegKey.hpp>
#include <map>

using namespace OrvidTest;

namespace
{

// Raw registry values under the test's settings key ("" section: the key itself).
void WriteValue(const std::wstring& strSection, const wchar_t* pszKey, const wchar_t* pszValue)
{
	// Section "UI" gives HKCU\Software\OrvidTests\<test>\Orvid\UI; the empty section is split off
	// so that the path gets no trailing backslash.
	const std::wstring strKey = strSection.empty() ? SettingsKey() : SettingsKey() + L"\\" + strSection;
	HKEY hKey = NULL;

	// Creates the missing keys on the path too, so a test can write its sections in any order. The
	// size given with the value is in bytes and counts the terminator.
	ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, strKey.c_str(), 0, nullptr, 0,
		KEY_WRITE, nullptr, &hKey, nullptr));
	::RegSetValueExW(hKey, pszKey, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
		static_cast<DWORD>((wcslen(pszValue) + 1) * sizeof(wchar_t)));
	::RegCloseKey(hKey);
}

// The value, or "<absent>".
std::wstring ReadValue(const std::wstring& strSection, const wchar_t* pszKey)
{
	const std::wstring strKey = strSection.empty() ? SettingsKey() : SettingsKey() + L"\\" + strSection;
	wchar_t szValue[1024] = L"";
	DWORD nSize = sizeof(szValue);

	// Any failure reads as "<absent>", a value of another type included, while a stored empty
	// string reads as "". The tests rely on that difference to tell a key written empty from one
	// not written.
	if (::RegGetValueW(HKEY_CURRENT_USER, strKey.c_str(), pszKey, RRF_RT_REG_SZ, nullptr, szValue, &nSize)
	    != ERROR_SUCCESS)
		return L"<absent>";

	return szValue;
}

// Every value under the settings key, as "section/key=value" lines, for comparing whole stores.
void DumpKey(HKEY hParent, const std::wstring& strPath, const std::wstring& strSection,
	std::map<std::wstring, std::wstring>& mapValues)
{
	HKEY hKey = NULL;

	// A key that does not exist adds nothing, so an untouched store gives an empty map.
	if (::RegOpenKeyExW(hParent, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
		return;

	wchar_t szName[256];
	wchar_t szData[1024];

	for (DWORD i = 0; ; ++i)
	{
		// Both sizes are overwritten by each call and must be set again for the next one: the
		// name's in characters, the data's in bytes.
		DWORD nName = 256;
		DWORD nData = sizeof(szData);
		DWORD nType = 0;

		if (::RegEnumValueW(hKey, i, szName, &nName, nullptr, &nType, reinterpret_cast<BYTE*>(szData),
		                    &nData) != ERROR_SUCCESS)
			break;

		// Gives "UI/Gridlines" for a section's value and "/Version" for one in the settings key
		// itself. A value that is not a string becomes "?", so a change of type shows up as a
		// difference.
		mapValues[strSection + L"/" + szName] = (nType == REG_SZ) ? szData : L"?";
	}

	for (DWORD i = 0; ; ++i)
	{
		DWORD nName = 256;

		if (::RegEnumKeyExW(hKey, i, szName, &nName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
			break;

		// The subkey is opened relative to this key, which therefore stays open until the loop is
		// over. Only the innermost key name becomes the section, which is enough for sections one
		// level deep.
		DumpKey(hKey, szName, szName, mapValues);
	}

	::RegCloseKey(hKey);
}

std::map<std::wstring, std::wstring> StoredSettings()
{
	std::map<std::wstring, std::wstring> mapValues;
	DumpKey(HKEY_CURRENT_USER, SettingsKey(), L"", mapValues);
	return mapValues;
}

// The test program's own ini file, which makes the settings live in it.
std::wstring IniPath()
{
	// The ini file takes the running program's path with the extension exchanged, so all tests in
	// this executable share one file.
	wchar_t szPath[MAX_PATH] = L"";
	::GetModuleFileNameW(NULL, szPath, MAX_PATH);
	::PathRenameExtensionW(szPath, L".ini");
	return szPath;
}

// A connection name of 255 characters with the characters settings files make hard.
std::wstring OddName()
{
	// The padding comes after the literal's closing space, so that space ends up inside the name
	// and not at its end.
	std::wstring strName = L"Sales; DSN=x {y} [z] = \"q\" 'p' % \\ é € Я ";

	while (strName.size() < 255)
		strName += L'n';

	return strName;
}

// Adds nothing to AppTest but the suite's name. SetUp deletes the test's key, so each test starts
// from an empty store and plants its values before Open reads them.
class SettingsTest : public AppTest
{
};

} // namespace

TEST_F(SettingsTest, FirstRunWithNeitherStoreStartsEmptyAndWritesEveryKeyAtExit)
{
	// While this script exists, Open and Close make no guard of their own. It has no steps, so a
	// window that came up would be cancelled and its caption kept for the check after Close.
	UserScript oUser;

	ASSERT_TRUE(Open());

	EXPECT_TRUE(App.m_apConConfigs.empty());
	EXPECT_EQ(Core::npos, App.m_nLastConnection);
	EXPECT_EQ(6u, App.m_nMinColWidth);
	EXPECT_EQ(25u, App.m_nMaxColWidth);
	EXPECT_EQ(CString(L"(null)"), App.m_strNullValue);
	EXPECT_TRUE(App.m_bGridlines);
	EXPECT_EQ(L"Orvid", Title());
	EXPECT_TRUE(App.m_AppWnd.IsVisible());

	ASSERT_TRUE(Close());

	EXPECT_TRUE(oUser.m_vCaptions.empty());
	EXPECT_EQ(L"1.0", ReadValue(L"", L"Version"));
	EXPECT_EQ(L"6", ReadValue(L"UI", L"MinColumnWidth"));
	EXPECT_EQ(L"25", ReadValue(L"UI", L"MaxColumnWidth"));
	EXPECT_EQ(L"(null)", ReadValue(L"UI", L"NullValue"));
	EXPECT_EQ(L"1", ReadValue(L"UI", L"Gridlines"));
	EXPECT_EQ(L"0", ReadValue(L"Main", L"ConnectionCount"));
	// No last connection (Core::npos) is stored as the largest 32-bit unsigned number.
	EXPECT_EQ(L"4294967295", ReadValue(L"Main", L"LastConnection"));
	// The window's restored position, as the user left it.
	const CRect rcPos = App.m_rcLastPos;
	// Checked first, as an empty rectangle could also match its own stored text. The four stored
	// numbers are the edges, not a position and a size.
	EXPECT_FALSE(::IsRectEmpty(&rcPos));
	EXPECT_EQ(static_cast<const wchar_t*>(CString::Fmt(L"%d,%d,%d,%d", rcPos.left, rcPos.top, rcPos.right,
		rcPos.bottom)), ReadValue(L"UI", L"MainWindow"));
}

TEST_F(SettingsTest, RegistrySettingsWrittenByOneRunAreReadByTheNext)
{
	const std::wstring strName = OddName();

	// The widths, null text and gridlines all differ from the first-run values (3 and 40 against 6
	// and 25, for example), so defaults cannot pass for values read.
	WriteValue(L"", L"Version", L"1.0");
	WriteValue(L"UI", L"MainWindow", L"40,30,700,500");
	WriteValue(L"UI", L"MinColumnWidth", L"3");
	WriteValue(L"UI", L"MaxColumnWidth", L"40");
	WriteValue(L"UI", L"NullValue", L"<NULL>");
	WriteValue(L"UI", L"Gridlines", L"0");
	WriteValue(L"Main", L"LastConnection", L"1");
	WriteValue(L"Main", L"ConnectionCount", L"2");
	WriteValue(L"Connection[0]", L"Name", strName.c_str());
	WriteValue(L"Connection[0]", L"DSN", L"Sales DSN");
	WriteValue(L"Connection[0]", L"Security", L"2");
	// The first connection goes through a DSN, this one through a driver and database, so both
	// kinds make the round trip.
	WriteValue(L"Connection[1]", L"Name", L"Local");
	WriteValue(L"Connection[1]", L"Driver", L"SQLite3");
	WriteValue(L"Connection[1]", L"Database", L"/tmp/x.db");
	WriteValue(L"Connection[1]", L"Security", L"1");
	WriteValue(L"Connection[1]", L"Login", L"ann");
	WriteValue(L"Connection[1]", L"Scripts", L"C:\\scripts");
	// The recent list counts from 1 and holds connection names, whereas the connection sections
	// count from 0. Entry 1 shows at ID_DB_MRU_FIRST.
	WriteValue(L"MRU", L"1", L"Local");
	WriteValue(L"MRU", L"2", strName.c_str());

	ASSERT_TRUE(Open());

	ASSERT_EQ(2u, App.m_apConConfigs.size());
	EXPECT_EQ(CString(strName), App.m_apConConfigs[0]->m_strName);
	EXPECT_EQ(CString(L"Sales DSN"), App.m_apConConfigs[0]->m_strDSN);
	EXPECT_EQ(CConConfig::SECURITY_TRUSTED, App.m_apConConfigs[0]->m_eSecurity);
	EXPECT_EQ(CString(L"ann"), App.m_apConConfigs[1]->m_strLogin);
	EXPECT_EQ(CString(L"C:\\scripts"), App.m_apConConfigs[1]->m_strScriptsDir);
	EXPECT_EQ(1u, App.m_nLastConnection);
	EXPECT_EQ(3u, App.m_nMinColWidth);
	EXPECT_EQ(40u, App.m_nMaxColWidth);
	EXPECT_EQ(CString(L"<NULL>"), App.m_strNullValue);
	EXPECT_FALSE(App.m_bGridlines);
	// The stored position is where the window opens.
	EXPECT_EQ(CRect(40, 30, 700, 500), App.m_AppWnd.WindowRect());
	// The recent list shows in the Database menu, most recent first.
	EXPECT_EQ(L"&1 Local", MenuText(ID_DB_MRU_FIRST));
	EXPECT_EQ(L"&2 " + strName, MenuText(ID_DB_MRU_FIRST + 1));
	// With two names stored, the third place keeps its number but has no text and is disabled.
	EXPECT_EQ(L"&3 ", MenuText(ID_DB_MRU_FIRST + 2));
	EXPECT_TRUE(MenuEnabled(ID_DB_MRU_FIRST + 1));
	EXPECT_FALSE(MenuEnabled(ID_DB_MRU_FIRST + 2));

	// Taken while the program is still open, before Close writes the settings.
	const auto mapBefore = StoredSettings();

	ASSERT_TRUE(Close());

	// Every key comes back as it was (the strings in full), nothing is added but the keys of
	// the default values.
	auto mapAfter = StoredSettings();

	// Goes through the old keys only, so keys added at exit do not count as differences. A key
	// that vanished would come out of mapAfter as an empty string.
	for (const auto& rValue : mapBefore)
		EXPECT_EQ(rValue.second, mapAfter[rValue.first]) << OdbcTest::Narrow(rValue.first);

	// This key was not planted: an empty string instead of "<absent>" shows that exit wrote it
	// with its default.
	EXPECT_EQ(L"", ReadValue(L"Connection[1]", L"DSN"));
}

TEST_F(SettingsTest, IniFileBesideTheProgramHoldsTheSettingsWhenItExists)
{
	// Held from before the file exists until after it is deleted, because the file would redirect
	// the settings of any other test opening the program meanwhile. The fixture's Open and Close
	// take this lock themselves, so the test calls the application directly.
	ConfigTest::DefaultIniLock oLock;
	const std::wstring strIni = IniPath();

	// [Orvid] holds what the registry keeps in the settings key itself. The section name
	// Connection[0] has brackets of its own inside the header's. MaxColumnWidth and several
	// connection keys are left out for exit to add.
	WriteFileBytes(strIni, "[Orvid]\r\nVersion=1.0\r\n[UI]\r\nMinColumnWidth=9\r\nNullValue=nil\r\n"
		"[Main]\r\nConnectionCount=1\r\nLastConnection=0\r\n[Connection[0]]\r\nName=Demo\r\nDSN=OrvidDemo\r\n"
		"[MRU]\r\n1=Demo\r\n");

	ASSERT_TRUE(App.Open());

	ASSERT_EQ(1u, App.m_apConConfigs.size());
	EXPECT_EQ(CString(L"Demo"), App.m_apConConfigs[0]->m_strName);
	EXPECT_EQ(0u, App.m_nLastConnection);
	EXPECT_EQ(9u, App.m_nMinColWidth);
	EXPECT_EQ(CString(L"nil"), App.m_strNullValue);
	// Changed in memory only, so finding 30 in the file proves that closing wrote it.
	App.m_nMaxColWidth = 30;

	// The same order as the fixture's Close: the window goes first, the queue is pumped until
	// WM_QUIT has been taken, and only then does App.Close save.
	App.m_AppWnd.SendMessage(WM_CLOSE);
	while (!Pump())
		::Sleep(1);
	App.Close();

	// Nothing went to the registry; the file holds every key.
	EXPECT_TRUE(StoredSettings().empty());

	// Read before the file is deleted; the deletion comes ahead of the checks and puts later tests
	// back on the registry.
	const std::string strText = FileBytes(strIni);
	::DeleteFileW(strIni.c_str());

	// Looks for the text anywhere in the file, whatever the section or order. Gridlines, Driver,
	// Security and Scripts were not in the file at the start, so they come from the save.
	for (const char* pszLine : { "Version=1.0", "MinColumnWidth=9", "MaxColumnWidth=30", "NullValue=nil",
	                              "Gridlines=1", "ConnectionCount=1", "LastConnection=0", "Name=Demo",
	                              "DSN=OrvidDemo", "Driver=", "Security=0", "Scripts=", "1=Demo" })
		EXPECT_NE(std::string::npos, strText.find(pszLine)) << pszLine;
}

namespace
{

// A stored value and what start-up makes of it: the message of a refused start, or none.
struct StoredCase
{
	// Becomes the end of the test's name, so it must be unique and made of letters, digits and
	// underscores.
	const char*    m_pszName;
	const wchar_t* m_pszSection;
	const wchar_t* m_pszKey;
	const wchar_t* m_pszValue;
	const wchar_t* m_pszMessage;	// nullptr: start-up goes on
};

// GoogleTest finds this by argument type; without it a failure would print the structure's raw
// bytes.
void PrintTo(const StoredCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

// An empty value counts as missing and start-up goes on, while a malformed one is refused with a
// message that quotes it. The texts are compared whole, line breaks included.
const StoredCase STORED_CASES[] =
{
	{ "VersionMissing",   L"",     L"Version",        L"",         nullptr },
	{ "Version11",        L"",     L"Version",        L"1.1",
	  L"Failed to configure the application:-\n\nThe configuration data is incompatible - '1.1'" },
	{ "WidthEmpty",       L"UI",   L"MinColumnWidth", L"",         nullptr },
	{ "WidthNotANumber",  L"UI",   L"MinColumnWidth", L"x",
	  L"Failed to configure the application:-\n\nInvalid number: 'x'" },
	{ "GridlinesTwo",     L"UI",   L"Gridlines",      L"2",
	  L"Failed to configure the application:-\n\nInvalid boolean: '2'" },
	{ "WindowThreeParts", L"UI",   L"MainWindow",     L"1,2,3",
	  L"Failed to configure the application:-\n\nFailed to parse the rectangle: '1,2,3'" },
	{ "CountNotANumber",  L"Main", L"ConnectionCount", L"two",
	  L"Failed to configure the application:-\n\nInvalid number: 'two'" },
	// Every count is a section to look for: a damaged count of millions is refused at once.
	{ "CountAtTheLimit",  L"Main", L"ConnectionCount", L"1000",    nullptr },
	{ "CountBeyondTheLimit", L"Main", L"ConnectionCount", L"4000000000",
	  L"Failed to configure the application:-\n\nThe configuration data is incompatible - 'ConnectionCount=4000000000'" },
};

// AppTest is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StoredValueTest : public AppTest, public ::testing::WithParamInterface<StoredCase>
{
};

std::string StoredCaseName(const ::testing::TestParamInfo<StoredCase>& rInfo)
{
	return rInfo.param.m_pszName;
}

} // namespace

TEST_P(StoredValueTest, BadValuesStopStartUpWithTheirMessageAndWriteNothing)
{
	const StoredCase& rCase = GetParam();
	// Must exist before Open: the error box runs its own message loop, and with no step left the
	// script records the box and dismisses it.
	UserScript oUser;

	// Written before the case's own value, which replaces it in the count cases. The other way
	// round, "two" would be overwritten by 0 and start-up would succeed.
	WriteValue(L"Main", L"ConnectionCount", L"0");
	WriteValue(rCase.m_pszSection, rCase.m_pszKey, rCase.m_pszValue);

	const auto mapBefore = StoredSettings();
	const bool bOpened = Open();

	if (rCase.m_pszMessage == nullptr)
	{
		EXPECT_TRUE(bOpened);
		EXPECT_TRUE(oUser.m_vBoxes.empty());
		// Holds for WidthEmpty as well: an empty width falls back to the default of 6.
		EXPECT_EQ(6u, App.m_nMinColWidth);
		return;
	}

	EXPECT_FALSE(bOpened);
	// With no window left, TearDown skips Close, so nothing is saved after the refused start.
	EXPECT_FALSE(App.m_AppWnd.Exists());
	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(rCase.m_pszMessage, oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(L"Orvid", oUser.m_vBoxes[0].m_strCaption);
	EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), oUser.m_vBoxes[0].m_nIcon);
	// The program ends there: the store stays as the user left it.
	EXPECT_EQ(mapBefore, StoredSettings());
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredValueTest, ::testing::ValuesIn(STORED_CASES), StoredCaseName);

TEST_F(SettingsTest, NamelessConnectionsAreDroppedAndTheLastConnectionMustExist)
{
	WriteValue(L"Main", L"ConnectionCount", L"3");
	// Index 2 is valid for the three stored sections but not for the two kept. It is not moved
	// along with "Third", which ends up at index 1.
	WriteValue(L"Main", L"LastConnection", L"2");
	WriteValue(L"Connection[0]", L"Name", L"First");
	WriteValue(L"Connection[1]", L"DSN", L"Nameless");
	WriteValue(L"Connection[2]", L"Name", L"Third");

	ASSERT_TRUE(Open());

	ASSERT_EQ(2u, App.m_apConConfigs.size());
	EXPECT_EQ(CString(L"First"), App.m_apConConfigs[0]->m_strName);
	EXPECT_EQ(CString(L"Third"), App.m_apConConfigs[1]->m_strName);
	// Two connections kept: index 2 does not exist.
	EXPECT_EQ(Core::npos, App.m_nLastConnection);
}

TEST_F(SettingsTest, LastConnectionWithinTheListIsKept)
{
	WriteValue(L"Main", L"ConnectionCount", L"3");
	// The highest valid index of three, the counterpart to the dropped index in the test above.
	WriteValue(L"Main", L"LastConnection", L"2");

	for (const wchar_t* pszSection : { L"Connection[0]", L"Connection[1]", L"Connection[2]" })
		WriteValue(pszSection, L"Name", pszSection);

	ASSERT_TRUE(Open());

	EXPECT_EQ(2u, App.m_nLastConnection);
}

TEST_F(SettingsTest, DeletedConnectionsLeaveTheirOldSectionsUnread)
{
	WriteValue(L"Main", L"ConnectionCount", L"3");

	// Each connection is named after its section, so a name found later tells which section it was
	// first read from.
	for (const wchar_t* pszSection : { L"Connection[0]", L"Connection[1]", L"Connection[2]" })
		WriteValue(pszSection, L"Name", pszSection);

	ASSERT_TRUE(Open());
	// The third connection moves to index 1 and is therefore saved in section Connection[1] under
	// its old name.
	App.m_apConConfigs.erase(App.m_apConConfigs.begin() + 1);
	ASSERT_TRUE(Close());

	EXPECT_EQ(L"2", ReadValue(L"Main", L"ConnectionCount"));
	EXPECT_EQ(L"Connection[2]", ReadValue(L"Connection[1]", L"Name"));
	// Neither written nor deleted.
	EXPECT_EQ(L"Connection[2]", ReadValue(L"Connection[2]", L"Name"));
	// A saved connection gets all its keys, empty ones too, so the missing DSN shows that this
	// section was not written again.
	EXPECT_EQ(L"<absent>", ReadValue(L"Connection[2]", L"DSN"));
}

TEST_F(SettingsTest, StoredPositionIsUsedOnlyForANormalStart)
{
	WriteValue(L"UI", L"MainWindow", L"50,60,650,560");
	// Replaces the SW_SHOWNORMAL from SetUp and must come before Open; the next test's SetUp puts
	// it back.
	App.m_iCmdShow = SW_SHOWMINIMIZED;

	ASSERT_TRUE(Open());

	EXPECT_TRUE(::IsIconic(App.m_AppWnd.Handle()));
	EXPECT_NE(CRect(50, 60, 650, 560), App.m_AppWnd.Placement());
}

TEST_F(SettingsTest, AProgramStartedWithTheDefaultShowCommandOpensAtTheStoredPosition)
{
	// What "wine Orvid.exe" and a shortcut without a show command give.
	WriteValue(L"UI", L"MainWindow", L"50,60,650,560");
	// A different value from SW_SHOWNORMAL that must still count as a normal start.
	App.m_iCmdShow = SW_SHOWDEFAULT;

	ASSERT_TRUE(Open());

	EXPECT_EQ(CRect(50, 60, 650, 560), App.m_AppWnd.WindowRect());
}

TEST_F(SettingsTest, EmptyStoredPositionLeavesTheWindowWhereTheSystemPutsIt)
{
	// An empty rectangle stands for no stored position; taken literally, it would give a window of
	// no size.
	WriteValue(L"UI", L"MainWindow", L"0,0,0,0");

	ASSERT_TRUE(Open());

	const CRect rcWindow = App.m_AppWnd.WindowRect();
	EXPECT_GT(rcWindow.Width(), 0);
	EXPECT_NE(CRect(0, 0, 0, 0), rcWindow);
}

TEST_F(SettingsTest, ClosingKeepsTheRestoredPositionOfAMaximisedWindow)
{
	WriteValue(L"UI", L"MainWindow", L"50,60,650,560");

	ASSERT_TRUE(Open());
	App.m_AppWnd.Show(SW_MAXIMIZE);
	Pump();
	// Without a window that is really maximised, the check of the saved position would pass
	// without proving anything.
	ASSERT_TRUE(::IsZoomed(App.m_AppWnd.Handle()));
	ASSERT_TRUE(Close());

	EXPECT_EQ(L"50,60,650,560", ReadValue(L"UI", L"MainWindow"));
}

TEST_F(SettingsTest, AnEmptyNullTextStaysEmpty)
{
	// The Options dialog accepts an empty null text; the next run shows nulls as empty cells too.
	WriteValue(L"UI", L"NullValue", L"");

	ASSERT_TRUE(Open());

	// Unlike an empty column width, an empty null text is a value of its own: only a missing key
	// gives "(null)".
	EXPECT_EQ(CString(L""), App.m_strNullValue);
}

TEST_F(SettingsTest, AQueryFileOnTheCommandLineIsOpenedAndTheConnectDialogComes)
{
	// The space makes the quotes on the command line necessary, and the Cyrillic letters show that
	// the path survives as Unicode.
	const std::wstring strDir = ScratchDir() + L"\\" + TestName() + L" \x0417\x0430\x043F\x0440\x043E\x0441";
	::CreateDirectoryW(strDir.c_str(), nullptr);
	const std::wstring strPath = strDir + L"\\start.sql";
	WriteFileBytes(strPath, "SELECT 'started'");

	// As the shell starts a program for a file: the path in quotes.
	App.m_strCmdLine = (L"\"" + strPath + L"\"").c_str();

	UserScript oUser;
	// Queued before Open, since the dialog runs its own message loop and the test could not answer
	// it from outside. An active script also keeps Open from reporting the dialog as unexpected.
	oUser.Cancel();
	ASSERT_TRUE(Open());
	Pump();

	// The file is loaded even though the connection was cancelled.
	EXPECT_EQ(L"SELECT 'started'", Query());
	EXPECT_EQ(CString(strPath.c_str()), App.m_strQueryFile);
	// The title shows the file name alone, while m_strQueryFile keeps the full path.
	EXPECT_EQ(L"Orvid [start.sql]", Title());
	ASSERT_EQ(1u, oUser.m_vCaptions.size()) << oUser.Seen();
	EXPECT_EQ(L"Open Database", oUser.m_vCaptions[0]);
}
