// The Results menu on real results: Find and Find Next with the wrap, Copy All's text as a
// spreadsheet reads it, the CSV file byte for byte, and the Row Data dialog with its sorting,
// resizing and copies.
#include "OrvidTestSupport.hpp"
#include <Tarvix/tests/PixelTestUtils.hpp>
#include <Tarvix/tests/StreamTestUtils.hpp>
#include <cstdlib>

using namespace OrvidTest;

namespace
{

// Every test gets a connection and a folder of its own. A test fills its tables with Prepare, runs
// a query with Execute and then drives the Results commands; SaveCsv, Find and CopyAll need the
// result that Execute leaves behind.
class ResultsTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		// A failed ASSERT in SetUp makes gtest skip the test's body, so the tests can rely on an
		// open application and connection.
		ASSERT_TRUE(Open());

		m_oConfig = TestConnection(OdbcTest::SQLITE, L"Results");
		App.m_AppCmds.OpenConnection(AddConnection(m_oConfig), L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());

		m_strDir = ScratchDir() + L"\\" + TestName();
		::CreateDirectoryW(m_strDir.c_str(), nullptr);
	}

	void Prepare(std::initializer_list<const wchar_t*> lStatements)
	{
		OrvidTest::Prepare(OdbcTest::SQLITE, m_oConfig, lStatements);
	}

	// ASSERT returns from this helper only, so the calling test still goes on after a failure
	// here.
	void Execute(const std::wstring& strQuery)
	{
		SetQuery(strQuery);
		Command(ID_EXEC_CURRENT);
		ASSERT_NE(nullptr, App.m_pQuery.get());
	}

	// Results -> Save into the file, through the save dialog.
	std::string SaveCsv(const wchar_t* pszName)
	{
		// The script must know the file before the command goes out, because the dialog is
		// answered while Command runs. The bytes are read only after that.
		UserScript oUser;
		const std::wstring strPath = m_strDir + L"\\" + pszName;

		oUser.ChooseFile(strPath);
		Command(ID_RESULTS_SAVE);
		EXPECT_TRUE(oUser.m_vUnexpected.empty()) << oUser.Seen();

		return FileBytes(strPath);
	}

	// Results -> Find with the value, as the user types it in the dialog.
	void Find(const std::wstring& strValue)
	{
		UserScript oUser;

		oUser.Then([strValue](HWND hDlg)
		{
			SetItemText(hDlg, IDC_FIND_VALUE, strValue);
			Click(hDlg, IDOK);
		});
		Command(ID_RESULTS_FIND);

		// The dialog only: a value not found shows no message.
		EXPECT_EQ(1u, oUser.m_vCaptions.size()) << oUser.Seen();
	}

	// Results -> Copy All: what the clipboard holds afterwards.
	static std::wstring CopyAll()
	{
		// The marker tells a copy from no copy: if the command leaves the clipboard alone,
		// "<untouched>" comes back. "<no text>" means the clipboard holds no text at all.
		CClipboard::CopyText(MainDlg().Handle(), L"<untouched>");
		Command(ID_RESULTS_COPYALL);

		CString strPasted;
		return CClipboard::PasteText(strPasted) ? std::wstring(strPasted.c_str()) : L"<no text>";
	}

	CConConfig   m_oConfig;
	std::wstring m_strDir;
};

} // namespace

