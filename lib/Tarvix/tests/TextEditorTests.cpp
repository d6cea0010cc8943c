// The text editor control, driven by keys, the mouse and the edit control's messages in a real
// window; its colours read back from what it paints.
#include "ControlsTestUtils.hpp"
#include <Tarvix/Clipboard.hpp>
#include <Tarvix/TextEditor.hpp>

using namespace ControlsTest;

namespace
{

const int EDITOR_ID = 710;

struct Key
{
	UINT    m_nKey;     // a virtual key, or 0 for a character
	wchar_t m_ch;
	bool    m_bShift;
	bool    m_bCtrl;
};

Key Vk(UINT nKey) { return Key{ nKey, 0, false, false }; }
Key Shift(UINT nKey) { return Key{ nKey, 0, true, false }; }
Key Ctrl(UINT nKey) { return Key{ nKey, 0, false, true }; }
Key CtrlShift(UINT nKey) { return Key{ nKey, 0, true, true }; }
Key Char(wchar_t ch) { return Key{ 0, ch, false, false }; }

class CTextEditorTest : public CControlsTest
{
protected:
	void SetUp() override
	{
		CControlsTest::SetUp();
		ASSERT_TRUE(m_oEditor.Create(m_oHost, EDITOR_ID, CRect(0, 0, 600, 400)));
		m_oEditor.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), TRUE);
		::SetFocus(m_oEditor.Handle());
	}

	void TearDown() override
	{
		SetModifiers(false, false);
		CControlsTest::TearDown();
	}

	static void SetModifiers(bool bShift, bool bCtrl)
	{
		BYTE aKeys[256] = {};
		::GetKeyboardState(aKeys);
		aKeys[VK_SHIFT]   = bShift ? 0x80 : 0;
		aKeys[VK_CONTROL] = bCtrl ? 0x80 : 0;
		aKeys[VK_MENU]    = 0;
		::SetKeyboardState(aKeys);
	}

	void Press(const Key& rKey)
	{
		SetModifiers(rKey.m_bShift, rKey.m_bCtrl);

		if (rKey.m_nKey != 0)
			m_oEditor.SendMessage(WM_KEYDOWN, rKey.m_nKey, 1);
		else
			m_oEditor.SendMessage(WM_CHAR, rKey.m_ch, 1);

		SetModifiers(false, false);
	}

	void Type(const std::wstring& strChars)
	{
		for (wchar_t ch : strChars)
			Press(Char(ch));
	}

	std::wstring Text() const { return m_oEditor.Text().c_str(); }

	std::pair<DWORD, DWORD> Sel() const
	{
		DWORD nStart = 0, nEnd = 0;
		m_oEditor.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
		return std::make_pair(nStart, nEnd);
	}

	size_t EnChanges() const
	{
		return static_cast<size_t>(std::count(m_oHost.m_vCtlMsgs.begin(), m_oHost.m_vCtlMsgs.end(),
			std::make_pair(static_cast<UINT>(EDITOR_ID), static_cast<UINT>(EN_CHANGE))));
	}

	// The point in the middle of a character cell.
	CPoint CellPoint(size_t nLine, size_t nColumn) const
	{
		HDC hDC = ::CreateCompatibleDC(NULL);
		const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(ANSI_FIXED_FONT));
		TEXTMETRICW oMetrics = {};
		::GetTextMetricsW(hDC, &oMetrics);
		SIZE oSize = {};
		::GetTextExtentPoint32W(hDC, L"x", 1, &oSize);
		::SelectObject(hDC, hOld);
		::DeleteDC(hDC);

		const int nMargin = m_oEditor.LineNumbers() ? 4 * oSize.cx : 0;
		return CPoint(nMargin + 2 + static_cast<int>(nColumn) * oSize.cx + oSize.cx / 2,
			static_cast<int>(nLine) * oMetrics.tmHeight + oMetrics.tmHeight / 2);
	}

	// Text may be drawn smoothed: a pixel counts when it lies well on the way from the window's
	// background to the colour.
	static bool IsNear(COLORREF crPixel, COLORREF crColour)
	{
		const COLORREF crBack = ::GetSysColor(COLOR_WINDOW);
		const int aPixel[] = { GetRValue(crPixel), GetGValue(crPixel), GetBValue(crPixel) };
		const int aColour[] = { GetRValue(crColour), GetGValue(crColour), GetBValue(crColour) };
		const int aBack[] = { GetRValue(crBack), GetGValue(crBack), GetBValue(crBack) };

		int nMain = 0;
		for (int i = 1; i < 3; ++i)
		{
			if (std::abs(aColour[i] - aBack[i]) > std::abs(aColour[nMain] - aBack[nMain]))
				nMain = i;
		}

		const double t = double(aPixel[nMain] - aBack[nMain]) / (aColour[nMain] - aBack[nMain]);

		if (t < 0.4)
			return false;

		for (int i = 0; i < 3; ++i)
		{
			if (std::abs(aPixel[i] - (aBack[i] + t * (aColour[i] - aBack[i]))) > 24)
				return false;
		}

		return true;
	}

	// How many pixels of a colour the editor paints in a line's band.
	int PixelsOfColour(size_t nLine, COLORREF crColour)
	{
		const CRect rcClient = m_oEditor.ClientRect();
		HDC hScreen = ::GetDC(NULL);
		HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcClient.right, rcClient.bottom);
		HDC hDC = ::CreateCompatibleDC(hScreen);
		::ReleaseDC(NULL, hScreen);
		const HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);

		m_oEditor.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);

		const CPoint ptTop = CellPoint(nLine, 0);
		const int    nHalf = CellPoint(1, 0).y - CellPoint(0, 0).y;
		const COLORREF crWanted = ScreenColour(crColour);
		int nCount = 0;

		for (int y = ptTop.y - nHalf / 2; y < ptTop.y + nHalf / 2; ++y)
		{
			for (int x = ptTop.x - 4; x < rcClient.right; ++x)
			{
				if (IsNear(::GetPixel(hDC, x, y), crWanted))
					++nCount;
			}
		}

		::SelectObject(hDC, hOld);
		::DeleteDC(hDC);
		::DeleteObject(hBitmap);
		return nCount;
	}

	CTextEditor m_oEditor;
};

