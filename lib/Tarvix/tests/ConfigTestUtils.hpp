#pragma once
// Helpers of the configuration-store tests: the scratch folder as a Windows path, test-unique
// registry keys that are deleted again, and a lock that serialises the test processes touching
// the program's own ini file (the one AppConfig's detection looks for).

#include <Core/Types.hpp>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>
#include <shlwapi.h>

namespace ConfigTest
{

// The test's name, for keys and file names that no other test uses.
inline tstring TestName()
{
	const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
	std::string str = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();

	for (char& c : str)
		if ((c == '/') || (c == '\\'))
			c = '_';

	return tstring(str.begin(), str.end());
}

// The scratch folder (ORVID_TEST_TMP_UNIX seen through drive Z:), else the Windows temp folder.
inline tstring ScratchDir()
{
	const char* pszUnix = getenv("ORVID_TEST_TMP_UNIX");

	if ((pszUnix != nullptr) && (*pszUnix != '\0'))
	{
		tstring str = L"Z:";

		for (const char* p = pszUnix; *p != '\0'; ++p)
			str += (*p == '/') ? L'\\' : static_cast<tchar>(static_cast<unsigned char>(*p));

		return str;
	}

	tchar szTemp[MAX_PATH + 1] = {};
	::GetTempPathW(MAX_PATH, szTemp);
	tstring str(szTemp);

	if (!str.empty() && (str.back() == L'\\'))
		str.pop_back();

	return str;
}

// Deletes the folder with everything in it (read-only files too); true when it is gone.
inline bool RemoveTree(const tstring& strFolder)
{
	WIN32_FIND_DATAW oFound;
	HANDLE hFind = ::FindFirstFileW((strFolder + L"\\*").c_str(), &oFound);

	if (hFind != INVALID_HANDLE_VALUE)
	{
		do
		{
			const tstring strName = oFound.cFileName;
			const tstring strPath = strFolder + L"\\" + strName;

			if ( (strName == L".") || (strName == L"..") )
				continue;

			if ((oFound.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
				RemoveTree(strPath);
			else
			{
				::SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
				::DeleteFileW(strPath.c_str());
			}
		}
		while (::FindNextFileW(hFind, &oFound));

		::FindClose(hFind);
	}

	return (::RemoveDirectoryW(strFolder.c_str()) != FALSE) || (::GetFileAttributesW(strFolder.c_str()) == INVALID_FILE_ATTRIBUTES);
}

// An empty folder: what an earlier run of the same test left there goes first, so a test runs
// the same when it is repeated.
inline void FreshFolder(const tstring& strFolder)
{
	EXPECT_TRUE(RemoveTree(strFolder)) << "cannot empty the folder of an earlier run";
	::CreateDirectoryW(strFolder.c_str(), nullptr);
}

// A file in the scratch folder named after the test, deleted before and after the test.
class ScratchFile
{
public:
	explicit ScratchFile(const tstring& strSuffix = L".ini")
		: m_strPath(ScratchDir() + L"\\" + TestName() + strSuffix)
	{
		::DeleteFileW(m_strPath.c_str());
	}

	~ScratchFile()
	{
		::DeleteFileW(m_strPath.c_str());
	}

	const tstring& Path() const { return m_strPath; }

	// Replaces the file with the bytes of the text.
	void WriteRaw(const std::string& strBytes) const
	{
		FILE* pFile = _wfopen(m_strPath.c_str(), L"wb");

		ASSERT_NE(pFile, nullptr);
		fwrite(strBytes.data(), 1, strBytes.size(), pFile);
		fclose(pFile);
	}

private:
	tstring m_strPath;
};

// HKEY_CURRENT_USER\Software\OrvidTests\<test name>, deleted before and after the test. The
// shared parent stays: deleted while another test process creates its key beneath it (the
// registry makes the parent first, then the child under it), it fails that creation with
// "Key deleted".
class TestRegKey
{
public:
	TestRegKey()
		: m_strPath(L"Software\\OrvidTests\\" + TestName())
	{
		::SHDeleteKeyW(HKEY_CURRENT_USER, m_strPath.c_str());
	}

	~TestRegKey()
	{
		::SHDeleteKeyW(HKEY_CURRENT_USER, m_strPath.c_str());
	}

	const tstring& Path() const { return m_strPath; }

private:
	tstring m_strPath;
};

// Holds a named mutex of the Wine session: only one test process at a time works with the test
// program's own ini file.
class DefaultIniLock
{
public:
	DefaultIniLock()
		: m_hMutex(::CreateMutexW(nullptr, FALSE, L"OrvidTests.DefaultIniFile"))
	{
		if (m_hMutex != NULL)
			::WaitForSingleObject(m_hMutex, 60000);
	}

	~DefaultIniLock()
	{
		if (m_hMutex != NULL)
		{
			::ReleaseMutex(m_hMutex);
			::CloseHandle(m_hMutex);
		}
	}

private:
	HANDLE m_hMutex;

	DefaultIniLock(const DefaultIniLock&) = delete;
	DefaultIniLock& operator=(const DefaultIniLock&) = delete;
};

// The program's own ini file path (beside the test program).
inline tstring DefaultIniPath()
{
	tchar szPath[MAX_PATH + 1] = {};
	::GetModuleFileNameW(NULL, szPath, MAX_PATH);
	tstring str(szPath);
	const size_t nDot = str.rfind(L'.');

	if ((nDot != tstring::npos) && (nDot > str.rfind(L'\\')))
		str.erase(nDot);

	return str + L".ini";
}

inline bool FileExists(const tstring& strPath)
{
	return ::GetFileAttributesW(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace ConfigTest
