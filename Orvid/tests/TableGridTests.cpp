// The results grid as the user sees and uses it: column widths, the null text, the row numbers, the
// popup menu and its copies, the row-data request, a result far larger than a screen, and cells of
// every script drawn as glyphs.
#include "OrvidTestSupport.hpp"
#include <Tarvix/LogFont.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Tarvix/tests/PixelTestUtils.hpp>
#include <Tarvix/tests/StreamTestUtils.hpp>

using namespace OrvidTest;

namespace
{

class GridTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		m_oConfig = TestConnection(OdbcTest::SQLITE, L"Grid");
		Prepare(OdbcTest::SQLITE, m_oConfig, {
			L"DROP TABLE IF EXISTS t",
			L"CREATE TABLE t (n INTEGER, wide VARCHAR(200), flag BIT, name VARCHAR(8))",
			L"INSERT INTO t VALUES (1, 'one', 1, 'Ann'), (2, NULL, 0, NULL), (3, 'three', NULL, 'Cy')" });

		App.m_AppCmds.OpenConnection(AddConnection(m_oConfig), L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	void Execute(const std::wstring& strQuery)
	{
		SetQuery(strQuery);
		Command(ID_EXEC_CURRENT);
		ASSERT_NE(nullptr, App.m_pQuery.get());
	}

	// The width of c capital X characters in the grid's font, plus the room the grid leaves (15
	// pixels at 96 DPI).
	static int WidthOf(int nChars)
	{
		return Grid().StringWidth(nChars) + CScreenDC::Scale(15);
	}

	// A right click on a cell, as the mouse makes it.
	static void RightClick(int nRow, int nColumn)
	{
		RECT rcCell = {};
		rcCell.top  = nColumn;
		rcCell.left = LVIR_BOUNDS;
		Grid().SendMessage(LVM_GETSUBITEMRECT, nRow, reinterpret_cast<LPARAM>(&rcCell));

		const LPARAM lPoint = MAKELPARAM(rcCell.left + 5, (rcCell.top + rcCell.bottom) / 2);

		Grid().PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, lPoint);
		Grid().PostMessage(WM_RBUTTONUP, 0, lPoint);
		Pump();
	}

	CConConfig m_oConfig;
};

} // namespace

TEST_F(GridTest, ColumnsAreAsWideAsTheirTypeShowsWithinTheLimits)
{
	Execute(L"SELECT n, wide, flag, name FROM t");

	ASSERT_EQ(5, HeaderCount());
	EXPECT_EQ(CScreenDC::Scale(CTableGrid::NUMBER_WIDTH), ColumnWidth(0));
	EXPECT_EQ(WidthOf(19), ColumnWidth(1));		// a SQLite integer is 64-bit: nineteen characters
	EXPECT_EQ(WidthOf(25), ColumnWidth(2));		// 200 characters are cut to the greatest width
	EXPECT_EQ(WidthOf(6), ColumnWidth(3));		// a boolean takes the least width
	EXPECT_EQ(WidthOf(16), ColumnWidth(4));		// eight characters may take sixteen code units
}

TEST_F(GridTest, TheFontIsTheFixedFontAtTheScreensDpiAndTheRowsAsHighAsItsText)
{
	Execute(L"SELECT n, wide FROM t");

	LOGFONTW oStock = {};
	::GetObjectW(::GetStockObject(ANSI_FIXED_FONT), sizeof(oStock), &oStock);
	const CLogFont oGridFont(reinterpret_cast<HFONT>(Grid().SendMessage(WM_GETFONT)));

	EXPECT_EQ(CScreenDC::Scale(oStock.lfHeight), oGridFont.lfHeight);
	EXPECT_EQ(reinterpret_cast<HFONT>(Grid().SendMessage(WM_GETFONT)),
		reinterpret_cast<HFONT>(MainDlg().Editor().SendMessage(WM_GETFONT)));

	// The rows are as high as the font's text.
	HDC hDC = ::GetDC(Grid().Handle());
	HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(Grid().SendMessage(WM_GETFONT)));
	TEXTMETRICW oMetrics = {};
	::GetTextMetricsW(hDC, &oMetrics);
	::SelectObject(hDC, hOld);
	::ReleaseDC(Grid().Handle(), hDC);

	RECT rcRow = {};
	rcRow.left = LVIR_BOUNDS;
	Grid().SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow));
	EXPECT_GE(rcRow.bottom - rcRow.top, oMetrics.tmHeight);
	EXPECT_LE(rcRow.bottom - rcRow.top, oMetrics.tmHeight + CScreenDC::Scale(6));
}