struct KeyCase
{
	const wchar_t*   m_pszText;
	DWORD            m_nAnchor;
	DWORD            m_nCaret;
	std::vector<Key> m_vKeys;
	const wchar_t*   m_pszAfter;
	DWORD            m_nSelStart;
	DWORD            m_nSelEnd;
};

} // namespace

TEST_F(CTextEditorTest, KeysMoveSelectAndEditAsInATextBox)
{
	const KeyCase aCases[] =
	{
		{ L"abc def", 0, 0, { Vk(VK_RIGHT) },                 L"abc def", 1, 1 },
		{ L"abc def", 0, 0, { Ctrl(VK_RIGHT) },               L"abc def", 4, 4 },
		{ L"abc def", 7, 7, { Ctrl(VK_LEFT) },                L"abc def", 4, 4 },
		{ L"abc def", 7, 7, { CtrlShift(VK_LEFT) },           L"abc def", 4, 7 },
		{ L"abc def", 1, 3, { Vk(VK_LEFT) },                  L"abc def", 1, 1 },
		{ L"abc def", 1, 3, { Vk(VK_RIGHT) },                 L"abc def", 3, 3 },
		{ L"abc def", 2, 2, { Shift(VK_RIGHT), Shift(VK_RIGHT) }, L"abc def", 2, 4 },
		{ L"ab\r\ncd", 2, 2, { Vk(VK_RIGHT) },                L"ab\r\ncd", 4, 4 },   // CR LF is one step
		{ L"ab\r\ncd", 4, 4, { Vk(VK_LEFT) },                 L"ab\r\ncd", 2, 2 },
		{ L"  x\r\nabc", 6, 6, { Vk(VK_END) },                L"  x\r\nabc", 8, 8 },
		{ L"  x\r\nabc", 6, 6, { Vk(VK_HOME) },               L"  x\r\nabc", 5, 5 },
		{ L"  x\r\nabc", 1, 1, { Shift(VK_END) },             L"  x\r\nabc", 1, 3 },
		{ L"  x\r\nabc", 6, 6, { Ctrl(VK_HOME) },             L"  x\r\nabc", 0, 0 },
		{ L"  x\r\nabc", 0, 0, { CtrlShift(VK_END) },         L"  x\r\nabc", 0, 8 },
		// Up and Down keep the column across a shorter line.
		{ L"abcdef\r\nab\r\nabcdef", 5, 5, { Vk(VK_DOWN) },   L"abcdef\r\nab\r\nabcdef", 10, 10 },
		{ L"abcdef\r\nab\r\nabcdef", 5, 5, { Vk(VK_DOWN), Vk(VK_DOWN) }, L"abcdef\r\nab\r\nabcdef", 17, 17 },
		{ L"abcdef\r\nab", 9, 9, { Shift(VK_UP) },            L"abcdef\r\nab", 1, 9 },
		{ L"abc", 1, 1, { Vk(VK_UP) },                        L"abc", 0, 0 },
		{ L"abc", 1, 1, { Vk(VK_DOWN) },                      L"abc", 3, 3 },
		// A surrogate pair and a base with its mark move and delete as one.
		{ L"a\xD83D\xDE00" L"b", 1, 1, { Vk(VK_RIGHT) },      L"a\xD83D\xDE00" L"b", 3, 3 },
		{ L"a\xD83D\xDE00" L"b", 1, 1, { Vk(VK_DELETE) },     L"ab", 1, 1 },
		{ L"a\xD83D\xDE00" L"b", 3, 3, { Char(8) },           L"ab", 1, 1 },
		{ L"e\x0301x", 2, 2, { Char(8) },                     L"x", 0, 0 },
		// Deleting.
		{ L"abcd", 1, 3, { Vk(VK_DELETE) },                   L"ad", 1, 1 },
		{ L"abcd", 3, 1, { Char(8) },                         L"ad", 1, 1 },
		{ L"abc def", 0, 0, { Ctrl(VK_DELETE) },              L"def", 0, 0 },
		{ L"abc def", 7, 7, { Char(0x7F) },                   L"abc ", 4, 4 },       // Ctrl+Backspace
		{ L"ab\r\ncd", 4, 4, { Char(8) },                     L"abcd", 2, 2 },
		{ L"ab\r\ncd", 2, 2, { Vk(VK_DELETE) },               L"abcd", 2, 2 },
		{ L"", 0, 0, { Char(8), Vk(VK_DELETE) },              L"", 0, 0 },
		// Typing.
		{ L"abcd", 1, 3, { Char(L'X') },                      L"aXd", 2, 2 },
		{ L"ab", 1, 1, { Char(L'\r') },                       L"a\r\nb", 3, 3 },
		{ L"a\nb", 3, 3, { Char(L'\r') },                     L"a\nb\n", 4, 4 },     // LF text stays LF
		{ L"ab", 1, 1, { Char(L'\t') },                       L"a\tb", 2, 2 },
		{ L"ab", 1, 1, { Char(0x16), Char(0x1B) },            L"ab", 1, 1 },         // control characters
		{ L"abc", 0, 0, { Ctrl('A') },                        L"abc", 0, 3 },
	};

	for (const KeyCase& rCase : aCases)
	{
		m_oEditor.Text(rCase.m_pszText);
		m_oEditor.SendMessage(EM_SETSEL, rCase.m_nAnchor, rCase.m_nCaret);

		for (const Key& rKey : rCase.m_vKeys)
			Press(rKey);

		EXPECT_EQ(rCase.m_pszAfter, Text()) << rCase.m_pszText << " from " << rCase.m_nCaret;
		EXPECT_EQ(std::make_pair(rCase.m_nSelStart, rCase.m_nSelEnd), Sel()) << rCase.m_pszText << " from " << rCase.m_nCaret;
	}
}

