#include "ScriptList.hpp"
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <climits>
#include <set>

namespace
{

tstring SectionOf(const tchar* pszItem)
{
	return Core::Fmt(L"%ss", pszItem);
}

CString ReadItem(const CIniFile& rScript, const tstring& strSection, const tchar* pszItem, int nIndex)
{
	return rScript.ReadString(strSection.c_str(), Core::Fmt(L"%s[%d]", pszItem, nIndex).c_str(), L"");
}

// Every number written in the keys of the section below the limit. An item's key "W[n]" holds n
// in decimal, so every item that has a value is among them.
std::set<int> IndexesInKeys(const CIniFile& rScript, const tstring& strSection, int nLimit)
{
	CStrArray     astrLines;
	std::set<int> setIndexes;

	rScript.ReadSection(strSection.c_str(), astrLines);

	for (size_t i = 0; i < astrLines.Size(); ++i)
	{
		long long nNumber = -1;

		for (const tchar* psz = astrLines[i]; ; ++psz)
		{
			const bool bDigit = (*psz >= L'0') && (*psz <= L'9');

			if (bDigit)
				nNumber = (nNumber < 0) ? (*psz - L'0') : (nNumber > INT_MAX) ? nNumber : (nNumber * 10 + (*psz - L'0'));
			else if (nNumber >= 0)
			{
				if (nNumber < nLimit)
					setIndexes.insert(static_cast<int>(nNumber));

				nNumber = -1;
			}

			if ((*psz == L'\0') || (*psz == L'='))
				break;
		}
	}

	return setIndexes;
}

} // namespace

CStrArray ReadScriptList(const CIniFile& rScript, const tchar* pszItem)
{
	ASSERT(pszItem != nullptr);

	const tstring strSection = SectionOf(pszItem);
	const int     nCount     = rScript.ReadInt(strSection.c_str(), L"Count", 0);

	CStrArray astrItems;

	// Every item before the first empty one is a key of the section: the reading ends.
	for (int i = 0; i < nCount; ++i)
	{
		astrItems.Add(ReadItem(rScript, strSection, pszItem, i));

		if (astrItems[astrItems.Size() - 1].Empty())
			break;
	}

	return astrItems;
}

CStrArray ReadScriptItems(const CIniFile& rScript, const tchar* pszItem)
{
	ASSERT(pszItem != nullptr);

	const tstring strSection = SectionOf(pszItem);
	const int     nCount     = rScript.ReadInt(strSection.c_str(), L"Count", 0);

	CStrArray astrItems;

	for (int nIndex : IndexesInKeys(rScript, strSection, nCount))
	{
		const CString strItem = ReadItem(rScript, strSection, pszItem, nIndex);

		if (!strItem.Empty())
			astrItems.Add(strItem);
	}

	return astrItems;
}