TEST_F(GridTest, AThirtyTwoBitIntegerShowsTenCharacters)
{
	App.m_AppCmds.OpenConnection(AddConnection(TestConnection(OdbcTest::POSTGRES, L"Pg")), L"orvid_test",
		TestPassword(OdbcTest::POSTGRES).c_str());
	ASSERT_TRUE(App.m_oConnection.IsOpen());

	Execute(L"SELECT 1::integer AS n");

	EXPECT_EQ(WidthOf(10), ColumnWidth(1));
}

TEST_F(GridTest, WhenTheLeastWidthExceedsTheGreatestTheGreatestWins)
{
	App.m_nMinColWidth = 30;
	App.m_nMaxColWidth = 20;

	Execute(L"SELECT n, wide, flag FROM t");

	for (int nColumn = 1; nColumn <= 3; ++nColumn)
		EXPECT_EQ(WidthOf(20), ColumnWidth(nColumn)) << nColumn;
}

TEST_F(GridTest, RowsAreNumberedFromOneInTableOrderWithTheNullText)
{
	Execute(L"SELECT n, wide FROM t ORDER BY n DESC");

	ASSERT_EQ(3, Grid().RowCount());
	EXPECT_EQ(L"1", Cell(0, 0));
	EXPECT_EQ(L"3", Cell(0, 1));
	EXPECT_EQ(L"3", Cell(2, 0));
	EXPECT_EQ(L"(null)", Cell(1, 2));

	// Headers are no buttons: the rows keep their order.
	EXPECT_NE(0u, Grid().Style() & LVS_NOSORTHEADER);
	EXPECT_NE(0u, Grid().Style() & LVS_OWNERDATA);
}

TEST_F(GridTest, ANewNullTextShowsFromTheNextExecutionOnAndGridLinesAtOnce)
{
	UserScript oUser;

	Execute(L"SELECT wide FROM t WHERE n = 2");
	EXPECT_NE(0u, Grid().SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_GRIDLINES);
	EXPECT_NE(0u, Grid().SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_FULLROWSELECT);

	oUser.Then([](HWND hDlg)
	{
		SetItemText(hDlg, IDC_NULL_VALUE, L"NULL");
		Click(hDlg, IDC_GRIDLINES);
		Click(hDlg, IDOK);
	});
	Command(ID_TOOLS_OPTIONS);

	EXPECT_EQ(0u, Grid().SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_GRIDLINES);
	EXPECT_EQ(L"(null)", Cell(0, 1));

	Execute(L"SELECT wide FROM t WHERE n = 2");
	EXPECT_EQ(L"NULL", Cell(0, 1));
}

TEST_F(GridTest, AResultWithoutRowsShowsItsHeadersOnly)
{
	Execute(L"SELECT n, name FROM t WHERE n > 100");

	EXPECT_EQ(3, HeaderCount());
	EXPECT_EQ(L"name", Header(2));
	EXPECT_EQ(0, Grid().RowCount());
	EXPECT_EQ(-1, Grid().Selection());
}

