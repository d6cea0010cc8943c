/*
 * Turns each operation into a CB_ message to the system control, which holds the items and the
 * selection; nothing is cached here. The window must therefore exist before items are added or
 * read, and only GetCreateParams works without it.
 */
#include <Tarvix/ComboBox.hpp>
#include <Core/Debug.hpp>
#include <vector>

CComboBox::CComboBox()
{
}

CComboBox::~CComboBox()
{
}

int CComboBox::Add(const tchar* pszText)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	const LRESULT nItem = SendMessage(CB_ADDSTRING, 0,
		reinterpret_cast<LPARAM>((pszText != nullptr) ? pszText : L""));

	// In a build without asserts the negative error codes reach the caller as the index.
	ASSERT( (nItem != CB_ERR) && (nItem != CB_ERRSPACE) );

	return static_cast<int>(nItem);
}

CString CComboBox::ItemText(int iItem) const
{
	ASSERT(m_hWnd != NULL);

	const LRESULT nLength = SendMessage(CB_GETLBTEXTLEN, iItem);

	ASSERT(nLength != CB_ERR);

	// Covers both CB_ERR (-1) for a bad index and an item with empty text.
	if (nLength <= 0)
		return CString();

	// The reported length leaves out the terminating null: "Blue" gives 4, so 5 characters are
	// allocated.
	std::vector<tchar> vBuffer(static_cast<size_t>(nLength) + 1, L'\0');

	SendMessage(CB_GETLBTEXT, iItem, reinterpret_cast<LPARAM>(vBuffer.data()));

	return CString(vBuffer.data());
}

CString CComboBox::Text() const
{
	return Title();
}

int CComboBox::Count() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::CurSel() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(CB_GETCURSEL));
}

void CComboBox::CurSel(int iItem)
{
	ASSERT(m_hWnd != NULL);

	SendMessage(CB_SETCURSEL, iItem);
}

int CComboBox::FindExact(const tchar* pszText, int iStart) const
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		return CB_ERR;

	// The search wraps round: with iStart 2 and five items it tries 3, 4, 0, 1 and then 2.
	return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(iStart),
		reinterpret_cast<LPARAM>(pszText)));
}

void CComboBox::Reset()
{
	ASSERT(m_hWnd != NULL);

	SendMessage(CB_RESETCONTENT);
}

void CComboBox::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"COMBOBOX";
}
