// Real installations under Wine, each into a folder of its own: the files arrive byte for byte,
// the shortcuts read back through the shell's link interfaces, a second run over the same files
// copies and asks nothing, differing files raise the conflict dialog and each answer does what it
// says, and every fault ends the installation with its one message.
#include "SetupTestSupport.hpp"

using namespace SetupTest;

namespace
{

// Bytes that show a byte-for-byte copy: binary values, a NUL, line ends of both kinds.
const std::string s_strProgram("MZ\x90\0\x03\0widget\r\n\xff\xfe program", 26);
const std::string s_strHelp = "<html>Widget help</html>\n";
const std::string s_strReadMe = "Read me first.\r\n";

// The tests put files and a script into the installation set, let RunSetup go through the whole
// program while a SetupWatcher records and answers its windows, and then look at the disk and at
// what was recorded.
class InstallTest : public SetupTestBase
{
protected:
	// The usual set: the program with a shortcut name and description, its help, a read-me
	// with no shortcut name (its shortcuts are named after its title).
	Script UsualSet()
	{
		AddFile(L"Widget.exe", s_strProgram);
		AddFile(L"Widget.mht", s_strHelp);
		AddFile(L"ReadMe.txt", s_strReadMe);

		Script oScript;
		// The fields of an item are file, folder, shortcut name and description. The empty second
		// field stands for the installation folder itself.
		oScript.m_vFiles     = { "Widget.exe,,Widget,Runs the widget", "Widget.mht,,Widget Help,", "ReadMe.txt" };
		oScript.m_vShortcuts = { "Widget.exe", "Widget.mht", "ReadMe.txt" };
		oScript.m_vDeskIcons = { "Widget.exe" };
		return oScript;
	}

	// The one message box of a run.
	SeenWindow TheBox(const SetupWatcher& rWatcher) const
	{
		const std::vector<SeenWindow> vBoxes = rWatcher.Boxes();
		EXPECT_EQ(1u, vBoxes.size());
		// EXPECT_EQ carries on after a failure, so an empty list must yield a blank SeenWindow
		// here; back() on it would be undefined.
		return vBoxes.empty() ? SeenWindow() : vBoxes.back();
	}

	// The run ended with the program's end, as the user sees it: no window left.
	void ExpectEnded() const
	{
		EXPECT_FALSE(App.m_oAppWnd.Exists());
		// The exit code is 0 after a failed installation as well, since ExpectFailure ends with
		// this check too.
		EXPECT_EQ(0, App.m_MainThread.Result());
	}

	void ExpectSuccess(const SetupWatcher& rWatcher) const
	{
		const SeenWindow oBox = TheBox(rWatcher);
		EXPECT_EQ(L"Widget Setup", oBox.m_strCaption);
		EXPECT_EQ(L"Widget installed successfully.", oBox.m_strText);
		// The icon is checked along with the text, as it is what sets a success apart from an
		// error at first sight.
		EXPECT_EQ(InfoIcon(), oBox.m_hIcon);
		ExpectEnded();
	}

	void ExpectFailure(const SetupWatcher& rWatcher, const std::wstring& strMessage) const
	{
		const SeenWindow oBox = TheBox(rWatcher);
		EXPECT_EQ(L"Widget Setup", oBox.m_strCaption);
		EXPECT_EQ(strMessage, oBox.m_strText);
		EXPECT_EQ(ErrorIcon(), oBox.m_hIcon);
		ExpectEnded();
	}

	// Installs the script into the target folder, nothing more, with no questions expected.
	void InstallOnce(const Script& oScript)
	{
		WriteScript(oScript);
		// The watcher must exist before RunSetup starts, because the program's message boxes wait
		// for an answer while it runs.
		SetupWatcher oWatcher;
		ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));
		ExpectSuccess(oWatcher);
	}

	// Replaces an installed file's bytes by others of the same length, keeping its time: the
	// installer takes it for the same file, and a copy would show.
	void AlterKeepingSizeAndTime(const std::wstring& strPath)
	{
		// Read before the bytes are written, since writing gives the file a new time.
		const FILETIME oTime = ModTime(strPath);
		std::string strBytes = ReadBytes(strPath);
		for (char& c : strBytes)
			c = (c == 'x') ? 'y' : 'x';
		WriteBytes(strPath, strBytes);
		SetModTime(strPath, oTime);
	}
};

