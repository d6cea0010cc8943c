// Query files with real files and folders: the encodings they are read and written in, line ends,
// files holding a NUL character (refused whole), the save-first and replace questions, failures that
// change nothing, and Execute -> File.
#include "OrvidTestSupport.hpp"
#include <Orvid/QueryText.hpp>
#include <Tarvix/File.hpp>

using namespace OrvidTest;

namespace
{

// Fixture for tests that work on real files. Each test writes into a folder of its own, so that
// names used by more than one test, such as wide.sql or utf8.sql, do not meet.
class QueryFileTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		m_strDir = ScratchDir() + L"\\" + TestName();
		FreshFolder(m_strDir);
	}

	void TearDown() override
	{
		// Comes before the base class's TearDown and undoes ReadOnlyFile. Windows neither deletes
		// nor overwrites a file with the read-only attribute, so one left like that would be in
		// the way of the next run.
		for (const std::wstring& strPath : m_vReadOnly)
			::SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);

		AppTest::TearDown();
	}

	std::wstring PathOf(const wchar_t* pszName) const
	{
		return m_strDir + L"\\" + pszName;
	}

	std::wstring WriteFile(const wchar_t* pszName, const std::string& strBytes)
	{
		const std::wstring strPath = PathOf(pszName);
		WriteFileBytes(strPath, strBytes);
		return strPath;
	}

	// The bytes go in before the attribute is set, as the write would fail afterwards. The path is
	// kept for TearDown, which makes the file writable again.
	std::wstring ReadOnlyFile(const wchar_t* pszName, const std::string& strBytes)
	{
		const std::wstring strPath = WriteFile(pszName, strBytes);
		::SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_READONLY);
		m_vReadOnly.push_back(strPath);
		return strPath;
	}

	// Called just by the tests that execute something. A failed ASSERT leaves only this function,
	// not the test that called it.
	void Connect()
	{
		App.m_AppCmds.OpenConnection(AddConnection(TestConnection(OdbcTest::SQLITE, L"Files")), L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	std::wstring m_strDir;
	std::vector<std::wstring> m_vReadOnly;
};

// The bytes of UTF-16 LE text with its mark.
std::string Utf16(const std::wstring& strText)
{
	// The mark FF FE comes first, then each 16-bit unit with its low byte first: U+20AC becomes AC
	// 20. A std::string also holds the zero high bytes of plain letters, so its size() is the true
	// byte count.
	std::string strBytes = "\xFF\xFE";

	for (wchar_t c : strText)
	{
		strBytes += static_cast<char>(c & 0xFF);
		strBytes += static_cast<char>(c >> 8);
	}

	return strBytes;
}

const char* const UTF8_MARK = "\xEF\xBB\xBF";

} // namespace

TEST_F(QueryFileTest, AUtf16FileShowsItsTextAndIsSavedBackByteForByte)
{
	// Neither Cyrillic nor the euro sign fits in a single byte, so the file comes back byte for
	// byte only if the encoding it was read in is remembered for the save. The line ends are
	// already CR LF, so opening has none to convert.
	const std::wstring strText = L"SELECT '\x0416\x0451 \x20AC' AS v\r\nFROM t\r\n";
	const std::wstring strPath = WriteFile(L"wide.sql", Utf16(strText));

	App.m_AppCmds.OpenQueryFile(strPath.c_str());

	EXPECT_EQ(strText, Query());
	EXPECT_FALSE(App.m_bModified);
	EXPECT_EQ(L"Orvid [wide.sql]", Title());

	Command(ID_QUERY_SAVE);

	EXPECT_EQ(Utf16(strText), FileBytes(strPath));
}

TEST_F(QueryFileTest, AUtf8FileWithItsMarkIsReadAsUtf8RunsAndIsSavedBackByteForByte)
{
	// "SELECT 'Привет é' AS greeting" in UTF-8 after the mark.
	const std::string strBytes = std::string(UTF8_MARK)
		+ "SELECT '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xC3\xA9' AS greeting";
	const std::wstring strPath = WriteFile(L"utf8.sql", strBytes);

	Connect();
	App.m_AppCmds.OpenQueryFile(strPath.c_str());

	// Each Cyrillic letter is two bytes in the file: D0 9F gives (0x10 << 6) | 0x1F = U+041F. The
	// same text must come back from the driver below.
	EXPECT_EQ(L"SELECT '\x041F\x0440\x0438\x0432\x0435\x0442 \x00E9' AS greeting", Query());

	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"\x041F\x0440\x0438\x0432\x0435\x0442 \x00E9", Cell(0, 1));

	Command(ID_QUERY_SAVE);
	EXPECT_EQ(strBytes, FileBytes(strPath));
}

