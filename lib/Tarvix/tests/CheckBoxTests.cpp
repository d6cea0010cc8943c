// Buttons and check boxes: clicks and check state as the user sees them.
#include "ControlsTestUtils.hpp"

using namespace ControlsTest;

TEST_F(CControlsTest, buttonClickNotifiesItselfAndItsParent)
{
	CRecordingButton oButton;
	ASSERT_TRUE(oButton.Create(m_oHost, 900, CRect(0, 0, 80, 24)));

	oButton.Click();
	// Delivers whatever the click left in the queue before the results are counted.
	Pump(m_oApp);

	ASSERT_EQ(1u, oButton.m_vCodes.size());
	EXPECT_EQ(static_cast<UINT>(BN_CLICKED), oButton.m_vCodes[0]);
	// One click must arrive once at the button itself and once at its parent, where it is recorded
	// as control id and notification code.
	ASSERT_EQ(1u, m_oHost.m_vCtlMsgs.size());
	EXPECT_EQ(900u, m_oHost.m_vCtlMsgs[0].first);
	EXPECT_EQ(static_cast<UINT>(BN_CLICKED), m_oHost.m_vCtlMsgs[0].second);
}

TEST_F(CDialogTest, checkBoxTogglesOnClicksAndBySetting)
{
	CCheckBox& rCheck = m_oDlg.m_oCheck;

	EXPECT_FALSE(rCheck.IsChecked());
	rCheck.Click();
	EXPECT_TRUE(rCheck.IsChecked());
	rCheck.Click();
	EXPECT_FALSE(rCheck.IsChecked());

	rCheck.Check();
	EXPECT_TRUE(rCheck.IsChecked());
	// Asks Windows through the dialog and control id, so the state is confirmed without the
	// wrapper.
	EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(m_oDlg.Handle(), IDC_CTRL_CHECK));
	rCheck.Check(false);
	EXPECT_FALSE(rCheck.IsChecked());

	// A created check box checks itself when clicked.
	CCheckBox oCreated;
	// This one sits on a plain host window instead of a dialog.
	ASSERT_TRUE(oCreated.Create(m_oHost, 901, CRect(0, 0, 80, 20)));
	oCreated.Click();
	EXPECT_TRUE(oCreated.IsChecked());
}
