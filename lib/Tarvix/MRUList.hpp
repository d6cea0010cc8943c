#pragma once
// A bounded most-recently-used list of strings, most recent first, kept in an ini file or in the
// application's settings under keys "1", "2", ... and shown as a run of menu items "&1 item", ...

#include <Core/Types.hpp>
#include <Tarvix/StrArray.hpp>
#include <Tarvix/String.hpp>
#include <windows.h>

class CIniFile;
class CMenu;

namespace Tarvix
{
class AppConfig;
}

class CMRUList
{
public:
	explicit CMRUList(size_t nMaxItems);

	// Moves the item to the top (a copy of the text replaces an entry equal without regard to
	// case); the oldest item drops off when the list is over capacity.
	void Add(const tchar* pszItem);

	size_t MaxItems() const { return m_nMaxItems; }
	size_t Size() const { return m_astrItems.Size(); }
	const CString& Item(size_t nIndex) const;

	// Rewrites the menu items of the commands iFirstCmd ... iFirstCmd + capacity - 1 as "&1 item",
	// enabled, or "&n " alone, disabled and grey, where there is no item. The menu must hold them.
	void UpdateMenu(CMenu& rMenu, UINT iFirstCmd) const;

	// Appends the non-empty values of keys "1" ... capacity, in that order.
	void Load(const CIniFile& oIniFile, const tchar* pszSection);
	void Load(Tarvix::AppConfig& oConfig, const tstring& strSection);
	// Writes the non-empty items under keys "1", "2", ...; keys beyond the list stay as they are.
	void Save(CIniFile& oIniFile, const tchar* pszSection) const;
	void Save(Tarvix::AppConfig& oConfig, const tstring& strSection) const;

private:
	size_t    m_nMaxItems;
	CStrArray m_astrItems;
};
