#include "ScriptList.hpp"
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>

CStrArray ReadScriptList(const CIniFile& rScript, const tchar* pszItem)
{
	ASSERT(pszItem != nullptr);

	const tstring strSection = Core::Fmt(L"%ss", pszItem);
	const int     nCount     = rScript.ReadInt(strSection.c_str(), L"Count", 0);

	CStrArray astrItems;

	for (int i = 0; i < nCount; ++i)
	{
		const tstring strKey = Core::Fmt(L"%s[%d]", pszItem, i);

		astrItems.Add(rScript.ReadString(strSection.c_str(), strKey.c_str(), L""));
	}

	return astrItems;
}