TEST_F(QueryFileTest, BytesThatAreNoUtf8KeepTheirValue)
{
	// E9 announces a three-byte sequence but z follows it, and C3 wants one more byte where the
	// file ends. Each such byte becomes the character of the same value, U+00E9 and U+00C3, rather
	// than a replacement character.
	const std::wstring strPath = WriteFile(L"broken.sql", std::string(UTF8_MARK) + "a\xE9z\xC3");

	App.m_AppCmds.OpenQueryFile(strPath.c_str());

	EXPECT_EQ(L"a\x00E9z\x00C3", Query());
}

TEST_F(QueryFileTest, ASingleByteFileKeepsItsBytesUntilItGainsACharacterBeyondThem)
{
	const std::string strLatin1 = "SELECT 'caf\xE9'";
	const std::wstring strPath = WriteFile(L"latin1.sql", strLatin1);

	App.m_AppCmds.OpenQueryFile(strPath.c_str());
	EXPECT_EQ(L"SELECT 'caf\x00E9'", Query());

	Command(ID_QUERY_SAVE);
	EXPECT_EQ(strLatin1, FileBytes(strPath));

	// A euro sign does not fit in a byte: the file becomes UTF-8 with its mark, and stays so.
	MainDlg().Editor().SendMessage(EM_SETSEL, 0, 0);
	TypeQuery(L"\x20AC");
	Command(ID_QUERY_SAVE);
	// The change of encoding touches the whole text, not just the new character: the old byte E9
	// is now written as C3 A9.
	EXPECT_EQ(std::string(UTF8_MARK) + "\xE2\x82\xAC" "SELECT 'caf\xC3\xA9'", FileBytes(strPath));
	EXPECT_FALSE(App.m_bModified);
}

namespace
{

// A key pressed in the editor with Ctrl (and Shift) held, as the keyboard gives it.
void CtrlKey(CTextEditor& rEditor, UINT nKey, bool bShift)
{
	BYTE aKeys[256] = {};
	::GetKeyboardState(aKeys);
	// The high bit of an entry means that the key is down. The editor sees Ctrl and Shift through
	// this thread state, as no real key is pressed.
	aKeys[VK_CONTROL] = 0x80;
	aKeys[VK_SHIFT]   = bShift ? 0x80 : 0;
	::SetKeyboardState(aKeys);
	// Sent, not posted: the editor handles the key before this call returns, while the state set
	// above still holds.
	rEditor.SendMessage(WM_KEYDOWN, nKey, 1);
	// Both keys are put up again, or text typed later in the test would look like Ctrl shortcuts.
	aKeys[VK_CONTROL] = 0;
	aKeys[VK_SHIFT]   = 0;
	::SetKeyboardState(aKeys);
}

} // namespace

// Walks through three texts: "SELECT 1", then "SELECT 1 + 2", which is saved, then "SELECT 1 +
// 23". The title's mark must follow the distance from the saved text in both directions, not
// merely whether there is something to undo.
TEST_F(QueryFileTest, UndoingBackToTheSavedTextClearsTheTitlesMarkAndRedoSetsItAgain)
{
	const std::wstring strPath = WriteFile(L"undo.sql", "SELECT 1");
	CTextEditor& rEditor = MainDlg().Editor();

	App.m_AppCmds.OpenQueryFile(strPath.c_str());
	EXPECT_FALSE(rEditor.CanUndo());      // nothing before the open to go back to
	// Position 8 is the end of "SELECT 1", so the typed text is appended.
	rEditor.SendMessage(EM_SETSEL, 8, 8);
	TypeQuery(L" + 2");
	EXPECT_EQ(L"Orvid [undo.sql *]", Title());

	Command(ID_QUERY_SAVE);
	EXPECT_EQ(L"Orvid [undo.sql]", Title());
	TypeQuery(L"3");
	EXPECT_EQ(L"Orvid [undo.sql *]", Title());

	CtrlKey(rEditor, 'Z', false);
	EXPECT_EQ(L"SELECT 1 + 2", Query());
	EXPECT_EQ(L"Orvid [undo.sql]", Title());
	EXPECT_FALSE(App.m_bModified);

	// This step goes back past the save to "SELECT 1". The file now holds "SELECT 1 + 2", so the
	// older text counts as modified although it was once what the file held.
	CtrlKey(rEditor, 'Z', false);
	EXPECT_EQ(L"Orvid [undo.sql *]", Title());   // before the saved text is modified too
	CtrlKey(rEditor, 'Z', true);
	EXPECT_EQ(L"Orvid [undo.sql]", Title());
	CtrlKey(rEditor, 'Z', true);
	EXPECT_EQ(L"SELECT 1 + 23", Query());
	EXPECT_EQ(L"Orvid [undo.sql *]", Title());

	// New starts a history of its own.
	App.m_bModified = false;
	// With the modified flag cleared by hand, New has no reason to ask about saving, and this test
	// has no UserScript to answer such a question.
	Command(ID_QUERY_NEW);
	EXPECT_FALSE(rEditor.CanUndo());
}

