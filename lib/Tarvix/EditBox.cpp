/*
 * Extends the system's edit control by looking at key messages before it gets them. WindowProc()
 * first asks OnSelectAllKey(), then tests WM_CHAR against the filter table, and swallows what
 * either claims. The table is made by the first Filter() call, so a box that never sets one
 * accepts everything.
 */
#include <Tarvix/EditBox.hpp>
#include <Core/Debug.hpp>

CEditBox::CEditBox()
	: m_bAllowWide(false), m_bSelectAllKey(false)
{
}

CEditBox::~CEditBox()
{
}

void CEditBox::CreateFilter()
{
	if (m_pFilter)
		return;

	m_pFilter.reset(new bool[FILTER_SIZE]);

	for (int i = 0; i < FILTER_SIZE; ++i)
		m_pFilter[i] = false;

	m_pFilter[BACKSPACE] = true;
	m_bAllowWide = false;
}

void CEditBox::Filter(bool bAllow)
{
	CreateFilter();

	for (int i = 0; i < FILTER_SIZE; ++i)
		m_pFilter[i] = bAllow;

	// Refusing everything still lets the user delete what is there; only an explicit entry
	// refuses backspace.
	m_pFilter[BACKSPACE] = true;
	m_bAllowWide = bAllow;
}

void CEditBox::Filter(const tchar* pszFilter, bool bAllow)
{
	ASSERT(pszFilter != nullptr);

	if (pszFilter == nullptr)
		return;

	for (const tchar* psz = pszFilter; *psz != L'\0'; ++psz)
		Filter(*psz, bAllow);
}

void CEditBox::Filter(tchar ch, bool bAllow)
{
	CreateFilter();

	const unsigned nCode = static_cast<unsigned>(ch);

	// Codes from 256 up have no entry, so a call for one of them changes nothing.
	if (nCode < FILTER_SIZE)
		m_pFilter[nCode] = bAllow;
}

bool CEditBox::IsFiltered(tchar ch) const
{
	if (!m_pFilter)
		return false;

	const unsigned nCode = static_cast<unsigned>(ch);

	if (nCode >= FILTER_SIZE)
		return !m_bAllowWide;

	return !m_pFilter[nCode];
}

void CEditBox::SelectAllKey(bool bEnable)
{
	m_bSelectAllKey = bEnable;
}

bool CEditBox::OnSelectAllKey(UINT uMsg, WPARAM wParam)
{
	if (!m_bSelectAllKey)
		return false;

	// A negative key state means the key is down.
	if ( (uMsg == WM_KEYDOWN) && (wParam == 'A') && (::GetKeyState(VK_CONTROL) < 0) && (::GetKeyState(VK_MENU) >= 0) )
	{
		// The range 0 to -1 stands for the whole text.
		SendMessage(EM_SETSEL, 0, -1);
		return true;
	}

	// The key's character follows it; the control would take it for a character typed.
	return (uMsg == WM_CHAR) && (wParam == CTRL_A_CHAR);
}

void CEditBox::Append(const tchar* pszText)
{
	ASSERT(m_hWnd != NULL);
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		return;

	const LRESULT nLength = SendMessage(WM_GETTEXTLENGTH);

	// An empty selection at the end puts the caret there, so the replacement below inserts and
	// overwrites nothing.
	SendMessage(EM_SETSEL, nLength, nLength);
	SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(pszText));
}

CString CEditBox::Text() const
{
	return Title();
}

void CEditBox::Text(const tchar* pszText)
{
	Title(pszText);
}

void CEditBox::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"EDIT";
	rParams.dwStyle     |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
}

LRESULT CEditBox::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	// Only WM_CHAR is tested, so text set by Text() or Append() does not pass the filter.
	if ( OnSelectAllKey(uMsg, wParam) || ((uMsg == WM_CHAR) && IsFiltered(static_cast<tchar>(wParam))) )
	{
		MsgHandled(true);
		MsgResult(0);
		return 0;
	}

	return CStdWnd::WindowProc(hWnd, uMsg, wParam, lParam);
}
