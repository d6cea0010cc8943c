/*
 * Queries and edits a menu through its handle by way of the Win32 menu functions. Items are found
 * either by position, counted from 0, or by command id, which Windows also looks up in sub-menus.
 * The destructor leaves the handle alone, and the methods that work on the menu require it to be
 * non-null.
 */
#include <Tarvix/Menu.hpp>
#include <Tarvix/PopupMenu.hpp>
#include <Core/Debug.hpp>
#include <vector>

CMenu::CMenu()
	: m_hMenu(NULL)
{
}

CMenu::CMenu(HMENU hMenu)
	: m_hMenu(hMenu)
{
}

CMenu::~CMenu()
{
}

CPopupMenu CMenu::Popup(int iPos) const
{
	ASSERT(m_hMenu != NULL);

	HMENU hSubMenu = ::GetSubMenu(m_hMenu, iPos);

	ASSERT(hSubMenu != NULL);

	return CPopupMenu(hSubMenu);
}

int CMenu::ItemCount() const
{
	ASSERT(m_hMenu != NULL);

	return ::GetMenuItemCount(m_hMenu);
}

CString CMenu::ItemText(int iPos) const
{
	ASSERT(m_hMenu != NULL);

	// This call only measures. The length excludes the terminator, hence the extra character
	// below: "Open" measures 4 and needs 5.
	const int nLength = ::GetMenuStringW(m_hMenu, static_cast<UINT>(iPos), nullptr, 0, MF_BYPOSITION);

	if (nLength <= 0)
		return CString();

	std::vector<tchar> vBuffer(static_cast<size_t>(nLength) + 1, L'\0');

	::GetMenuStringW(m_hMenu, static_cast<UINT>(iPos), vBuffer.data(), nLength + 1, MF_BYPOSITION);

	return CString(vBuffer.data());
}

// The id is passed twice, first to find the item and then as the id of its replacement, so the
// item keeps its command.
void CMenu::SetItemText(UINT iCmdID, const tchar* pszText)
{
	ASSERT(m_hMenu != NULL);
	ASSERT(pszText != nullptr);

	::ModifyMenuW(m_hMenu, iCmdID, MF_BYCOMMAND | MF_STRING, iCmdID,
		(pszText != nullptr) ? pszText : L"");
}

void CMenu::SetPopup(int iPos, const CMenu& rPopup, const tchar* pszText)
{
	ASSERT(m_hMenu != NULL);
	ASSERT(rPopup.Handle() != NULL);
	ASSERT(pszText != nullptr);

	::ModifyMenuW(m_hMenu, static_cast<UINT>(iPos), MF_BYPOSITION | MF_POPUP | MF_STRING,
		reinterpret_cast<UINT_PTR>(rPopup.Handle()), (pszText != nullptr) ? pszText : L"");
}

void CMenu::EnableCmd(UINT iCmdID, bool bEnable)
{
	ASSERT(m_hMenu != NULL);

	::EnableMenuItem(m_hMenu, iCmdID, MF_BYCOMMAND | (bEnable ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CMenu::CheckCmd(UINT iCmdID, bool bCheck)
{
	ASSERT(m_hMenu != NULL);

	::CheckMenuItem(m_hMenu, iCmdID, MF_BYCOMMAND | (bCheck ? MF_CHECKED : MF_UNCHECKED));
}

bool CMenu::IsCmdEnabled(UINT iCmdID) const
{
	ASSERT(m_hMenu != NULL);

	const UINT nState = ::GetMenuState(m_hMenu, iCmdID, MF_BYCOMMAND);

	// A result of -1 means that no item has this command.
	return (nState != static_cast<UINT>(-1)) && ((nState & (MF_DISABLED | MF_GRAYED)) == 0);
}