TEST_F(ResultsTest, CopyAllPutsTheNamesAndRowsWithTabsQuotingWhatWouldSplitACell)
{
	// The clipboard is shared with the rest of the desktop session, so the lock is taken before
	// the first copy and held until the test ends.
	StreamTesting::ClipboardTestLock oLock;
	Prepare({ L"DROP TABLE IF EXISTS cells",
	          L"CREATE TABLE cells (k INTEGER, name VARCHAR(20), share REAL, made TIMESTAMP)",
	          L"INSERT INTO cells VALUES (1, 'plain', 0.5, '2024-02-29 13:45:00'), "
	          L"(2, 'tab' || char(9) || 'in', NULL, NULL), (3, 'say \"hi\"', 2.0 / 3, NULL), "
	          L"(4, 'two' || char(13) || char(10) || 'lines', 1e20, NULL), (5, 'caf' || char(233) || ' ' || char(8364), 0, NULL)" });

	EXPECT_FALSE(MenuEnabled(ID_RESULTS_COPYALL));
	// The last alias is the name k" with its quote doubled for SQL. In the copied header it has to
	// be quoted again, which gives "k""" there.
	Execute(L"SELECT name AS \"the name\", share, made, k AS \"k\"\"\" FROM cells ORDER BY k");
	EXPECT_TRUE(MenuEnabled(ID_RESULTS_COPYALL));

	// Copied before the null text is emptied below, so the empty cells expected for nulls are Copy
	// All's own doing and not that setting's.
	const std::wstring strCopied = CopyAll();

	// The texts of the fields are those of the CSV file.
	App.m_strNullValue = L"";
	const std::string strCsv = SaveCsv(L"cells.csv");
	// The number of digits shown for 2.0 / 3 is left to the field's formatting. The text is cut
	// out of the CSV from "0.66" up to the next comma and then expected in the copy as well.
	const size_t nThird = strCsv.find("0.66");
	ASSERT_NE(std::string::npos, nThird);
	const std::string strThird = strCsv.substr(nThird, strCsv.find(',', nThird) - nThird);
	const std::wstring strThirdText(strThird.begin(), strThird.end());

	// The timestamp is taken from the grid, where it is column 3 although it is column 2 of the
	// query: the grid has one column ahead of the query's. Only cells with a tab, a quote or a
	// line break are quoted, and quotes inside are doubled.
	EXPECT_EQ(L"the name\tshare\tmade\t\"k\"\"\"\r\n"
	          L"plain\t0.5\t" + OdbcTest::Wide(Grid().CellText(0, 3)) + L"\t1\r\n"
	          L"\"tab\tin\"\t\t\t2\r\n"
	          L"\"say \"\"hi\"\"\"\t" + strThirdText + L"\t\t3\r\n"
	          L"\"two\r\nlines\"\t1e+020\t\t4\r\n"
	          L"caf\xE9 \x20AC\t0\t\t5\r\n", strCopied);
	EXPECT_NE(std::wstring::npos, strCsv.find("0.5," + OdbcTest::Narrow(OdbcTest::Wide(Grid().CellText(0, 3)))));
}

TEST_F(ResultsTest, CopyAllOfAResultWithoutRowsIsItsNamesAndWithoutColumnsNothing)
{
	StreamTesting::ClipboardTestLock oLock;
	Prepare({ L"DROP TABLE IF EXISTS hollow", L"CREATE TABLE hollow (a INTEGER, b TEXT)" });

	Execute(L"SELECT a, b FROM hollow");
	EXPECT_EQ(L"a\tb\r\n", CopyAll());

	// An UPDATE leaves a query without columns. That is a different case from the SELECT above,
	// whose names alone are still worth copying.
	Execute(L"UPDATE hollow SET a = 1");

	UserScript oUser;
	// The message box comes up inside CopyAll, so its answer has to be queued first.
	oUser.Answer(IDOK);
	EXPECT_EQ(L"<untouched>", CopyAll());
	ASSERT_EQ(1u, oUser.m_vBoxes.size());
	EXPECT_EQ(L"The result set is empty", oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), oUser.m_vBoxes[0].m_nIcon);
}