TEST_F(QueryFileTest, BareLineEndsBecomeTheEditorsLineEnds)
{
	const std::wstring strLF = WriteFile(L"lf.sql", "SELECT 1\nFROM t\n");
	const std::wstring strCR = WriteFile(L"cr.sql", "SELECT 1\rFROM t");

	App.m_AppCmds.OpenQueryFile(strLF.c_str());
	EXPECT_EQ(L"SELECT 1\r\nFROM t\r\n", Query());
	EXPECT_FALSE(App.m_bModified);
	// The edit control also counts the empty line after the last line break: two breaks make three
	// lines, hence the 1 taken off.
	EXPECT_EQ(2, MainDlg().Editor().SendMessage(EM_GETLINECOUNT) - 1);

	App.m_AppCmds.OpenQueryFile(strCR.c_str());
	EXPECT_EQ(L"SELECT 1\r\nFROM t", Query());
}

TEST_F(QueryFileTest, ABinaryFileOpensWithoutHarm)
{
	// Every byte but zero (a NUL is refused, below).
	std::string strBytes;
	// The remainder lies in 0 to 254, so adding 1 gives 1 to 255 and never zero. As 7919 and 255
	// share no factor, each run of 255 steps meets every value once. The first bytes are 01 and
	// 0F, which is no encoding mark.
	for (int i = 0; i < 4096; ++i)
		strBytes += static_cast<char>((i * 7919) % 255 + 1);

	const std::wstring strPath = WriteFile(L"binary.sql", strBytes);

	App.m_AppCmds.OpenQueryFile(strPath.c_str());

	EXPECT_EQ(CString(strPath.c_str()), App.m_strQueryFile);
	TypeQuery(L"x");
	EXPECT_TRUE(App.m_AppWnd.Exists());
}