TEST_F(CTextEditorTest, PageKeysMoveByTheLinesOnView)
{
	std::wstring strText;
	for (int i = 0; i < 200; ++i)
		strText += L"line " + std::to_wstring(i) + L"\r\n";

	m_oEditor.Text(strText.c_str());
	const LRESULT nOnView = m_oEditor.ClientRect().bottom / (CellPoint(1, 0).y - CellPoint(0, 0).y);

	Press(Vk(VK_NEXT));
	const LRESULT nLine = m_oEditor.SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(-1));
	EXPECT_EQ(nOnView - 1, nLine);
	EXPECT_EQ(nOnView - 1, m_oEditor.SendMessage(EM_GETFIRSTVISIBLELINE));

	Press(Vk(VK_PRIOR));
	EXPECT_EQ(0, m_oEditor.SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)));

	Press(Ctrl(VK_END));
	EXPECT_EQ(200, m_oEditor.SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)));
	EXPECT_EQ(200 - nOnView + 1, m_oEditor.SendMessage(EM_GETFIRSTVISIBLELINE));

	m_oEditor.GoToLine(99);
	EXPECT_EQ(m_oEditor.SendMessage(EM_LINEINDEX, 99), static_cast<LRESULT>(Sel().first));
}

TEST_F(CTextEditorTest, AnswersTheEditControlMessages)
{
	const size_t nChangesBefore = EnChanges();

	m_oEditor.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"select 1\r\nfrom t\r\n"));
	EXPECT_EQ(18, m_oEditor.SendMessage(WM_GETTEXTLENGTH));
	EXPECT_EQ(3, m_oEditor.SendMessage(EM_GETLINECOUNT));
	EXPECT_EQ(10, m_oEditor.SendMessage(EM_LINEINDEX, 1));
	EXPECT_EQ(18, m_oEditor.SendMessage(EM_LINEINDEX, 2));
	EXPECT_EQ(-1, m_oEditor.SendMessage(EM_LINEINDEX, 3));
	EXPECT_EQ(1, m_oEditor.SendMessage(EM_LINEFROMCHAR, 12));
	EXPECT_EQ(6, m_oEditor.SendMessage(EM_LINELENGTH, 12));
	EXPECT_FALSE(m_oEditor.SendMessage(EM_GETMODIFY));
	EXPECT_FALSE(m_oEditor.SendMessage(EM_CANUNDO));

	wchar_t szShort[5] = {};
	EXPECT_EQ(4, m_oEditor.SendMessage(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(szShort)));
	EXPECT_STREQ(L"sele", szShort);

	m_oEditor.SendMessage(EM_SETSEL, 0, -1);
	EXPECT_EQ(std::make_pair(DWORD(0), DWORD(18)), Sel());
	m_oEditor.SendMessage(EM_SETSEL, 7, 8);
	m_oEditor.SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"2, 3"));
	EXPECT_EQ(L"select 2, 3\r\nfrom t\r\n", Text());
	EXPECT_EQ(std::make_pair(DWORD(11), DWORD(11)), Sel());
	EXPECT_EQ(1, m_oEditor.SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)) + 1);   // caret on line 0
	EXPECT_TRUE(m_oEditor.SendMessage(EM_GETMODIFY));
	EXPECT_TRUE(m_oEditor.SendMessage(EM_CANUNDO));
	EXPECT_LT(nChangesBefore + 1, EnChanges());

	m_oEditor.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);   // deselects, caret stays
	EXPECT_EQ(std::make_pair(DWORD(11), DWORD(11)), Sel());

	EXPECT_TRUE(m_oEditor.SendMessage(EM_UNDO));
	EXPECT_EQ(L"select 1\r\nfrom t\r\n", Text());
	EXPECT_FALSE(m_oEditor.SendMessage(EM_GETMODIFY));   // back to the text as set

	m_oEditor.SendMessage(EM_SETMODIFY, TRUE);
	EXPECT_TRUE(m_oEditor.SendMessage(EM_GETMODIFY));

	EXPECT_EQ(reinterpret_cast<LRESULT>(::GetStockObject(ANSI_FIXED_FONT)), m_oEditor.SendMessage(WM_GETFONT));
	EXPECT_EQ(DLGC_WANTALLKEYS, m_oEditor.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS);
}

