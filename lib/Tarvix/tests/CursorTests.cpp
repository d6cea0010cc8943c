/*
 * Checks that system cursors are loaded without being owned, that the cursor position is given in
 * screen or client coordinates, and that the busy cursor lasts as long as its object. Nested busy
 * objects each put back the cursor they found, so the arrow returns only when the outer one ends.
 */
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/Cursor.hpp>
#include <gtest/gtest.h>
#include <windows.h>

TEST(Cursor, SystemCursorsAreSharedNotOwned)
{
	CCursor oCursor;
	EXPECT_EQ(oCursor.Handle(), nullptr);

	oCursor.LoadSys(IDC_HAND);
	EXPECT_EQ(oCursor.Handle(), ::LoadCursorW(NULL, IDC_HAND));
	EXPECT_FALSE(oCursor.Owner());
}

TEST(Cursor, PositionInScreenAndClientCoordinates)
{
	HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 80, 200, 150,
		NULL, NULL, ::GetModuleHandleW(nullptr), nullptr);
	ASSERT_NE(hWnd, nullptr);

	ASSERT_TRUE(::SetCursorPos(130, 95));
	POINT ptScreen = {};
	::GetCursorPos(&ptScreen);

	const CPoint pt = CCursor::Position();
	EXPECT_EQ(pt, CPoint(ptScreen));

	POINT ptClient = ptScreen;
	::ScreenToClient(hWnd, &ptClient);
	// The borderless window starts at (100, 80), so screen point (130, 95) becomes client point
	// (30, 15).
	EXPECT_EQ(CCursor::Position(hWnd), CPoint(ptClient));
	EXPECT_NE(CCursor::Position(hWnd), pt);

	::DestroyWindow(hWnd);
}

TEST(BusyCursor, ShowsTheWaitCursorAndPutsTheOldOneBack)
{
	HCURSOR hArrow = ::LoadCursorW(NULL, IDC_ARROW);
	::SetCursor(hArrow);

	{
		CBusyCursor oBusy;
		EXPECT_EQ(::GetCursor(), ::LoadCursorW(NULL, IDC_WAIT));

		{
			CBusyCursor oNested;
			EXPECT_EQ(::GetCursor(), ::LoadCursorW(NULL, IDC_WAIT));
		}

		EXPECT_EQ(::GetCursor(), ::LoadCursorW(NULL, IDC_WAIT));
	}

	EXPECT_EQ(::GetCursor(), hArrow);
}
