// Labels and link labels: text, address, cursor, click and colours.
#include "ControlsTestUtils.hpp"

using namespace ControlsTest;

// Drives a plain label and a link label on a test dialog with window messages and checks the
// outcome. A link's address is its protocol followed by its text, and m_vOpened collects the
// addresses that clicks open. Colours are tested through the dialog, because a static control asks
// its parent for them with WM_CTLCOLORSTATIC.
TEST_F(CDialogTest, labelTextOfAnyLength)
{
	EXPECT_STREQ(L"Label", m_oDlg.m_oLabel.Text().c_str());

	const std::wstring strLong(10000, L'L');

	// The empty text comes after a filled one, so it also shows that old text is cleared.
	for (const wchar_t* psz : { L"Name:", L"", strLong.c_str() })
	{
		m_oDlg.m_oLabel.Text(psz);
		EXPECT_EQ(std::wstring(psz), m_oDlg.m_oLabel.Text().c_str());
	}
}

TEST_F(CDialogTest, clickingALinkOpensItsProtocolAndText)
{
	CRecordingURLLabel& rURL = m_oDlg.m_oURL;

	rURL.SetProtocol(L"https://");
	EXPECT_STREQ(L"https://example.org", rURL.Address().c_str());

	rURL.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
	rURL.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));

	rURL.SetProtocol(L"mailto:");
	rURL.Text(L"someone@example.org");
	rURL.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));

	// The second click sends no button-up message but still counts, so a link opens on the press.
	ASSERT_EQ(2u, rURL.m_vOpened.size());
	EXPECT_EQ(L"https://example.org", rURL.m_vOpened[0]);
	EXPECT_EQ(L"mailto:someone@example.org", rURL.m_vOpened[1]);
}

TEST_F(CDialogTest, linkShowsTheHandCursor)
{
	CRecordingURLLabel& rURL = m_oDlg.m_oURL;

	// The low word says the mouse is over the client area, the high word which message caused the
	// request. A result of 1 stops further handling that could set another cursor.
	const LRESULT lResult = rURL.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(rURL.Handle()),
		MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));

	EXPECT_EQ(1, lResult);
	EXPECT_EQ(::LoadCursorW(NULL, IDC_HAND), ::GetCursor());
}

TEST_F(CDialogTest, linkIsDrawnBlueAndUnderlinedOnTheDialogBackground)
{
	CRecordingURLLabel& rURL = m_oDlg.m_oURL;

	HDC hDC = ::GetDC(rURL.Handle());
	// Handling the colour message selects the link's font into this DC, so the original is kept to
	// be selected again before the DC is released.
	HGDIOBJ hOldFont = ::GetCurrentObject(hDC, OBJ_FONT);

	const LRESULT lBrush = m_oDlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
		reinterpret_cast<LPARAM>(rURL.Handle()));

	// The hollow brush and the transparent mode belong together: neither the control's area nor
	// the text cells cover the dialog's background.
	EXPECT_EQ(reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)), lBrush);
	EXPECT_EQ(RGB(0, 0, 255), ::GetTextColor(hDC));
	EXPECT_EQ(TRANSPARENT, ::GetBkMode(hDC));

	HFONT hFont = static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT));
	LOGFONTW oFont = {};
	::GetObjectW(hFont, sizeof(oFont), &oFont);
	EXPECT_TRUE(oFont.lfUnderline);

	// The underlined font is made once and kept.
	m_oDlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
		reinterpret_cast<LPARAM>(rURL.Handle()));
	EXPECT_EQ(hFont, static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT)));

	// A plain label keeps the default colours.
	const LRESULT lLabel = m_oDlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
		reinterpret_cast<LPARAM>(m_oDlg.m_oLabel.Handle()));
	EXPECT_NE(reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)), lLabel);

	::SelectObject(hDC, hOldFont);
	::ReleaseDC(rURL.Handle(), hDC);
}
