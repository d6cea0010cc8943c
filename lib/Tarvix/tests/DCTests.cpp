/*
 * Draws on small off-screen bitmaps and reads the pixels back to check frames, lines, stretched
 * bitmaps and text measurement. Canvas supplies a bitmap filled with a known background, and
 * Picture turns it into rows of letters that are compared with expected drawings. The fixture
 * first makes sure that the system colours can be told apart. The remaining tests check that
 * device contexts restore their state and release what was selected into them.
 */
#include <Tarvix/DC.hpp>
#include <Tarvix/Bitmap.hpp>
#include <Tarvix/Brush.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/MemDC.hpp>
#include <Tarvix/Pen.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

const COLORREF BACKGROUND = RGB(1, 2, 3);

// A memory device context with a screen-compatible (true-colour) bitmap of the given size,
// filled with BACKGROUND, so each drawn pixel reads back exactly.
class Canvas
{
public:
	Canvas(int nWidth, int nHeight)
		: m_oMemDC(m_oScreenDC)
	{
		m_oBitmap.Create(CSize(nWidth, nHeight), m_oScreenDC);
		// The original bitmap is kept so that the destructor can select it again. The destructor
		// body runs before the members are destroyed, so m_oBitmap is out of the context by the
		// time it goes.
		m_hOldBitmap = m_oMemDC.Select(m_oBitmap);

		CBrush oBrush(BACKGROUND);
		// The local brush must be deselected before it goes out of scope, hence the old one is
		// kept and put back after the fill.
		HGDIOBJ hOldBrush = m_oMemDC.Select(oBrush);
		m_oMemDC.Fill(CRect(0, 0, nWidth, nHeight), PATCOPY);
		::SelectObject(m_oMemDC.Handle(), hOldBrush);
	}

	~Canvas()
	{
		::SelectObject(m_oMemDC.Handle(), m_hOldBitmap);
	}

	CDC& DC() { return m_oMemDC; }
	COLORREF Pixel(int nX, int nY) const { return ::GetPixel(m_oMemDC.Handle(), nX, nY); }

	// The picture as rows of letters, one per pixel, from the colour legend ('.' for BACKGROUND,
	// '?' for anything else).
	std::string Picture(const std::map<COLORREF, char>& mapLegend, int nWidth, int nHeight) const
	{
		std::string str;

		for (int y = 0; y < nHeight; ++y)
		{
			for (int x = 0; x < nWidth; ++x)
			{
				const COLORREF cr = Pixel(x, y);
				auto it = mapLegend.find(cr);
				// The background is tested first, so it reads as '.' even if the legend held the
				// same colour.
				str += (cr == BACKGROUND) ? '.' : ((it != mapLegend.end()) ? it->second : '?');
			}
			str += '\n';
		}

		return str;
	}

private:
	// Declaration order matters: the memory context is built from the screen context, which must
	// therefore exist first.
	CScreenDC m_oScreenDC;
	CMemDC    m_oMemDC;
	CBitmap   m_oBitmap;
	HGDIOBJ   m_hOldBitmap = NULL;
};

// H highlight, L 3-D light, S shadow, D dark shadow.
std::map<COLORREF, char> Legend()
{
	// The colours are the keys, so two equal system colours would collapse into one entry. SetUp
	// detects that by the size.
	return {
		{ ::GetSysColor(COLOR_BTNHIGHLIGHT), 'H' },
		{ ::GetSysColor(COLOR_3DLIGHT),      'L' },
		{ ::GetSysColor(COLOR_BTNSHADOW),    'S' },
		{ ::GetSysColor(COLOR_3DDKSHADOW),   'D' },
	};
}

class DCDrawingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The pictures need four distinct system colours, none equal to the background.
		ASSERT_EQ(Legend().size(), 4u);
		// A legend colour equal to the background would show as '.', and a drawn edge would look
		// like an untouched one.
		ASSERT_EQ(Legend().count(BACKGROUND), 0u);
	}
};

} // namespace