TEST_F(ResultsTest, CsvFieldsHoldingSeparatorsAreQuotedAndTheRestIsAsItStands)
{
	Prepare({ L"DROP TABLE IF EXISTS fruit",
	          L"CREATE TABLE fruit (k INTEGER, name VARCHAR(20), qty INTEGER)",
	          L"INSERT INTO fruit VALUES (1, 'apple', 3), (2, 'a,b', NULL), (3, 'say \"hi\"', 1), "
	          L"(4, 'x' || char(13) || char(10) || 'y', 2), (5, 'caf' || char(233), 0)" });

	Execute(L"SELECT name, qty FROM fruit ORDER BY k");

	// Unlike Copy All, the file has no line of column names. A null is written as its display
	// text, the line break inside a value stays as it is between quotes, and \xE9 takes one byte
	// with no mark at the start.
	EXPECT_EQ("apple,3\r\n\"a,b\",(null)\r\n\"say \"\"hi\"\"\",1\r\n\"x\r\ny\",2\r\ncaf\xE9,0\r\n",
	          SaveCsv(L"fruit.csv"));
}

TEST_F(ResultsTest, CsvWithCharactersBeyondABytesIsUtf8WithItsMark)
{
	Prepare({ L"DROP TABLE IF EXISTS price",
	          L"CREATE TABLE price (item VARCHAR(20), amount VARCHAR(20))",
	          L"INSERT INTO price VALUES ('tea', '3 ' || char(8364)), ('caf' || char(233), NULL)" });

	// The null text is itself a character above U+00FF, so it too has to come out encoded, as E2
	// 88 85.
	App.m_strNullValue = L"\x2205";
	Execute(L"SELECT item, amount FROM price ORDER BY item DESC");

	// The whole file is UTF-8 here, not just the characters that need it: the \xE9 that takes one
	// byte in the fruit file becomes C3 A9. Descending order puts tea first.
	EXPECT_EQ("\xEF\xBB\xBFtea,3 \xE2\x82\xAC\r\ncaf\xC3\xA9,\xE2\x88\x85\r\n", SaveCsv(L"price.csv"));
}

TEST_F(ResultsTest, AValueLongerThanTheFetchBoundIsSavedWhole)
{
	// Character 128512 is U+1F600, a surrogate pair in UTF-16 and four bytes in UTF-8. The "end"
	// behind it shows that nothing is lost after the long run or the pair.
	Prepare({ L"DROP TABLE IF EXISTS notes",
	          L"CREATE TABLE notes (k INTEGER, body TEXT)",
	          L"INSERT INTO notes VALUES (1, printf('%.*c', 70000, 'y') || char(128512) || 'end'), (2, 'short')" });

	Execute(L"SELECT body, k FROM notes ORDER BY k");

	// Compared with == inside EXPECT_TRUE so that a failure does not print 70000 characters. The
	// literal is split before "end" because the hex escape would otherwise take the e as another
	// digit.
	EXPECT_TRUE("\xEF\xBB\xBF" + std::string(70000, 'y') + "\xF0\x9F\x98\x80" "end,1\r\nshort,2\r\n" == SaveCsv(L"notes.csv"));
}

TEST_F(ResultsTest, SavingReplacesAnExistingFileWithoutAskingAndCancelWritesNothing)
{
	const std::wstring strPath = m_strDir + L"\\old.csv";

	// Longer than the new contents on purpose: if the file were overwritten without being cut, the
	// old tail would follow "1\r\n".
	WriteFileBytes(strPath, "old contents that are longer than the new");

	Execute(L"SELECT 1 AS one");
	EXPECT_EQ("1\r\n", SaveCsv(L"old.csv"));

	UserScript oUser;
	oUser.Cancel();
	Command(ID_RESULTS_SAVE);
	EXPECT_EQ(1u, oUser.m_vCaptions.size());
	EXPECT_TRUE(oUser.m_vBoxes.empty());
}

