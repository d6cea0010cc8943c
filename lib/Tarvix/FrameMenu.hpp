#pragma once
// The menu bar of a frame window, loaded from a resource and owned.

#include <Tarvix/Menu.hpp>

class CFrameMenu : public CMenu
{
public:
	CFrameMenu();
	virtual ~CFrameMenu();

	// Destroys a previous menu, then loads the menu resource (it must exist).
	void LoadRsc(int iRscID);

private:
	void Release();
};
