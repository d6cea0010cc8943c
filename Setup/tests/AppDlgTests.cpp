// The options dialog: the defaults the script gives, the enable rules of the Start-menu controls,
// the list of existing Start-menu folders, Browse and the About box.
#include "SetupTestSupport.hpp"
#include "../AboutDlg.hpp"
#include "../FolderIterator.hpp"
#include <shlobj.h>

using namespace SetupTest;

namespace
{

// Each test drives the global App object: Open writes a script, loads it and shows the main
// window, then the test clicks controls and reads their state back by resource id. App outlives
// the tests, so a test that opens several windows in turn destroys each one and pumps messages
// before the next Open.
class AppDlgTest : public SetupTestBase
{
protected:
	// Opens the main window on a script with these [Main] lines (title and product added).
	void Open(std::vector<std::string> vMain, bool bIsNT = true)
	{
		Script oScript;
		oScript.m_vMain.insert(oScript.m_vMain.end(), vMain.begin(), vMain.end());
		WriteScript(oScript);

		App.m_oScript = CIniFile(ScriptPath().c_str());
		// A failed ASSERT in a void helper returns from the helper alone; the calling test runs
		// on.
		ASSERT_TRUE(App.LoadScript());
		// Set before the window is shown, because the dialog's first state depends on it: with
		// false the all-users box opens ticked and disabled.
		App.m_bIsNT = bIsNT;
		ASSERT_TRUE(App.ShowMainWindow());
	}

	void TearDown() override
	{
		// App keeps its members from test to test, so the value that Open(..., false) left is put
		// back here.
		App.m_bIsNT = true;
		SetupTestBase::TearDown();
	}

	// The five controls under the Start-menu box.
	std::vector<bool> StartMenuControls() const
	{
		// The order matters: the States literals in the tests list all users, new folder, existing
		// folder, folder name and folder list in these positions.
		return { IsEnabled(IDC_ALL_USERS), IsEnabled(IDC_NEW_GROUP), IsEnabled(IDC_OLD_GROUP),
		         IsEnabled(IDC_GROUP_NAME), IsEnabled(IDC_GROUPS) };
	}
};

// What the folder browser shows: its title, and whether the start folder is its selection yet.
struct BrowserLook
{
	// Both pointers refer to the caller's strings. The title is written only on a match, so a
	// title found in one pass survives later passes.
	std::wstring*       m_pTitle;
	const std::wstring* m_pStart;
	bool                m_bSelected;
};

BOOL CALLBACK LookAtBrowser(HWND hChild, LPARAM lParam)
{
	BrowserLook& rLook = *reinterpret_cast<BrowserLook*>(lParam);
	// Starts empty, so a child without text matches neither comparison.
	wchar_t szText[MAX_PATH + 1] = L"";
	::GetWindowTextW(hChild, szText, MAX_PATH + 1);
	if (wcscmp(szText, L"Select Installation Folder") == 0)
		*rLook.m_pTitle = szText;
	if (_wcsicmp(szText, rLook.m_pStart->c_str()) == 0)
		rLook.m_bSelected = true;
	// TRUE keeps the enumeration going; the title and the selection sit in different children,
	// which come in no order the test relies on.
	return TRUE;
}

// Drops one trailing backslash so that a sub-folder can be appended: "C:\Temp\" becomes "C:\Temp".
// A drive root such as "C:\" has three characters and keeps its backslash, without which it would
// no longer name the root.
std::wstring Normalised(std::wstring str)
{
	if ( (str.size() > 3) && (str.back() == L'\\') )
		str.pop_back();
	return str;
}

} // namespace

TEST_F(AppDlgTest, TheFolderIsTheScriptsRootAndFolderWithTheirVariablesExpanded)
{
	// The expected paths are asked of the system, so the cases hold on machines with other folder
	// locations.
	const std::wstring strProgramFiles = Normalised(CPath::SpecialDir(CSIDL_PROGRAM_FILES).c_str());
	const std::wstring strTemp = Normalised(CPath::TempDir().c_str());

	struct Case { std::vector<std::string> vMain; std::wstring strFolder; };
	// In order: no root given falls back to the program files folder; a root alone is used as it
	// is; variable names ignore case; a root that ends in a backslash gets no second one.
	const Case aCases[] =
	{
		{ { "DefFolder=Widget" },                          strProgramFiles + L"\\Widget" },
		{ { "DefRoot=%ProgramFiles%" },                    strProgramFiles },
		{ { "DefRoot=%temp%", "DefFolder=Widget\\Data" },  strTemp + L"\\Widget\\Data" },
		{ { "DefRoot=D:\\Apps\\", "DefFolder=Widget" },    L"D:\\Apps\\Widget" },
	};

	for (const Case& c : aCases)
	{
		Open(c.vMain);
		EXPECT_EQ(c.strFolder, TextOf(IDC_FOLDER));
		App.m_oAppWnd.Destroy();
		TarvixTest::PumpMessages();
	}
}

