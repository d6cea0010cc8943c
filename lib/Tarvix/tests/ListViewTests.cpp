// The report list view: columns, items, selection and search.
#include "ControlsTestUtils.hpp"
#include "PixelTestUtils.hpp"
#include <Tarvix/ImageList.hpp>
#include <string>

using namespace ControlsTest;
using PixelTest::Capture;
using PixelTest::Pixels;

namespace
{

// Fill sets texts for the first two columns only, so Value stays empty until a test writes to it.
// The image list test passes a count of 1 and so uses just the first entry.
const CListView::COLUMN s_aColumns[] =
{
	{ L"#", 40, LVCFMT_RIGHT }, { L"Name", 120, LVCFMT_LEFT }, { L"Value", 80, LVCFMT_LEFT },
};

// Gets the data of two items, not their indexes. A positive result puts the second item first: for
// 100 and 203 it is 103, so 203 goes ahead. Two items of data 100 give 0, so a test can't count on
// their order.
int CALLBACK ByDataDescending(LPARAM lData1, LPARAM lData2, LPARAM lSort)
{
	EXPECT_EQ(42, lSort);
	return static_cast<int>(lData2 - lData1);
}

// Even items all get data 100 and odd ones 200 plus their index: five items hold 100, 201, 100,
// 203, 100. The searches need both the repeated value and the unique ones, so changing this rule
// changes what several tests expect.
void Fill(CListView& rView, int nItems)
{
	rView.InsertColumns(s_aColumns, 3);

	for (int i = 0; i < nItems; ++i)
	{
		const std::wstring strName = L"item" + std::to_wstring(i);
		// A failed ASSERT leaves only Fill, and the calling test goes on with the rows made so
		// far. It also needs Fill to return void.
		ASSERT_EQ(i, rView.InsertItem(i, std::to_wstring(i).c_str()));
		rView.SetItemText(i, 1, strName.c_str());
		rView.SetItemData(i, (i % 2 == 0) ? 100 : 200 + i);
	}
}

} // namespace

TEST_F(CDialogTest, listViewColumnsAndCells)
{
	CListView& rView = m_oDlg.m_oListView;

	Fill(rView, 4);

	EXPECT_EQ(3, rView.ColumnCount());
	EXPECT_EQ(4, rView.ItemCount());
	EXPECT_STREQ(L"2", rView.ItemText(2, 0).c_str());
	EXPECT_STREQ(L"item2", rView.ItemText(2, 1).c_str());
	EXPECT_STREQ(L"", rView.ItemText(2, 2).c_str());

	LVCOLUMNW oColumn = {};
	wchar_t szName[32] = L"";
	// The control fills only the members named in the mask, and it writes the text into the
	// caller's buffer, so pszText and cchTextMax must be set before the message is sent.
	oColumn.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
	oColumn.pszText = szName;
	oColumn.cchTextMax = 32;
	rView.SendMessage(LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&oColumn));
	EXPECT_STREQ(L"Name", szName);
	EXPECT_EQ(120, oColumn.cx);

	// Long cell texts come back cut to 255 characters.
	const std::wstring strLong(1000, L'c');
	rView.SetItemText(0, 2, strLong.c_str());
	EXPECT_EQ(strLong.substr(0, 255), rView.ItemText(0, 2).c_str());

	EXPECT_EQ(201, rView.ItemData(1));
	rView.SetItemImage(3, 2);
	EXPECT_EQ(2, rView.ItemImage(3));

	// The rows below move up by one, so the former item 1 now answers at index 0.
	rView.DeleteItem(0);
	EXPECT_EQ(3, rView.ItemCount());
	EXPECT_STREQ(L"item1", rView.ItemText(0, 1).c_str());

	rView.Clear();
	EXPECT_EQ(0, rView.ItemCount());
	EXPECT_EQ(0, rView.ColumnCount());
}