// Reads a shortcut back and checks its target, its description and its working folder, which must
// be the folder of the target: the path up to its last backslash.
void ExpectLink(const std::wstring& strLink, const std::wstring& strTarget, const std::wstring& strDescription)
{
	const LinkInfo oLink = ReadLink(strLink);
	// A failed assertion leaves this function only; the calling test goes on with its next check.
	ASSERT_TRUE(oLink.m_bLoaded) << std::string(strLink.begin(), strLink.end());
	EXPECT_EQ(0, _wcsicmp(strTarget.c_str(), oLink.m_strTarget.c_str())) << oLink.m_strTarget;
	EXPECT_EQ(0, _wcsicmp(strTarget.substr(0, strTarget.rfind(L'\\')).c_str(), oLink.m_strWorkDir.c_str()))
		<< oLink.m_strWorkDir;
	EXPECT_EQ(strDescription, oLink.m_strDescription);
}

} // namespace

TEST_F(InstallTest, AFreshInstallationCopiesEveryFileAndMakesTheShortcuts)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	WriteScript(UsualSet());

	SetupWatcher oWatcher;
	// The script switches no shortcuts on, so the lambda ticks both boxes and names the new
	// Start-menu folder in the dialog.
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget([]()
	{
		SetChecked(IDC_PROG_ICON, true);
		SetText(IDC_GROUP_NAME, L"Widget Tools");
		SetChecked(IDC_DESK_ICON, true);
	})));

	EXPECT_EQ(s_strProgram, ReadBytes(Installed(L"Widget.exe")));
	EXPECT_EQ(s_strHelp, ReadBytes(Installed(L"Widget.mht")));
	EXPECT_EQ(s_strReadMe, ReadBytes(Installed(L"ReadMe.txt")));

	// Shortcut names from the list, or the file's title; descriptions only where given.
	const std::wstring strMenu = rShell.Programs() + L"\\Widget Tools";
	ExpectLink(strMenu + L"\\Widget.lnk", Installed(L"Widget.exe"), L"Runs the widget");
	ExpectLink(strMenu + L"\\Widget Help.lnk", Installed(L"Widget.mht"), L"");
	ExpectLink(strMenu + L"\\ReadMe.lnk", Installed(L"ReadMe.txt"), L"");
	ExpectLink(rShell.Desktop() + L"\\Widget.lnk", Installed(L"Widget.exe"), L"Runs the widget");
	// The desktop list names just Widget.exe, so the other files must get no icon there.
	EXPECT_FALSE(Exists(rShell.Desktop() + L"\\ReadMe.lnk"));

	// The progress dialog showed the copy of each file, then the one success message came.
	ASSERT_EQ(1u, oWatcher.Captioned(L"Installing").size());
	const std::vector<std::wstring> vCopying = { L"Copying files...", L"Copying files...",
		L"Copying file: Widget.exe", L"Copying file: Widget.mht", L"Copying file: ReadMe.txt" };
	const std::vector<std::wstring>& vShown = oWatcher.m_vProgressTexts;
	// Compares the first five texts only. The min keeps the range inside a shorter list, which
	// then fails the comparison instead of being read past its end.
	EXPECT_EQ(vCopying, std::vector<std::wstring>(vShown.begin(), vShown.begin() + std::min(vShown.size(), vCopying.size())));
	EXPECT_TRUE(oWatcher.Captioned(L"Install Conflict").empty());
	ExpectSuccess(oWatcher);
	EXPECT_TRUE(oWatcher.Boxes()[0].m_strProgress.empty()) << "the progress dialog is gone by then";
}

