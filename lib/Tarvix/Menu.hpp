#pragma once
// A menu handle wrapper; the menu is not owned (derived classes say when it is).

#include <Tarvix/String.hpp>
#include <windows.h>

class CPopupMenu;

class CMenu
{
public:
	// No menu, or an existing one (not owned).
	CMenu();
	explicit CMenu(HMENU hMenu);
	virtual ~CMenu();

	HMENU Handle() const { return m_hMenu; }
	bool Exists() const { return m_hMenu != NULL; }

	// The sub-menu at the position (it must exist), not owned.
	CPopupMenu Popup(int iPos) const;
	// GetMenuItemCount.
	int ItemCount() const;
	// The text of the item at the position.
	CString ItemText(int iPos) const;
	// Replaces the text of the command's item (a string item of the same command).
	void SetItemText(UINT iCmdID, const tchar* pszText);
	// Makes the item at the position a pop-up of rPopup's menu with the text. The menu then
	// holds rPopup's menu: it must stay alive as long as this menu shows it.
	void SetPopup(int iPos, const CMenu& rPopup, const tchar* pszText);
	// Enabled, or disabled and grey.
	void EnableCmd(UINT iCmdID, bool bEnable);
	// Checked or not.
	void CheckCmd(UINT iCmdID, bool bCheck);
	// Whether the command's item exists and is neither disabled nor grey.
	bool IsCmdEnabled(UINT iCmdID) const;

protected:
	HMENU m_hMenu;

private:
	CMenu(const CMenu&) = delete;
	CMenu& operator=(const CMenu&) = delete;
};
