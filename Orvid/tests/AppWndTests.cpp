// The main window: menu, accelerators, hints, title, closing, dropped files, the Window, Help and
// About commands and the Options dialog.
#include "OrvidTestSupport.hpp"
#include <Orvid/AboutDlg.hpp>
#include <Tarvix/StatusBar.hpp>
#include <Tarvix/StrCvt.hpp>
#include <set>
#include <tuple>
#include <shlobj.h>

using namespace OrvidTest;

namespace
{

// Writes the bytes to a file in a folder named after the running test, so tests that use the same
// file name, as two do with q.sql, do not meet. Returns the full path.
std::wstring ScratchFile(const wchar_t* pszName, const std::string& strBytes)
{
	const std::wstring strDir = ScratchDir() + L"\\" + TestName();
	::CreateDirectoryW(strDir.c_str(), nullptr);

	const std::wstring strPath = strDir + L"\\" + pszName;
	WriteFileBytes(strPath, strBytes);

	return strPath;
}

// A drop of files on the window, as the shell hands it over.
void DropFiles(const std::vector<std::wstring>& vPaths)
{
	std::wstring strList;

	// Each path keeps its own terminating null and one more ends the list: "a" and "b" become a,
	// null, b, null, null.
	for (const std::wstring& strPath : vPaths)
		strList += strPath + L'\0';
	strList += L'\0';

	// The message carries a movable global block: the header, then the list. It is not freed here,
	// since by the message's convention the receiver does that with DragFinish().
	HGLOBAL hDrop = ::GlobalAlloc(GHND, sizeof(DROPFILES) + strList.size() * sizeof(wchar_t));
	DROPFILES* pDrop = static_cast<DROPFILES*>(::GlobalLock(hDrop));

	// The offset of the list from the start of the block; the list follows the header directly.
	pDrop->pFiles = sizeof(DROPFILES);
	pDrop->fWide  = TRUE;
	memcpy(pDrop + 1, strList.data(), strList.size() * sizeof(wchar_t));
	::GlobalUnlock(hDrop);

	App.m_AppWnd.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));
	Pump();
}

// Gives every test the program with its main window open.
class AppWndTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		// A fatal failure in SetUp() skips the test body, so no test runs against a window that
		// did not open.
		ASSERT_TRUE(Open());
	}

	// Connects to a saved SQLite connection of the test's own.
	void ConnectSQLite(const wchar_t* pszName)
	{
		// The connection is saved first because OpenConnection() takes its index in the saved
		// list.
		const size_t nIndex = AddConnection(TestConnection(OdbcTest::SQLITE, pszName));

		App.m_AppCmds.OpenConnection(nIndex, L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}
};

} // namespace