TEST_F(DCDrawingTest, Border3DFrames)
{
	// Each picture is the 10 x 10 rectangle alone; the loop adds the margin.
	struct Case { bool bRaised; bool bThick; const char* pszPicture; };
	const Case aCases[] =
	{
		{ true, false,
			"HHHHHHHHHD\n"
			"H........D\n"
			"H........D\n"
			"H........D\n"
			"H........D\n"
			"H........D\n"
			"H........D\n"
			"H........D\n"
			"H........D\n"
			"HDDDDDDDDD\n" },
		{ false, false,
			"SSSSSSSSSH\n"
			"S........H\n"
			"S........H\n"
			"S........H\n"
			"S........H\n"
			"S........H\n"
			"S........H\n"
			"S........H\n"
			"S........H\n"
			"SHHHHHHHHH\n" },
		{ true, true,
			"HHHHHHHHHD\n"
			"HLLLLLLLSD\n"
			"HL......SD\n"
			"HL......SD\n"
			"HL......SD\n"
			"HL......SD\n"
			"HL......SD\n"
			"HL......SD\n"
			"HLSSSSSSSD\n"
			"HDDDDDDDDD\n" },
		{ false, true,
			"SSSSSSSSSH\n"
			"SDDDDDDDLH\n"
			"SD......LH\n"
			"SD......LH\n"
			"SD......LH\n"
			"SD......LH\n"
			"SD......LH\n"
			"SD......LH\n"
			"SDLLLLLLLH\n"
			"SHHHHHHHHH\n" },
	};

	for (const Case& c : aCases)
	{
		// Two spare pixels to the right and below make drawing beyond the rectangle visible.
		Canvas oCanvas(12, 12);

		oCanvas.DC().Border3D(CRect(0, 0, 10, 10), c.bRaised, c.bThick);

		// Nothing is drawn outside the rectangle.
		std::string strExpected;
		for (const char* p = c.pszPicture; *p != '\0'; ++p)
		{
			// The line feed is appended first and the two dots go in before it, so "HHHHHHHHHD"
			// becomes "HHHHHHHHHD..", 12 letters wide. Two blank rows then bring the height to 12.
			strExpected += *p;
			if (*p == '\n')
				strExpected.insert(strExpected.size() - 1, "..");
		}
		strExpected += "............\n............\n";

		EXPECT_EQ(oCanvas.Picture(Legend(), 12, 12), strExpected) << "raised " << c.bRaised << " thick " << c.bThick;
	}
}

TEST_F(DCDrawingTest, Border3DAtAnOffsetAndThePenIsPutBack)
{
	Canvas oCanvas(20, 20);
	CPen   oPen(PS_SOLID, 0, RGB(10, 20, 30));

	HGDIOBJ hOld = oCanvas.DC().Select(oPen);
	// Right and bottom are exclusive: the frame covers x from 5 to 14 and y from 6 to 17, which
	// gives the corners read below.
	oCanvas.DC().Border3D(CRect(5, 6, 15, 18), true, false);

	EXPECT_EQ(::GetCurrentObject(oCanvas.DC().Handle(), OBJ_PEN), oPen.Handle());
	EXPECT_EQ(oCanvas.Pixel(5, 6), ::GetSysColor(COLOR_BTNHIGHLIGHT));
	EXPECT_EQ(oCanvas.Pixel(5, 17), ::GetSysColor(COLOR_BTNHIGHLIGHT));
	EXPECT_EQ(oCanvas.Pixel(14, 6), ::GetSysColor(COLOR_3DDKSHADOW));
	EXPECT_EQ(oCanvas.Pixel(14, 17), ::GetSysColor(COLOR_3DDKSHADOW));
	EXPECT_EQ(oCanvas.Pixel(4, 6), BACKGROUND);
	EXPECT_EQ(oCanvas.Pixel(15, 17), BACKGROUND);
	// The thin frame is one pixel wide, so the first pixel inside its corner stays untouched.
	EXPECT_EQ(oCanvas.Pixel(6, 7), BACKGROUND);

	// The caller's pen still draws.
	oCanvas.DC().Line(0, 0, 3, 0);
	EXPECT_EQ(oCanvas.Pixel(1, 0), RGB(10, 20, 30));
	::SelectObject(oCanvas.DC().Handle(), hOld);
}

TEST_F(DCDrawingTest, EtchedAndRaisedLines)
{
	Canvas oCanvas(10, 8);

	// Sunken lines are etched: shadow above (left of) highlight.
	oCanvas.DC().HLine3D(1, 8, 1, false);
	oCanvas.DC().HLine3D(1, 8, 4, true);

	EXPECT_EQ(oCanvas.Picture(Legend(), 10, 8),
		"..........\n"
		".SSSSSSS..\n"
		".HHHHHHH..\n"
		"..........\n"
		".HHHHHHH..\n"
		".SSSSSSS..\n"
		"..........\n"
		"..........\n");

	Canvas oVertical(8, 6);

	// Here x comes first, then the two y values: the line fills columns 1 and 2 in rows 1 to 4.
	oVertical.DC().VLine3D(1, 1, 5, false);
	oVertical.DC().VLine3D(5, 0, 3, true);

	EXPECT_EQ(oVertical.Picture(Legend(), 8, 6),
		".....HS.\n"
		".SH..HS.\n"
		".SH..HS.\n"
		".SH.....\n"
		".SH.....\n"
		"........\n");
}

TEST(DC, MemoryContextsTakeTheirSourcesKind)
{
	CScreenDC oScreen;
	CMemDC    oMem(oScreen);

	EXPECT_FALSE(oScreen.IsPrinter());
	EXPECT_FALSE(oMem.IsPrinter());
	EXPECT_NE(oMem.Handle(), nullptr);
}

