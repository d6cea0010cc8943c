/*
 * Gives the fuzz targets scratch paths, files with exact contents and registry keys that are
 * cleared around their use. Failures to create or write a file are raised through Check; failed
 * registry deletions are ignored, since the key often does not exist.
 */
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include <cstdlib>
#include <shlwapi.h>

namespace Fuzz
{

std::wstring WindowsPath(const std::wstring& strPath)
{
	if (strPath.empty() || (strPath[0] != L'/'))
		return strPath;

	// "/tmp/a" becomes "Z:\tmp\a".
	std::wstring str = L"Z:" + strPath;

	for (wchar_t& c : str)
		if (c == L'/')
			c = L'\\';

	return str;
}

std::wstring ScratchDir()
{
	const char* pszUnix = getenv("ORVID_TEST_TMP_UNIX");

	if ((pszUnix != nullptr) && (*pszUnix != '\0'))
	{
		std::wstring str;

		// Through unsigned char, so that a byte above 0x7F is not sign-extended.
		for (const char* p = pszUnix; *p != '\0'; ++p)
			str += static_cast<wchar_t>(static_cast<unsigned char>(*p));

		return WindowsPath(str);
	}

	wchar_t szTemp[MAX_PATH + 1] = L"";

	GetTempPathW(MAX_PATH, szTemp);

	std::wstring str(szTemp);

	// GetTempPathW ends the path with a backslash; without it both branches return a folder to
	// which callers add their own.
	if (!str.empty() && (str.back() == L'\\'))
		str.pop_back();

	return str;
}

std::wstring ProcessTag(const wchar_t* pszName)
{
	return std::wstring(pszName) + L"-" + std::to_wstring(GetCurrentProcessId());
}

void WriteBytes(const std::wstring& strPath, const Bytes& vBytes)
{
	HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

	Check(hFile != INVALID_HANDLE_VALUE, "cannot create the scratch file " + Show(strPath));

	DWORD nWritten = 0;
	// CREATE_ALWAYS has already emptied the file, so no bytes means nothing to write.
	const BOOL bWritten = vBytes.empty()
		|| WriteFile(hFile, vBytes.data(), static_cast<DWORD>(vBytes.size()), &nWritten, nullptr);

	// Seconds apart from 1 January 2001 on, one step per file written.
	static unsigned long long s_nStep = 0;
	const unsigned long long nTime = 125911584000000000ull + 10000000ull * ++s_nStep;
	FILETIME ftWrite = { static_cast<DWORD>(nTime), static_cast<DWORD>(nTime >> 32) };

	SetFileTime(hFile, nullptr, nullptr, &ftWrite);

	// Closed before the check, which may throw and would leak the handle.
	CloseHandle(hFile);
	Check(bWritten && (vBytes.empty() || (nWritten == vBytes.size())), "cannot write the scratch file " + Show(strPath));
}

ScratchKey::ScratchKey(const std::wstring& strTag)
	: m_strPath(L"Software\\OrvidFuzz\\" + strTag)
{
	// Removes what an earlier process with the same tag may have left.
	SHDeleteKeyW(HKEY_CURRENT_USER, m_strPath.c_str());
}

ScratchKey::~ScratchKey()
{
	SHDeleteKeyW(HKEY_CURRENT_USER, m_strPath.c_str());
	// The shared parent goes with the last fuzz key (this fails while others still exist).
	RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvidFuzz");
}

void ScratchKey::Clear() const
{
	SHDeleteKeyW(HKEY_CURRENT_USER, m_strPath.c_str());
}

} // namespace Fuzz