TEST_F(AppWndTest, MenuBarHoldsEveryCommandGreyUntilItCanRun)
{
	const HMENU hMenu = App.m_AppWnd.Menu()->Handle();
	const wchar_t* const apszPopups[] =
		{ L"&Database", L"&Query", L"&Execute", L"&Results", L"&Tools", L"&Window", L"&Help" };

	// Fatal, as the loop below reads seven items by position.
	ASSERT_EQ(7, ::GetMenuItemCount(hMenu));
	for (int i = 0; i < 7; ++i)
		EXPECT_EQ(apszPopups[i], OdbcTest::Wide(App.m_AppWnd.Menu()->ItemText(i)));

	// The tab in a menu text separates the label from the shortcut shown at the right.
	EXPECT_EQ(L"&Connect...\tCtrl+D", MenuText(ID_DB_CONNECT));
	EXPECT_EQ(L"E&xit\tAlt+F4", MenuText(ID_DB_EXIT));
	EXPECT_EQ(L"Save &As...", MenuText(ID_QUERY_SAVEAS));
	EXPECT_EQ(L"&File...\tCtrl+F", MenuText(ID_EXEC_FILE));
	EXPECT_EQ(L"Find &Next\tF3", MenuText(ID_RESULTS_FINDNEXT));
	EXPECT_EQ(L"Copy &All", MenuText(ID_RESULTS_COPYALL));
	EXPECT_EQ(L"&Tables", MenuText(ID_TOOLS_TABLES));
	EXPECT_EQ(L"&Columns...", MenuText(ID_TOOLS_COLUMNS));
	EXPECT_EQ(L"&About Orvid", MenuText(ID_HELP_ABOUT));

	// Disconnected, no result.
	for (UINT iCmd : { ID_DB_DISCONNECT, ID_EXEC_CURRENT, ID_EXEC_FILE, ID_RESULTS_FIND, ID_RESULTS_FINDNEXT,
	                   ID_RESULTS_COPYALL, ID_RESULTS_SAVE, ID_RESULTS_PRINT, ID_TOOLS_TABLES, ID_TOOLS_COLUMNS })
		EXPECT_FALSE(MenuEnabled(iCmd)) << iCmd;

	// These need neither a connection nor a result.
	for (UINT iCmd : { ID_DB_CONNECT, ID_DB_MANAGE, ID_DB_EXIT, ID_QUERY_NEW, ID_QUERY_OPEN, ID_QUERY_SAVE,
	                   ID_QUERY_SAVEAS, ID_QUERY_PRINT, ID_TOOLS_OPTIONS, ID_WINDOW_QUERY, ID_WINDOW_RESULTS,
	                   ID_HELP_CONTENTS, ID_HELP_ABOUT })
		EXPECT_TRUE(MenuEnabled(iCmd)) << iCmd;

	// The recent connections: numbers alone and grey while the list is empty.
	EXPECT_EQ(L"&1 ", MenuText(ID_DB_MRU_FIRST));
	EXPECT_FALSE(MenuEnabled(ID_DB_MRU_FIRST));

	ConnectSQLite(L"Local");

	// The results commands are not in this list: connecting alone runs no query.
	for (UINT iCmd : { ID_DB_DISCONNECT, ID_EXEC_CURRENT, ID_EXEC_FILE, ID_TOOLS_TABLES, ID_TOOLS_COLUMNS })
		EXPECT_TRUE(MenuEnabled(iCmd)) << iCmd;
	EXPECT_EQ(L"&1 Local", MenuText(ID_DB_MRU_FIRST));
	EXPECT_TRUE(MenuEnabled(ID_DB_MRU_FIRST));
	// One connection was made, so the second recent slot stays grey.
	EXPECT_FALSE(MenuEnabled(ID_DB_MRU_FIRST + 1));
}

TEST_F(AppWndTest, AcceleratorsAreTheMenusShortcuts)
{
	HACCEL hAccel = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
	ASSERT_NE(HACCEL(NULL), hAccel);

	ACCEL aAccels[32];
	// Room for 32 entries where 14 are expected, so an additional shortcut is read too and makes
	// the comparison fail.
	const int nAccels = ::CopyAcceleratorTableW(hAccel, aAccels, 32);

	// Sets make the order in the resource irrelevant. The mask keeps only the modifier keys and
	// drops flags such as FVIRTKEY, which say nothing about the shortcut itself.
	std::set<std::tuple<WORD, WORD, BYTE>> setFound;
	for (int i = 0; i < nAccels; ++i)
		setFound.insert(std::make_tuple(aAccels[i].key, aAccels[i].cmd,
			static_cast<BYTE>(aAccels[i].fVirt & (FCONTROL | FALT | FSHIFT))));

	const std::set<std::tuple<WORD, WORD, BYTE>> setExpected =
	{
		{ 'D', ID_DB_CONNECT, FCONTROL }, { 'E', ID_EXEC_CURRENT, FCONTROL }, { 'F', ID_EXEC_FILE, FCONTROL },
		{ 'N', ID_QUERY_NEW, FCONTROL }, { 'O', ID_QUERY_OPEN, FCONTROL }, { 'P', ID_RESULTS_PRINT, FCONTROL },
		{ 'R', ID_WINDOW_RESULTS, FCONTROL }, { 'S', ID_QUERY_SAVE, FCONTROL },
		{ VK_F1, ID_HELP_CONTENTS, 0 }, { VK_F3, ID_RESULTS_FINDNEXT, 0 }, { VK_F3, ID_RESULTS_FIND, FCONTROL },
		{ 'Y', ID_WINDOW_QUERY, FCONTROL }, { 'H', ID_TOOLS_HISTORY, FCONTROL }, { 'G', ID_QUERY_GOTOLINE, FCONTROL },
	};

	EXPECT_EQ(setExpected, setFound);

	// Ctrl+R through the program's own message filters switches to the results.
	BYTE aKeys[256] = {};
	::GetKeyboardState(aKeys);
	// The high bit marks a key as down. The posted message names only the R key; the accelerator
	// translation looks up Ctrl in the thread's key state.
	aKeys[VK_CONTROL] = 0x80;
	::SetKeyboardState(aKeys);
	::PostMessageW(MainDlg().Editor().Handle(), WM_KEYDOWN, 'R', 0);
	// The key was posted, not sent, because accelerators are translated in the message loop. The
	// loop must run while Ctrl still counts as down.
	Pump();
	// Released again, or later input on this thread would be taken with Ctrl held.
	aKeys[VK_CONTROL] = 0;
	::SetKeyboardState(aKeys);

	EXPECT_EQ(CAppDlg::RESULTS_PAGE, MainDlg().CurrentPage());
}