TEST_F(ResultsTest, FindMatchesByCaseInsensitiveSubstringAndFindNextWrapsOnce)
{
	// Rows 5 and 6 hold near misses: "a b c" has the letters with spaces between, and "ab" is
	// followed by "c" only in another field. A match must lie within one field, which leaves rows
	// 2 and 7, at indexes 1 and 6.
	Prepare({ L"DROP TABLE IF EXISTS words",
	          L"CREATE TABLE words (k INTEGER, a VARCHAR(20), b VARCHAR(20))",
	          L"INSERT INTO words VALUES (1, 'x', NULL), (2, 'abcdef', 'y'), (3, NULL, NULL), (4, 'no', 'no'), "
	          L"(5, 'a b c', 'ab'), (6, '', 'c'), (7, 'z', 'xxABCxx'), (8, 'end', NULL)" });

	Execute(L"SELECT a, b FROM words ORDER BY k");

	Find(L"ABC");
	EXPECT_EQ(1, Grid().Selection());
	EXPECT_EQ(1u, App.m_nLastFound);
	EXPECT_EQ(CString(L"abc"), App.m_strFindValue);

	Command(ID_RESULTS_FINDNEXT);
	EXPECT_EQ(6, Grid().Selection());

	// Nothing matches from index 7 to the end, so the search goes on from the top and comes back
	// to index 1.
	Command(ID_RESULTS_FINDNEXT);
	EXPECT_EQ(1, Grid().Selection());

	// The next Find shows the value in lower case.
	UserScript oUser;
	std::wstring strShown;
	oUser.Then([&](HWND hDlg) { strShown = ItemText(hDlg, IDC_FIND_VALUE); Click(hDlg, IDCANCEL); });
	Command(ID_RESULTS_FIND);
	EXPECT_EQ(L"abc", strShown);
	// Cancelling the dialog leaves the position of the last match as it was.
	EXPECT_EQ(1u, App.m_nLastFound);
}

TEST_F(ResultsTest, NullsNeverMatchAndAValueNotFoundChangesNothing)
{
	Prepare({ L"DROP TABLE IF EXISTS n",
	          L"CREATE TABLE n (k INTEGER, v VARCHAR(10))",
	          L"INSERT INTO n VALUES (1, 'one'), (2, NULL), (3, 'three')" });

	Execute(L"SELECT v FROM n ORDER BY k");
	// A row is selected beforehand so that a search that wrongly moved or cleared the selection
	// would show.
	Grid().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

	// This is the text a null is displayed with, yet it must not be found.
	Find(L"(null)");
	Find(L"nowhere");

	EXPECT_EQ(2, Grid().Selection());
	EXPECT_EQ(Core::npos, App.m_nLastFound);
}

TEST_F(ResultsTest, AMatchBelowTheVisibleRowsIsScrolledIntoView)
{
	Execute(L"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 500) "
	        L"SELECT i, CASE WHEN i = 400 THEN 'needle' ELSE 'hay' END AS v FROM r");

	EXPECT_EQ(0, Grid().SendMessage(LVM_GETTOPINDEX));

	Find(L"needle");

	// The value 400 stands at index 399, as the numbers start at 1 and the rows at 0.
	ASSERT_EQ(399, Grid().Selection());
	const int nTop = static_cast<int>(Grid().SendMessage(LVM_GETTOPINDEX));
	const int nPage = static_cast<int>(Grid().SendMessage(LVM_GETCOUNTPERPAGE));
	EXPECT_LE(nTop, 399);
	EXPECT_GT(nTop + nPage, 399);
}

TEST_F(ResultsTest, ANewExecutionStartsTheSearchFromTheTop)
{
	Execute(L"SELECT 'hit' AS v UNION ALL SELECT 'miss' UNION ALL SELECT 'hit'");
	Find(L"hit");
	Command(ID_RESULTS_FINDNEXT);
	EXPECT_EQ(2u, App.m_nLastFound);

	// Shorter than the result before it, so the old position 2 would lie past its end if it were
	// kept.
	Execute(L"SELECT 'hit' AS v UNION ALL SELECT 'hit'");
	EXPECT_EQ(Core::npos, App.m_nLastFound);
	EXPECT_EQ(CString(L""), App.m_strFindValue);
}