TEST_F(CDialogTest, listViewSelectionsInOrderAndRestore)
{
	CListView& rView = m_oDlg.m_oListView;  // the template allows several selected items

	Fill(rView, 6);

	EXPECT_FALSE(rView.IsSelection());
	EXPECT_EQ(-1, rView.Selection());

	// Item 4 is selected before item 1, so that the expected { 1, 4 } proves item order and not
	// the order of selecting.
	rView.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
	rView.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

	std::vector<int> vItems;
	EXPECT_EQ(2u, rView.Selections(vItems));
	// The extra parentheses keep the macro from taking the comma inside the braces as the end of
	// its argument.
	EXPECT_EQ((std::vector<int>{ 1, 4 }), vItems);
	EXPECT_EQ(1, rView.Selection());
	EXPECT_TRUE(rView.IsSelected(4));
	EXPECT_FALSE(rView.IsSelected(2));

	// A created view selects one item at a time.
	CListView oSingle;
	ASSERT_TRUE(oSingle.Create(m_oHost, 1000, CRect(0, 0, 300, 200)));
	Fill(oSingle, 5);

	oSingle.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
	// Selecting item 3 must drop item 0 without a call to deselect it.
	oSingle.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);

	std::vector<int> vSingle;
	EXPECT_EQ(1u, oSingle.Selections(vSingle));
	EXPECT_EQ(3, vSingle[0]);

	// With five items the last index is 4: 7 is past the end and gives 4, -1 gives 0, and 2 is in
	// range and stays.
	const struct { int iRequested; int iSelected; } aCases[] = { { 7, 4 }, { -1, 0 }, { 2, 2 } };

	for (const auto& rCase : aCases)
	{
		oSingle.RestoreSel(rCase.iRequested);
		EXPECT_EQ(rCase.iSelected, oSingle.Selection()) << "RestoreSel(" << rCase.iRequested << ")";
		// The message returns only the state bits asked for, so this equals LVIS_FOCUSED just when
		// the focus moved along with the selection.
		EXPECT_EQ(static_cast<LRESULT>(LVIS_FOCUSED),
			oSingle.SendMessage(LVM_GETITEMSTATE, rCase.iSelected, LVIS_FOCUSED));
	}
}

TEST_F(CDialogTest, listViewFindsByTextAndData)
{
	CListView& rView = m_oDlg.m_oListView;

	Fill(rView, 5);
	// Makes "3" the start of a text but no longer a whole one, which tells exact search from
	// prefix search.
	rView.SetItemText(3, 0, L"30");

	EXPECT_EQ(2, rView.FindItem(L"2", false));
	EXPECT_EQ(-1, rView.FindItem(L"3", false));    // "30" is not "3"
	EXPECT_EQ(3, rView.FindItem(L"3", true));      // but it starts with it
	EXPECT_EQ(-1, rView.FindItem(L"nothing", true));

	EXPECT_EQ(0, rView.FindItem(100));
	EXPECT_EQ(2, rView.FindItem(100, 0));          // after item 0
	EXPECT_EQ(3, rView.FindItem(203));

	std::vector<int> vItems;
	rView.FindAllItems(100, vItems);
	EXPECT_EQ((std::vector<int>{ 0, 2, 4 }), vItems);

	std::vector<int> vNone;
	rView.FindAllItems(999, vNone);
	EXPECT_TRUE(vNone.empty());
}

TEST_F(CDialogTest, listViewSortsStylesAndMeasures)
{
	CListView& rView = m_oDlg.m_oListView;

	Fill(rView, 4);  // data 100, 201, 100, 203
	rView.SortItems(&ByDataDescending, 42);

	EXPECT_EQ(203, rView.ItemData(0));
	EXPECT_EQ(201, rView.ItemData(1));
	EXPECT_STREQ(L"item3", rView.ItemText(0, 1).c_str());

	const DWORD dwBefore = static_cast<DWORD>(rView.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
	// Each setter returns the style from before its own change, so every expected value here shows
	// the effect of the call above it. The last check reads the style directly, as no later setter
	// reports it.
	EXPECT_EQ(dwBefore, rView.SetGridlines(true));
	EXPECT_EQ(dwBefore | LVS_EX_GRIDLINES, rView.SetFullRowSelect(true));
	EXPECT_EQ(dwBefore | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, rView.SetGridlines(false));
	EXPECT_EQ(dwBefore | LVS_EX_FULLROWSELECT,
		static_cast<DWORD>(rView.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)));

	const int nOne = rView.StringWidth(1);
	EXPECT_GT(nOne, 0);
	// The width must grow strictly in proportion to the number of characters, with no fixed margin
	// added; a margin would also break the zero case.
	EXPECT_EQ(nOne * 10, rView.StringWidth(10));
	EXPECT_EQ(0, rView.StringWidth(0));
}