// The editor's text would end at a NUL character, and a save would then cut the file short: such a
// file is not opened, and the query, its file and its modified mark stay as they were.
TEST_F(QueryFileTest, AFileHoldingANulCharacterIsRefusedAndNothingOfItIsLost)
{
	struct Case
	{
		const char*    pszName;
		const wchar_t* pszFile;
		std::string    strBytes;
		// The position the message must name, counted in bytes of the file with its mark included.
		// The two statements before the NUL take 36 bytes, so it is byte 37, or 40 after the
		// three-byte UTF-8 mark. In UTF-16, 38 characters and the mark take 78 bytes, so it starts
		// at byte 79.
		unsigned       nNulByte;	// counted from 1
	};

	// Three statements with a NUL after the second: 61 bytes.
	const std::string strAnsi = std::string("SELECT 1 AS one;\r\nSELECT 2 AS two;\r\n") + '\0' + "SELECT 3 AS third_one;\r\n";
	std::wstring strWide = L"SELECT '\x20AC' AS one;\r\nSELECT 2 AS two;\r\n";
	// Appended as a single character: a literal with the NUL inside it would be taken as a C
	// string and end there.
	strWide += L'\0';
	strWide += L"SELECT 3;\r\n";
	// A binary file opened by mistake.
	std::string strBinary;
	// The remainder by 256 can be zero, and is so for i = 0, which puts the NUL in the very first
	// byte.
	for (int i = 0; i < 300; ++i)
		strBinary += static_cast<char>((i * 7919) % 256);

	const Case aCases[] =
	{
		{ "single-byte",          L"ansi.sql",   strAnsi,                          37 },
		{ "UTF-8 with its mark",  L"utf8.sql",   std::string(UTF8_MARK) + strAnsi, 40 },
		{ "UTF-16 with its mark", L"utf16.sql",  Utf16(strWide),                   79 },
		{ "binary",               L"binary.sql", strBinary,                        1 },
	};
	ASSERT_EQ(61u, strAnsi.size());

	const std::wstring strMine = WriteFile(L"mine.sql", "SELECT 'mine'");

	for (const Case& rCase : aCases)
	{
		SCOPED_TRACE(rCase.pszName);

		const std::wstring strPath = WriteFile(rCase.pszFile, rCase.strBytes);
		UserScript oUser;

		App.m_AppCmds.OpenQueryFile(strMine.c_str());
		// Makes the query modified, so that Open has to ask about saving first. That question is
		// the first box below and the refusal the second.
		TypeQuery(L"-- mine\r");

		// Not saved first; the file is chosen in the dialog.
		oUser.Answer(IDNO).ChooseFile(strPath).Answer(IDOK);
		Command(ID_QUERY_OPEN);

		ASSERT_EQ(2u, oUser.m_vBoxes.size()) << oUser.Seen();
		EXPECT_EQ(L"Failed to open file:\n\n" + strPath + L"\n\nByte " + std::to_wstring(rCase.nNulByte) + L" of its "
			+ std::to_wstring(rCase.strBytes.size()) + L" bytes is a NUL character, which a query cannot hold: "
			L"it may not be a text file. The file was not opened and is unchanged.", oUser.m_vBoxes[1].m_strText);
		EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), oUser.m_vBoxes[1].m_nIcon);
		ExpectScriptDone(oUser);

		EXPECT_EQ(L"-- mine\r\nSELECT 'mine'", Query());
		EXPECT_EQ(CString(strMine.c_str()), App.m_strQueryFile);
		EXPECT_TRUE(App.m_bModified);
		EXPECT_EQ(L"Orvid [mine.sql *]", Title());

		// Saving writes the query to its own file; the refused one keeps every byte.
		Command(ID_QUERY_SAVE);
		EXPECT_EQ("-- mine\r\nSELECT 'mine'", FileBytes(strMine));
		EXPECT_EQ(rCase.strBytes, FileBytes(strPath));
		// The save above changed mine.sql. Without its old content the next case would start from
		// a text that already has the typed line.
		WriteFileBytes(strMine, "SELECT 'mine'");
	}
}

TEST_F(QueryFileTest, ExecuteFileAndScriptsRunNothingOfAFileHoldingANulCharacter)
{
	// If the text were cut at the NUL, a complete DELETE would be left and would run. It is 17
	// bytes long, so the NUL is byte 18, and the 8 bytes after it make 26.
	const std::string strBytes = std::string("DELETE FROM kept;") + '\0' + "SELECT 1";
	const std::wstring strPath = WriteFile(L"nul-in-it.sql", strBytes);

	CConConfig oConfig = TestConnection(OdbcTest::SQLITE, L"Files");
	oConfig.m_strScriptsDir = m_strDir.c_str();
	Prepare(OdbcTest::SQLITE, oConfig, { L"DROP TABLE IF EXISTS kept", L"CREATE TABLE kept (n INTEGER)",
		L"INSERT INTO kept VALUES (7)" });
	App.m_AppCmds.OpenConnection(AddConnection(oConfig), L"", L"");
	ASSERT_TRUE(App.m_oConnection.IsOpen());

	SetQuery(L"SELECT n FROM kept");
	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	// Kept only to compare addresses later, to see that the result object was not replaced; it is
	// not dereferenced.
	CQuery* const pBefore = App.m_pQuery.get();

	UserScript oUser;
	oUser.ChooseFile(strPath).Answer(IDOK);
	Command(ID_EXEC_FILE);
	// The folder holds this one script.
	oUser.Answer(IDOK);
	Command(ID_EXEC_SCRIPT_FIRST);

	ASSERT_EQ(2u, oUser.m_vBoxes.size()) << oUser.Seen();
	for (const ShownBox& rBox : oUser.m_vBoxes)
		EXPECT_EQ(0u, rBox.m_strText.find(L"Failed to open file:\n\n" + strPath + L"\n\nByte 18 of its 26 bytes is a NUL"))
			<< OdbcTest::Narrow(rBox.m_strText);
	ExpectScriptDone(oUser);

	// Nothing ran: the previous result stays, and so does the row.
	EXPECT_EQ(pBefore, App.m_pQuery.get());
	EXPECT_EQ(L"SELECT n FROM kept", Query());
	EXPECT_TRUE(App.m_strQueryFile.Empty());
	// Reads the table afresh. The old result would show 7 even if the row had been deleted.
	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"7", Cell(0, 1));
	EXPECT_EQ(strBytes, FileBytes(strPath));
}

