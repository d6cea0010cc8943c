/*
 * Checks the text form of CLogFont and the ownership rules of CFont. A description is a
 * comma-separated list of two, six or fourteen fields, and the tests format it, parse it back and
 * feed it bad or oversized input. CFont::Parse accepts stock font names, which give shared handles
 * that are not owned, as well as such descriptions, which create an owned font. TraceCatcher
 * gathers the warnings of failed parses, and FontDialogConfirmer answers the modal font dialog so
 * that its test runs unattended.
 */
#include <Tarvix/Font.hpp>
#include <Tarvix/LogFont.hpp>
#include <Core/Debug.hpp>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{

tstring S(const CString& str)
{
	return tstring(static_cast<const tchar*>(str));
}

// Compares raw bytes, including the part of lfFaceName behind the terminator. Two fonts with the
// same name differ if one has leftovers there, so the tests also require that the unused part is
// zero.
bool SameLogFont(const LOGFONTW& a, const LOGFONTW& b)
{
	return memcmp(&a, &b, sizeof(LOGFONTW)) == 0;
}

// Every field set, all different from the default CLogFont, the face name at its longest.
CLogFont FullFont()
{
	// The name has 26 letters and 5 digits, 31 characters; with the terminator it fills the 32
	// places of lfFaceName.
	CLogFont oFont(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", -13);

	oFont.lfWidth          = 7;
	oFont.lfEscapement     = -900;
	oFont.lfOrientation    = 450;
	oFont.lfWeight         = FW_BOLD;
	oFont.lfItalic         = 1;
	oFont.lfUnderline      = 1;
	oFont.lfStrikeOut      = 1;
	oFont.lfCharSet        = 238;
	oFont.lfOutPrecision   = OUT_TT_PRECIS;
	oFont.lfClipPrecision  = CLIP_STROKE_PRECIS;
	oFont.lfQuality        = CLEARTYPE_QUALITY;
	oFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;

	return oFont;
}

// Collects the trace reports made while it lives.
class TraceCatcher
{
public:
	// The hook is a plain function without an object, so the lines are kept in static storage.
	// Each new catcher empties it, and the destructor puts back the hook that was set before.
	TraceCatcher() : m_pfnPrevious(Core::SetReportHook(&Hook)) { Lines().clear(); }
	~TraceCatcher() { Core::SetReportHook(m_pfnPrevious); }

	static std::vector<std::string>& Lines()
	{
		static std::vector<std::string> s_vLines;
		return s_vLines;
	}

private:
	Core::ReportHook m_pfnPrevious;

	// Stores warnings only, but returns true with a result of 0 for every kind of report.
	static bool Hook(int nType, char* pszMessage, int* pnReturnValue)
	{
		if (nType == Core::REPORT_WARN)
			Lines().push_back(pszMessage);

		*pnReturnValue = 0;
		return true;
	}
};

} // namespace

TEST(LogFont, DefaultIsZeroWithTheDefaultCharacterSet)
{
	CLogFont oFont;
	LOGFONTW oExpected = {};
	oExpected.lfCharSet = DEFAULT_CHARSET;

	// Five LONG fields (20 bytes), eight single bytes and 32 wide characters (64 bytes) make 92.
	// There is no padding, which is what lets SameLogFont use memcmp.
	EXPECT_EQ(sizeof(LOGFONTW), 92u);
	EXPECT_TRUE(SameLogFont(oFont, oExpected));
}

