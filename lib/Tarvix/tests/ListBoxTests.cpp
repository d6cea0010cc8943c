// The list box: items, texts and restoring a selection.
#include "ControlsTestUtils.hpp"

using namespace ControlsTest;

TEST_F(CControlsTest, listBoxRestoreSelStaysWithinTheItems)
{
	CListBox oList;
	ASSERT_TRUE(oList.Create(m_oHost, 800, CRect(0, 0, 200, 200)));

	oList.RestoreSel(3);  // an empty list: nothing to select
	EXPECT_EQ(LB_ERR, oList.CurSel());

	for (const wchar_t* psz : { L"e", L"d", L"c", L"b", L"a" })
		oList.Add(psz);

	// An index outside the five items is moved to the nearest end: 7 and 5 become 4, and -1
	// becomes 0.
	const struct { int iRequested; int iSelected; } aCases[] =
	{
		{ 7, 4 }, { -1, 0 }, { 2, 2 }, { 4, 4 }, { 5, 4 }, { 0, 0 },
	};

	for (const auto& rCase : aCases)
	{
		oList.RestoreSel(rCase.iRequested);
		EXPECT_EQ(rCase.iSelected, oList.CurSel()) << "RestoreSel(" << rCase.iRequested << ")";
	}
}

TEST_F(CControlsTest, listBoxKeepsItemsSortedAndTextsWhole)
{
	CListBox oList;
	ASSERT_TRUE(oList.Create(m_oHost, 801, CRect(0, 0, 200, 200)));

	// Far longer than a usual fixed text buffer, so ItemText has to fit its result to the item.
	const std::wstring strLong(5000, L'z');

	oList.Add(L"beta");
	oList.Add(L"alpha");
	oList.Add(strLong.c_str());
	oList.Add(L"");

	// The items were added out of order; the box sorts them, with the empty text first and the run
	// of z last.
	ASSERT_EQ(4, oList.Count());
	EXPECT_STREQ(L"", oList.ItemText(0).c_str());
	EXPECT_STREQ(L"alpha", oList.ItemText(1).c_str());
	EXPECT_STREQ(L"beta", oList.ItemText(2).c_str());
	EXPECT_EQ(strLong, oList.ItemText(3).c_str());

	oList.Reset();
	EXPECT_EQ(0, oList.Count());
}
