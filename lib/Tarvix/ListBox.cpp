/*
 * Works a list box by messages, so the window must exist before items are added or read.
 * Notifications come back through OnReflectedCtlMsg(), which hands a selection change to the
 * OnSelChange() hook.
 */
#include <Tarvix/ListBox.hpp>
#include <Core/Debug.hpp>
#include <vector>

CListBox::CListBox()
{
}

CListBox::~CListBox()
{
}

int CListBox::Add(const tchar* pszText)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	const LRESULT nItem = SendMessage(LB_ADDSTRING, 0,
		reinterpret_cast<LPARAM>((pszText != nullptr) ? pszText : L""));

	ASSERT( (nItem != LB_ERR) && (nItem != LB_ERRSPACE) );

	return static_cast<int>(nItem);
}

CString CListBox::ItemText(int iItem) const
{
	ASSERT(m_hWnd != NULL);

	const LRESULT nLength = SendMessage(LB_GETTEXTLEN, iItem);

	ASSERT(nLength != LB_ERR);

	if (nLength <= 0)
		return CString();

	// LB_GETTEXTLEN leaves out the terminator: a 5-character item needs 6 elements.
	std::vector<tchar> vBuffer(static_cast<size_t>(nLength) + 1, L'\0');

	SendMessage(LB_GETTEXT, iItem, reinterpret_cast<LPARAM>(vBuffer.data()));

	return CString(vBuffer.data());
}

int CListBox::Count() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(LB_GETCOUNT));
}

int CListBox::CurSel() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(LB_GETCURSEL));
}

void CListBox::CurSel(int iItem)
{
	ASSERT(m_hWnd != NULL);

	// LB_SETCURSEL sends no LBN_SELCHANGE, so a selection made here does not reach OnSelChange().
	SendMessage(LB_SETCURSEL, iItem);
}

void CListBox::RestoreSel(int iItem)
{
	const int nCount = Count();

	if (nCount <= 0)
		return;

	if (iItem < 0)
		iItem = 0;

	// With 3 items, an old index of 5 becomes 2.
	if (iItem >= nCount)
		iItem = nCount - 1;

	CurSel(iItem);
}

void CListBox::Reset()
{
	ASSERT(m_hWnd != NULL);

	SendMessage(LB_RESETCONTENT);
}

void CListBox::OnReflectedCtlMsg(UINT iCode)
{
	CStdWnd::OnReflectedCtlMsg(iCode);

	if (iCode == LBN_SELCHANGE)
		OnSelChange();
}

void CListBox::OnSelChange()
{
}

void CListBox::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"LISTBOX";
	// Without LBS_NOTIFY the parent would get no LBN_SELCHANGE to reflect.
	rParams.dwStyle     |= LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
}