TEST_F(InstallTest, RunningAgainOverTheSameInstallationCopiesNothingAndAsksNothing)
{
	InstallOnce(UsualSet());
	// The installed program now differs from the set in bytes alone, so a copy made by the second
	// run would bring the old bytes back.
	AlterKeepingSizeAndTime(Installed(L"Widget.exe"));
	const std::string strAltered = ReadBytes(Installed(L"Widget.exe"));
	// Makes sure that the alteration took effect; without it the check after the second run would
	// prove nothing.
	ASSERT_NE(s_strProgram, strAltered);

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));

	EXPECT_EQ(strAltered, ReadBytes(Installed(L"Widget.exe")));
	EXPECT_TRUE(oWatcher.Captioned(L"Install Conflict").empty());
	ExpectSuccess(oWatcher);
}

// Three installed files: A and C differ from the set in their time, B only in bytes the rule
// cannot see (same size, same time). The answers decide what is replaced.
struct ConflictCase
{
	const char*      pszName;
	// Used up in the order in which the dialogs appear.
	std::vector<int> vAnswers;
	// One less than the number of conflicts when the first answer settles the rest.
	size_t           nDialogs;
	bool             bReplacesA;
	bool             bReplacesC;
};

// GoogleTest finds this overload by its name and prints the case by it when a check fails, where
// it would otherwise show raw bytes.
void PrintTo(const ConflictCase& c, std::ostream* pStream)
{
	*pStream << c.pszName;
}

// Joins the installation helpers with the parameter, so GetParam is available beside them.
class ConflictTest : public InstallTest, public ::testing::WithParamInterface<ConflictCase>
{
};

TEST_P(ConflictTest, EachAnswerDoesWhatItSays)
{
	const ConflictCase& c = GetParam();

	AddFile(L"A.dll", "first file");
	AddFile(L"B.dll", "second file");
	AddFile(L"C.dll", "third file!");
	Script oScript;
	oScript.m_vFiles = { "A.dll", "B.dll", "C.dll" };
	// The first installation gives the three files the same sizes and times as in the set, the
	// state from which the differences are made.
	InstallOnce(oScript);

	for (const wchar_t* pszName : { L"A.dll", L"B.dll", L"C.dll" })
		AlterKeepingSizeAndTime(Installed(pszName));
	// The times are changed after the bytes, because AlterKeepingSizeAndTime puts the old time
	// back. B keeps its time and so counts as the same file.
	SetModTime(Installed(L"A.dll"), 2020, 1, 2, 3, 4, 5);
	SetModTime(Installed(L"C.dll"), 2019, 7, 8, 9, 10, 11);

	const std::string strAlteredA = ReadBytes(Installed(L"A.dll"));
	const std::string strAlteredB = ReadBytes(Installed(L"B.dll"));
	const std::string strAlteredC = ReadBytes(Installed(L"C.dll"));
	// Taken before the run, as replacing A would change the time that the dialog is expected to
	// show.
	const std::wstring strInfoA = ExpectedFileInfo(Installed(L"A.dll"));
	const std::wstring strSetInfoA = ExpectedFileInfo(SetFile(L"A.dll"));

	SetupWatcher oWatcher;
	// Queues one answer per expected dialog.
	for (int nAnswer : c.vAnswers)
		oWatcher.Answer({ nAnswer });
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));

	const std::vector<SeenWindow> vDialogs = oWatcher.Captioned(L"Install Conflict");
	// This must stop the test on a mismatch, because vDialogs[0] is used below.
	ASSERT_EQ(c.nDialogs, vDialogs.size());

	// Both paths, times and sizes, while the progress dialog shows the file and the main window
	// takes no input.
	const SeenWindow& rFirst = vDialogs[0];
	EXPECT_EQ(Installed(L"A.dll"), rFirst.m_mapTexts.at(IDC_EXISTING_FILE));
	EXPECT_EQ(strInfoA, rFirst.m_mapTexts.at(IDC_EXISTING_INFO));
	EXPECT_EQ(SetFile(L"A.dll"), rFirst.m_mapTexts.at(IDC_SOURCE_FILE));
	EXPECT_EQ(strSetInfoA, rFirst.m_mapTexts.at(IDC_SOURCE_INFO));
	// "first file" has 10 characters, and the alteration kept that size.
	EXPECT_NE(std::wstring::npos, strInfoA.find(L" - 10 Bytes")) << strInfoA;
	EXPECT_EQ(L"Copying file: A.dll", rFirst.m_strProgress);
	EXPECT_FALSE(rFirst.m_bMainEnabled);
	// Cancel is the default button, so pressing Enter without reading replaces nothing.
	EXPECT_EQ(IDCANCEL, rFirst.m_nDefaultID);
	if (c.nDialogs > 1)
	{
		// The second question is about C: B, which lies between them, raised none.
		EXPECT_EQ(Installed(L"C.dll"), vDialogs[1].m_mapTexts.at(IDC_EXISTING_FILE));
	}

	EXPECT_EQ(c.bReplacesA ? std::string("first file") : strAlteredA, ReadBytes(Installed(L"A.dll")));
	// B keeps its altered bytes whatever the answers, even after Yes to all, because it is not
	// seen as a conflict.
	EXPECT_EQ(strAlteredB, ReadBytes(Installed(L"B.dll")));
	EXPECT_EQ(c.bReplacesC ? std::string("third file!") : strAlteredC, ReadBytes(Installed(L"C.dll")));
	ExpectSuccess(oWatcher);
}

