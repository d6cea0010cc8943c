#pragma once
// Helpers for the stream, file and clipboard tests: a scratch folder of the test's own, file bytes,
// and a lock that keeps parallel test processes off the clipboard at the same time.

#include "ConfigTestUtils.hpp"
#include <Core/Debug.hpp>
#include <Core/Types.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace StreamTesting
{

typedef std::vector<unsigned char> Bytes;

// The test run's scratch folder as a Windows path (ORVID_TEST_TMP_UNIX under Wine, else %TEMP%).
inline tstring ScratchRoot()
{
	wchar_t szUnix[MAX_PATH] = { 0 };
	const DWORD nLength = ::GetEnvironmentVariableW(L"ORVID_TEST_TMP_UNIX", szUnix, MAX_PATH);

	tstring strRoot;

	if ((nLength > 0) && (nLength < MAX_PATH))
	{
		strRoot = L"Z:";
		strRoot += szUnix;

		for (wchar_t& c : strRoot)
			if (c == L'/')
				c = L'\\';
	}
	else
	{
		wchar_t szTemp[MAX_PATH + 1] = { 0 };
		::GetTempPathW(MAX_PATH + 1, szTemp);
		strRoot = szTemp;
	}

	while (!strRoot.empty() && (strRoot.back() == L'\\'))
		strRoot.pop_back();

	return strRoot;
}

// Every test gets a fresh folder of its own under the scratch folder, named after the test, so the
// test processes that run in parallel never share files, and a repeated test finds it empty.
class ScratchTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
		const std::string strName = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();

		m_strDir = ScratchRoot() + L"\\" + tstring(strName.begin(), strName.end());

		for (wchar_t& c : m_strDir)
			if (c == L'/')
				c = L'_';

		ConfigTest::FreshFolder(m_strDir);
		ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(m_strDir.c_str()));
	}

	tstring PathOf(const tchar* pszName) const
	{
		return m_strDir + L"\\" + pszName;
	}

	static void WriteBytes(const tstring& strPath, const Bytes& vBytes)
	{
		HANDLE hFile = ::CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
									 FILE_ATTRIBUTE_NORMAL, NULL);
		ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
		DWORD nWritten = 0;
		const BOOL bOK = vBytes.empty() || ::WriteFile(hFile, vBytes.data(), static_cast<DWORD>(vBytes.size()), &nWritten, nullptr);
		::CloseHandle(hFile);
		ASSERT_TRUE(bOK);
		ASSERT_EQ(vBytes.size(), nWritten);
	}

	static Bytes ReadBytes(const tstring& strPath)
	{
		Bytes vBytes;
		HANDLE hFile = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
									 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
		EXPECT_NE(INVALID_HANDLE_VALUE, hFile);
		if (hFile == INVALID_HANDLE_VALUE)
			return vBytes;
		unsigned char aChunk[4096];
		DWORD nRead = 0;
		while (::ReadFile(hFile, aChunk, sizeof(aChunk), &nRead, nullptr) && (nRead != 0))
			vBytes.insert(vBytes.end(), aChunk, aChunk + nRead);
		::CloseHandle(hFile);
		return vBytes;
	}

	tstring m_strDir;
};

// Serialises the clipboard between the test processes that ctest runs at the same time (the
// harness's clipboard smoke test takes the same mutex by its name).
class ClipboardTestLock
{
public:
	ClipboardTestLock()
		: m_hMutex(::CreateMutexW(nullptr, FALSE, L"OrvidTestClipboardLock"))
	{
		if (m_hMutex != NULL)
			::WaitForSingleObject(m_hMutex, 60000);
	}

	~ClipboardTestLock()
	{
		if (m_hMutex != NULL)
		{
			::ReleaseMutex(m_hMutex);
			::CloseHandle(m_hMutex);
		}
	}

	ClipboardTestLock(const ClipboardTestLock&) = delete;
	ClipboardTestLock& operator=(const ClipboardTestLock&) = delete;

private:
	HANDLE m_hMutex;
};

// Counts the assertion reports made while it exists (diagnostic builds) and keeps them quiet, for
// tests that check that a misuse is survived, not only reported.
class AssertCounter
{
public:
	AssertCounter() : m_pfnOld(Core::SetReportHook(&Hook)) { Count() = 0; }
	~AssertCounter() { Core::SetReportHook(m_pfnOld); }
	AssertCounter(const AssertCounter&) = delete;
	AssertCounter& operator=(const AssertCounter&) = delete;

	int Reports() const { return Count(); }

private:
	static int& Count() { static int s_nCount = 0; return s_nCount; }

	static bool Hook(int nType, char* /*pszMessage*/, int* pnReturnValue)
	{
		if (nType == Core::REPORT_ASSERT)
			++Count();
		*pnReturnValue = 0;
		return true;
	}

	Core::ReportHook m_pfnOld;
};

} // namespace StreamTesting