TEST_F(AppDlgTest, CheckBoxesAndRadioButtonsTakeTheScriptsDefaults)
{
	UseOwnShellFolders();

	Open({ "ProgIcon=True", "DeskIcon=true", "ProgGroup=Widget Tools" });
	EXPECT_TRUE(IsChecked(IDC_PROG_ICON));
	EXPECT_FALSE(IsChecked(IDC_ALL_USERS));
	EXPECT_TRUE(IsChecked(IDC_NEW_GROUP));
	EXPECT_FALSE(IsChecked(IDC_OLD_GROUP));
	EXPECT_TRUE(IsChecked(IDC_DESK_ICON));
	EXPECT_EQ(L"Widget Tools", TextOf(IDC_GROUP_NAME));
	App.m_oAppWnd.Destroy();
	TarvixTest::PumpMessages();

	// Missing entries: no Start-menu or desktop shortcut, a new folder.
	Open({});
	EXPECT_FALSE(IsChecked(IDC_PROG_ICON));
	EXPECT_FALSE(IsChecked(IDC_DESK_ICON));
	EXPECT_TRUE(IsChecked(IDC_NEW_GROUP));
	EXPECT_EQ(L"", TextOf(IDC_GROUP_NAME));
	App.m_oAppWnd.Destroy();
	TarvixTest::PumpMessages();

	// Only a value starting with T or t is true.
	for (const char* pszValue : { "False", "0", "f", "1", "Yes" })
	{
		// NewGroup is the entry to test with because it counts as true when missing: an unticked
		// button proves that the value was read and taken as false. Even "1" and "Yes" are false.
		Open({ std::string("NewGroup=") + pszValue });
		EXPECT_FALSE(IsChecked(IDC_NEW_GROUP)) << pszValue;
		EXPECT_TRUE(IsChecked(IDC_OLD_GROUP)) << pszValue;
		App.m_oAppWnd.Destroy();
		TarvixTest::PumpMessages();
	}
}

TEST_F(AppDlgTest, TheStartMenuBoxEnablesTheControlsUnderIt)
{
	UseOwnShellFolders();
	SetupWatcher oWatcher;
	Open({ "ProgGroup=Widget", "NewGroup=True" });

	typedef std::vector<bool> States;
	// ProgIcon is missing, so the Start-menu box starts unticked and holds all five disabled,
	// although NewGroup and ProgGroup have values.
	EXPECT_EQ((States{ false, false, false, false, false }), StartMenuControls());

	Click(IDC_PROG_ICON);
	EXPECT_EQ((States{ true, true, true, true, false }), StartMenuControls());

	// The radio buttons choose between the new folder's name and the list.
	Click(IDC_OLD_GROUP);
	EXPECT_TRUE(IsChecked(IDC_OLD_GROUP));
	EXPECT_FALSE(IsChecked(IDC_NEW_GROUP));
	EXPECT_EQ((States{ true, true, true, false, true }), StartMenuControls());
	Click(IDC_NEW_GROUP);
	EXPECT_EQ((States{ true, true, true, true, false }), StartMenuControls());

	// Unticking disables all five and changes none of their values.
	Click(IDC_ALL_USERS);
	Click(IDC_OLD_GROUP);
	Click(IDC_PROG_ICON);
	EXPECT_EQ((States{ false, false, false, false, false }), StartMenuControls());
	EXPECT_TRUE(IsChecked(IDC_ALL_USERS));
	EXPECT_TRUE(IsChecked(IDC_OLD_GROUP));
	EXPECT_EQ(L"Widget", TextOf(IDC_GROUP_NAME));
}

