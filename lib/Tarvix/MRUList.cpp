/*
 * Keeps recent strings by position, newest at index 0. Load() fills the list in stored order,
 * Add() reorders it, UpdateMenu() shows it and Save() writes it back, with index 0 under key "1".
 */
#include <Tarvix/MRUList.hpp>
#include <Tarvix/AppConfig.hpp>
#include <Tarvix/IniFile.hpp>
#include <Tarvix/Menu.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>

CMRUList::CMRUList(size_t nMaxItems)
	: m_nMaxItems(nMaxItems)
{
}

const CString& CMRUList::Item(size_t nIndex) const
{
	ASSERT(nIndex < m_astrItems.Size());

	return m_astrItems[nIndex];
}

void CMRUList::Add(const tchar* pszItem)
{
	ASSERT(pszItem != nullptr);

	const int nFound = m_astrItems.Find(pszItem, true);

	// An item already on top needs no move, and its stored text stays.
	if (nFound == 0)
		return;

	// Removing the old entry first keeps a full list from losing another item: A, B, C with C
	// added becomes C, A, B.
	if (nFound > 0)
		m_astrItems.Delete(static_cast<size_t>(nFound));

	m_astrItems.Insert(0, CString(pszItem));

	// With capacity 4, a fifth item sits at index 4 and goes.
	if (m_astrItems.Size() > m_nMaxItems)
		m_astrItems.Delete(m_nMaxItems);
}

void CMRUList::UpdateMenu(CMenu& rMenu, UINT iFirstCmd) const
{
	ASSERT(rMenu.Exists());

	for (size_t i = 0; i < m_nMaxItems; ++i)
	{
		const UINT iCmdID = iFirstCmd + static_cast<UINT>(i);
		tstring    strText = Core::Fmt(L"&%d ", static_cast<int>(i + 1));
		bool       bEnabled = false;

		// An unused slot is rewritten too, losing whatever text it had.
		if ((i < m_astrItems.Size()) && !m_astrItems[i].Empty())
		{
			strText += static_cast<const tchar*>(m_astrItems[i]);
			bEnabled = true;
		}

		rMenu.SetItemText(iCmdID, strText.c_str());
		rMenu.EnableCmd(iCmdID, bEnabled);
	}
}

void CMRUList::Load(const CIniFile& oIniFile, const tchar* pszSection)
{
	// Items are appended without a check against those already held, so loading belongs before the
	// first Add().
	for (size_t i = 0; i < m_nMaxItems; ++i)
	{
		const tstring strKey = Core::Fmt(L"%d", static_cast<int>(i + 1));
		CString       strValue = oIniFile.ReadString(pszSection, strKey.c_str(), L"");

		// A missing key reads as empty and leaves no gap: keys "1" and "3" alone become items 0
		// and 1.
		if (!strValue.Empty())
			m_astrItems.Add(strValue);
	}
}

void CMRUList::Load(Tarvix::AppConfig& oConfig, const tstring& strSection)
{
	for (size_t i = 0; i < m_nMaxItems; ++i)
	{
		const tstring strKey = Core::Fmt(L"%u", static_cast<unsigned>(i + 1));
		const tstring strValue = oConfig.readString(strSection, strKey, L"");

		if (!strValue.empty())
			m_astrItems.Add(CString(strValue.c_str()));
	}
}

void CMRUList::Save(CIniFile& oIniFile, const tchar* pszSection) const
{
	for (size_t i = 0; (i < m_nMaxItems) && (i < m_astrItems.Size()); ++i)
	{
		if (m_astrItems[i].Empty())
			continue;

		// The key follows the position, so an empty item 1 leaves key "2" unwritten.
		const tstring strKey = Core::Fmt(L"%d", static_cast<int>(i + 1));

		oIniFile.WriteString(pszSection, strKey.c_str(), m_astrItems[i]);
	}
}

void CMRUList::Save(Tarvix::AppConfig& oConfig, const tstring& strSection) const
{
	for (size_t i = 0; i < m_astrItems.Size(); ++i)
	{
		if (m_astrItems[i].Empty())
			continue;

		const tstring strKey = Core::Fmt(L"%u", static_cast<unsigned>(i + 1));

		oConfig.writeString(strSection, strKey, tstring(static_cast<const tchar*>(m_astrItems[i])));
	}
}
