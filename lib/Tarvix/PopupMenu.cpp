/*
 * Loads a menu resource or takes a ready handle, then shows the menu and returns the chosen
 * command.
 */
#include <Tarvix/PopupMenu.hpp>
#include <Tarvix/Module.hpp>
#include <Tarvix/Wnd.hpp>
#include <Core/Debug.hpp>

CPopupMenu::CPopupMenu(int iRscID)
	: m_hParent(NULL)
{
	m_hParent = ::LoadMenuW(CModule::This().Handle(), MAKEINTRESOURCEW(iRscID));

	ASSERT(m_hParent != NULL);

	if (m_hParent != NULL)
		m_hMenu = ::GetSubMenu(m_hParent, 0);

	ASSERT(m_hMenu != NULL);
}

CPopupMenu::CPopupMenu(HMENU hMenu)
	: CMenu(hMenu), m_hParent(NULL)
{
	ASSERT(hMenu != NULL);
}

CPopupMenu::CPopupMenu(CPopupMenu&& oOther) noexcept
	: CMenu(oOther.m_hMenu), m_hParent(oOther.m_hParent)
{
	// The source gives up both handles, so its destructor does not destroy the resource menu now
	// held here.
	oOther.m_hMenu   = NULL;
	oOther.m_hParent = NULL;
}

CPopupMenu::~CPopupMenu()
{
	if (m_hParent != NULL)
		::DestroyMenu(m_hParent);
}

UINT CPopupMenu::TrackMenu(const CWnd& rParent, const CPoint& ptScreen)
{
	ASSERT(m_hMenu != NULL);
	ASSERT(rParent.Exists());

	if (m_hMenu == NULL)
		return 0;

	// TPM_RETURNCMD makes the call return the chosen command instead of sending it to the parent
	// as WM_COMMAND.
	return static_cast<UINT>(::TrackPopupMenu(m_hMenu, TPM_RETURNCMD, ptScreen.x, ptScreen.y, 0,
		rParent.Handle(), nullptr));
}