namespace
{

class RowDataTest : public ResultsTest
{
protected:
	// Opens the Row Data dialog of the selected row and runs the step in it.
	void WithRowData(int nRow, std::function<void(HWND)> fnStep)
	{
		UserScript oUser;
		WithRowData(oUser, nRow, fnStep);
	}

	void WithRowData(UserScript& oUser, int nRow, std::function<void(HWND)> fnStep)
	{
		// An ASSERT that fails in the step returns from the step only, so the dialog is still
		// closed by the click that follows.
		oUser.Then([fnStep](HWND hDlg) { fnStep(hDlg); Click(hDlg, IDCANCEL); });
		Grid().SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
		// The Enter key that opens the dialog is posted to the grid, so the row must be selected
		// and the results page showing before Pump delivers it.
		MainDlg().SelectPage(CAppDlg::RESULTS_PAGE);
		::PostMessageW(Grid().Handle(), WM_KEYDOWN, VK_RETURN, 0);
		Pump();

		// A step left over means that the dialog never opened. Without this check the expectations
		// inside the step would be skipped unnoticed.
		EXPECT_EQ(0u, oUser.StepsLeft());
		EXPECT_TRUE(oUser.m_vUnexpected.empty()) << oUser.Seen();
	}

	static HWND List(HWND hDlg) { return ::GetDlgItem(hDlg, IDC_ROW_LIST); }

	static std::wstring ListText(HWND hDlg, int nItem, int nColumn)
	{
		// Texts longer than 255 characters come back cut, as the buffer also holds the terminating
		// null.
		wchar_t szText[256] = L"";
		LVITEMW oItem = {};
		oItem.iSubItem = nColumn;
		oItem.pszText = szText;
		oItem.cchTextMax = 256;
		::SendMessageW(List(hDlg), LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&oItem));
		return szText;
	}

	// One column of the list, top to bottom.
	static std::vector<std::wstring> ListColumn(HWND hDlg, int nColumn)
	{
		std::vector<std::wstring> vTexts;
		const int nItems = static_cast<int>(::SendMessageW(List(hDlg), LVM_GETITEMCOUNT, 0, 0));

		for (int i = 0; i < nItems; ++i)
			vTexts.push_back(ListText(hDlg, i, nColumn));

		return vTexts;
	}