TEST(DC, StateIsRestoredWhenTheContextIsLetGo)
{
	CScreenDC oScreen;
	CBitmap   oBitmap;
	oBitmap.Create(CSize(4, 4), oScreen);

	HDC hMemDC = ::CreateCompatibleDC(oScreen.Handle());
	HGDIOBJ hOrigBitmap = ::SelectObject(hMemDC, oBitmap.Handle());
	const int nOrigMode = ::GetBkMode(hMemDC);

	{
		CScreenDC oWrapped(hMemDC);
		// Choosing the mode that is not in force guarantees a real change, whatever the context
		// started with.
		oWrapped.BkMode(nOrigMode == TRANSPARENT ? OPAQUE : TRANSPARENT);
		oWrapped.TextColour(RGB(1, 1, 1));
		EXPECT_NE(::GetBkMode(hMemDC), nOrigMode);
	}

	// A wrapped context is restored but not released.
	EXPECT_EQ(::GetBkMode(hMemDC), nOrigMode);
	// The bitmap was selected before the wrapper took the context, so it is part of the state that
	// must remain.
	EXPECT_EQ(::GetCurrentObject(hMemDC, OBJ_BITMAP), oBitmap.Handle());

	::SelectObject(hMemDC, hOrigBitmap);
	::DeleteDC(hMemDC);
}

TEST(DC, MemoryContextGivesBackWhatWasSelectedIntoIt)
{
	CScreenDC oScreen;
	CBitmap   oBitmap;
	oBitmap.Create(CSize(8, 8), oScreen);

	{
		CMemDC oMem(oScreen);
		oMem.Select(oBitmap);
	}

	// The bitmap is free again: it can go into another context.
	HDC hDC = ::CreateCompatibleDC(oScreen.Handle());
	// GDI allows a bitmap in only one device context at a time; SelectObject would return NULL if
	// oMem had not let it go.
	EXPECT_NE(::SelectObject(hDC, oBitmap.Handle()), nullptr);
	::DeleteDC(hDC);
}

TEST_F(DCDrawingTest, BitmapsAreDrawnAndStretched)
{
	Canvas  oSource(2, 2);
	CBitmap oPicture;
	// The bitmap is made to match the canvas context, which already holds a colour bitmap. A fresh
	// memory context holds a monochrome one, and matching that would lose the colours.
	oPicture.Create(CSize(2, 2), oSource.DC());
	EXPECT_EQ(oPicture.Size(), CSize(2, 2));

	{
		// The inner scope frees oPicture from this context before DrawBitmap has to use it.
		CMemDC oMem(oSource.DC());
		oMem.Select(oPicture);
		::SetPixel(oMem.Handle(), 0, 0, RGB(200, 0, 0));
		::SetPixel(oMem.Handle(), 1, 0, RGB(0, 200, 0));
		::SetPixel(oMem.Handle(), 0, 1, RGB(0, 0, 200));
		::SetPixel(oMem.Handle(), 1, 1, RGB(200, 200, 0));
	}

	Canvas oCanvas(8, 8);
	// Doubling 2 x 2 to 4 x 4 makes each source pixel a 2 x 2 block: source (0, 0) fills 2 to 3
	// both ways, and source (1, 0) starts at x = 4.
	oCanvas.DC().DrawBitmap(oPicture, CRect(0, 0, 2, 2), CRect(2, 2, 6, 6), SRCCOPY);

	EXPECT_EQ(oCanvas.Pixel(2, 2), RGB(200, 0, 0));
	EXPECT_EQ(oCanvas.Pixel(3, 3), RGB(200, 0, 0));
	EXPECT_EQ(oCanvas.Pixel(5, 2), RGB(0, 200, 0));
	EXPECT_EQ(oCanvas.Pixel(2, 5), RGB(0, 0, 200));
	EXPECT_EQ(oCanvas.Pixel(5, 5), RGB(200, 200, 0));
	EXPECT_EQ(oCanvas.Pixel(1, 1), BACKGROUND);
	EXPECT_EQ(oCanvas.Pixel(6, 6), BACKGROUND);

	CBitmap oMono;
	oMono.Create(CSize(16, 3));
	EXPECT_EQ(oMono.Size(), CSize(16, 3));
}

TEST_F(DCDrawingTest, TextIsMeasuredInTheGivenFont)
{
	Canvas oCanvas(4, 4);
	CFont  oBig;
	ASSERT_TRUE(oBig.Create(CLogFont(L"Tahoma", -40)));

	// Measured before the big font is used, this size is the baseline for both the comparison and
	// the final check.
	const CSize szDefault = oCanvas.DC().TextExtent(L"Wy");
	const CSize szBig = oCanvas.DC().TextExtent(L"Wy", oBig);

	EXPECT_GT(szBig.cy, szDefault.cy);
	EXPECT_GT(szBig.cx, szDefault.cx);
	// The font is selected for the measure only.
	EXPECT_EQ(oCanvas.DC().TextExtent(L"Wy"), szDefault);
}