TEST_F(CTextEditorTest, UndoAndRedoGoBackToTheTextSetAndFindTheSavedPoint)
{
	m_oEditor.Text(L"");
	Type(L"select a");
	m_oEditor.SetModified(false);    // saved here
	Type(L", b");

	// ", " could not join the saved step: it and "b" are steps of their own.
	EXPECT_TRUE(m_oEditor.IsModified());
	Press(Ctrl('Z'));
	EXPECT_EQ(L"select a, ", Text());
	EXPECT_TRUE(m_oEditor.IsModified());
	Press(Ctrl('Z'));
	EXPECT_EQ(L"select a", Text());
	EXPECT_FALSE(m_oEditor.IsModified());

	Press(Ctrl('Z'));
	Press(Ctrl('Z'));
	EXPECT_EQ(L"", Text());
	EXPECT_TRUE(m_oEditor.IsModified());
	Press(Ctrl('Z'));                // nothing left: stays
	EXPECT_EQ(L"", Text());

	Press(CtrlShift('Z'));
	Press(CtrlShift('Z'));
	EXPECT_EQ(L"select a", Text());
	EXPECT_FALSE(m_oEditor.IsModified());
	Press(CtrlShift('Z'));
	Press(CtrlShift('Z'));
	EXPECT_EQ(L"select a, b", Text());
	EXPECT_TRUE(m_oEditor.IsModified());

	// A paste is one step, and so is typing over a selection.
	m_oEditor.SendMessage(EM_SETSEL, 0, 6);
	Type(L"S");
	EXPECT_EQ(L"S a, b", Text());
	Press(Ctrl('Z'));
	EXPECT_EQ(L"select a, b", Text());
	EXPECT_EQ(std::make_pair(DWORD(0), DWORD(6)), Sel());   // the restored text is selected

	// Setting the text starts again.
	m_oEditor.Text(L"new");
	EXPECT_FALSE(m_oEditor.CanUndo());
	EXPECT_FALSE(m_oEditor.IsModified());
}