TEST_F(GridTest, ThePopupMenuCopiesAFieldValueOrAColumnName)
{
	StreamTesting::ClipboardTestLock oLock;
	UserScript oUser;

	Execute(L"SELECT n, wide, name FROM t ORDER BY n");
	MainDlg().SelectPage(CAppDlg::RESULTS_PAGE);

	const HWND hOwner = App.m_AppWnd.Handle();
	int nClicks = 0;

	EXPECT_EQ(L"three", CopiedWithMenu(oUser, 'V', hOwner, [] { RightClick(2, 2); }, &nClicks));
	// The click selected the row it hit.
	EXPECT_EQ(2, Grid().Selection());

	EXPECT_EQ(L"name", CopiedWithMenu(oUser, 'C', hOwner, [] { RightClick(0, 3); }, &nClicks));

	// A null field copies as empty text, not as the null text.
	EXPECT_EQ(L"", CopiedWithMenu(oUser, 'V', hOwner, [] { RightClick(1, 2); }, &nClicks));

	// A value far longer than a cell shows is copied whole.
	Execute(L"SELECT printf('%.*c', 70000, 'y') || char(128512) || 'end' AS long_text");
	EXPECT_TRUE(std::wstring(70000, L'y') + L"\U0001F600end" == CopiedWithMenu(oUser, 'V', hOwner, [] { RightClick(0, 1); }, &nClicks));

	// Each click showed the menu.
	EXPECT_EQ(nClicks, oUser.MenusShown());
}

TEST_F(GridTest, ACellShownShortenedNeverEndsWithHalfACharacter)
{
	// The list view's buffer holds 511 characters; the 511th is the first half of a pair.
	Execute(L"SELECT printf('%.*c', 510, 'y') || char(128512) AS cut, 'a' || char(128512) AS whole");

	EXPECT_TRUE(std::wstring(510, L'y') == Cell(0, 1)) << Cell(0, 1).size();
	EXPECT_EQ(L"a\U0001F600", Cell(0, 2));
	EXPECT_TRUE(std::wstring(510, L'y') + L"\U0001F600" == std::wstring(App.m_pQuery->m_pTable->Row(0)[0].Format()));
}

TEST_F(GridTest, ARightClickOnTheRowNumberShowsNoMenu)
{
	UserScript oUser;

	Execute(L"SELECT n FROM t");
	MainDlg().SelectPage(CAppDlg::RESULTS_PAGE);

	RightClick(1, 0);

	EXPECT_EQ(0, oUser.MenusShown());
}

TEST_F(GridTest, EnterOrADoubleClickOnARowShowsItsRowData)
{
	UserScript oUser;
	std::wstring strCaption;

	Execute(L"SELECT n, name FROM t ORDER BY n");
	MainDlg().SelectPage(CAppDlg::RESULTS_PAGE);

	oUser.Then([&](HWND hDlg) { strCaption = Text(hDlg); Click(hDlg, IDCANCEL); });

	// Enter reaches the grid through the main window's keyboard handling.
	::PostMessageW(Grid().Handle(), WM_KEYDOWN, VK_RETURN, 0);
	Pump();
	EXPECT_EQ(L"Row Data", strCaption);

	// With no row selected nothing happens.
	Grid().SetItemState(-1, 0, LVIS_SELECTED);
	::PostMessageW(Grid().Handle(), WM_KEYDOWN, VK_RETURN, 0);
	Pump();
	EXPECT_EQ(1u, oUser.m_vCaptions.size());
	EXPECT_TRUE(oUser.m_vUnexpected.empty());
}