TEST_F(AppWndTest, HintsOfCommandsPopupsAndTheSystemMenuShowInTheStatusBar)
{
	CCmdControl& rCmds = App.m_AppCmds;

	EXPECT_EQ(CString(L"Connect to a database"), rCmds.CmdHintStr(ID_DB_CONNECT));
	EXPECT_EQ(CString(L"Connect"), rCmds.CmdToolTipStr(ID_DB_CONNECT));
	// The identifiers of a range share one hint: an inner one is tried here, and both ends of the
	// script range below.
	EXPECT_EQ(CString(L"Open this connection"), rCmds.CmdHintStr(ID_DB_MRU_FIRST + 4));
	EXPECT_EQ(CString(L"Execute this script"), rCmds.CmdHintStr(ID_EXEC_SCRIPT_FIRST));
	EXPECT_EQ(CString(L"Execute this script"), rCmds.CmdHintStr(ID_EXEC_SCRIPT_LAST));
	EXPECT_EQ(CString(L"Finds the first occurence of a value in the results view"), rCmds.CmdHintStr(ID_RESULTS_FIND));
	EXPECT_EQ(CString(L"Save the current query to a file"), rCmds.CmdHintStr(ID_QUERY_SAVEAS));
	EXPECT_EQ(CString(L"Copy the whole result to the clipboard, for a spreadsheet"), rCmds.CmdHintStr(ID_RESULTS_COPYALL));
	EXPECT_EQ(CString(L"Copy All"), rCmds.CmdToolTipStr(ID_RESULTS_COPYALL));
	EXPECT_EQ(CString(L"List the tables and views of the database"), rCmds.CmdHintStr(ID_TOOLS_TABLES));
	EXPECT_EQ(CString(L"List the columns of a table"), rCmds.CmdHintStr(ID_TOOLS_COLUMNS));

	const CHintBar& rHints = App.m_AppWnd.StatusBar()->HintBar();
	const HMENU hMenu = App.m_AppWnd.Menu()->Handle();

	// Highlighting the Results popup, then the Options item, then Close in the system menu.
	App.m_AppWnd.SendMessage(WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP), reinterpret_cast<LPARAM>(hMenu));
	// For a popup the low word of WM_MENUSELECT is its position, not a command: 3 is the fourth
	// popup, Results.
	EXPECT_EQ(CString(L"Results view options"), rHints.Hint());

	App.m_AppWnd.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TOOLS_OPTIONS, 0),
		reinterpret_cast<LPARAM>(::GetSubMenu(hMenu, 4)));
	// For an item the low word is the command identifier, and the menu passed is the one that
	// holds it: position 4 is Tools.
	EXPECT_EQ(CString(L"Edit program settings"), rHints.Hint());

	App.m_AppWnd.SendMessage(WM_MENUSELECT, MAKEWPARAM(SC_CLOSE, MF_SYSMENU),
		reinterpret_cast<LPARAM>(::GetSystemMenu(App.m_AppWnd.Handle(), FALSE)));
	EXPECT_EQ(CString(L"Close the window"), rHints.Hint());

	for (UINT iPopup : { 100u, 200u, 300u, 700u, 800u, 900u })
		EXPECT_FALSE(CString(static_cast<int>(iPopup)).Empty()) << iPopup;
}