TEST_F(AppDlgTest, TheListShowsTheProgramsSubFoldersInTheirOrder)
{
	OwnShellFolders& rShell = UseOwnShellFolders();

	// An empty Programs folder, and one that does not exist yet: nothing to choose, nothing chosen,
	// no complaint.
	for (bool bExists : { true, false })
	{
		// The missing folder comes second, since this removal would spoil the round that needs it
		// empty.
		if (!bExists)
			RemoveTree(rShell.Programs());

		SetupWatcher oWatcher;
		Open({ "ProgIcon=True" });
		EXPECT_TRUE(ComboItems(IDC_GROUPS).empty());
		EXPECT_EQ(CB_ERR, ::SendMessageW(Control(IDC_GROUPS), CB_GETCURSEL, 0, 0));
		EXPECT_TRUE(oWatcher.m_vSeen.empty());
		App.m_oAppWnd.Destroy();
		TarvixTest::PumpMessages();
	}
	// Puts back what the second round removed.
	MakeFolder(rShell.Programs());

	MakeFolder(rShell.Programs() + L"\\Accessories");
	MakeFolder(rShell.Programs() + L"\\Games");
	WriteBytes(rShell.Programs() + L"\\Loose.lnk", "not a folder");
	MakeFolder(rShell.CommonPrograms() + L"\\Shared Tools");

	std::vector<std::wstring> vExpected;
	// The expected names come from the same kind of walk, unsorted, because the list keeps the
	// order in which the system returns the folders.
	for (FolderIterator it(rShell.Programs().c_str(), L"*.*", FolderIterator::INCLUDE_FOLDERS); it != FolderIterator(); ++it)
		vExpected.push_back(*it);
	// Two folders and not three: Loose.lnk is a file and must not be offered.
	ASSERT_EQ(2u, vExpected.size());

	SetupWatcher oWatcher;
	Open({ "ProgIcon=True" });
	EXPECT_EQ(vExpected, ComboItems(IDC_GROUPS));
	EXPECT_EQ(0, ::SendMessageW(Control(IDC_GROUPS), CB_GETCURSEL, 0, 0));
	EXPECT_TRUE(oWatcher.Boxes().empty());

	// All users: the common Programs folder, after the warning about administrative rights.
	Click(IDC_ALL_USERS);
	EXPECT_EQ(std::vector<std::wstring>{ L"Shared Tools" }, ComboItems(IDC_GROUPS));
	ASSERT_EQ(1u, oWatcher.Boxes().size());
	EXPECT_EQ(L"Please ensure you have Administrative rights\nbefore attempting an installation for all users.",
		oWatcher.Boxes()[0].m_strText);
	EXPECT_EQ(L"Widget Setup", oWatcher.Boxes()[0].m_strCaption);
	EXPECT_EQ(WarningIcon(), oWatcher.Boxes()[0].m_hIcon);

	// Unticking fills the list from the user's own folder again and gives no second warning, so
	// the count of boxes stays at 1.
	Click(IDC_ALL_USERS);
	EXPECT_EQ(vExpected, ComboItems(IDC_GROUPS));
	EXPECT_EQ(1u, oWatcher.Boxes().size());
}

TEST_F(AppDlgTest, AllUsersInTheScriptWarnsWhileTheDialogOpens)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	MakeFolder(rShell.CommonPrograms() + L"\\Shared Tools");

	// The watcher has to exist before Open, as the warning appears while the dialog is being set
	// up.
	SetupWatcher oWatcher;
	Open({ "ProgIcon=True", "AllUsers=True" });

	ASSERT_EQ(1u, oWatcher.Boxes().size());
	EXPECT_EQ(L"Please ensure you have Administrative rights\nbefore attempting an installation for all users.",
		oWatcher.Boxes()[0].m_strText);
	EXPECT_TRUE(IsChecked(IDC_ALL_USERS));
	EXPECT_TRUE(IsEnabled(IDC_ALL_USERS));
	EXPECT_EQ(std::vector<std::wstring>{ L"Shared Tools" }, ComboItems(IDC_GROUPS));
}

TEST_F(AppDlgTest, OutsideTheNTFamilyTheStartMenuIsEveryUsersWithoutAWarning)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	MakeFolder(rShell.Programs() + L"\\Accessories");
	MakeFolder(rShell.CommonPrograms() + L"\\Shared Tools");

	SetupWatcher oWatcher;
	Open({ "ProgIcon=False", "AllUsers=False" }, false);

	// The script's AllUsers=False is overruled here, and ticking the Start-menu box below enables
	// the other controls but not this one.
	EXPECT_TRUE(IsChecked(IDC_ALL_USERS));
	EXPECT_FALSE(IsEnabled(IDC_ALL_USERS));
	Click(IDC_PROG_ICON);
	EXPECT_FALSE(IsEnabled(IDC_ALL_USERS));
	EXPECT_TRUE(IsEnabled(IDC_NEW_GROUP));

	// Such a system has one Start menu, the user's.
	EXPECT_EQ(std::vector<std::wstring>{ L"Accessories" }, ComboItems(IDC_GROUPS));
	EXPECT_TRUE(oWatcher.m_vSeen.empty());
}

