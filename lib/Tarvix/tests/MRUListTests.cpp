/*
 * Exercises CMRUList, a list of recent texts with a fixed capacity, from adding entries through
 * showing them in a menu to storing them. Adding puts an entry on top; UpdateMenu then writes the
 * list over a run of consecutive command IDs, and Save and Load pass it through numbered keys of a
 * CIniFile or an AppConfig. A menu shows a change only after UpdateMenu is called again. The menu
 * tests read the result back through Win32 calls as well as the wrapper classes.
 */
#include <Tarvix/MRUList.hpp>
#include <Tarvix/AppConfig.hpp>
#include <Tarvix/IniFile.hpp>
#include <Tarvix/Menu.hpp>
#include "ConfigTestUtils.hpp"
#include "ControlsTestUtils.hpp"
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/PopupMenu.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// Index 0 is the most recent entry, so expected lists read from newest to oldest.
std::vector<tstring> Items(const CMRUList& oList)
{
	std::vector<tstring> v;

	for (size_t i = 0; i < oList.Size(); ++i)
		v.push_back(tstring(static_cast<const tchar*>(oList.Item(i))));

	return v;
}

// The zeroed buffer makes an unknown command give an empty text. Texts are cut at 255 characters,
// which leaves room for the terminator.
tstring MenuText(HMENU hMenu, UINT iCmdID)
{
	tchar szText[256] = {};
	::GetMenuStringW(hMenu, iCmdID, szText, 256, MF_BYCOMMAND);
	return szText;
}