	// A click on a column header, as the mouse makes it.
	static void ClickHeader(HWND hDlg, int nColumn)
	{
		HWND hHeader = reinterpret_cast<HWND>(::SendMessageW(List(hDlg), LVM_GETHEADER, 0, 0));
		RECT rcItem = {};
		::SendMessageW(hHeader, HDM_GETITEMRECT, nColumn, reinterpret_cast<LPARAM>(&rcItem));
		// The middle of the header item keeps the click off the dividers, where a press would
		// start resizing a column.
		const LPARAM lPoint = MAKELPARAM((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);

		::SendMessageW(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
		::SendMessageW(hHeader, WM_LBUTTONUP, 0, lPoint);
	}
};

typedef std::vector<std::wstring> Texts;

} // namespace

TEST_F(RowDataTest, TheRowsFieldsAreListedByColumnAndSortByEachColumnBothWays)
{
	// The columns are in no order by name or by value, so each sort below gives a sequence of its
	// own.
	Execute(L"SELECT 10 AS b_ten, 9 AS c_nine, NULL AS a_none, 'x' AS d_text");

	WithRowData(0, [&](HWND hDlg)
	{
		EXPECT_EQ(L"Row Data", Text(hDlg));
		EXPECT_EQ((Texts{ L"0", L"1", L"2", L"3" }), ListColumn(hDlg, 0));
		EXPECT_EQ((Texts{ L"b_ten", L"c_nine", L"a_none", L"d_text" }), ListColumn(hDlg, 1));
		EXPECT_EQ((Texts{ L"10", L"9", L"(null)", L"x" }), ListColumn(hDlg, 2));
		EXPECT_EQ(0, static_cast<int>(::SendMessageW(List(hDlg), LVM_GETNEXTITEM, -1, LVNI_SELECTED)));

		ClickHeader(hDlg, 1);
		EXPECT_EQ((Texts{ L"a_none", L"b_ten", L"c_nine", L"d_text" }), ListColumn(hDlg, 1));
		ClickHeader(hDlg, 1);
		EXPECT_EQ((Texts{ L"d_text", L"c_nine", L"b_ten", L"a_none" }), ListColumn(hDlg, 1));

		// Values sort as text: "10" before "9".
		ClickHeader(hDlg, 2);
		// The null takes part with its display text, and "(" comes before the digits.
		EXPECT_EQ((Texts{ L"(null)", L"10", L"9", L"x" }), ListColumn(hDlg, 2));
		ClickHeader(hDlg, 2);
		EXPECT_EQ((Texts{ L"x", L"9", L"10", L"(null)" }), ListColumn(hDlg, 2));

		ClickHeader(hDlg, 0);
		EXPECT_EQ((Texts{ L"0", L"1", L"2", L"3" }), ListColumn(hDlg, 0));
		ClickHeader(hDlg, 0);
		EXPECT_EQ((Texts{ L"3", L"2", L"1", L"0" }), ListColumn(hDlg, 0));
		// The first line is the selected one after sorting too, although it now holds field 3 and
		// not field 0.
		EXPECT_EQ(0, static_cast<int>(::SendMessageW(List(hDlg), LVM_GETNEXTITEM, -1, LVNI_SELECTED)));
	});
}

TEST_F(RowDataTest, ResizingGrowsTheListAndKeepsCloseInTheCorner)
{
	Execute(L"SELECT 1 AS one");

	WithRowData(0, [&](HWND hDlg)
	{
		// Gives a control's rectangle in the dialog's client coordinates, so rectangles taken
		// before and after the resize can be compared directly. Two points are mapped because a
		// RECT is read as its two corners.
		auto fnRectOf = [hDlg](int nID)
		{
			RECT rc;
			::GetWindowRect(::GetDlgItem(hDlg, nID), &rc);
			::MapWindowPoints(NULL, hDlg, reinterpret_cast<POINT*>(&rc), 2);
			return CRect(rc);
		};

		const CRect rcList = fnRectOf(IDC_ROW_LIST);
		const CRect rcClose = fnRectOf(IDCANCEL);
		RECT rcDlg;
		::GetWindowRect(hDlg, &rcDlg);
		::MoveWindow(hDlg, rcDlg.left, rcDlg.top, rcDlg.right - rcDlg.left + 40, rcDlg.bottom - rcDlg.top + 30, TRUE);

		const CRect rcNewList = fnRectOf(IDC_ROW_LIST);
		const CRect rcNewClose = fnRectOf(IDCANCEL);
		EXPECT_EQ(rcList.Width() + 40, rcNewList.Width());
		EXPECT_EQ(rcList.Height() + 30, rcNewList.Height());
		EXPECT_EQ(rcClose.left + 40, rcNewClose.left);
		EXPECT_EQ(rcClose.top + 30, rcNewClose.top);
		EXPECT_EQ(rcClose.Size(), rcNewClose.Size());
	});
}

TEST_F(RowDataTest, ThePopupMenuCopiesTheValueOrTheColumnName)
{
	StreamTesting::ClipboardTestLock oLock;
	Execute(L"SELECT 'kept' AS first, NULL AS second, printf('%.*c', 70000, 'y') || char(128512) AS third");

	// One script serves both the dialog and the popup menus, so the check for steps left over
	// covers the menus as well.
	UserScript oMenus;

	WithRowData(oMenus, 0, [&](HWND hDlg)
	{
		auto fnRightClick = [hDlg](int nItem)
		{
			RECT rcItem = {};
			// The message reads from left which rectangle is wanted and then overwrites the field
			// with the result.
			rcItem.left = LVIR_BOUNDS;
			::SendMessageW(List(hDlg), LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rcItem));
			const LPARAM lPoint = MAKELPARAM(rcItem.left + 60, (rcItem.top + rcItem.bottom) / 2);
			::PostMessageW(List(hDlg), WM_RBUTTONDOWN, MK_RBUTTON, lPoint);
			::PostMessageW(List(hDlg), WM_RBUTTONUP, 0, lPoint);
		};
		MSG oMsg;
		auto fnPump = [&oMsg]()
		{
			// Goes on for about half a second, even when the queue is empty for a moment, so that
			// messages arriving late are handled too.
			for (int i = 0; i < 50; ++i)
			{
				while (::PeekMessageW(&oMsg, NULL, 0, 0, PM_REMOVE))
				{
					::TranslateMessage(&oMsg);
					::DispatchMessageW(&oMsg);
				}
				::Sleep(10);
			}
		};

		auto fnCopied = [&](WPARAM nKey, int nItem)
		{
			return CopiedWithMenu(oMenus, nKey, hDlg, [&] { fnRightClick(nItem); fnPump(); });
		};

		EXPECT_EQ(L"kept", fnCopied('V', 0));
		// The name is copied even though the value in this row is null.
		EXPECT_EQ(L"second", fnCopied('C', 1));

		// A null value copies as empty text.
		EXPECT_EQ(L"", fnCopied('V', 1));

		// A value far longer than the list shows is copied whole.
		EXPECT_TRUE(std::wstring(70000, L'y') + L"\U0001F600" == fnCopied('V', 2));
	});
}

