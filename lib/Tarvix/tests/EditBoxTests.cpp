// The edit box: its character filter and appending text.
#include "ControlsTestUtils.hpp"

using namespace ControlsTest;

namespace
{

void Type(CEditBox& rEdit, const wchar_t* pszKeys)
{
	for (const wchar_t* psz = pszKeys; *psz != L'\0'; ++psz)
		rEdit.SendMessage(WM_CHAR, *psz, 1);
}

} // namespace

TEST_F(CDialogTest, editBoxWithADigitFilterAcceptsOnlyDigitsAndBackspace)
{
	CEditBox& rEdit = m_oDlg.m_oEdit;

	EXPECT_FALSE(rEdit.IsFiltered(L'a'));  // no filter yet

	rEdit.Filter(false);
	rEdit.Filter(L"0123456789", true);

	Type(rEdit, L"a1b2\b3 -x\x20AC" L"9");

	EXPECT_STREQ(L"139", rEdit.Text().c_str());
	EXPECT_TRUE(rEdit.IsFiltered(L'a'));
	EXPECT_FALSE(rEdit.IsFiltered(L'\b'));
	EXPECT_FALSE(rEdit.IsFiltered(L'5'));
}

TEST_F(CControlsTest, editBoxFilterTableAndCharactersAboveItsRange)
{
	CEditBox oEdit;

	// A single entry creates the table with everything refused except backspace.
	oEdit.Filter(L'x', true);
	EXPECT_FALSE(oEdit.IsFiltered(L'x'));
	EXPECT_FALSE(oEdit.IsFiltered(8));
	EXPECT_TRUE(oEdit.IsFiltered(L'y'));
	EXPECT_TRUE(oEdit.IsFiltered(0));
	EXPECT_TRUE(oEdit.IsFiltered(L'\x20AC'));

	// Everything allowed, one refused: characters above 255 follow the "everything" setting.
	oEdit.Filter(true);
	oEdit.Filter(L'x', false);
	EXPECT_TRUE(oEdit.IsFiltered(L'x'));
	EXPECT_FALSE(oEdit.IsFiltered(L'\xFF'));
	EXPECT_FALSE(oEdit.IsFiltered(L'\x20AC'));
	EXPECT_FALSE(oEdit.IsFiltered(L'\xFFFF'));

	oEdit.Filter(false);
	EXPECT_FALSE(oEdit.IsFiltered(8));  // backspace stays, unless refused by itself
	EXPECT_TRUE(oEdit.IsFiltered(L'\x20AC'));
	oEdit.Filter(L'\b', false);
	EXPECT_TRUE(oEdit.IsFiltered(8));
}

TEST_F(CControlsTest, appendInsertsAtTheEndWhateverTheSelection)
{
	CEditBox oEdit;
	ASSERT_TRUE(oEdit.Create(m_oHost, 700, CRect(0, 0, 300, 200)));

	oEdit.Text(L"SELECT *");
	oEdit.SendMessage(EM_SETSEL, 0, 3);  // the user selected "SEL"
	oEdit.Append(L"\r\nFROM t");

	EXPECT_STREQ(L"SELECT *\r\nFROM t", oEdit.Text().c_str());

	// Nothing breaks on long texts; what fits is appended whole.
	const std::wstring strLong(20000, L'q');
	oEdit.Append(strLong.c_str());
	oEdit.Append(L"");

	const CString strText = oEdit.Text();
	ASSERT_EQ(16u + 20000u, strText.Length());
	EXPECT_EQ(L'q', strText[strText.Length() - 1]);
}

namespace
{

// A key pressed and released with the modifiers held, as the keyboard sends it to the focus:
// through the thread's loop, whose TranslateMessage adds the key's character.
void PressKey(CTestApp& rApp, HWND hControl, UINT nKey, std::initializer_list<UINT> lModifiers)
{
	BYTE aKeys[256] = {};

	::GetKeyboardState(aKeys);
	for (UINT nModifier : lModifiers)
		aKeys[nModifier] = 0x80;
	::SetKeyboardState(aKeys);

	const LPARAM lScan = static_cast<LPARAM>(::MapVirtualKeyW(nKey, MAPVK_VK_TO_VSC)) << 16;

	::PostMessageW(hControl, WM_KEYDOWN, nKey, lScan | 1);
	::PostMessageW(hControl, WM_KEYUP, nKey, lScan | 0xC0000001);
	Pump(rApp);

	for (UINT nModifier : lModifiers)
		aKeys[nModifier] = 0;
	::SetKeyboardState(aKeys);
}

} // namespace

TEST_F(CControlsTest, ctrlASelectsTheWholeTextOnlyWhenEnabledAndNotWithAlt)
{
	CEditBox oEdit;
	ASSERT_TRUE(oEdit.Create(m_oHost, 700, CRect(0, 0, 300, 200)));

	const struct { bool m_bEnabled; std::initializer_list<UINT> m_lModifiers; DWORD m_nStart; DWORD m_nEnd; } aCases[] =
	{
		{ false, { VK_CONTROL },          3, 3 },	// the system's multi-line edit control: nothing
		{ true,  { VK_CONTROL },          0, 18 },
		{ true,  { VK_CONTROL, VK_MENU }, 3, 3 },	// AltGr+A
	};

	for (const auto& rCase : aCases)
	{
		oEdit.SelectAllKey(rCase.m_bEnabled);
		oEdit.Text(L"SELECT 1\r\nFROM old");
		oEdit.SendMessage(EM_SETSEL, 3, 3);
		oEdit.Focus();

		PressKey(m_oApp, oEdit.Handle(), 'A', rCase.m_lModifiers);

		DWORD nStart = 99;
		DWORD nEnd   = 99;
		oEdit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
		EXPECT_EQ(rCase.m_nStart, nStart) << rCase.m_bEnabled << " " << rCase.m_lModifiers.size();
		EXPECT_EQ(rCase.m_nEnd, nEnd) << rCase.m_bEnabled << " " << rCase.m_lModifiers.size();
		// The key's character never reaches the text.
		EXPECT_STREQ(L"SELECT 1\r\nFROM old", oEdit.Text().c_str());
	}

	// Typing after it replaces the whole text.
	oEdit.SelectAllKey(true);
	PressKey(m_oApp, oEdit.Handle(), 'A', { VK_CONTROL });
	Type(oEdit, L"new");
	EXPECT_STREQ(L"new", oEdit.Text().c_str());
}
