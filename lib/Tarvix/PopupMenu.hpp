#pragma once
// A context menu: the first sub-menu of a menu resource (the resource menu is owned and destroyed
// with the object), or a sub-menu of another menu (not owned).

#include <Tarvix/Menu.hpp>
#include <Tarvix/Point.hpp>

class CWnd;

class CPopupMenu : public CMenu
{
public:
	// Loads the menu resource and uses its first sub-menu; both must exist.
	explicit CPopupMenu(int iRscID);
	// A sub-menu owned elsewhere.
	explicit CPopupMenu(HMENU hMenu);
	CPopupMenu(CPopupMenu&& oOther) noexcept;
	virtual ~CPopupMenu();

	// Shows the menu at the screen point over the parent and waits for the choice; returns the
	// chosen command, or 0 when nothing was chosen.
	UINT TrackMenu(const CWnd& rParent, const CPoint& ptScreen);

private:
	HMENU m_hParent;
};