TEST_F(QueryFileTest, AFileThatCannotBeReadChangesNothing)
{
	UserScript oUser;
	const std::wstring strMissing = PathOf(L"missing.sql");

	TypeQuery(L"my work");
	// Starts from the other page, so that the check at the end shows that Open switched to the
	// query page even though the file could not be read.
	MainDlg().SelectPage(CAppDlg::RESULTS_PAGE);

	oUser.Answer(IDOK);
	EXPECT_FALSE(App.m_AppCmds.LoadQuery(strMissing.c_str()));
	App.m_AppCmds.OpenQueryFile(strMissing.c_str());

	ASSERT_EQ(2u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"Failed to open file:\n\n" + strMissing + L"\n\nThe file does not exist", oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(L"my work", Query());
	EXPECT_TRUE(App.m_bModified);
	EXPECT_TRUE(App.m_strQueryFile.Empty());
	// Open still shows the query page.
	EXPECT_EQ(CAppDlg::QUERY_PAGE, MainDlg().CurrentPage());
}

TEST_F(QueryFileTest, AReadOnlyFileIsNotWrittenAndTheQueryStaysModified)
{
	UserScript oUser;
	const std::wstring strPath = ReadOnlyFile(L"locked.sql", "SELECT 'before'");

	App.m_AppCmds.OpenQueryFile(strPath.c_str());
	TypeQuery(L"-- edited\r\n");

	oUser.Answer(IDOK);
	Command(ID_QUERY_SAVE);

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"Failed to open file:\n\n" + strPath + L"\n\nThe file is read-only", oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ("SELECT 'before'", FileBytes(strPath));
	// The edit exists only in the editor after a failed save. Clearing the flag here would let New
	// or Open drop it without asking.
	EXPECT_TRUE(App.m_bModified);
	EXPECT_EQ(L"Orvid [locked.sql *]", Title());
}

TEST_F(QueryFileTest, SaveAsIntoAMissingFolderFailsAndStillRecordsThePath)
{
	UserScript oUser;
	const std::wstring strPath = PathOf(L"no such folder\\q.sql");

	TypeQuery(L"SELECT 1");
	EXPECT_FALSE(App.m_AppCmds.SaveQuery(strPath.c_str()));

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	// Only the beginning is compared, so the reason that follows the path may vary.
	EXPECT_EQ(0u, oUser.m_vBoxes[0].m_strText.find(L"Failed to create file:\n\n" + strPath));
	EXPECT_TRUE(App.m_bModified);
	EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(strPath.c_str()));
}

TEST_F(QueryFileTest, SavingANewQueryAsksForAFileAndItsEncodingFollowsItsText)
{
	UserScript oUser;
	const std::wstring strPlain = PathOf(L"plain.sql");
	const std::wstring strWide  = PathOf(L"wide.sql");

	// U+00EF fits in one byte, so a new query with it is written as single bytes without a mark.
	// The Japanese text further down does not fit and becomes UTF-8 with its mark.
	TypeQuery(L"SELECT 'na\x00EFve'");
	// The query has no file yet, so Save opens the file dialog just as Save As does.
	oUser.ChooseFile(strPlain);
	Command(ID_QUERY_SAVE);

	EXPECT_EQ("SELECT 'na\xEFve'", FileBytes(strPlain));
	EXPECT_EQ(CString(strPlain.c_str()), App.m_strQueryFile);
	EXPECT_EQ(L"Orvid [plain.sql]", Title());

	Command(ID_QUERY_NEW);
	TypeQuery(L"SELECT '\x65E5\x672C'");
	oUser.ChooseFile(strWide);
	Command(ID_QUERY_SAVEAS);

	EXPECT_EQ(std::string(UTF8_MARK) + "SELECT '\xE6\x97\xA5\xE6\x9C\xAC'", FileBytes(strWide));
	EXPECT_TRUE(oUser.m_vUnexpected.empty());
}

