// The progress bar: a created bar of the common control's class takes its range and position.
#include "ControlsTestUtils.hpp"
#include <Tarvix/ProgressBar.hpp>

using namespace ControlsTest;

TEST_F(CControlsTest, progressBarTakesRangeAndPosition)
{
	INITCOMMONCONTROLSEX oInit = { sizeof(oInit), ICC_PROGRESS_CLASS };
	::InitCommonControlsEx(&oInit);

	CProgressBar oBar;
	ASSERT_TRUE(oBar.Create(m_oHost, 920, CRect(0, 0, 200, 16)));

	wchar_t szClass[32] = L"";
	::GetClassNameW(oBar.Handle(), szClass, 32);
	EXPECT_EQ(std::wstring(L"msctls_progress32"), std::wstring(szClass));

	// The lower bound travels in the low word, the upper one in the high word.
	oBar.SetRange(2, 300);
	PBRANGE oRange = {};
	::SendMessageW(oBar.Handle(), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&oRange));
	EXPECT_EQ(2, oRange.iLow);
	EXPECT_EQ(300, oRange.iHigh);

	oBar.SetPos(150);
	EXPECT_EQ(150, ::SendMessageW(oBar.Handle(), PBM_GETPOS, 0, 0));
	oBar.SetPos(300);
	EXPECT_EQ(300, ::SendMessageW(oBar.Handle(), PBM_GETPOS, 0, 0));
}