// Each step changes one part of the title and keeps the rest, so the order of the steps matters.
TEST_F(AppWndTest, TitleFollowsTheConnectionTheQueryFileAndItsModifiedMark)
{
	const std::wstring strFile = ScratchFile(L"orders.sql", "SELECT 1\r\n");

	EXPECT_EQ(L"Orvid", Title());

	ConnectSQLite(L"Sales");
	EXPECT_EQ(L"Orvid [Sales]", Title());

	App.m_AppCmds.OpenQueryFile(strFile.c_str());
	EXPECT_EQ(L"Orvid [Sales] - [orders.sql]", Title());

	TypeQuery(L"x");
	EXPECT_EQ(L"Orvid [Sales] - [orders.sql *]", Title());

	// The file and its mark outlast the connection; with no connection part before it, the file
	// part loses its dash.
	Command(ID_DB_DISCONNECT);
	EXPECT_EQ(L"Orvid [orders.sql *]", Title());
	EXPECT_FALSE(App.m_oConnection.IsOpen());
	EXPECT_EQ(nullptr, App.m_pCurrConConfig.get());
}

// The mark stands beside a file name, and a query never saved has none, although the modified flag
// is set.
TEST_F(AppWndTest, AnUnsavedQueryNeverShowsTheModifiedMark)
{
	TypeQuery(L"SELECT 1");

	EXPECT_TRUE(App.m_bModified);
	EXPECT_EQ(L"Orvid", Title());
}

TEST_F(AppWndTest, ClosingAModifiedQueryAsksFirstYesSavesAndStaysOpen)
{
	const std::wstring strFile = ScratchFile(L"q.sql", "SELECT 1");
	UserScript oUser;

	App.m_AppCmds.OpenQueryFile(strFile.c_str());
	TypeQuery(L"2");

	// Queued before the message is sent: the box is modal, and SendMessage() returns only after it
	// has been answered.
	oUser.Answer(IDYES);
	App.m_AppWnd.SendMessage(WM_CLOSE);
	Pump();

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"The current query has been modified.\n\nDo you want to save it first?", oUser.m_vBoxes[0].m_strText);
	EXPECT_TRUE(oUser.m_vBoxes[0].m_bHasNo);
	// Yes saves but does not go on to close; the user has to close again.
	EXPECT_TRUE(App.m_AppWnd.Exists());
	EXPECT_FALSE(App.m_bModified);
	// The caret is at the start after a file is opened, so the typed 2 comes before the old text.
	EXPECT_EQ("2SELECT 1", FileBytes(strFile));

	// Closing again asks nothing.
	ASSERT_TRUE(Close());
	// Saving cleared the modified flag, so the count of boxes is still the one from the first
	// attempt.
	EXPECT_EQ(1u, oUser.m_vBoxes.size());
}

TEST_F(AppWndTest, ClosingAModifiedQueryAnsweredNoClosesWithoutSavingCancelStays)
{
	const std::wstring strFile = ScratchFile(L"q.sql", "SELECT 1");
	UserScript oUser;

	App.m_AppCmds.OpenQueryFile(strFile.c_str());
	TypeQuery(L"2");

	oUser.Answer(IDCANCEL);
	App.m_AppWnd.SendMessage(WM_CLOSE);
	Pump();
	EXPECT_TRUE(App.m_AppWnd.Exists());

	// Cancel left the query modified, so the second attempt asks again, which makes two boxes in
	// all.
	oUser.Answer(IDNO);
	ASSERT_TRUE(Close());

	EXPECT_EQ(2u, oUser.m_vBoxes.size());
	EXPECT_EQ("SELECT 1", FileBytes(strFile));
}

TEST_F(AppWndTest, LoggingOffAsksTheSameQuestion)
{
	UserScript oUser;

	TypeQuery(L"SELECT 1");
	oUser.Answer(IDCANCEL);

	// A result of 0 to this message refuses the end of the session, which is what Cancel must lead
	// to.
	EXPECT_EQ(0, App.m_AppWnd.SendMessage(WM_QUERYENDSESSION));
	EXPECT_EQ(1u, oUser.m_vBoxes.size());
}

TEST_F(AppWndTest, DroppingFilesOpensTheFirstOnly)
{
	const std::wstring strFirst  = ScratchFile(L"first.sql", "SELECT 'first'");
	const std::wstring strSecond = ScratchFile(L"second.sql", "SELECT 'second'");
	const std::wstring strThird  = ScratchFile(L"third.sql", "SELECT 'third'");

	// Starts on the other page, so that the check below shows the drop itself bringing the query
	// page to the front.
	MainDlg().SelectPage(CAppDlg::RESULTS_PAGE);
	DropFiles({ strFirst, strSecond, strThird });

	EXPECT_EQ(L"SELECT 'first'", Query());
	// The full path is kept, while the title shows the file name alone.
	EXPECT_EQ(CString(strFirst), App.m_strQueryFile);
	EXPECT_EQ(CAppDlg::QUERY_PAGE, MainDlg().CurrentPage());
	EXPECT_EQ(L"Orvid [first.sql]", Title());
}

