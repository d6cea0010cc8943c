// The combo box attached to a dialog's drop-down combo.
#include "ControlsTestUtils.hpp"

using namespace ControlsTest;

TEST_F(CDialogTest, comboBoxItemsSelectionAndSearch)
{
	CComboBox& rCombo = m_oDlg.m_oCombo;
	const std::wstring strLong(3000, L'w');

	EXPECT_EQ(0, rCombo.Add(L"SQLite"));
	EXPECT_EQ(1, rCombo.Add(L"PostgreSQL"));
	EXPECT_EQ(2, rCombo.Add(strLong.c_str()));

	EXPECT_EQ(3, rCombo.Count());
	EXPECT_STREQ(L"PostgreSQL", rCombo.ItemText(1).c_str());
	EXPECT_EQ(strLong, rCombo.ItemText(2).c_str());

	EXPECT_EQ(CB_ERR, rCombo.CurSel());
	rCombo.CurSel(1);
	EXPECT_EQ(1, rCombo.CurSel());
	EXPECT_STREQ(L"PostgreSQL", rCombo.Text().c_str());  // the edit field shows the choice

	// Exact search ignores case and matches whole texts only.
	EXPECT_EQ(1, rCombo.FindExact(L"postgresql"));
	EXPECT_EQ(CB_ERR, rCombo.FindExact(L"Postgre"));
	EXPECT_EQ(0, rCombo.FindExact(L"SQLITE", 2));  // the search wraps round after the start

	rCombo.Reset();
	EXPECT_EQ(0, rCombo.Count());
}
