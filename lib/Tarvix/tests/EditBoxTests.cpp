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