TEST_F(AppWndTest, DroppingAFileOnAModifiedQueryAsksToSaveItFirst)
{
	const std::wstring strFile = ScratchFile(L"dropped.sql", "SELECT 'dropped'");
	UserScript oUser;

	TypeQuery(L"my work");

	// Cancel keeps the work; No replaces it.
	oUser.Answer(IDCANCEL);
	DropFiles({ strFile });
	EXPECT_EQ(L"my work", Query());

	oUser.Answer(IDNO);
	DropFiles({ strFile });
	EXPECT_EQ(L"SELECT 'dropped'", Query());
	EXPECT_EQ(2u, oUser.m_vBoxes.size());
}

TEST_F(AppWndTest, WindowCommandsSwitchPagesAndExitCloses)
{
	Command(ID_WINDOW_RESULTS);
	EXPECT_EQ(CAppDlg::RESULTS_PAGE, MainDlg().CurrentPage());
	EXPECT_TRUE(Grid().IsVisible());
	EXPECT_FALSE(MainDlg().Editor().IsVisible());

	Command(ID_WINDOW_QUERY);
	EXPECT_EQ(CAppDlg::QUERY_PAGE, MainDlg().CurrentPage());
	EXPECT_TRUE(MainDlg().Editor().IsVisible());

	// Exit ends the window, so the test runs the message loop itself until Pump() returns true,
	// and only then looks whether the window is gone.
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_DB_EXIT);
	while (!Pump())
		::Sleep(1);
	EXPECT_FALSE(App.m_AppWnd.Exists());
	// Held to the end of the test, so that App.Close() runs under the lock.
	ConfigTest::DefaultIniLock oLock;
	App.Close();
}

TEST_F(AppWndTest, HelpWithoutItsFileReportsNothing)
{
	UserScript oUser;

	Command(ID_HELP_CONTENTS);

	// No dialog or box may have come up, whatever its caption.
	EXPECT_TRUE(oUser.m_vCaptions.empty());
	EXPECT_TRUE(App.m_AppWnd.Exists());
}

TEST_F(AppWndTest, AboutShowsTheProductVersionAndTheLegalNotice)
{
	UserScript oUser;
	std::wstring strVersion;
	std::wstring strLegal;
	std::wstring strCaption;

	// The step runs while the dialog is open and Command() has not returned. The texts are copied
	// out here because the controls are gone once OK is clicked.
	oUser.Then([&](HWND hDlg)
	{
		strCaption = Text(hDlg);
		strVersion = ItemText(hDlg, IDC_ABOUT_VERSION);
		strLegal   = ItemText(hDlg, IDC_ABOUT_LEGAL);
		Click(hDlg, IDOK);
	});

	Command(ID_HELP_ABOUT);

	EXPECT_EQ(L"About Orvid", strCaption);
#if defined(_WIN64) && defined(_DEBUG)
	EXPECT_EQ(L"1.0.0 (64-bit) [Debug]", strVersion);
#elif defined(_WIN64)
	EXPECT_EQ(L"1.0.0 (64-bit)", strVersion);
#elif defined(_DEBUG)
	EXPECT_EQ(L"1.0.0 [Debug]", strVersion);
#else
	EXPECT_EQ(L"1.0.0", strVersion);
#endif
	// A hexadecimal escape takes in every hexadecimal digit after it; the space ends it before the
	// year.
	EXPECT_EQ(L"Copyright \x00A9 2026 The Orvid developers", strLegal);
	// No step left over means the dialog did appear and the step was used.
	EXPECT_EQ(0u, oUser.StepsLeft());
}