TEST_F(QueryFileTest, SaveAsOverAnExistingFileAnsweredNoLeavesFileAndPathAsTheyWere)
{
	UserScript oUser;
	const std::wstring strOld = WriteFile(L"old.sql", "SELECT 'old'");
	const std::wstring strOther = WriteFile(L"other.sql", "SELECT 'other'");

	App.m_AppCmds.OpenQueryFile(strOld.c_str());
	TypeQuery(L"x");

	oUser.ChooseFile(strOther).Answer(IDNO);
	Command(ID_QUERY_SAVEAS);

	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"Replace existing file?\n\n" + strOther, oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ("SELECT 'other'", FileBytes(strOther));
	// The query moves to the chosen path only once the replacement is agreed to. Otherwise the
	// next plain Save would overwrite the file the user had just refused to replace.
	EXPECT_EQ(CString(strOld.c_str()), App.m_strQueryFile);

	// Yes replaces it and the query now belongs to it.
	oUser.ChooseFile(strOther).Answer(IDYES);
	Command(ID_QUERY_SAVEAS);

	EXPECT_EQ("xSELECT 'old'", FileBytes(strOther));
	EXPECT_EQ(CString(strOther.c_str()), App.m_strQueryFile);
	EXPECT_EQ("SELECT 'old'", FileBytes(strOld));
}

TEST_F(QueryFileTest, NewAsksFirstOnlyForAModifiedQuery)
{
	UserScript oUser;
	const std::wstring strPath = WriteFile(L"keep.sql", "SELECT 1");

	App.m_AppCmds.OpenQueryFile(strPath.c_str());
	Command(ID_QUERY_NEW);
	EXPECT_EQ(L"", Query());
	EXPECT_TRUE(oUser.m_vBoxes.empty());
	EXPECT_EQ(L"Orvid", Title());

	// Yes saves and leaves the text; No clears it.
	App.m_AppCmds.OpenQueryFile(strPath.c_str());
	TypeQuery(L"2");
	oUser.Answer(IDYES);
	Command(ID_QUERY_NEW);
	EXPECT_EQ(L"2SELECT 1", Query());
	EXPECT_EQ("2SELECT 1", FileBytes(strPath));

	// Typed after the save, so the query is modified again. No drops this character alone, and the
	// file keeps what Yes wrote before.
	TypeQuery(L"3");
	oUser.Answer(IDNO);
	Command(ID_QUERY_NEW);
	EXPECT_EQ(L"", Query());
	EXPECT_EQ("2SELECT 1", FileBytes(strPath));
	// Of the three New commands only the two on modified text asked.
	EXPECT_EQ(2u, oUser.m_vBoxes.size());
}

TEST_F(QueryFileTest, OpenAndExecuteFileTakeTheChosenFile)
{
	UserScript oUser;
	const std::wstring strPath = WriteFile(L"run.sql", "SELECT 41 + 1 AS answer");

	oUser.ChooseFile(strPath);
	Command(ID_QUERY_OPEN);
	EXPECT_EQ(L"SELECT 41 + 1 AS answer", Query());

	Connect();
	oUser.ChooseFile(strPath);
	Command(ID_EXEC_FILE);

	ASSERT_NE(nullptr, App.m_pQuery.get());
	// The file holds 41 + 1, so a 42 can only come from running it.
	EXPECT_EQ(L"42", Cell(0, 1));
	EXPECT_EQ(CString(strPath.c_str()), App.m_strQueryFile);
	EXPECT_TRUE(oUser.m_vUnexpected.empty());
}

