/*
 * Loads a menu resource of the module into m_hMenu, destroying the menu held before it and, with
 * the object, the last one.
 */
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

CFrameMenu::CFrameMenu()
{
}

CFrameMenu::~CFrameMenu()
{
	Release();
}

void CFrameMenu::Release()
{
	if (m_hMenu != NULL)
	{
		::DestroyMenu(m_hMenu);
		m_hMenu = NULL;
	}
}

void CFrameMenu::LoadRsc(int iRscID)
{
	Release();

	m_hMenu = ::LoadMenuW(CModule::This().Handle(), MAKEINTRESOURCEW(iRscID));

	ASSERT(m_hMenu != NULL);
}
