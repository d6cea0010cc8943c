#pragma once
// The desktop and the Programs folders of the Start menu redirected into a test's own folder.

#include "TestFiles.hpp"
#include <string>
#include <vector>
#include <windows.h>

namespace SetupTest
{

// While it exists, the desktop, the user's Programs folder and the common Programs folder are
// folders of the test's own. The shell reads them from the registry of the Wine session, which
// every test process shares: a named mutex lets one test at a time redirect them, and the
// previous values come back afterwards (a value left over from a test that died is dropped, so
// the system default applies again).
class OwnShellFolders
{
public:
	explicit OwnShellFolders(const std::wstring& strRoot)
		: m_hMutex(::CreateMutexW(nullptr, FALSE, L"SetupTests.ShellFolders")),
		  m_strDesktop(strRoot + L"\\Desktop"), m_strPrograms(strRoot + L"\\Programs"),
		  m_strCommonPrograms(strRoot + L"\\Common Programs")
	{
		if (m_hMutex != NULL)
			::WaitForSingleObject(m_hMutex, 100000);

		MakeFolder(m_strDesktop);
		MakeFolder(m_strPrograms);
		MakeFolder(m_strCommonPrograms);

		Redirect(HKEY_CURRENT_USER, L"Desktop", m_strDesktop);
		Redirect(HKEY_CURRENT_USER, L"Programs", m_strPrograms);
		Redirect(HKEY_LOCAL_MACHINE, L"Common Programs", m_strCommonPrograms);
	}

	~OwnShellFolders()
	{
		for (auto it = m_vSaved.rbegin(); it != m_vSaved.rend(); ++it)
			Restore(*it);

		if (m_hMutex != NULL)
		{
			::ReleaseMutex(m_hMutex);
			::CloseHandle(m_hMutex);
		}
	}

	const std::wstring& Desktop() const { return m_strDesktop; }
	const std::wstring& Programs() const { return m_strPrograms; }
	const std::wstring& CommonPrograms() const { return m_strCommonPrograms; }

	// The desktop folder is made to point at a folder that does not exist.
	void RemoveDesktop() { RemoveTree(m_strDesktop); }

private:
	struct Saved
	{
		HKEY         m_hRoot;
		std::wstring m_strName;
		bool         m_bPresent;
		DWORD        m_nType;
		std::wstring m_strValue;
	};

	static constexpr const wchar_t* KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

	HANDLE             m_hMutex;
	std::wstring       m_strDesktop;
	std::wstring       m_strPrograms;
	std::wstring       m_strCommonPrograms;
	std::vector<Saved> m_vSaved;

	// A folder of these tests: <scratch>\Setup-<test>\shell\<folder>.
	static bool IsLeftOver(const std::wstring& strValue)
	{
		return (strValue.find(L"\\Setup-") != std::wstring::npos) && (strValue.find(L"\\shell\\") != std::wstring::npos);
	}

	void Redirect(HKEY hRoot, const wchar_t* pszName, const std::wstring& strFolder)
	{
		Saved oSaved = { hRoot, pszName, false, REG_SZ, L"" };
		HKEY hKey = NULL;

		if (::RegCreateKeyW(hRoot, KEY, &hKey) != ERROR_SUCCESS)
			return;

		wchar_t szValue[1024] = L"";
		DWORD   nSize = sizeof(szValue) - sizeof(wchar_t);

		if (::RegQueryValueExW(hKey, pszName, nullptr, &oSaved.m_nType, reinterpret_cast<BYTE*>(szValue),
		                       &nSize) == ERROR_SUCCESS)
		{
			oSaved.m_strValue = szValue;
			oSaved.m_bPresent = !IsLeftOver(oSaved.m_strValue);
		}

		::RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strFolder.c_str()),
			static_cast<DWORD>((strFolder.size() + 1) * sizeof(wchar_t)));
		::RegCloseKey(hKey);

		m_vSaved.push_back(oSaved);
	}

	static void Restore(const Saved& rSaved)
	{
		HKEY hKey = NULL;

		if (::RegOpenKeyExW(rSaved.m_hRoot, KEY, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
			return;

		if (rSaved.m_bPresent)
			::RegSetValueExW(hKey, rSaved.m_strName.c_str(), 0, rSaved.m_nType,
				reinterpret_cast<const BYTE*>(rSaved.m_strValue.c_str()),
				static_cast<DWORD>((rSaved.m_strValue.size() + 1) * sizeof(wchar_t)));
		else
			::RegDeleteValueW(hKey, rSaved.m_strName.c_str());

		::RegCloseKey(hKey);
	}

	OwnShellFolders(const OwnShellFolders&) = delete;
	OwnShellFolders& operator=(const OwnShellFolders&) = delete;
};

} // namespace SetupTest