// Texts that could be taken for another encoding when read back: each is written in an encoding
// that gives it back as it was.
TEST(QueryTextTest, TextsThatLookLikeAnotherEncodingReadBackAsTheyWere)
{
	struct Case
	{
		const char*    pszName;
		std::wstring   strText;
		QueryEncoding  eWritten;
	};

	// The characters of a mark each fit in a byte, but written that way they would be the mark's
	// own bytes and vanish on reading. Such a text is therefore written as UTF-8 behind a real
	// mark. A lone surrogate does not fit in a byte either, and must survive although it is no
	// valid character.
	const Case aCases[] =
	{
		{ "plain single-byte text",        L"SELECT 'caf\x00E9'",             QUERY_SINGLE_BYTE },
		{ "the UTF-8 mark's characters",   L"\x00EF\x00BB\x00BFSELECT 1",     QUERY_UTF8 },
		{ "the UTF-16 mark's characters",  L"\x00FF\x00FESELECT 1",           QUERY_UTF8 },
		{ "a lone high surrogate",         L"SELECT '\xD83D'",                QUERY_UTF8 },
		{ "a lone low surrogate",          L"SELECT '\xDE00' AS x",           QUERY_UTF8 },
	};

	for (const Case& rCase : aCases)
	{
		SCOPED_TRACE(rCase.pszName);

		// Passed by reference: it goes in as the encoding wished for and comes back as the one
		// used, which is wider when the text needs it.
		QueryEncoding eEncoding = QUERY_SINGLE_BYTE;
		const std::vector<unsigned char> vBytes = EncodeQuery(CString(rCase.strText.c_str()), eEncoding);
		EXPECT_EQ(rCase.eWritten, eEncoding);

		// Starts with a value that no case expects, so the check below passes only if DecodeQuery
		// sets it.
		QueryEncoding eRead = QUERY_UTF16;
		EXPECT_EQ(rCase.strText, std::wstring(DecodeQuery(vBytes, eRead).c_str()));
		EXPECT_EQ(rCase.eWritten, eRead);
	}
}

// The bytes a text written straight from its pieces is saved as.
TEST(QueryTextTest, WritingFromThePiecesGivesTheBytesOfEachEncoding)
{
	struct Case
	{
		const char*   pszName;
		std::wstring  strText;
		size_t        nCut;         // an insert there splits the text into pieces
		QueryEncoding eEncoding;
		std::string   strBytes;
		QueryEncoding eWritten;
	};

	// The cuts fall where a writer working piece by piece could go wrong. D83D and DE00 in
	// separate pieces must still join into F0 9F 98 80, not two three-byte sequences. A high
	// surrogate with nothing after it must still be written, as ED A0 BD.
	const Case aCases[] =
	{
		{ "single bytes with CR LF",       L"SELECT 'caf\x00E9'\r\nFROM t\r\n", 5,  QUERY_SINGLE_BYTE, "SELECT 'caf\xE9'\r\nFROM t\r\n", QUERY_SINGLE_BYTE },
		{ "single bytes widened",          L"SELECT '\x20AC'",                  9,  QUERY_SINGLE_BYTE, std::string(UTF8_MARK) + "SELECT '\xE2\x82\xAC'", QUERY_UTF8 },
		{ "a mark's characters",           L"\x00FF\x00FE 1",                   1,  QUERY_SINGLE_BYTE, std::string(UTF8_MARK) + "\xC3\xBF\xC3\xBE 1", QUERY_UTF8 },
		{ "UTF-8, a pair split by a cut",  L"x\xD83D\xDE00y\r\n",               2,  QUERY_UTF8,        std::string(UTF8_MARK) + "x\xF0\x9F\x98\x80y\r\n", QUERY_UTF8 },
		{ "UTF-8, a lone surrogate last",  L"ab\xD83D",                         3,  QUERY_UTF8,        std::string(UTF8_MARK) + "ab\xED\xA0\xBD", QUERY_UTF8 },
		{ "UTF-16 with a pair",            L"a\xD83D\xDE00\r\n",                2,  QUERY_UTF16,       Utf16(L"a\xD83D\xDE00\r\n"), QUERY_UTF16 },
		{ "an empty text",                 L"",                                 0,  QUERY_UTF16,       "\xFF\xFE", QUERY_UTF16 },
	};

	const std::wstring strPath = ScratchDir() + L"\\pieces-written.sql";

	for (const Case& rCase : aCases)
	{
		SCOPED_TRACE(rCase.pszName);

		// The text with its tail inserted again after the cut: the first run ends at the cut.
		CTextPieces oText;
		const std::wstring strHead = rCase.strText.substr(0, rCase.nCut);
		const std::wstring strTail = rCase.strText.substr(rCase.nCut);
		oText.Take(std::vector<wchar_t>(strHead.begin(), strHead.end()), strHead.size());
		// Inserts at the end of the head, so the text is whole again but stored in two parts.
		// Where the cut is at the end, as for the lone surrogate, the tail is empty.
		oText.Insert(strHead.size(), strTail.data(), strTail.size());

		QueryEncoding eEncoding = rCase.eEncoding;
		{
			// The inner block ends the life of oFile before the bytes are read back and compared.
			CFile oFile;
			oFile.Create(strPath.c_str());
			WriteQuery(oFile, oText, eEncoding);
		}

		EXPECT_EQ(rCase.strBytes, FileBytes(strPath));
		EXPECT_EQ(rCase.eWritten, eEncoding);
	}

	// Megabytes of text in many pieces, each encoding: the same bytes as the text encoded whole.
	std::wstring strLong;
	// Each line mixes characters of one, two and four UTF-8 bytes, so byte and character positions
	// drift apart and a block boundary can fall inside a character.
	for (int i = 0; strLong.size() < 1500000; ++i)
		strLong += L"INSERT INTO t VALUES (" + std::to_wstring(i) + L", '\x00E9\xD83D\xDE00');\r\n";

	CTextPieces oLong;
	oLong.Take(std::vector<wchar_t>(strLong.begin(), strLong.end()), strLong.size());
	for (size_t nPos = 7; nPos < strLong.size(); nPos += 99991)
	{
		// Takes one character out and puts the same one back, which leaves the text equal to
		// strLong but breaks up its storage. Starting at 7 in steps of 99991, this happens 16
		// times.
		oLong.Remove(nPos, 1);
		oLong.Insert(nPos, strLong.data() + nPos, 1);
	}

	// Single-byte is left out: the surrogate pairs do not fit in a byte, so it would be widened to
	// UTF-8 and repeat that run.
	for (QueryEncoding eEncoding : { QUERY_UTF8, QUERY_UTF16 })
	{
		QueryEncoding eWhole = eEncoding;
		const std::vector<unsigned char> vWhole = EncodeQuery(CString(strLong.c_str()), eWhole);

		QueryEncoding eWritten = eEncoding;
		{
			CFile oFile;
			oFile.Create(strPath.c_str());
			WriteQuery(oFile, oLong, eWritten);
		}

		// Compared inside EXPECT_TRUE, so a difference is reported by the encoding's number and
		// not by printing both texts of megabytes.
		EXPECT_TRUE(std::string(vWhole.begin(), vWhole.end()) == FileBytes(strPath)) << "encoding " << eEncoding;
	}
}