namespace
{

// What is typed into the Options dialog and what becomes of it.
struct OptionsCase
{
	// Becomes part of the test's name, so it must be unique and made of letters and digits only.
	const char*    m_pszName;
	// The widths are text, not numbers, so that an empty box and "2x" can be cases as well.
	const wchar_t* m_pszMin;
	const wchar_t* m_pszMax;
	const wchar_t* m_pszMessage;	// nullptr: accepted
};

// Found by GoogleTest through the argument's namespace; a failure then prints the case's name
// rather than its raw bytes.
void PrintTo(const OptionsCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

// The values stand at the edges of the range: 255 passes, 0 and 256 do not. A minimum above the
// maximum is accepted, and so is hexadecimal: 0x1F is 31. Each refused case has just one bad
// width, so the message expected names that box.
const OptionsCase OPTIONS_CASES[] =
{
	{ "Accepted",       L"8",   L"30",  nullptr },
	{ "Both255",        L"255", L"255", nullptr },
	{ "MinAboveMax",    L"30",  L"20",  nullptr },
	{ "MinEmpty",       L"",    L"25",  L"The min column width must between 1 and 255" },
	{ "MinZero",        L"0",   L"25",  L"The min column width must between 1 and 255" },
	{ "Min256",         L"256", L"25",  L"The min column width must between 1 and 255" },
	{ "Max256",         L"6",   L"256", L"The max column width must between 1 and 255" },
	{ "MaxPastedText",  L"6",   L"2x",  L"The max column width must between 1 and 255" },
	{ "HexadecimalMin", L"0x1F", L"40", nullptr },
};

// Joins the open main window of AppWndTest with one row of the table per run.
class OptionsTest : public AppWndTest, public ::testing::WithParamInterface<OptionsCase>
{
};

std::string OptionsCaseName(const ::testing::TestParamInfo<OptionsCase>& rInfo)
{
	return rInfo.param.m_pszName;
}

} // namespace

TEST_P(OptionsTest, WidthsAreCheckedBeforeTheyReachTheSettings)
{
	const OptionsCase& rCase = GetParam();
	UserScript oUser;

	oUser.Then([&](HWND hDlg)
	{
		// Pasted text bypasses the digits filter, as WM_SETTEXT does.
		SetItemText(hDlg, IDC_MIN_WIDTH, rCase.m_pszMin);
		SetItemText(hDlg, IDC_MAX_WIDTH, rCase.m_pszMax);
		SetItemText(hDlg, IDC_NULL_VALUE, L"NULL");
		// The box starts ticked, so one click turns the gridlines off.
		Click(hDlg, IDC_GRIDLINES);
		Click(hDlg, IDOK);

		// A refused OK leaves the dialog open; without Cancel it would stay up and Command() would
		// not return.
		if (rCase.m_pszMessage != nullptr)
			::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
	});

	// Steps are used in order, the dialog's first and then the message box's. An accepted case
	// shows no box and must not leave an answer behind.
	if (rCase.m_pszMessage != nullptr)
		oUser.Answer(IDOK);

	Command(ID_TOOLS_OPTIONS);

	if (rCase.m_pszMessage == nullptr)
	{
		EXPECT_TRUE(oUser.m_vBoxes.empty());
		// The expected number comes from the same kind of text the dialog was given, so the
		// hexadecimal case needs no branch of its own.
		EXPECT_EQ(CStrCvt::ParseUInt(rCase.m_pszMin), App.m_nMinColWidth);
		EXPECT_EQ(CStrCvt::ParseUInt(rCase.m_pszMax), App.m_nMaxColWidth);
		EXPECT_EQ(CString(L"NULL"), App.m_strNullValue);
		EXPECT_FALSE(App.m_bGridlines);
		// The open grid must follow the new settings too, not only the stored values.
		EXPECT_EQ(0u, Grid().SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_GRIDLINES);
		EXPECT_EQ(CString(L"NULL"), Grid().NullValue());
		return;
	}

	// The box is the dialog's own, over it; after Cancel nothing has changed.
	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(rCase.m_pszMessage, oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(L"Orvid", oUser.m_vBoxes[0].m_strCaption);
	// The null text and the gridlines were changed to valid values as well; one bad width must
	// keep all of them from the settings.
	EXPECT_EQ(6u, App.m_nMinColWidth);
	EXPECT_EQ(25u, App.m_nMaxColWidth);
	EXPECT_EQ(CString(L"(null)"), App.m_strNullValue);
	EXPECT_TRUE(App.m_bGridlines);
	EXPECT_TRUE(oUser.m_vUnexpected.empty());
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsTest, ::testing::ValuesIn(OPTIONS_CASES), OptionsCaseName);

TEST_F(AppWndTest, OptionsShowTheSettingsAndTypingIsLimited)
{
	UserScript oUser;
	std::wstring strMin, strMax, strNull, strTyped, strTypedNull;
	bool bChecked = false;

	// Set to values other than the defaults before the dialog opens, so the test tells the current
	// settings from fixed texts. The maximum keeps its default of 25.
	App.m_nMinColWidth = 7;
	App.m_strNullValue = L"-";

	oUser.Then([&](HWND hDlg)
	{
		strMin   = ItemText(hDlg, IDC_MIN_WIDTH);
		strMax   = ItemText(hDlg, IDC_MAX_WIDTH);
		strNull  = ItemText(hDlg, IDC_NULL_VALUE);
		bChecked = ::IsDlgButtonChecked(hDlg, IDC_GRIDLINES) == BST_CHECKED;

		// A fourth digit and letters cannot be typed; the null text takes ten characters.
		SetItemText(hDlg, IDC_MIN_WIDTH, L"");
		// The letters are dropped and the length ends at three: of 1, 2, 3 and 4 the box keeps
		// 123.
		Type(hDlg, IDC_MIN_WIDTH, L"1a2b34");
		strTyped = ItemText(hDlg, IDC_MIN_WIDTH);
		SetItemText(hDlg, IDC_NULL_VALUE, L"");
		Type(hDlg, IDC_NULL_VALUE, L"0123456789ABC");
		strTypedNull = ItemText(hDlg, IDC_NULL_VALUE);
		Click(hDlg, IDCANCEL);
	});

	Command(ID_TOOLS_OPTIONS);

	EXPECT_EQ(L"7", strMin);
	EXPECT_EQ(L"25", strMax);
	EXPECT_EQ(L"-", strNull);
	EXPECT_TRUE(bChecked);
	EXPECT_EQ(L"123", strTyped);
	EXPECT_EQ(L"0123456789", strTypedNull);
	// Cancel discards the 123 typed above.
	EXPECT_EQ(7u, App.m_nMinColWidth);
}

TEST_F(AppWndTest, EditorOptionsTurnColouringAndLineNumbersOffAtOnce)
{
	UserScript oUser;
	bool bColours = false, bNumbers = false;

	oUser.Then([&](HWND hDlg)
	{
		bColours = ::IsDlgButtonChecked(hDlg, IDC_EDITOR_COLOURS) == BST_CHECKED;
		bNumbers = ::IsDlgButtonChecked(hDlg, IDC_EDITOR_LINENUMBERS) == BST_CHECKED;
		// Both boxes were read before these clicks, as each click changes the state being
		// recorded.
		Click(hDlg, IDC_EDITOR_COLOURS);
		Click(hDlg, IDC_EDITOR_LINENUMBERS);
		Click(hDlg, IDOK);
	});

	Command(ID_TOOLS_OPTIONS);

	EXPECT_TRUE(bColours);
	EXPECT_TRUE(bNumbers);
	EXPECT_FALSE(App.m_bEditorColours);
	EXPECT_FALSE(App.m_bEditorLineNumbers);
	// The settings alone would not show it: the editor that is already open must have changed as
	// well.
	EXPECT_FALSE(MainDlg().Editor().Colouring());
	EXPECT_FALSE(MainDlg().Editor().LineNumbers());
}

TEST_F(AppWndTest, GoToLinePutsTheCaretAtTheLineAndRefusesNumbersPastTheEnd)
{
	// Three lines, so 3 is the last number accepted and 4 the first one refused.
	SetQuery(L"SELECT 1\r\nFROM t\r\nWHERE x = 2");
	UserScript oUser;
	std::wstring strPrompt;

	oUser.Then([&](HWND hDlg)
	{
		strPrompt = ItemText(hDlg, IDC_GOTO_LINE_LABEL);
		SetItemText(hDlg, IDC_GOTO_LINE_NUMBER, L"4");
		Click(hDlg, IDOK);                      // refused (the box takes the next step): three lines
		SetItemText(hDlg, IDC_GOTO_LINE_NUMBER, L"3");
		Click(hDlg, IDOK);
	});
	// Queued after the dialog's step but used in the middle of it, when the first OK brings up the
	// refusal.
	oUser.Answer(IDOK);

	Command(ID_QUERY_GOTOLINE);

	EXPECT_EQ(L"&Line number (1 - 3):", strPrompt);
	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	EXPECT_EQ(L"The line number must be between 1 and 3.", oUser.m_vBoxes[0].m_strText);

	DWORD nStart = 0, nEnd = 0;
	MainDlg().Editor().SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
	EXPECT_EQ(18u, nStart);
	EXPECT_EQ(18u, nEnd);
}
