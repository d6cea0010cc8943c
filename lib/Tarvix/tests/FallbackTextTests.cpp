// The drawer of text with supplementary characters: where it puts a line, how it shortens one that
// is too wide, and what it needs to be used at all.
#include <Tarvix/FallbackText.hpp>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace
{

const int WIDTH  = 200;
const int HEIGHT = 20;

// The pixels of a drawing made on a white bitmap in the fixed font, black on white, opaque.
std::vector<DWORD> Drawing(const std::function<void(HDC)>& fnDraw)
{
	BITMAPINFO oInfo = {};
	oInfo.bmiHeader.biSize        = sizeof(oInfo.bmiHeader);
	oInfo.bmiHeader.biWidth       = WIDTH;
	oInfo.bmiHeader.biHeight      = -HEIGHT;
	oInfo.bmiHeader.biPlanes      = 1;
	oInfo.bmiHeader.biBitCount    = 32;
	oInfo.bmiHeader.biCompression = BI_RGB;

	void*   pBits   = nullptr;
	HDC     hDC     = ::CreateCompatibleDC(NULL);
	HBITMAP hBitmap = ::CreateDIBSection(hDC, &oInfo, DIB_RGB_COLORS, &pBits, NULL, 0);
	HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
	HGDIOBJ hOldFont   = ::SelectObject(hDC, ::GetStockObject(ANSI_FIXED_FONT));

	const RECT rcAll = { 0, 0, WIDTH, HEIGHT };
	::FillRect(hDC, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
	::SetTextColor(hDC, RGB(0, 0, 0));
	::SetBkColor(hDC, RGB(255, 255, 255));
	::SetBkMode(hDC, OPAQUE);

	fnDraw(hDC);
	::GdiFlush();

	const DWORD* pPixels = static_cast<const DWORD*>(pBits);
	std::vector<DWORD> vPixels(pPixels, pPixels + WIDTH * HEIGHT);

	::SelectObject(hDC, hOldFont);
	::SelectObject(hDC, hOldBitmap);
	::DeleteObject(hBitmap);
	::DeleteDC(hDC);

	return vPixels;
}

std::vector<DWORD> Drawn(CFallbackText& rDrawer, const RECT& rc, const std::wstring& strText, UINT nAlign)
{
	return Drawing([&](HDC hDC) { rDrawer.Draw(hDC, rc, strText.c_str(), strText.size(), nAlign); });
}

bool IsWhite(const std::vector<DWORD>& vPixels, int nFromX)
{
	for (int y = 0; y < HEIGHT; ++y)
		for (int x = nFromX; x < WIDTH; ++x)
			if ((vPixels[y * WIDTH + x] & 0xFFFFFF) != 0xFFFFFF)
				return false;

	return true;
}

} // namespace

TEST(FallbackText, OnlyTextWithSurrogatesNeedsIt)
{
	EXPECT_FALSE(CFallbackText::IsNeeded(L"Latin", 5));
	EXPECT_FALSE(CFallbackText::IsNeeded(L"\u4E2D\u6587 \u00E9\u20AC", 5));
	EXPECT_FALSE(CFallbackText::IsNeeded(nullptr, 0));
	EXPECT_TRUE(CFallbackText::IsNeeded(L"a\U0001F600", 3));
	// A lone half of a pair too: GDI shows it as a box.
	EXPECT_TRUE(CFallbackText::IsNeeded(L"a\xD83D", 2));
	// Only the length given counts.
	EXPECT_FALSE(CFallbackText::IsNeeded(L"ab\U0001F600", 2));
}

// Plain text comes out as DrawText puts a list view's cell text: where it fits, aligned; where it
// does not, cut after the last whole character that leaves room for "...".
TEST(FallbackText, PlainTextIsWhereDrawTextPutsItAlignedAndShortened)
{
	CFallbackText oDrawer;

	const struct { const wchar_t* m_pszText; int m_nWidth; UINT m_nAlign; } aCases[] =
	{
		{ L"Latin",                     120, DT_LEFT },
		{ L"Latin",                     120, DT_RIGHT },
		{ L"Latin",                     121, DT_CENTER },
		{ L"a text far too long for it", 90, DT_LEFT },
		{ L"a text far too long for it", 90, DT_RIGHT },
		{ L"toolong",                   20, DT_LEFT },
	};

	for (const auto& rCase : aCases)
	{
		const RECT rc = { 7, 2, 7 + rCase.m_nWidth, 17 };
		const std::wstring strText = rCase.m_pszText;

		const std::vector<DWORD> vByGdi = Drawing([&](HDC hDC)
		{
			RECT rcText = rc;
			::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, L"", 0, nullptr);
			::DrawTextW(hDC, strText.c_str(), -1, &rcText,
				rCase.m_nAlign | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);
		});

		EXPECT_TRUE(vByGdi == Drawn(oDrawer, rc, strText, rCase.m_nAlign))
			<< static_cast<int>(strText.size()) << " characters in " << rCase.m_nWidth << ", alignment " << rCase.m_nAlign;
	}
}

// A line of emoji too wide keeps the whole emoji that leave room for "..." and never half of one.
TEST(FallbackText, ALineOfEmojiTooWideKeepsWholeEmojiBeforeTheEllipsis)
{
	CFallbackText oDrawer;
	const std::wstring strTwo = L"\U0001F600\U0001F44D";
	const std::wstring strMany = strTwo + L"\U0001F600\U0001F44D\U0001F600\U0001F44D";

	int nTwo = 0, nEllipsis = 0, nAll = 0;
	Drawing([&](HDC hDC)
	{
		nTwo      = oDrawer.Width(hDC, strTwo.c_str(), strTwo.size());
		nEllipsis = oDrawer.Width(hDC, L"...", 3);
		nAll      = oDrawer.Width(hDC, strMany.c_str(), strMany.size());
	});
	ASSERT_GT(nTwo, 0);
	ASSERT_GT(nAll, nTwo * 2);

	// Room for two and the ellipsis, not for a third: the same as the two drawn with "..." after them.
	const RECT rc = { 0, 0, nTwo + nEllipsis + nTwo / 4, HEIGHT };

	EXPECT_TRUE(Drawn(oDrawer, rc, strTwo + L"...", DT_LEFT) == Drawn(oDrawer, rc, strMany, DT_LEFT));
	EXPECT_FALSE(Drawn(oDrawer, rc, strTwo, DT_LEFT) == Drawn(oDrawer, rc, strMany, DT_LEFT));

	// Nothing is drawn outside the rectangle, however long the text.
	EXPECT_TRUE(IsWhite(Drawn(oDrawer, rc, strMany + strMany, DT_LEFT), rc.right));
	EXPECT_TRUE(IsWhite(Drawn(oDrawer, rc, strMany + strMany, DT_RIGHT), rc.right));
}