TEST(LogFont, TextFormsHaveTwoSixOrFourteenFields)
{
	const CLogFont oFont = FullFont();

	EXPECT_EQ(S(oFont.Format(CLogFont::FMT_MINIMAL)), L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234,-13");
	EXPECT_EQ(S(oFont.Format(CLogFont::FMT_SHORT)), L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234,-13,700,1,1,1");
	// The first six fields are those of the short form; width, escapement, orientation, character
	// set, precisions, quality and pitch follow. The last number is FIXED_PITCH | FF_MODERN, 1 +
	// 48 = 49.
	EXPECT_EQ(S(oFont.Format(CLogFont::FMT_FULL)),
		L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234,-13,700,1,1,1,7,-900,450,238,4,2,5,49");
}

TEST(LogFont, FullFormParsesBackToTheSameLogFont)
{
	const CLogFont oFont = FullFont();
	CLogFont oParsed;

	ASSERT_TRUE(oParsed.Parse(oFont.Format(CLogFont::FMT_FULL)));
	EXPECT_TRUE(SameLogFont(oParsed, oFont));

	// A real font's description as well.
	CLogFont oGui(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
	CLogFont oGuiParsed;
	ASSERT_TRUE(oGuiParsed.Parse(oGui.Format(CLogFont::FMT_FULL)));
	EXPECT_TRUE(SameLogFont(oGuiParsed, oGui));
}

TEST(LogFont, ShorterFormsSetOnlyTheirFields)
{
	CLogFont oMinimal;
	// Numbers may be hexadecimal: 0x10 is read as height 16. Fields that are not given keep the
	// defaults of a new CLogFont.
	ASSERT_TRUE(oMinimal.Parse(L"Courier New,0x10"));

	CLogFont oExpected(L"Courier New", 16);
	EXPECT_TRUE(SameLogFont(oMinimal, oExpected));

	CLogFont oShort;
	ASSERT_TRUE(oShort.Parse(L"Arial,-12,400,0,1,0"));
	oExpected = CLogFont(L"Arial", -12);
	oExpected.lfWeight = 400;
	oExpected.lfUnderline = 1;
	EXPECT_TRUE(SameLogFont(oShort, oExpected));
}

TEST(LogFont, FaceNamesAreCutTo31Characters)
{
	CLogFont oFont;

	// The name in the text has 36 characters. The five that do not fit are dropped, and the height
	// after the comma is still found.
	ASSERT_TRUE(oFont.Parse(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,10"));
	EXPECT_EQ(tstring(oFont.lfFaceName), L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
	EXPECT_EQ(oFont.lfHeight, 10);
}

TEST(LogFont, BadFieldsFailWithATraceLine)
{
	// One row for text in place of a number, one for a number beyond the 32-bit range, and one for
	// a bad field in the middle of the short form.
	struct Case { const tchar* pszText; const char* pszTrace; };
	const Case aCases[] =
	{
		{ L"Arial,tall",                 "CLogFont::Parse() failed - Invalid format\n"      },
		{ L"Arial,99999999999",          "CLogFont::Parse() failed - Number out of range\n" },
		{ L"Arial,10,bold,0,0,0",        "CLogFont::Parse() failed - Invalid format\n"      },
	};

	for (const Case& c : aCases)
	{
		TraceCatcher oCatcher;
		CLogFont oFont;

		EXPECT_FALSE(oFont.Parse(c.pszText)) << c.pszText;
#ifdef _DEBUG
		// The trace text is checked in debug builds only; the false result is checked in every
		// build.
		ASSERT_FALSE(TraceCatcher::Lines().empty()) << c.pszText;
		EXPECT_EQ(TraceCatcher::Lines().back(), c.pszTrace);
#endif
	}

	// Fields read before the bad one keep their new values.
	TraceCatcher oCatcher;
	CLogFont oFont;
	EXPECT_FALSE(oFont.Parse(L"Verdana,-20,700,x,0,0"));
	EXPECT_EQ(tstring(oFont.lfFaceName), L"Verdana");
	EXPECT_EQ(oFont.lfHeight, -20);
	EXPECT_EQ(oFont.lfWeight, 700);
}

TEST(LogFont, TextOfAnyShapeIsHandled)
{
	TraceCatcher oCatcher;

	// Inputs far longer than a valid description: nothing but separators, and a name of 5000
	// characters. The loop only requires that the name stays within 31 characters, whatever Parse
	// returns.
	const tstring strHuge(20000, L',');
	const tstring strLongFace = tstring(5000, L'F') + L",12";
	const tchar* const apszTexts[] = { L"", L"Arial", L",", L"a,b,c", strHuge.c_str(), strLongFace.c_str() };

	for (const tchar* psz : apszTexts)
	{
		CLogFont oFont;
		oFont.Parse(psz);
		EXPECT_LE(wcslen(oFont.lfFaceName), 31u);
	}

	CLogFont oFont;
	EXPECT_FALSE(oFont.Parse(L""));
	// A name without a height is not enough; the shortest valid form has two fields.
	EXPECT_FALSE(oFont.Parse(L"Arial"));
	EXPECT_TRUE(oFont.Parse(strLongFace.c_str()));
	EXPECT_EQ(oFont.lfHeight, 12);
}

TEST(Font, StockNamesAreFoundWithoutRegardToCase)
{
	struct Case { const tchar* pszName; int iStockID; };
	const Case aCases[] =
	{
		{ L"default_gui_font",    DEFAULT_GUI_FONT    },
		{ L"OEM_FIXED_FONT",      OEM_FIXED_FONT      },
		{ L"Ansi_Fixed_Font",     ANSI_FIXED_FONT     },
		{ L"ANSI_VAR_FONT",       ANSI_VAR_FONT       },
		{ L"SYSTEM_FONT",         SYSTEM_FONT         },
		{ L"DEVICE_DEFAULT_FONT", DEVICE_DEFAULT_FONT },
		{ L"system_fixed_font",   SYSTEM_FIXED_FONT   },
	};

	for (const Case& c : aCases)
	{
		CFont oFont;

		ASSERT_TRUE(CFont::Parse(c.pszName, oFont)) << c.pszName;
		// The very handle of the system's stock object is expected, not a font that merely looks
		// the same, and it must not be owned.
		EXPECT_EQ(oFont.Handle(), static_cast<HFONT>(::GetStockObject(c.iStockID))) << c.pszName;
		EXPECT_FALSE(oFont.Owner());
	}

	CFont oFont;
	EXPECT_FALSE(CFont::Parse(L"NO_SUCH_FONT", oFont));
	EXPECT_FALSE(CFont::Parse(L"", oFont));
	EXPECT_EQ(oFont.Handle(), nullptr);
}

TEST(Font, TextFormMakesAnOwnedFontThatFormatsBack)
{
	CFont oFont;

	ASSERT_TRUE(CFont::Parse(L"Tahoma,-16,700,1,0,0", oFont));
	EXPECT_NE(oFont.Handle(), nullptr);
	EXPECT_TRUE(oFont.Owner());

	// Reads the description back from the GDI object, so it shows what the font was really created
	// with.
	CLogFont oBack(oFont.Handle());
	EXPECT_EQ(tstring(oBack.lfFaceName), L"Tahoma");
	EXPECT_EQ(oBack.lfHeight, -16);
	EXPECT_EQ(oBack.lfWeight, 700);
	EXPECT_EQ(oBack.lfItalic, 1);
	EXPECT_EQ(S(oFont.Format(CLogFont::FMT_SHORT)), L"Tahoma,-16,700,1,0,0");

	TraceCatcher oCatcher;
	CFont oBad;
	EXPECT_FALSE(CFont::Parse(L"Tahoma,big", oBad));
	// A description that cannot be parsed leaves the font without a handle.
	EXPECT_EQ(oBad.Handle(), nullptr);
}

TEST(Font, CopiesShareWithoutOwning)
{
	CFont oStock;
	ASSERT_TRUE(oStock.Create(DEFAULT_GUI_FONT));

	CFont oCopy(oStock);
	EXPECT_EQ(oCopy.Handle(), oStock.Handle());
	EXPECT_FALSE(oCopy.Owner());

	CFont oAssigned;
	ASSERT_TRUE(oAssigned.Create(CLogFont(L"Arial", 12)));
	EXPECT_TRUE(oAssigned.Owner());
	// The target owned a font before the assignment. Afterwards it shares the stock handle, and
	// its owner flag must be cleared with it.
	oAssigned = oStock;
	EXPECT_EQ(oAssigned.Handle(), oStock.Handle());
	EXPECT_FALSE(oAssigned.Owner());

	// A handle taken without ownership outlives the wrapper.
	HFONT hFont = ::CreateFontIndirectW(&static_cast<const LOGFONTW&>(CLogFont(L"Arial", 20)));
	{
		CFont oWrapper;
		oWrapper.Create(hFont, false);
		EXPECT_EQ(oWrapper.Handle(), hFont);
	}
	LOGFONTW oInfo = {};
	// GetObjectW fills the whole structure only for a valid font, which proves that the wrapper's
	// destructor left the handle alone. Without ownership, deleting it remains the caller's task.
	EXPECT_EQ(::GetObjectW(hFont, sizeof(oInfo), &oInfo), static_cast<int>(sizeof(oInfo)));
	::DeleteObject(hFont);
}

namespace
{

// Presses OK in every dialog that activates on this thread; counts them.
class FontDialogConfirmer
{
public:
	// The hook covers the current thread only, and the count restarts with each confirmer. The
	// object must be alive before the dialog opens, as the modal call does not return until the
	// dialog is closed.
	FontDialogConfirmer() : m_hHook(::SetWindowsHookExW(WH_CBT, &CbtProc, NULL, ::GetCurrentThreadId())) { s_nShown = 0; }
	~FontDialogConfirmer() { ::UnhookWindowsHookEx(m_hHook); }

	static int s_nShown;

private:
	HHOOK m_hHook;

	static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		// Wine also reports activations of other processes' windows (other tests running at the
		// same time, whose dialogs an OK from here would confirm): only this thread's count.
		if ((nCode == HCBT_ACTIVATE) && (wParam != 0)
		 && (::GetWindowThreadProcessId(reinterpret_cast<HWND>(wParam), nullptr) == ::GetCurrentThreadId()))
		{
			// The OK click is posted, not sent, so the activation finishes first and the dialog's
			// own message loop handles the click later.
			++s_nShown;
			::PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
		}

		return ::CallNextHookEx(NULL, nCode, wParam, lParam);
	}
};

int FontDialogConfirmer::s_nShown = 0;

} // namespace

TEST(Font, FontDialogConfirmedCreatesTheChosenFont)
{
	FontDialogConfirmer oConfirmer;
	CFont oFont;

	ASSERT_TRUE(oFont.Select(static_cast<HWND>(NULL)));
	// A dialog can be activated more than once, so the count is only required to be at least 1.
	EXPECT_GE(FontDialogConfirmer::s_nShown, 1);
	EXPECT_NE(oFont.Handle(), nullptr);
	EXPECT_TRUE(oFont.Owner());
	EXPECT_NE(CLogFont(oFont.Handle()).lfFaceName[0], L'\0');
}

// At 96 DPI the shared stock font itself is returned and not owned. At another DPI a new, owned
// font is created with height and width multiplied by DPI / 96: at 144 a height of 12 would become
// 18. Face name, pitch and family stay the same.
TEST(Font, AStockFontForAnotherDpiIsItsLogFontScaled)
{
	LOGFONTW oStock = {};
	ASSERT_NE(0, ::GetObjectW(::GetStockObject(ANSI_FIXED_FONT), sizeof(oStock), &oStock));

	CFont oAt96;
	ASSERT_TRUE(oAt96.CreateForDpi(ANSI_FIXED_FONT, 96));
	EXPECT_EQ(static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT)), oAt96.Handle());
	EXPECT_FALSE(oAt96.Owner());

	CFont oAt144;
	ASSERT_TRUE(oAt144.CreateForDpi(ANSI_FIXED_FONT, 144));
	EXPECT_TRUE(oAt144.Owner());

	CLogFont oScaled(oAt144.Handle());
	EXPECT_EQ(::MulDiv(oStock.lfHeight, 144, 96), oScaled.lfHeight);
	EXPECT_EQ(::MulDiv(oStock.lfWidth, 144, 96), oScaled.lfWidth);
	EXPECT_EQ(tstring(oStock.lfFaceName), tstring(oScaled.lfFaceName));
	EXPECT_EQ(oStock.lfPitchAndFamily, oScaled.lfPitchAndFamily);
}