TEST_F(CDialogTest, listViewTakesOverAnImageListFromTheStrip)
{
	CListView& rView = m_oDlg.m_oListView;

	rView.SetImageList(LVSIL_SMALL, IDB_CTRL_STRIP, 24, RGB(192, 192, 192));

	HIMAGELIST hList = reinterpret_cast<HIMAGELIST>(rView.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
	ASSERT_NE(static_cast<HIMAGELIST>(NULL), hList);
	EXPECT_EQ(3, ::ImageList_GetImageCount(hList));

	rView.InsertColumns(s_aColumns, 1);
	EXPECT_EQ(0, rView.InsertItem(0, L"with image", 2));
	EXPECT_EQ(2, rView.ItemImage(0));
}

TEST(CImageListTest, loadsTheStripAsImagesOfTheGivenWidth)
{
	CModule oModule(::GetModuleHandleW(nullptr));

	CImageList oOwned;
	EXPECT_EQ(static_cast<HIMAGELIST>(NULL), oOwned.Handle());
	oOwned.LoadRsc(IDB_CTRL_STRIP, 24, RGB(192, 192, 192), true);
	ASSERT_NE(static_cast<HIMAGELIST>(NULL), oOwned.Handle());
	EXPECT_TRUE(oOwned.Owner());
	EXPECT_EQ(3, oOwned.Count());

	int cx = 0, cy = 0;
	::ImageList_GetIconSize(oOwned.Handle(), &cx, &cy);
	EXPECT_EQ(24, cx);
	EXPECT_EQ(24, cy);

	// A list the object does not own outlives it.
	HIMAGELIST hKept = NULL;
	{
		CImageList oLent;
		oLent.LoadRsc(IDB_CTRL_STRIP, 12, RGB(192, 192, 192), false);
		EXPECT_FALSE(oLent.Owner());
		// Half the width gives twice the images from the same strip: 6 of 12 pixels against 3 of
		// 24.
		EXPECT_EQ(6, oLent.Count());
		hKept = oLent.Handle();
	}
	EXPECT_EQ(6, ::ImageList_GetImageCount(hKept));
	::ImageList_Destroy(hKept);
}

// --- Cells drawn through font fallback ---------------------------------------------------------

namespace
{

// A list view that can draw every cell through fallback, to compare its drawing with the view's.
class CFallbackListView : public CListView
{
public:
	bool m_bEveryCell = false;

protected:
	// With the flag off the base class decides, so the view behaves as a plain CListView until a
	// test sets it.
	bool NeedsFallback(const tchar* pszText, size_t nLength) const override
	{
		return m_bEveryCell || CListView::NeedsFallback(pszText, nLength);
	}
};

// A list of the results grid's kind: the fixed font, full-row select, grid lines, a right-aligned
// column, rows of Latin text, emoji and a character no font has.
class FallbackListTest : public CControlsTest
{
protected:
	// Row indexes, in the order of aRows in SetUp; the two must be changed together.
	enum { LATIN, EMOJI, MISSING, FOCUSED };

	void SetUp() override
	{
		CControlsTest::SetUp();
		ASSERT_TRUE(m_oView.Create(m_oHost, 100, CRect(10, 10, 410, 150)));
		m_oView.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), TRUE);
		m_oView.SetFullRowSelect(true);
		m_oView.SetGridlines(true);

		const CListView::COLUMN aColumns[] =
		{
			{ L"#", 40, LVCFMT_LEFT }, { L"Text", 150, LVCFMT_LEFT }, { L"Right", 120, LVCFMT_RIGHT },
		};
		m_oView.InsertColumns(aColumns, 3);

		// \U takes exactly eight hex digits, so the "cd" after it stays text. In UTF-16 each of
		// these characters is a surrogate pair, two wchar_t long.
		const wchar_t* aRows[][2] =
		{
			{ L"Latin text", L"42.5" },
			{ L"ab\U0001F600cd", L"\U0001F44D" },
			{ L"ab\U0010FFFDcd", L"\U0010FFFD" },
			{ L"Selected", L"-7" },
		};

		for (int i = 0; i < 4; ++i)
		{
			m_oView.InsertItem(i, std::to_wstring(i + 1).c_str());
			m_oView.SetItemText(i, 1, aRows[i][0]);
			m_oView.SetItemText(i, 2, aRows[i][1]);
		}

		m_oView.SetItemState(FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
		::SetFocus(m_oView.Handle());
		Pump(m_oApp);
	}

	RECT Cell(int nItem, int nSubItem) const
	{
		// The message reads its input from the rectangle, the sub-item in top and the kind of area
		// in left, then overwrites both with the result.
		RECT rc = {};
		rc.top  = nSubItem;
		rc.left = LVIR_BOUNDS;
		m_oView.SendMessage(LVM_GETSUBITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc));

		// For sub-item 0 the bounds are those of the whole row, so the right edge is cut back to
		// the width of the first column.
		if (nSubItem == 0)
			rc.right = rc.left + m_oView.SendMessage(LVM_GETCOLUMNWIDTH, 0);

		return rc;
	}

	// The background of the unselected cells.
	DWORD Background(const Pixels& rPixels) const
	{
		// Near the right edge the short left-aligned text doesn't reach, and the few pixels of
		// inset keep clear of the grid lines.
		const RECT rc = Cell(LATIN, 1);
		return rPixels.At(rc.right - 3, rc.top + 2);
	}

	CFallbackListView m_oView;
};

} // namespace