// Yes to all and No to all settle C together with A, so they show one dialog instead of two. The
// lambda turns the case's name into the test's name, for which GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(Answers, ConflictTest, ::testing::Values(
	ConflictCase{ "YesYes",  { IDYES, IDYES },       2, true,  true  },
	ConflictCase{ "YesNo",   { IDYES, IDNO },        2, true,  false },
	ConflictCase{ "NoNo",    { IDNO, IDNO },         2, false, false },
	ConflictCase{ "YesAll",  { IDC_YES_ALL },        1, true,  true  },
	ConflictCase{ "NoAll",   { IDC_NO_ALL },         1, false, false }),
	[](const ::testing::TestParamInfo<ConflictCase>& rInfo) { return std::string(rInfo.param.pszName); });

TEST_F(InstallTest, CancelInTheConflictDialogAbortsAndKeepsWhatWasCopied)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	AddFile(L"A.dll", "first file");
	AddFile(L"B.dll", "second file");
	AddFile(L"C.dll", "third file");
	Script oScript;
	oScript.m_vFiles = { "A.dll", "B.dll", "C.dll" };
	oScript.m_vShortcuts = { "A.dll" };
	WriteScript(oScript);

	// Cancel, and the dialog's close box, which means the same.
	for (int nAnswer : { IDCANCEL, 0 })
	{
		// The first round leaves A.dll behind, so the folder is emptied before the second answer
		// is tried.
		RemoveTree(m_strTarget);
		MakeFolder(m_strTarget);
		// B exists with another size and raises the conflict. A is not there yet and is copied
		// without a question; C comes after the abort.
		WriteBytes(Installed(L"B.dll"), "an older B");

		SetupWatcher oWatcher;
		oWatcher.Answer({ nAnswer });
		ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget([]() { SetChecked(IDC_PROG_ICON, true); SetText(IDC_GROUP_NAME, L"Widget"); })));

		EXPECT_EQ(1u, oWatcher.Captioned(L"Install Conflict").size());
		ExpectFailure(oWatcher, L"Installation aborted");
		EXPECT_EQ("first file", ReadBytes(Installed(L"A.dll")));
		EXPECT_EQ("an older B", ReadBytes(Installed(L"B.dll")));
		EXPECT_FALSE(Exists(Installed(L"C.dll")));
		// Shortcuts follow the files, so an aborted copy has not even made the Start-menu folder.
		EXPECT_FALSE(Exists(rShell.Programs() + L"\\Widget"));
	}
}