// GetMenuState returns -1 for a command that isn't in the menu, which has every bit set, so a
// missing item counts as greyed here.
bool MenuGreyed(HMENU hMenu, UINT iCmdID)
{
	return (::GetMenuState(hMenu, iCmdID, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// A menu with the items 104 ... 104 + nItems - 1 and one unrelated item 200 after them.
class RecentMenu
{
public:
	explicit RecentMenu(UINT nItems)
		: m_hMenu(::CreatePopupMenu()), m_oMenu(m_hMenu)
	{
		for (UINT i = 0; i < nItems; ++i)
			::AppendMenuW(m_hMenu, MF_STRING, 104 + i, L"placeholder");

		::AppendMenuW(m_hMenu, MF_STRING, 200, L"Other");
	}

	// The menu is never attached to a window, so Windows would not free it along with one.
	~RecentMenu() { ::DestroyMenu(m_hMenu); }

	HMENU Handle() const { return m_hMenu; }
	CMenu& Menu() { return m_oMenu; }

private:
	// Must stay declared before m_oMenu, which is built from this handle.
	HMENU m_hMenu;
	CMenu m_oMenu;
};

} // namespace

TEST(MRUList, AddMovesToTheTopIgnoringCaseAndDropsTheOldest)
{
	CMRUList oList(3);

	oList.Add(L"a");
	oList.Add(L"b");
	oList.Add(L"c");
	EXPECT_EQ(Items(oList), (std::vector<tstring>{ L"c", L"b", L"a" }));

	// Matches "a" despite the case: the old entry leaves the bottom, the new spelling goes on top,
	// and the size stays 3.
	oList.Add(L"A");
	EXPECT_EQ(Items(oList), (std::vector<tstring>{ L"A", L"c", L"b" }));

	oList.Add(L"A");
	oList.Add(L"a");	// at the top already (ignoring case): the stored text stays
	EXPECT_EQ(Items(oList), (std::vector<tstring>{ L"A", L"c", L"b" }));

	// The list is full and "d" is new, so "b" at the bottom drops out.
	oList.Add(L"d");
	EXPECT_EQ(Items(oList), (std::vector<tstring>{ L"d", L"A", L"c" }));

	oList.Add(L"C");
	EXPECT_EQ(Items(oList), (std::vector<tstring>{ L"C", L"d", L"A" }));
}

TEST(MRUList, UpdateMenuNumbersItemsAndGreysTheEmptyOnes)
{
	struct Case { size_t nCapacity; std::vector<tstring> vAdded; std::vector<tstring> vTexts; };
	// A text is "&", the number from 1, a space and the entry. Four adds to a list of three leave
	// w, z, y. An added empty text takes a place in the list, yet its menu item looks and acts
	// like an unused one.
	const Case aCases[] =
	{
		{ 5, { L"first", L"second" }, { L"&1 second", L"&2 first", L"&3 ", L"&4 ", L"&5 " } },
		{ 3, { L"x", L"y", L"z", L"w" }, { L"&1 w", L"&2 z", L"&3 y" } },
		{ 3, { L"first", L"" }, { L"&1 ", L"&2 first", L"&3 " } },
		{ 3, { }, { L"&1 ", L"&2 ", L"&3 " } },
	};

	for (const Case& c : aCases)
	{
		RecentMenu oMenu(static_cast<UINT>(c.nCapacity));
		CMRUList   oList(c.nCapacity);

		for (const tstring& str : c.vAdded)
			oList.Add(str.c_str());

		oList.UpdateMenu(oMenu.Menu(), 104);

		for (size_t i = 0; i < c.nCapacity; ++i)
		{
			const UINT iCmdID = 104 + static_cast<UINT>(i);
			// An item without an entry is just "&1 ", three characters, so anything longer has
			// text. This holds while the numbers have a single digit, as with the capacities used
			// here.
			const bool bHasItem = (c.vTexts[i].size() > 3);

			EXPECT_EQ(MenuText(oMenu.Handle(), iCmdID), c.vTexts[i]);
			EXPECT_EQ(MenuGreyed(oMenu.Handle(), iCmdID), !bHasItem) << c.vTexts[i];
		}

		// The item after the run is left alone, and the rewrite keeps the commands.
		EXPECT_EQ(MenuText(oMenu.Handle(), 200), L"Other");
		EXPECT_FALSE(MenuGreyed(oMenu.Handle(), 200));
		EXPECT_EQ(::GetMenuItemCount(oMenu.Handle()), static_cast<int>(c.nCapacity) + 1);
	}
}

TEST(MRUList, UpdateMenuReenablesAnItemThatGetsAnEntry)
{
	RecentMenu oMenu(3);
	CMRUList   oList(3);

	oList.UpdateMenu(oMenu.Menu(), 104);
	// Makes sure the item really was greyed, so the later check proves that UpdateMenu enables it
	// again and doesn't merely leave it enabled.
	ASSERT_TRUE(MenuGreyed(oMenu.Handle(), 104));

	oList.Add(L"now");
	oList.UpdateMenu(oMenu.Menu(), 104);
	EXPECT_EQ(MenuText(oMenu.Handle(), 104), L"&1 now");
	EXPECT_FALSE(MenuGreyed(oMenu.Handle(), 104));
	EXPECT_TRUE(MenuGreyed(oMenu.Handle(), 105));
}

using ControlsTest::CControlsTest;

// The recent list in a pop-up of a menu bar loaded from the resources, as a program holds it.
TEST_F(CControlsTest, recentListRewritesItsRunInsideAMenuBar)
{
	CFrameMenu oMenu;
	oMenu.LoadRsc(IDM_CTRL_MRU_MENU);
	ASSERT_TRUE(oMenu.Exists());

	CPopupMenu oFile   = oMenu.Popup(0);
	// The run sits two levels down, in the second item of the first pop-up.
	CPopupMenu oRecent = oFile.Popup(1);

	CMRUList oList(3);
	oList.Add(L"a");
	oList.Add(L"b");
	oList.Add(L"c");
	oList.Add(L"A");
	// Given the menu bar rather than the pop-up that holds the items: they are found by command ID
	// through the nested menus.
	oList.UpdateMenu(oMenu, ID_CMD_MRU_FIRST);

	const tchar* const apszFull[] = { L"&1 A", L"&2 c", L"&3 b" };

	for (int i = 0; i < 3; ++i)
	{
		EXPECT_STREQ(apszFull[i], oRecent.ItemText(i).c_str());
		// Items are looked up by position here, so this confirms that each still carries its own
		// command after the rewrite.
		EXPECT_EQ(static_cast<UINT>(ID_CMD_MRU_FIRST + i), ::GetMenuItemID(oRecent.Handle(), i));
		EXPECT_TRUE(oMenu.IsCmdEnabled(ID_CMD_MRU_FIRST + i)) << i;
	}

	// A shorter list: the rest of the run shows its number alone, disabled and grey.
	CMRUList oShort(3);
	oShort.Add(L"Sales");
	oShort.UpdateMenu(oMenu, ID_CMD_MRU_FIRST);

	EXPECT_STREQ(L"&1 Sales", oRecent.ItemText(0).c_str());
	EXPECT_STREQ(L"&2 ", oRecent.ItemText(1).c_str());
	EXPECT_STREQ(L"&3 ", oRecent.ItemText(2).c_str());
	EXPECT_TRUE(oMenu.IsCmdEnabled(ID_CMD_MRU_FIRST));
	EXPECT_TRUE(MenuGreyed(oMenu.Handle(), ID_CMD_MRU_SECOND));
	EXPECT_TRUE(MenuGreyed(oMenu.Handle(), ID_CMD_MRU_THIRD));
	EXPECT_FALSE(oMenu.IsCmdEnabled(ID_CMD_MRU_THIRD));

	// The rest of the menu is left as it was.
	EXPECT_EQ(3, oRecent.ItemCount());
	EXPECT_EQ(4, oFile.ItemCount());
	EXPECT_STREQ(L"&Recent", oFile.ItemText(1).c_str());
	EXPECT_STREQ(L"E&xit", oFile.ItemText(3).c_str());
	EXPECT_TRUE(oMenu.IsCmdEnabled(ID_CMD_EXIT));
}

TEST(MRUList, LoadsAndSavesThroughAnIniFile)
{
	ConfigTest::ScratchFile oFile;
	CIniFile oIni(oFile.Path().c_str());

	// Stored order is most recent first; gaps and keys beyond the capacity are not taken.
	oIni.WriteString(L"MRU", L"1", L"one");
	oIni.WriteString(L"MRU", L"2", L"");
	oIni.WriteString(L"MRU", L"3", L"three");
	oIni.WriteString(L"MRU", L"4", L"four");

	// With capacity 3 only keys 1 to 3 are read. The empty second one is skipped and "three" moves
	// up, but key 4 is not fetched to fill the free place.
	CMRUList oList(3);
	oList.Load(oIni, L"MRU");
	EXPECT_EQ(Items(oList), (std::vector<tstring>{ L"one", L"three" }));

	oList.Add(L"new");
	// Writes the entries under consecutive numbers from 1, so the gap at key 2 closes: new, one,
	// three.
	oList.Save(oIni, L"MRU");

	EXPECT_EQ(tstring(oIni.ReadString(L"MRU", L"1", L"")), L"new");
	EXPECT_EQ(tstring(oIni.ReadString(L"MRU", L"2", L"")), L"one");
	EXPECT_EQ(tstring(oIni.ReadString(L"MRU", L"3", L"")), L"three");
	// Keys beyond the list are left in place.
	EXPECT_EQ(tstring(oIni.ReadString(L"MRU", L"4", L"")), L"four");

	// A round trip keeps the order: what Save wrote from the top down is loaded from the top down.
	CMRUList oAgain(3);
	oAgain.Load(oIni, L"MRU");
	EXPECT_EQ(Items(oAgain), Items(oList));
}

TEST(MRUList, LoadsAndSavesThroughTheAppConfig)
{
	ConfigTest::DefaultIniLock oLock;
	ConfigTest::TestRegKey     oKey;
	const tstring strIni = ConfigTest::DefaultIniPath();
	::DeleteFileW(strIni.c_str());

	{
		// This block ends the first AppConfig and its list before the second pair is made, so the
		// entries loaded later can only come from storage.
		Tarvix::AppConfig oConfig(L"OrvidTests", ConfigTest::TestName());
		// Pins down which storage is in use; without it the round trip could pass without touching
		// the registry.
		ASSERT_EQ(oConfig.getStorage(), Tarvix::AppConfig::REGISTRY);

		CMRUList oList(5);
		oList.Add(L"Oldest");
		oList.Add(L"Middle");
		oList.Add(L"Newest");
		oList.Save(oConfig, L"MRU");

		EXPECT_EQ(oConfig.readString(L"MRU", L"1", L""), L"Newest");
		EXPECT_EQ(oConfig.readString(L"MRU", L"3", L""), L"Oldest");
		// Only three of the five places are filled, so no value is stored for the fourth and the
		// default comes back.
		EXPECT_EQ(oConfig.readString(L"MRU", L"4", L"absent"), L"absent");
	}
	{
		Tarvix::AppConfig oConfig(L"OrvidTests", ConfigTest::TestName());
		CMRUList oList(5);
		oList.Load(oConfig, L"MRU");
		EXPECT_EQ(Items(oList), (std::vector<tstring>{ L"Newest", L"Middle", L"Oldest" }));
	}
}