TEST_F(FallbackListTest, LatinCellsLookAsTheListViewDrawsThemWhetherOrNotFallbackDrawsThem)
{
	// The plain picture is taken anew in each round, since the selected row may be coloured
	// differently without the focus.
	for (bool bFocus : { true, false })
	{
		::SetFocus(bFocus ? m_oView.Handle() : m_oHost.Handle());
		Pump(m_oApp);

		m_oView.SetFallbackDrawing(false);
		const Pixels oPlain = Capture(m_oView.Handle());

		m_oView.SetFallbackDrawing(true);
		const Pixels oFallbackOn = Capture(m_oView.Handle());

		// The drawer itself puts every text where the list view does, in the same colours: in a
		// selected row with and without the focus, left and right aligned.
		m_oView.m_bEveryCell = true;
		const Pixels oAllDrawn = Capture(m_oView.Handle());
		// Left on, the flag would make the next round's oFallbackOn a second picture of every cell
		// drawn through fallback.
		m_oView.m_bEveryCell = false;

		for (int nItem : { LATIN, FOCUSED })
		{
			for (int nSubItem : { 0, 1, 2 })
			{
				const RECT rc = Cell(nItem, nSubItem);

				EXPECT_TRUE(oPlain.Part(rc) == oFallbackOn.Part(rc)) << nItem << "," << nSubItem << " focus " << bFocus;
				EXPECT_TRUE(oPlain.Part(rc) == oAllDrawn.Part(rc)) << nItem << "," << nSubItem << " focus " << bFocus
					<< "\n" << oPlain.Part(rc).Ink(Background(oPlain)) << "\n" << oAllDrawn.Part(rc).Ink(Background(oPlain));
			}
		}
	}
}

TEST_F(FallbackListTest, AnEmojiCellShowsTheEmojiNotTheMissingGlyphsBox)
{
	m_oView.SetFallbackDrawing(false);
	const Pixels oPlain = Capture(m_oView.Handle());

	m_oView.SetFallbackDrawing(true);
	const Pixels oDrawn = Capture(m_oView.Handle());
	const DWORD  crBack = Background(oDrawn);

	// Both cells hold "ab", one character, then "cd", so a difference between them comes from the
	// middle glyph.
	const std::string strEmoji   = oDrawn.Part(Cell(EMOJI, 1)).Ink(crBack);
	const std::string strMissing = oDrawn.Part(Cell(MISSING, 1)).Ink(crBack);

	// The list view alone draws the emoji as the box of a character its fonts lack. Drawn through
	// fallback it is neither that box nor the glyph drawn the same way for a character no font has.
	EXPECT_TRUE(oPlain.Part(Cell(EMOJI, 1)).Ink(crBack) != strEmoji) << strEmoji;
	EXPECT_TRUE(strMissing != strEmoji) << strEmoji << "\n" << strMissing;
}