TEST_F(InstallTest, AClosingRequestWhileTheInstallationRunsWaitsForItsEnd)
{
	AddFile(L"A.dll", "first file");
	AddFile(L"B.dll", "second file");
	Script oScript;
	oScript.m_vFiles = { "A.dll", "B.dll" };
	InstallOnce(oScript);
	// The older time makes A a conflict, which holds the installation at a known point. B is
	// deleted below, so its return proves that the work went on after the close request.
	SetModTime(Installed(L"A.dll"), 2020, 1, 2, 3, 4, 5);
	::DeleteFileW(Installed(L"B.dll").c_str());

	// The close request reaches the main window while the conflict dialog waits for the answer.
	SetupWatcher oWatcher;
	bool bOpenAfterClose = false;
	oWatcher.m_fnOnConflict = [&]()
	{
		// SendMessage returns once the window has dealt with the message, so the next line already
		// sees whether it was closed.
		App.m_oAppWnd.SendMessage(WM_CLOSE);
		bOpenAfterClose = App.m_oAppWnd.Exists() && App.m_oAppWnd.m_oAppDlg.Exists();
	};
	oWatcher.Answer({ IDYES });
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));

	EXPECT_TRUE(bOpenAfterClose);
	// The answer Yes still counts after the close request, and B is copied as well.
	EXPECT_EQ("first file", ReadBytes(Installed(L"A.dll")));
	EXPECT_EQ("second file", ReadBytes(Installed(L"B.dll")));
	ExpectSuccess(oWatcher);
}

TEST_F(InstallTest, AnEmptyFileListStillMakesTheFoldersAndSucceeds)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	Script oScript;
	// A [Files] section without a count or items, written as raw text; it stands for an empty list
	// and not for an error.
	oScript.m_strExtra = "\r\n[Files]\r\n";
	WriteScript(oScript);

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget([]() { SetChecked(IDC_PROG_ICON, true); SetText(IDC_GROUP_NAME, L"Widget"); })));

	ExpectSuccess(oWatcher);
	// Neither folder has a file to hold, so they exist because the installer made them on their
	// own account.
	EXPECT_TRUE(CPath(m_strTarget.c_str()).IsFolder());
	EXPECT_TRUE(CPath((rShell.Programs() + L"\\Widget").c_str()).IsFolder());
}

TEST_F(InstallTest, ACountBeyondTheItemsFailsVerificationAtTheFirstMissingIndex)
{
	AddFile(L"A.dll", "a");
	AddFile(L"B.dll", "b");
	Script oScript;
	// The count promises items 0 to 3 and item 2 is absent. Item 3 is present, so the gap must be
	// reported where it occurs and not be skipped.
	oScript.m_strExtra = "\r\n[Files]\r\nCount=4\r\nFile[0]=A.dll\r\nFile[1]=B.dll\r\nFile[3]=A.dll\r\n";
	WriteScript(oScript);

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));

	// The index in the message counts from 0, like those in the script.
	ExpectFailure(oWatcher, L"Failed to verify the File List.\nFile entry [2] is empty");
	EXPECT_FALSE(Exists(m_strTarget)) << "nothing is done before the list has passed";
}

TEST_F(InstallTest, AListedFileMissingFromTheSetFailsVerificationBeforeAnythingIsCopied)
{
	AddFile(L"A.dll", "a");
	// A folder with the name of a listed file, for the second half of the test.
	MakeFolder(SetFile(L"Folder.dll"));
	Script oScript;
	oScript.m_vFiles = { "A.dll", "Missing.dll" };
	WriteScript(oScript);

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));
	ExpectFailure(oWatcher, L"Failed to verify the File List.\nThe following file is missing:-\n\n" + SetFile(L"Missing.dll"));
	// A.dll comes first and is present, yet even the target folder is missing: the whole list is
	// checked before any work begins.
	EXPECT_FALSE(Exists(m_strTarget));

	// A folder of the listed name is no file either.
	oScript.m_vFiles = { "A.dll", "Folder.dll" };
	WriteScript(oScript);
	SetupWatcher oSecond;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));
	ExpectFailure(oSecond, L"Failed to verify the File List.\nThe following file is missing:-\n\n" + SetFile(L"Folder.dll"));
	EXPECT_FALSE(Exists(m_strTarget));
}

TEST_F(InstallTest, APlaceholderInLowerCaseNamesASubFolderThatIsNotCreated)
{
	AddFile(L"Widget.exe", s_strProgram);
	AddFile(L"Widget.mht", s_strHelp);
	Script oScript;
	// The placeholder is written %TargetDir% in another script of these tests; here it is in lower
	// case and must be replaced all the same.
	oScript.m_vFiles = { "Widget.exe", "Widget.mht,%targetdir%\\Help" };
	WriteScript(oScript);

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));

	// The path in the message has the target folder in place of the placeholder, so the
	// replacement worked and the copy failed on the absent Help folder.
	ExpectFailure(oWatcher, L"Failed to copy file:\n\n" + SetFile(L"Widget.mht") + L" to\n" + m_strTarget
		+ L"\\Help\\Widget.mht\n\n" + SystemText(ERROR_PATH_NOT_FOUND));
	// The program is the first item and was copied before the second one failed; nothing is rolled
	// back.
	EXPECT_EQ(s_strProgram, ReadBytes(Installed(L"Widget.exe"))) << "what was copied stays";
}