TEST(QueryTextTest, ANulCharacterIsFoundWhereItsBytesStart)
{
	struct Case
	{
		const char* pszName;
		std::string strBytes;
		// Counted from 0 with the mark included, while the message shown to the user counts from
		// 1. Core::npos means that there is none.
		size_t      nOffset;
	};

	// Strings with a NUL are built with an explicit length, as they would otherwise end at it. In
	// UTF-16 only a whole zero unit counts: 41 00 00 42 has two zero bytes side by side, but they
	// belong to two characters. A single zero byte left over at the end does count, here at offset
	// 2 + 2 = 4.
	const Case aCases[] =
	{
		{ "no bytes",                              "",                                      Core::npos },
		{ "single-byte text without one",          "SELECT '\xFF'",                         Core::npos },
		{ "single-byte text",                      std::string("ab\0c", 4),                 2 },
		{ "UTF-8 after its mark",                  std::string(UTF8_MARK) + std::string("a\0", 2), 4 },
		{ "UTF-8 inside a broken sequence",        std::string(UTF8_MARK) + std::string("\xC3\0", 2), 4 },
		{ "UTF-16 zero high bytes",                Utf16(L"SELECT 1"),                      Core::npos },
		{ "UTF-16 zero bytes across characters",   Utf16(L"A\x4200"),                       Core::npos },
		{ "UTF-16 mark alone",                     "\xFF\xFE",                              Core::npos },
		{ "UTF-16 character",                      Utf16(std::wstring(L"AB\0C", 4)),        6 },
		{ "UTF-16 odd last byte",                  Utf16(L"A") + std::string("\0", 1),      4 },
	};

	for (const Case& rCase : aCases)
	{
		SCOPED_TRACE(rCase.pszName);
		// Copied by iterators, which carries the zero bytes along.
		const std::vector<unsigned char> vBytes(rCase.strBytes.begin(), rCase.strBytes.end());

		EXPECT_EQ(rCase.nOffset, FindNulCharacter(vBytes));
	}
}