TEST_F(CTextEditorTest, ClipboardKeysCopyCutAndPaste)
{
	m_oEditor.Text(L"one two three");
	m_oEditor.SendMessage(EM_SETSEL, 4, 7);

	Press(Ctrl('C'));
	CString strClip;
	ASSERT_TRUE(CClipboard::PasteText(strClip));
	EXPECT_STREQ(L"two", strClip.c_str());

	Press(Vk(VK_END));
	Press(Ctrl('V'));
	EXPECT_EQ(L"one two threetwo", Text());

	m_oEditor.SendMessage(EM_SETSEL, 0, 4);
	Press(Ctrl('X'));
	EXPECT_EQ(L"two threetwo", Text());
	Press(Shift(VK_INSERT));
	EXPECT_EQ(L"one two threetwo", Text());

	m_oEditor.SendMessage(EM_SETSEL, 8, 13);
	Press(Ctrl(VK_INSERT));
	ASSERT_TRUE(CClipboard::PasteText(strClip));
	EXPECT_STREQ(L"three", strClip.c_str());
	Press(Shift(VK_DELETE));
	EXPECT_EQ(L"one two two", Text());

	// Each of those undoes as one step.
	Press(Ctrl('Z'));
	EXPECT_EQ(L"one two threetwo", Text());
	Press(Ctrl('Z'));
	EXPECT_EQ(L"two threetwo", Text());
}

TEST_F(CTextEditorTest, ACopyPastesAsItWasWhateverIsEditedAfterIt)
{
	m_oEditor.Text(L"SELECT a FROM t");
	m_oEditor.SendMessage(EM_SETSEL, 7, 7);
	Type(L"b, ");                                    // SELECT b, a FROM t
	m_oEditor.SendMessage(EM_SETSEL, 7, 11);
	Press(Ctrl('C'));                                // "b, a": typed text and loaded text

	// Typed over, deleted around, undone and replaced whole: the copy was made before all that.
	Type(L"zz");
	m_oEditor.SendMessage(EM_SETSEL, 0, 3);
	Press(Vk(VK_DELETE));
	Press(Ctrl('Z'));
	Press(Ctrl('Z'));
	m_oEditor.Text(L"other text");

	CString strClip;
	ASSERT_TRUE(CClipboard::PasteText(strClip));
	EXPECT_STREQ(L"b, a", strClip.c_str());

	m_oEditor.SendMessage(EM_SETSEL, 0, 5);
	Press(Ctrl('V'));
	EXPECT_EQ(L"b, a text", Text());

	// Copied again and cut: the clipboard follows the last copy.
	m_oEditor.SendMessage(EM_SETSEL, 5, 9);
	Press(Ctrl('X'));
	ASSERT_TRUE(CClipboard::PasteText(strClip));
	EXPECT_STREQ(L"text", strClip.c_str());
}

namespace
{

// What notepad.exe, another process, pastes from the clipboard ("" when it could not be driven).
std::wstring PastedByNotepad()
{
	STARTUPINFOW oStart = {};
	oStart.cb = sizeof(oStart);
	PROCESS_INFORMATION oProcess = {};
	wchar_t szCommand[] = L"notepad.exe";

	if (!::CreateProcessW(nullptr, szCommand, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &oStart, &oProcess))
		return L"";

	::WaitForInputIdle(oProcess.hProcess, 10000);

	HWND hNotepad = NULL;
	for (int i = 0; (i < 200) && (hNotepad == NULL); ++i)
	{
		hNotepad = ::FindWindowW(L"Notepad", nullptr);
		if (hNotepad == NULL)
			::Sleep(50);
	}

	HWND hEdit = (hNotepad != NULL) ? ::FindWindowExW(hNotepad, NULL, L"Edit", nullptr) : NULL;
	wchar_t szPasted[64] = L"";

	// Its edit control asks for the text while this thread waits here, and so renders it.
	if (hEdit != NULL)
	{
		::SendMessageW(hEdit, WM_PASTE, 0, 0);
		::SendMessageW(hEdit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(szPasted));
	}

	::TerminateProcess(oProcess.hProcess, 0);
	::WaitForSingleObject(oProcess.hProcess, 10000);
	::CloseHandle(oProcess.hThread);
	::CloseHandle(oProcess.hProcess);

	return szPasted;
}

} // namespace