TEST_F(InstallTest, ShortcutsPointAtTheFilesWhereTheyWereInstalled)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	AddFile(L"Widget.exe", s_strProgram);
	AddFile(L"Widget.mht", s_strHelp);
	Script oScript;
	oScript.m_vFiles = { "Widget.exe", "Widget.mht,%TargetDir%\\Help,Widget Help,The manual" };
	// A file that the list installs elsewhere, one that the list does not name, and an empty item.
	oScript.m_vShortcuts = { "Widget.mht", "Extra.txt", "" };
	oScript.m_vDeskIcons = { "Widget.mht" };
	WriteScript(oScript);
	// The installer does not create subfolders named in the list, so Help has to exist beforehand.
	MakeFolder(m_strTarget + L"\\Help");

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget([]()
	{
		SetChecked(IDC_PROG_ICON, true);
		SetText(IDC_GROUP_NAME, L"Widget");
		SetChecked(IDC_DESK_ICON, true);
	})));
	ExpectSuccess(oWatcher);

	// A file installed elsewhere is linked where it is; a name the file list does not have stays a
	// file of the installation folder; an empty item makes no shortcut.
	EXPECT_EQ(s_strHelp, ReadBytes(m_strTarget + L"\\Help\\Widget.mht"));
	ExpectLink(rShell.Programs() + L"\\Widget\\Widget Help.lnk", m_strTarget + L"\\Help\\Widget.mht", L"The manual");
	// The desktop icon takes its name and description from the file's item as well, just like the
	// Start-menu shortcut.
	ExpectLink(rShell.Desktop() + L"\\Widget Help.lnk", m_strTarget + L"\\Help\\Widget.mht", L"The manual");
	// Extra.txt exists nowhere; the shortcut is made from its name alone, without a check of the
	// target.
	ExpectLink(rShell.Programs() + L"\\Widget\\Extra.lnk", Installed(L"Extra.txt"), L"");
	// An empty item would otherwise leave a shortcut whose name is just the extension.
	EXPECT_FALSE(Exists(rShell.Programs() + L"\\Widget\\.lnk"));
}

TEST_F(InstallTest, ShortcutsGoIntoTheChosenFolderOfTheAllUsersStartMenu)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	// The one folder in the common Programs folder, and so the entry that the list selects by
	// itself when it is filled.
	MakeFolder(rShell.CommonPrograms() + L"\\Shared Tools");
	AddFile(L"Widget.exe", s_strProgram);
	Script oScript;
	oScript.m_vFiles = { "Widget.exe" };
	oScript.m_vShortcuts = { "Widget.exe" };
	WriteScript(oScript);

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget([]()
	{
		SetChecked(IDC_PROG_ICON, true);
		// The box for Start-menu shortcuts is ticked first because it enables the controls under
		// it. Ticking All users then fills the list from the common folder, so choosing the
		// existing folder is enough to pick Shared Tools.
		SetChecked(IDC_ALL_USERS, true);
		Click(IDC_OLD_GROUP);
	})));

	// The warning about administrative rights, then the success.
	const std::vector<SeenWindow> vBoxes = oWatcher.Boxes();
	// Two boxes are expected, so TheBox and ExpectSuccess, which demand exactly one, do not fit
	// here.
	ASSERT_EQ(2u, vBoxes.size());
	EXPECT_EQ(WarningIcon(), vBoxes[0].m_hIcon);
	EXPECT_EQ(L"Widget installed successfully.", vBoxes[1].m_strText);
	ExpectEnded();
	ExpectLink(rShell.CommonPrograms() + L"\\Shared Tools\\Widget.lnk", Installed(L"Widget.exe"), L"");
	// The user's own Start menu must stay untouched when the common one was chosen.
	EXPECT_FALSE(Exists(rShell.Programs() + L"\\Shared Tools"));
}

