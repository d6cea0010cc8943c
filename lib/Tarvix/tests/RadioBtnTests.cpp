// Radio buttons: a created pair behaves as one group, and the check state reads back.
#include "ControlsTestUtils.hpp"
#include <Tarvix/RadioBtn.hpp>

using namespace ControlsTest;

TEST_F(CControlsTest, radioButtonsOfOneGroupKeepOneChecked)
{
	CRadioBtn oFirst;
	CRadioBtn oSecond;

	ASSERT_TRUE(oFirst.Create(m_oHost, 910, CRect(0, 0, 120, 20)));
	ASSERT_TRUE(oSecond.Create(m_oHost, 911, CRect(0, 24, 120, 44)));

	wchar_t szClass[32] = L"";
	::GetClassNameW(oFirst.Handle(), szClass, 32);
	EXPECT_EQ(0, _wcsicmp(L"Button", szClass));
	EXPECT_EQ(static_cast<DWORD>(BS_AUTORADIOBUTTON), oFirst.Style() & BS_TYPEMASK);

	EXPECT_FALSE(oFirst.IsChecked());
	EXPECT_FALSE(oSecond.IsChecked());

	// Clicking checks the button and clears the other one of the group, as the user sees it.
	::SendMessageW(oFirst.Handle(), BM_CLICK, 0, 0);
	EXPECT_TRUE(oFirst.IsChecked());
	EXPECT_FALSE(oSecond.IsChecked());

	::SendMessageW(oSecond.Handle(), BM_CLICK, 0, 0);
	EXPECT_FALSE(oFirst.IsChecked());
	EXPECT_TRUE(oSecond.IsChecked());
	EXPECT_EQ(BST_CHECKED, ::SendMessageW(oSecond.Handle(), BM_GETCHECK, 0, 0));

	// Setting the state changes only the button set.
	oFirst.Check();
	EXPECT_TRUE(oFirst.IsChecked());
	oSecond.Check(false);
	EXPECT_FALSE(oSecond.IsChecked());
	EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(oSecond.Handle(), BM_GETCHECK, 0, 0));
}