TEST_F(CTextEditorTest, ACopyOutlivesTheEditorAndAnotherProgramPastesIt)
{
	const std::wstring strCopied = L"'\x00E9\xD83D\xDE00'";
	std::wstring strPasted;
	std::wstring strAfter;
	bool         bAlone = false;

	// Tests run side by side share the clipboard: a try another test's copy came into is made again.
	for (int nTry = 0; (nTry < 5) && !bAlone; ++nTry)
	{
		CTextEditor oEditor;
		ASSERT_TRUE(oEditor.Create(m_oHost, EDITOR_ID + 1, CRect(0, 0, 300, 200)));
		oEditor.Text(L"SELECT '\x00E9\xD83D\xDE00' FROM t");
		oEditor.Select(7, 12);
		oEditor.Copy();

		strPasted = PastedByNotepad();
		bAlone    = (::GetClipboardOwner() == oEditor.Handle());

		// The editor gone, the text it promised is on the clipboard still.
		oEditor.Destroy();

		CString strClip;
		strAfter = CClipboard::PasteText(strClip) ? strClip.c_str() : L"(nothing)";
		bAlone   = bAlone && (::GetClipboardOwner() == NULL);
	}

	EXPECT_TRUE(bAlone);
	EXPECT_EQ(strCopied, strPasted);
	EXPECT_EQ(strCopied, strAfter);
}

TEST_F(CTextEditorTest, MouseClicksDragsAndDoubleClicksSelect)
{
	m_oEditor.Text(L"select name\r\nfrom orders");

	const CPoint ptName = CellPoint(0, 8);
	m_oEditor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptName.x - 3, ptName.y));
	m_oEditor.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptName.x - 3, ptName.y));
	EXPECT_EQ(std::make_pair(DWORD(8), DWORD(8)), Sel());

	const CPoint ptOrders = CellPoint(1, 5);
	m_oEditor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(ptOrders.x - 3, ptOrders.y));
	m_oEditor.SendMessage(WM_LBUTTONUP, 0, 0);
	EXPECT_EQ(std::make_pair(DWORD(8), DWORD(18)), Sel());

	// A drag from "select" down into the second line.
	const CPoint ptStart = CellPoint(0, 2);
	m_oEditor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptStart.x - 3, ptStart.y));
	m_oEditor.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptOrders.x - 3, ptOrders.y));
	m_oEditor.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptOrders.x - 3, ptOrders.y));
	EXPECT_EQ(std::make_pair(DWORD(2), DWORD(18)), Sel());

	m_oEditor.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(ptOrders.x, ptOrders.y));
	EXPECT_EQ(std::make_pair(DWORD(18), DWORD(24)), Sel());
	m_oEditor.SendMessage(WM_LBUTTONUP, 0, 0);

	// The wheel scrolls the view, not the caret.
	std::wstring strLong;
	for (int i = 0; i < 100; ++i)
		strLong += L"x\r\n";
	m_oEditor.Text(strLong.c_str());
	m_oEditor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
	EXPECT_LT(0, m_oEditor.SendMessage(EM_GETFIRSTVISIBLELINE));
	EXPECT_EQ(std::make_pair(DWORD(0), DWORD(0)), Sel());
}

namespace
{

// The first line as the editor paints it in a large fixed font: which pixels are ink, cell by cell.
class CFirstLine
{
public:
	CFirstLine(CTextEditor& rEditor, const wchar_t* pszText)
	{
		LOGFONTW oFont = {};
		::GetObjectW(::GetStockObject(ANSI_FIXED_FONT), sizeof(oFont), &oFont);
		oFont.lfHeight = 40;
		oFont.lfWidth  = 0;
		HFONT hFont = ::CreateFontIndirectW(&oFont);

		rEditor.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
		rEditor.LineNumbers(false);
		rEditor.Text(pszText);

		HDC hDC = ::CreateCompatibleDC(NULL);
		const HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
		TEXTMETRICW oMetrics = {};
		::GetTextMetricsW(hDC, &oMetrics);
		SIZE oSize = {};
		::GetTextExtentPoint32W(hDC, L"x", 1, &oSize);
		::SelectObject(hDC, hOldFont);
		m_nCell   = oSize.cx;
		m_nHeight = oMetrics.tmHeight;

		const CRect rcClient = rEditor.ClientRect();
		HDC hScreen = ::GetDC(NULL);
		HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcClient.right, rcClient.bottom);
		::ReleaseDC(NULL, hScreen);
		const HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);