TEST_F(InstallTest, AnInstallationFolderThatCannotBeMadeStopsBeforeCopying)
{
	AddFile(L"A.dll", "a");
	Script oScript;
	oScript.m_vFiles = { "A.dll" };
	WriteScript(oScript);
	// A file takes the place of the parent folder, so no folder can be made beneath it.
	WriteBytes(m_strRoot + L"\\blocker", "a file where a folder should be");
	const std::wstring strFolder = m_strRoot + L"\\blocker\\Widget";

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), [strFolder]() { SetText(IDC_FOLDER, strFolder); }));

	const std::wstring strPrefix = L"Failed to create folder:-\n\n" + strFolder + L"\n\n";
	const SeenWindow oBox = TheBox(oWatcher);
	// Compares just the start of the message, since the wording of the system's reason is not
	// fixed; the next check asks that some reason follows.
	EXPECT_EQ(0u, oBox.m_strText.find(strPrefix)) << std::string(oBox.m_strText.begin(), oBox.m_strText.end());
	EXPECT_GT(oBox.m_strText.size(), strPrefix.size()) << "the system's reason follows";
	EXPECT_EQ(ErrorIcon(), oBox.m_hIcon);
	ExpectEnded();
	EXPECT_FALSE(Exists(strFolder));
}

TEST_F(InstallTest, AReadOnlyInstalledFileThatDiffersIsNotReplaced)
{
	AddFile(L"A.dll", "first file");
	AddFile(L"B.dll", "second file");
	Script oScript;
	oScript.m_vFiles = { "A.dll", "B.dll" };
	InstallOnce(oScript);

	// The changed time brings up the conflict dialog, and the read-only attribute set below makes
	// the copy fail after the answer Yes.
	SetModTime(Installed(L"A.dll"), 2020, 1, 2, 3, 4, 5);
	::SetFileAttributesW(Installed(L"A.dll").c_str(), FILE_ATTRIBUTE_READONLY);
	::DeleteFileW(Installed(L"B.dll").c_str());

	SetupWatcher oWatcher;
	oWatcher.Answer({ IDYES });
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget()));

	EXPECT_EQ(1u, oWatcher.Captioned(L"Install Conflict").size());
	// The set's file comes first in the message and the installed one second, followed by the
	// system's text for the refused access.
	ExpectFailure(oWatcher, L"Failed to copy file:\n\n" + SetFile(L"A.dll") + L" to\n" + Installed(L"A.dll")
		+ L"\n\n" + SystemText(ERROR_ACCESS_DENIED));
	// The attribute is still there, so the installer did not clear it to force the copy.
	EXPECT_EQ(FILE_ATTRIBUTE_READONLY, ::GetFileAttributesW(Installed(L"A.dll").c_str()) & FILE_ATTRIBUTE_READONLY);
	// B was deleted before the run and comes after A in the list; its absence shows that a failed
	// copy ends the installation rather than moving on.
	EXPECT_FALSE(Exists(Installed(L"B.dll"))) << "the installation stopped there";
}

TEST_F(InstallTest, AMissingDesktopFolderIsReportedAfterTheFiles)
{
	OwnShellFolders& rShell = UseOwnShellFolders();
	// Takes the folder away before the run, so the failure appears when the desktop icons are due.
	rShell.RemoveDesktop();
	AddFile(L"A.dll", "a");
	Script oScript;
	oScript.m_vFiles = { "A.dll" };
	oScript.m_vDeskIcons = { "A.dll" };
	WriteScript(oScript);

	SetupWatcher oWatcher;
	ASSERT_TRUE(RunSetup(ScriptPath(), IntoTarget([]() { SetChecked(IDC_DESK_ICON, true); })));

	ExpectFailure(oWatcher, L"Failed to locate the Shell Desktop folder.");
	// The icons come after the copying, so the file is already installed and stays although the
	// run ends with an error.
	EXPECT_EQ("a", ReadBytes(Installed(L"A.dll")));
}