TEST_F(AppDlgTest, BrowsePutsTheChosenFolderIntoTheFolderBox)
{
	const std::wstring strStart = m_strSet;
	Open({ "DefRoot=" + std::string(strStart.begin(), strStart.end()) });

	SetupWatcher oWatcher;
	std::wstring strTitle;

	// Once the browser shows the start folder as its selection (the status text), OK takes it.
	oWatcher.m_fnDialog = [&](HWND hBrowser)
	{
		// Built afresh on each call, so the selection must be seen in the same pass that presses
		// OK.
		BrowserLook oLook = { &strTitle, &strStart, false };
		::EnumChildWindows(hBrowser, &LookAtBrowser, reinterpret_cast<LPARAM>(&oLook));

		if (!oLook.m_bSelected)
			return false;

		::PostMessageW(hBrowser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hBrowser, IDOK)));
		// The press is posted, not sent, so this callback does not wait for the browser to close.
		return true;
	};

	SetText(IDC_FOLDER, strStart);
	Click(IDC_BROWSE);

	EXPECT_EQ(L"Select Installation Folder", strTitle);
	// Compared without regard to case, as Windows paths are.
	EXPECT_EQ(0, _wcsicmp(strStart.c_str(), TextOf(IDC_FOLDER).c_str())) << TextOf(IDC_FOLDER);

	// Cancelled, the folder box keeps its text.
	oWatcher.m_fnDialog = [](HWND hBrowser)
	{
		::PostMessageW(hBrowser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
		return true;
	};
	// Differs from the start folder, so a cancelled browser that still wrote its folder would
	// show.
	SetText(IDC_FOLDER, L"C:\\Somewhere Else");
	Click(IDC_BROWSE);
	EXPECT_EQ(L"C:\\Somewhere Else", TextOf(IDC_FOLDER));
}

TEST_F(AppDlgTest, AboutShowsTheVersionTheNoticeAndTheLinks)
{
	Open({});

	SetupWatcher oWatcher;
	std::wstring strMail, strWeb;
	bool bUnderlined = false;
	// The links and the font are read while the box is open and kept in locals for the checks
	// after it has closed.
	oWatcher.m_fnDialog = [&](HWND hAbout)
	{
		LOGFONTW oFont = {};
		HFONT hFont = reinterpret_cast<HFONT>(::SendDlgItemMessageW(hAbout, IDC_WEB_LINK, WM_GETFONT, 0, 0));
		// WM_GETFONT gives NULL for a control that uses the system font; that counts as not
		// underlined.
		bUnderlined = (hFont != NULL) && (::GetObjectW(hFont, sizeof(oFont), &oFont) != 0) && oFont.lfUnderline;

		CDialog* pAbout = static_cast<CDialog*>(CWndMap::This().Find(hAbout));
		// When no object is found for the window, both addresses stay empty and the comparisons
		// below fail instead of the test crashing.
		if (pAbout != nullptr)
		{
			CAboutDlg& rAbout = *static_cast<CAboutDlg*>(pAbout);
			strMail = rAbout.m_oMailLink.Address().c_str();
			strWeb  = rAbout.m_oWebLink.Address().c_str();
		}
		::PostMessageW(::GetDlgItem(hAbout, IDOK), BM_CLICK, 0, 0);
		return true;
	};

	Click(IDC_ABOUT);

	const std::vector<SeenWindow> vAbout = oWatcher.Captioned(L"About Setup");
	// An ASSERT, because the checks below index the first element.
	ASSERT_EQ(1u, vAbout.size());
#if defined(_WIN64) && defined(_DEBUG)
	EXPECT_EQ(L"1.2 (64-bit) [Debug]", vAbout[0].m_mapTexts.at(IDC_VERSION));
#elif defined(_WIN64)
	EXPECT_EQ(L"1.2 (64-bit)", vAbout[0].m_mapTexts.at(IDC_VERSION));
#elif defined(_DEBUG)
	EXPECT_EQ(L"1.2 [Debug]", vAbout[0].m_mapTexts.at(IDC_VERSION));
#else
	EXPECT_EQ(L"1.2", vAbout[0].m_mapTexts.at(IDC_VERSION));
#endif
	EXPECT_EQ(L"Copyright (C) 2026 The Orvid developers", vAbout[0].m_mapTexts.at(IDC_LEGAL));
	EXPECT_EQ(L"mailto:setup@orvid.example", strMail);
	EXPECT_EQ(L"https://www.orvid.example", strWeb);
	EXPECT_TRUE(bUnderlined) << "the links are drawn underlined";
	// A modal box disables its owner while it runs; the main window must be usable again
	// afterwards.
	EXPECT_TRUE(App.m_oAppWnd.IsEnabled());
}
