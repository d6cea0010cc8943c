#pragma once
// Files of the installer's tests: folders made and removed, bytes written and read back, times
// set and shown as the conflict dialog shows them.

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <windows.h>
#include <shlobj.h>

namespace SetupTest
{

// Owns a search handle.
class FindHandle
{
public:
	explicit FindHandle(HANDLE hFind) : m_hFind(hFind) {}
	~FindHandle() { if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind); }
	bool Valid() const { return m_hFind != INVALID_HANDLE_VALUE; }
	HANDLE Get() const { return m_hFind; }

private:
	HANDLE m_hFind;
	FindHandle(const FindHandle&) = delete;
	FindHandle& operator=(const FindHandle&) = delete;
};

// Deletes a folder with everything in it (read-only files too); a missing folder is no error.
inline void RemoveTree(const std::wstring& strFolder)
{
	WIN32_FIND_DATAW oEntry = {};
	{
		FindHandle oFind(::FindFirstFileW((strFolder + L"\\*").c_str(), &oEntry));

		for (bool bMore = oFind.Valid(); bMore; bMore = ::FindNextFileW(oFind.Get(), &oEntry) != FALSE)
		{
			const std::wstring strName = oEntry.cFileName;

			if ( (strName == L".") || (strName == L"..") )
				continue;

			const std::wstring strPath = strFolder + L"\\" + strName;

			::SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);

			if (oEntry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
				RemoveTree(strPath);
			else
				::DeleteFileW(strPath.c_str());
		}
	}
	::RemoveDirectoryW(strFolder.c_str());
}

inline bool Exists(const std::wstring& strPath)
{
	return ::GetFileAttributesW(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void MakeFolder(const std::wstring& strFolder)
{
	::SHCreateDirectoryExW(NULL, strFolder.c_str(), nullptr);
}

inline void WriteBytes(const std::wstring& strPath, const std::string& strBytes)
{
	FILE* pFile = _wfopen(strPath.c_str(), L"wb");
	ASSERT_NE(nullptr, pFile) << std::string(strPath.begin(), strPath.end());
	fwrite(strBytes.data(), 1, strBytes.size(), pFile);
	fclose(pFile);
}

// The file's bytes, or "<missing>".
inline std::string ReadBytes(const std::wstring& strPath)
{
	FILE* pFile = _wfopen(strPath.c_str(), L"rb");
	if (pFile == nullptr)
		return "<missing>";
	std::string strBytes;
	char aBuffer[4096];
	for (size_t n; (n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0; )
		strBytes.append(aBuffer, n);
	fclose(pFile);
	return strBytes;
}

// The last-write time as the system keeps it.
inline FILETIME ModTime(const std::wstring& strPath)
{
	WIN32_FILE_ATTRIBUTE_DATA oData = {};
	::GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &oData);
	return oData.ftLastWriteTime;
}

// Sets the last-write time.
inline void SetModTime(const std::wstring& strPath, const FILETIME& oFileTime)
{
	HANDLE hFile = ::CreateFileW(strPath.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
	ASSERT_NE(INVALID_HANDLE_VALUE, hFile) << std::string(strPath.begin(), strPath.end());
	const bool bSet = ::SetFileTime(hFile, nullptr, nullptr, &oFileTime) != FALSE;
	::CloseHandle(hFile);
	EXPECT_TRUE(bSet);
}

// The same for a moment given in universal time.
inline void SetModTime(const std::wstring& strPath, WORD nYear, WORD nMonth, WORD nDay, WORD nHour,
                       WORD nMinute, WORD nSecond)
{
	SYSTEMTIME oTime = { nYear, nMonth, 0, nDay, nHour, nMinute, nSecond, 0 };
	FILETIME   oFileTime = {};
	::SystemTimeToFileTime(&oTime, &oFileTime);
	SetModTime(strPath, oFileTime);
}

// What the conflict dialog shows for a file, worked out through the system's own conversions:
// the local date in the short format, the 24-hour time with seconds, the size.
inline std::wstring ExpectedFileInfo(const std::wstring& strPath)
{
	WIN32_FILE_ATTRIBUTE_DATA oData = {};
	::GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &oData);

	FILETIME   oLocal = {};
	SYSTEMTIME oTime  = {};
	::FileTimeToLocalFileTime(&oData.ftLastWriteTime, &oLocal);
	::FileTimeToSystemTime(&oLocal, &oTime);

	wchar_t szDate[128] = L"";
	wchar_t szTime[128] = L"";
	::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &oTime, nullptr, szDate, 128);
	::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT, &oTime, nullptr, szTime, 128);

	return std::wstring(szDate) + L" " + szTime + L" - " + std::to_wstring(oData.nFileSizeLow) + L" Bytes";
}

// The system's text for an error code, as a message shows it (trimmed).
inline std::wstring SystemText(DWORD dwError)
{
	wchar_t szText[1024] = L"";
	::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError,
		LANG_USER_DEFAULT, szText, 1024, nullptr);
	std::wstring strText = szText;
	while (!strText.empty() && iswspace(strText.back()))
		strText.pop_back();
	return strText;
}

} // namespace SetupTest