TEST_F(RowDataTest, AnEmojiValueShowsItsGlyphAndLatinValuesAreTheListViewsOwn)
{
	// The last character is U+10FFFD, a private-use code point that has no standard glyph.
	Execute(L"SELECT 'smile ' || char(128512) AS a_emoji, 'plain' AS b_latin, 'none ' || char(1114109) AS c_missing");

	WithRowData(0, [&](HWND hDlg)
	{
		CListView* pList = dynamic_cast<CListView*>(CWndMap::This().Find(List(hDlg)));
		ASSERT_NE(nullptr, pList);
		ASSERT_TRUE(pList->IsFallbackDrawing());

		// The same list is captured with fallback drawing on and then off, so differences between
		// the two pictures come from that setting. It is switched on again afterwards.
		const PixelTest::Pixels oDrawn = PixelTest::Capture(List(hDlg));
		pList->SetFallbackDrawing(false);
		const PixelTest::Pixels oPlain = PixelTest::Capture(List(hDlg));
		pList->SetFallbackDrawing(true);

		auto Value = [&](int nItem)
		{
			RECT rc = {};
			// For this message top carries the column on input, here 2 for the value, and left the
			// kind of rectangle.
			rc.top  = 2;
			rc.left = LVIR_BOUNDS;
			::SendMessageW(List(hDlg), LVM_GETSUBITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc));
			return rc;
		};

		// Each row's own background: the first is selected.
		auto Ink = [&](const PixelTest::Pixels& rPixels, int nItem)
		{
			const RECT rc = Value(nItem);
			// The background is sampled close to the right edge, where these short values do not
			// reach.
			return rPixels.Part(rc).Ink(rPixels.At(rc.right - 3, rc.top + 2));
		};

		EXPECT_TRUE(Ink(oPlain, 0) != Ink(oDrawn, 0)) << Ink(oDrawn, 0);
		EXPECT_TRUE(Ink(oDrawn, 2) != Ink(oDrawn, 0)) << Ink(oDrawn, 0) << "\n" << Ink(oDrawn, 2);
		// Pixel for pixel the same: fallback drawing must leave a value without special characters
		// untouched.
		EXPECT_TRUE(oPlain.Part(Value(1)) == oDrawn.Part(Value(1)));
	});
}