		rEditor.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);

		for (int y = 0; y < m_nHeight; ++y)
		{
			std::string strRow;

			for (int x = 2; x < 2 + 12 * m_nCell; ++x)
			{
				const COLORREF cr = ::GetPixel(hDC, x, y);
				strRow += (GetRValue(cr) + GetGValue(cr) + GetBValue(cr) < 3 * 128) ? '#' : '.';
			}

			m_vRows.push_back(strRow);
		}

		::SelectObject(hDC, hOld);
		::DeleteObject(hBitmap);
		::DeleteDC(hDC);
		rEditor.SendMessage(WM_SETFONT, 0, FALSE);
		::DeleteObject(hFont);
	}

	// The rows of one cell, from the top of the line.
	std::vector<std::string> Cell(int nCell) const
	{
		std::vector<std::string> vCell;

		for (const std::string& strRow : m_vRows)
			vCell.push_back(strRow.substr(static_cast<size_t>(nCell * m_nCell), static_cast<size_t>(m_nCell)));

		return vCell;
	}

	// The first and the last row with ink in a cell (-1 when it has none).
	std::pair<int, int> InkRows(int nCell) const
	{
		const std::vector<std::string> vCell = Cell(nCell);
		std::pair<int, int> oRows(-1, -1);

		for (int y = 0; y < static_cast<int>(vCell.size()); ++y)
		{
			if (vCell[static_cast<size_t>(y)].find('#') != std::string::npos)
			{
				oRows.first  = (oRows.first < 0) ? y : oRows.first;
				oRows.second = y;
			}
		}

		return oRows;
	}

private:
	int m_nCell;
	int m_nHeight;
	std::vector<std::string> m_vRows;
};

} // namespace

TEST_F(CTextEditorTest, ABaseWithItsMarksIsDrawnAsOneGlyphInItsCell)
{
	// Bases alone, then with marks: a composed one (e and acute), one above a capital, one below.
	const CFirstLine oPlain(m_oEditor, L"xexQxaxgx");
	const CFirstLine oMarks(m_oEditor, L"xe\x0301xQ\x0301xa\x0323xg\x0323x");

	// Each cluster takes one cell: every x after one is drawn where it was, and as it was.
	for (int nCell = 0; nCell < 9; nCell += 2)
		EXPECT_EQ(oPlain.Cell(nCell), oMarks.Cell(nCell)) << "cell " << nCell;

	// The marks have ink where the bases alone have none: above, or below.
	for (int nCell = 1; nCell < 7; nCell += 2)
	{
		SCOPED_TRACE(nCell);
		const std::pair<int, int> oBase  = oPlain.InkRows(nCell);
		const std::pair<int, int> oJoint = oMarks.InkRows(nCell);

		ASSERT_GE(oBase.first, 0);
		EXPECT_TRUE( (oJoint.first < oBase.first) || (oJoint.second > oBase.second) )
			<< "ink rows " << oJoint.first << "-" << oJoint.second << " against the base's " << oBase.first << "-" << oBase.second;
	}

	// The acute stands clear over the capital: the capital's own rows are drawn as without it.
	const std::vector<std::string> vQ = oPlain.Cell(3);
	const std::vector<std::string> vQMarked = oMarks.Cell(3);
	const std::pair<int, int> oQ = oPlain.InkRows(3);
	EXPECT_EQ(std::vector<std::string>(vQ.begin() + oQ.first, vQ.end()), std::vector<std::string>(vQMarked.begin() + oQ.first, vQMarked.end()));

	// Under a descender the line has no room left: the dot still shows, within the line.
	EXPECT_NE(oPlain.Cell(7), oMarks.Cell(7));
}