TEST_F(GridTest, AHundredThousandRowsAreShownAtOnceAndToTheLast)
{
	Execute(L"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 100000) "
	        L"SELECT i, 'row ' || i AS label FROM r");

	ASSERT_EQ(100000, Grid().RowCount());
	EXPECT_EQ(100000, Grid().ItemCount());
	EXPECT_EQ(L"row 1", Cell(0, 2));
	EXPECT_EQ(L"100000", Cell(99999, 0));
	EXPECT_EQ(L"row 100000", Cell(99999, 2));
	EXPECT_EQ(0, Grid().Selection());

	// A row selected in a grid this large is still the one row selected and focused, and the grid
	// keeps its single selection (it lifts it for a moment to select quickly).
	for (int nRow : { 99999, 5, 5, 70000 })
	{
		Grid().Select(nRow);
		EXPECT_EQ(1, static_cast<int>(Grid().SendMessage(LVM_GETSELECTEDCOUNT)));
		EXPECT_EQ(nRow, Grid().Selection());
		EXPECT_EQ(nRow, static_cast<int>(Grid().SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
	}
	EXPECT_NE(0u, Grid().Style() & LVS_SINGLESEL);

	// Executing again replaces everything.
	Execute(L"SELECT 1 AS x");
	EXPECT_EQ(1, Grid().RowCount());
	EXPECT_EQ(L"x", Header(1));
}

// Selected and not, the emoji cells show their glyphs, not the box the list view draws for them; the
// other cells, CJK, Latin and null, are the list view's drawing to the pixel.
TEST_F(GridTest, EmojiCellsShowTheirGlyphsAndEveryOtherCellIsTheListViewsOwn)
{
	enum { NUMBER, EMOJI, MISSING, JOINED, TEXT, NULL_TEXT };

	// Every column on the screen; the text is CJK in the first row, Latin cut short in the second.
	App.m_nMinColWidth = App.m_nMaxColWidth = 7;
	Execute(L"SELECT 'a ' || char(128512) AS e, 'a ' || char(1114109) AS m, "
	        L"'f' || char(128104, 8205, 128105, 8205, 128103) AS z, '\u4E2D\u6587 cjk' AS t, NULL AS n "
	        L"UNION ALL SELECT 'b ' || char(128512), 'b ' || char(1114109), 'x', 'a long Latin text', NULL");
	MainDlg().SelectPage(CAppDlg::RESULTS_PAGE);
	::SetFocus(Grid().Handle());
	Pump();

	Grid().SetFallbackDrawing(false);
	const PixelTest::Pixels oPlain = PixelTest::Capture(Grid().Handle());
	Grid().SetFallbackDrawing(true);
	const PixelTest::Pixels oDrawn = PixelTest::Capture(Grid().Handle());

	auto Cell = [](int nRow, int nColumn)
	{
		RECT rc = {};
		rc.top  = nColumn;
		rc.left = LVIR_BOUNDS;
		Grid().SendMessage(LVM_GETSUBITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));

		if (nColumn == NUMBER)
			rc.right = rc.left + static_cast<int>(Grid().SendMessage(LVM_GETCOLUMNWIDTH, NUMBER));

		return rc;
	};

	for (int nRow : { 0, 1 })
	{
		// The row's own background: the first is selected.
		const RECT  rcBack = Cell(nRow, NULL_TEXT);
		const DWORD crBack = oDrawn.At(rcBack.right - 3, rcBack.top + 2);
		const std::string strEmoji   = oDrawn.Part(Cell(nRow, EMOJI)).Ink(crBack);
		const std::string strMissing = oDrawn.Part(Cell(nRow, MISSING)).Ink(crBack);

		EXPECT_TRUE(oPlain.Part(Cell(nRow, EMOJI)).Ink(crBack) != strEmoji) << nRow << "\n" << strEmoji;
		EXPECT_TRUE(strMissing != strEmoji) << nRow << "\n" << strEmoji << "\n" << strMissing;

		for (int nColumn : { NUMBER, TEXT, NULL_TEXT })
			EXPECT_TRUE(oPlain.Part(Cell(nRow, nColumn)) == oDrawn.Part(Cell(nRow, nColumn))) << nRow << "," << nColumn;
	}

	// The joined sequence is drawn too.
	EXPECT_FALSE(oPlain.Part(Cell(0, JOINED)) == oDrawn.Part(Cell(0, JOINED)));
}
