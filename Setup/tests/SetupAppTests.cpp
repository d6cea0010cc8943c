// Start-up: the script beside the installer is checked before any window opens; each fault shows
// one error box and ends the program. A good script opens the main window, and Cancel ends the
// program without installing anything.
#include "SetupTestSupport.hpp"

using namespace SetupTest;

namespace
{

// Drives start-up with faulty and good scripts. The failure tests write a script into the test's
// own folder and call FailedStart, which returns the one box seen so that its caption, text and
// icon can be compared. The other two tests let the main window open: one goes through RunSetup
// and the message loop to its end, the other calls OnOpen alone and closes the window itself.
class SetupAppTest : public SetupTestBase
{
protected:
	// Start-up on the script; one error box must be all the user sees.
	SeenWindow FailedStart()
	{
		// Must exist before OnOpen, or the box shown during start-up would go unseen.
		SetupWatcher oWatcher;
		App.m_oScript = CIniFile(ScriptPath().c_str());

		EXPECT_FALSE(App.OnOpen());
		TarvixTest::PumpMessages();
		EXPECT_FALSE(App.m_oAppWnd.Exists());

		// Both counts must be 1: together they rule out a second box and any other window the
		// watcher saw.
		const std::vector<SeenWindow> vBoxes = oWatcher.Boxes();
		EXPECT_EQ(1u, oWatcher.m_vSeen.size());
		EXPECT_EQ(1u, vBoxes.size());
		// The EXPECTs above don't stop the function, so an empty list must not be indexed.
		return vBoxes.empty() ? SeenWindow() : vBoxes[0];
	}
};

} // namespace

TEST_F(SetupAppTest, AMissingOrEmptyScriptIsReportedAsMissingOrCorrupt)
{
	const std::wstring strExpected = L"The Setup script file is missing or corrupt:-\n\nScript: " + ScriptPath();

	// SetUp makes the folder but no Setup.ini, so the first start finds no file at all.
	SeenWindow oBox = FailedStart();
	EXPECT_EQ(L"Setup", oBox.m_strCaption);
	EXPECT_EQ(strExpected, oBox.m_strText);
	EXPECT_EQ(ErrorIcon(), oBox.m_hIcon);

	WriteBytes(ScriptPath(), "");
	EXPECT_EQ(strExpected, FailedStart().m_strText);

	// Only the version is blank here; the default title and product are still written.
	Script oScript;
	oScript.m_strVersion = "";
	WriteScript(oScript);
	EXPECT_EQ(strExpected, FailedStart().m_strText);
}

TEST_F(SetupAppTest, AnotherScriptVersionIsRefused)
{
	// "1.20" begins with the accepted "1.2" and equals it as a number, and "v1.2" ends with it, so
	// only an exact text match refuses all three.
	for (const char* pszVersion : { "1.1", "1.20", "v1.2" })
	{
		Script oScript;
		oScript.m_strVersion = pszVersion;
		WriteScript(oScript);

		const std::string strVersion(pszVersion);
		const SeenWindow oBox = FailedStart();
		EXPECT_EQ(L"Setup", oBox.m_strCaption);
		EXPECT_EQ(L"The Setup script is for a different version of this installer:-\n\nFound:      '"
			+ std::wstring(strVersion.begin(), strVersion.end()) + L"'\nExpected: '1.2'\n\nScript: " + ScriptPath(),
			oBox.m_strText);
	}
}

TEST_F(SetupAppTest, TitleAndProductAreRequiredTitleFirst)
{
	Script oScript;
	// Title and Product are both absent, yet the one box names the title.
	oScript.m_vMain = { "Author=Somebody" };
	WriteScript(oScript);

	// The empty title has replaced "Setup" by then.
	SeenWindow oBox = FailedStart();
	EXPECT_EQ(L"", oBox.m_strCaption);
	EXPECT_EQ(L"The Setup script file is missing the window title:-\n\nEntry: [Main] Title=\nScript: "
		+ ScriptPath() + L"\n", oBox.m_strText);

	oScript.m_vMain = { "Title=Widget Setup", "Product=" };
	WriteScript(oScript);
	oBox = FailedStart();
	EXPECT_EQ(L"Widget Setup", oBox.m_strCaption);
	EXPECT_EQ(L"The Setup script file is missing the product name:-\n\nEntry: [Main] Product=\nScript: "
		+ ScriptPath() + L"\n", oBox.m_strText);
	EXPECT_EQ(ErrorIcon(), oBox.m_hIcon);
}

TEST_F(SetupAppTest, AGoodScriptOpensTheMainWindowAndCancelEndsWithoutInstalling)
{
	AddFile(L"Widget.exe", "MZ widget");
	Script oScript;
	oScript.m_vMain = { "Title=Widget Setup", "Product=Widget", "Author=The Widget Makers" };
	oScript.m_vFiles = { "Widget.exe" };
	WriteScript(oScript);

	SetupWatcher oWatcher;
	bool bShown = false;
	std::wstring strCaption;

	// The lambda runs after OnOpen and before the Cancel click is posted, the only point where the
	// open window can be examined. Setting the target folder gives the final Exists check its
	// meaning.
	ASSERT_TRUE(RunSetup(ScriptPath(), [&]()
	{
		bShown     = App.m_oAppWnd.IsVisible() && App.m_oAppWnd.m_oAppDlg.IsVisible();
		strCaption = App.m_oAppWnd.Title().c_str();
		SetText(IDC_FOLDER, m_strTarget);
	}, IDC_CANCEL_SETUP));

	EXPECT_TRUE(bShown);
	EXPECT_EQ(L"Widget Setup", strCaption);
	EXPECT_EQ(L"Widget", std::wstring(App.m_strProduct.c_str()));
	EXPECT_EQ(L"The Widget Makers", std::wstring(App.m_strAuthor.c_str()));
	EXPECT_EQ(0, App.m_MainThread.Result());
	EXPECT_FALSE(App.m_oAppWnd.Exists());
	EXPECT_TRUE(oWatcher.m_vSeen.empty());
	EXPECT_FALSE(Exists(m_strTarget));
}

TEST_F(SetupAppTest, TheMainDialogFitsItsFrame)
{
	Script oScript;
	WriteScript(oScript);
	App.m_oScript = CIniFile(ScriptPath().c_str());
	ASSERT_TRUE(App.OnOpen());

	// A fixed frame around the whole dialog, which takes the keyboard.
	const CRect rcClient = App.m_oAppWnd.ClientRect();
	// Only sizes are compared, so the differing origins of window and client rectangles don't
	// matter.
	const CRect rcDialog = App.m_oAppWnd.m_oAppDlg.WindowRect();
	EXPECT_EQ(rcDialog.Width(), rcClient.Width());
	EXPECT_EQ(rcDialog.Height(), rcClient.Height());
	EXPECT_EQ(0u, App.m_oAppWnd.Style() & WS_THICKFRAME);
	EXPECT_EQ(&App.m_oAppWnd.m_oAppDlg, App.m_oAppWnd.ActiveDlg());
	EXPECT_NE(nullptr, App.m_oAppWnd.Accel());

	// App.Run is never called here, so the test closes the window itself.
	App.m_oAppWnd.Destroy();
	EXPECT_EQ(0, TarvixTest::PumpMessages());
}