TEST_F(CTextEditorTest, PaintsTokensInTheirColoursAndFollowsAnEditThatOpensAComment)
{
	m_oEditor.Text(L"select 'x'\r\nfrom t\r\nwhere 1 = 2");

	const COLORREF crKeyword = m_oEditor.TokenColour(CSqlLexer::KEYWORD);
	const COLORREF crString  = m_oEditor.TokenColour(CSqlLexer::STRING);
	const COLORREF crComment = m_oEditor.TokenColour(CSqlLexer::COMMENT);

	EXPECT_LT(0, PixelsOfColour(0, crKeyword));
	EXPECT_LT(0, PixelsOfColour(0, crString));
	EXPECT_LT(0, PixelsOfColour(2, crKeyword));
	EXPECT_EQ(0, PixelsOfColour(2, crComment));

	// "/*" typed at the start turns every line after it into a comment; removing it undoes that.
	m_oEditor.SendMessage(EM_SETSEL, 0, 0);
	Type(L"/*");
	EXPECT_EQ(0, PixelsOfColour(2, crKeyword));
	EXPECT_LT(0, PixelsOfColour(2, crComment));

	Press(Char(8));
	Press(Char(8));
	EXPECT_LT(0, PixelsOfColour(2, crKeyword));
	EXPECT_EQ(0, PixelsOfColour(2, crComment));

	// Without colouring everything is window text.
	m_oEditor.Colouring(false);
	EXPECT_EQ(0, PixelsOfColour(0, crKeyword));
	EXPECT_LT(0, PixelsOfColour(0, ::GetSysColor(COLOR_WINDOWTEXT)));
}

// A jump far into a text the lexer has not reached is coloured at once from a guess, and idle
// lexing paints it again with what it finds: here the whole text lies in a comment opened above.
TEST_F(CTextEditorTest, AJumpFarAheadOfTheLexerIsColouredAtOnceAndCorrectedWhenItArrives)
{
	std::wstring strRows;
	for (int i = 0; i < 100000; ++i)
		strRows += L"insert into t values (" + std::to_wstring(i) + L", 'row');\r\n";

	const COLORREF crKeyword = m_oEditor.TokenColour(CSqlLexer::KEYWORD);
	const COLORREF crComment = m_oEditor.TokenColour(CSqlLexer::COMMENT);

	m_oEditor.Text(strRows.c_str());
	Press(Ctrl(VK_END));
	EXPECT_LT(0, PixelsOfColour(99999 - m_oEditor.TopLine(), crKeyword));

	m_oEditor.Text((L"/*\r\n" + strRows).c_str());
	Press(Ctrl(VK_END));
	ASSERT_LT(0, PixelsOfColour(100000 - m_oEditor.TopLine(), crKeyword)) << "the guess: outside the comment";

	for (int nWait = 0; (nWait < 600) && (PixelsOfColour(100000 - m_oEditor.TopLine(), crComment) == 0); ++nWait)
		Pump(m_oApp, 50);

	EXPECT_LT(0, PixelsOfColour(100000 - m_oEditor.TopLine(), crComment));
	EXPECT_EQ(0, PixelsOfColour(100000 - m_oEditor.TopLine(), crKeyword));
}

TEST_F(CTextEditorTest, LargeTextsKeepTheirLinesAcrossEditsAtBothEnds)
{
	std::wstring strText;
	for (int i = 0; i < 200000; ++i)
		strText += L"insert into t values (" + std::to_wstring(i) + L", 'row');\r\n";

	m_oEditor.Text(strText.c_str());
	EXPECT_EQ(200001, m_oEditor.SendMessage(EM_GETLINECOUNT));

	Press(Ctrl(VK_END));
	Type(L"-- end");
	Press(Ctrl(VK_HOME));
	Type(L"\r");

	EXPECT_EQ(200002, m_oEditor.SendMessage(EM_GETLINECOUNT));
	const LRESULT nLast = m_oEditor.SendMessage(EM_LINEINDEX, 200001);
	EXPECT_EQ(static_cast<LRESULT>(strText.size()) + 2, nLast);
	EXPECT_EQ(static_cast<LRESULT>(strText.size()) + 8, m_oEditor.SendMessage(WM_GETTEXTLENGTH));

	m_oEditor.SendMessage(EM_SETSEL, 0, -1);
	Press(Char(L'x'));
	EXPECT_EQ(L"x", Text());
	Press(Ctrl('Z'));
	EXPECT_EQ(static_cast<LRESULT>(strText.size()) + 8, m_oEditor.SendMessage(WM_GETTEXTLENGTH));
}
