#include "WindowTestSupport.hpp"
#include <Tarvix/Path.hpp>
#include <Tarvix/StrArray.hpp>
#include <gtest/gtest.h>
#include <commdlg.h>
#include <dlgs.h>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

using namespace TarvixTest;

namespace
{

// Drives the next system dialog that activates: once it has settled (a timer inside its own
// loop), the action runs on it. A dialog that is still there, and takes input, two seconds after
// an action gets it again (a dialog busy filling itself may drop a click); after 30 s it is
// cancelled, so that the test fails on what it finds instead of waiting for ever.
class DialogDriver
{
public:
	// fnReady, when given, is asked every 100 ms until the dialog is ready for the action (a loaded
	// machine fills a dialog late); after 20 s the action runs anyway and the test sees the state.
	explicit DialogDriver(std::function<void(HWND)> fnAction, std::function<bool(HWND)> fnReady = nullptr)
		: m_fnAction(fnAction), m_fnReady(fnReady)
	{
		s_pThis = this;
		m_oCatcher.OnDialog([](HWND hWnd)
		{
			wchar_t szClass[64] = L"";
			GetClassNameW(hWnd, szClass, 64);
			if ( (s_pThis->m_hDialog == NULL) && (wcscmp(szClass, L"#32770") == 0) )
			{
				s_pThis->m_hDialog = hWnd;
				s_pThis->m_nTimer = SetTimer(NULL, 0, 100, &DialogDriver::Act);
			}
		});
	}

	~DialogDriver()
	{
		if (m_nTimer != 0)
			KillTimer(NULL, m_nTimer);
		s_pThis = nullptr;
	}

	HWND m_hDialog = NULL;

private:
	static const int READY_TICKS  = 200;  // 20 s for the dialog to be ready
	static const int REPEAT_TICKS = 20;   // 2 s from an action to the next
	static const int CANCEL_TICKS = 300;  // 30 s of actions before the dialog is cancelled

	BoxCatcher                m_oCatcher;
	std::function<void(HWND)> m_fnAction;
	std::function<bool(HWND)> m_fnReady;
	UINT_PTR                  m_nTimer = 0;
	int                       m_nTicks = 0;
	int                       m_nActedTicks = -1;  // ticks since the first action

	static DialogDriver* s_pThis;

	static void CALLBACK Act(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		DialogDriver* pThis = s_pThis;

		if ( (pThis == nullptr) || !IsWindow(pThis->m_hDialog) )
		{
			KillTimer(NULL, nTimerID);
			if (pThis != nullptr)
				pThis->m_nTimer = 0;
			return;
		}

		if (pThis->m_nActedTicks < 0)
		{
			const bool bReady = !pThis->m_fnReady || pThis->m_fnReady(pThis->m_hDialog);
			if ( !bReady && (++pThis->m_nTicks < READY_TICKS) )
				return;
			pThis->m_nActedTicks = 0;
			pThis->m_fnAction(pThis->m_hDialog);
			return;
		}

		// A dialog that shows a box of its own waits for the box's answer.
		if (!IsWindowEnabled(pThis->m_hDialog))
			return;

		++pThis->m_nActedTicks;
		if (pThis->m_nActedTicks >= CANCEL_TICKS)
			PostMessageW(pThis->m_hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
		else if ((pThis->m_nActedTicks % REPEAT_TICKS) == 0)
			pThis->m_fnAction(pThis->m_hDialog);
	}
};

DialogDriver* DialogDriver::s_pThis = nullptr;

void Press(HWND hDialog, int nButton)
{
	PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
		reinterpret_cast<LPARAM>(GetDlgItem(hDialog, nButton)));
}

// The scratch folder as a Windows path, with a file in it.
std::wstring ScratchDir()
{
	const char* pszUnix = getenv("ORVID_TEST_TMP_UNIX");
	std::string strUnix = (pszUnix != nullptr) ? pszUnix : "/tmp";
	std::wstring strDir = L"Z:";
	for (char c : strUnix)
		strDir += (c == '/') ? L'\\' : static_cast<wchar_t>(c);
	return strDir;
}

std::wstring MakeFile(const wchar_t* pszName)
{
	std::wstring strPath = ScratchDir() + L"\\" + pszName;
	FILE* pFile = _wfopen(strPath.c_str(), L"w");
	if (pFile != nullptr)
	{
		fputs("x", pFile);
		fclose(pFile);
	}
	return strPath;
}

// Records the text of the child window that shows the expected path.
BOOL CALLBACK FindStatusText(HWND hChild, LPARAM lParam)
{
	wchar_t szText[MAX_PATH + 1] = L"";
	GetWindowTextW(hChild, szText, MAX_PATH + 1);
	std::pair<std::wstring*, const std::wstring*>& rOut =
		*reinterpret_cast<std::pair<std::wstring*, const std::wstring*>*>(lParam);
	if (_wcsicmp(szText, rOut.second->c_str()) == 0)
		*rOut.first = szText;
	return TRUE;
}

// Dates a folder back: last written nDaysWritten days ago, last opened nDaysOpened days ago.
bool DateBack(const std::wstring& strDir, int nDaysWritten, int nDaysOpened)
{
	const ULONGLONG nTicksPerDay = 24ULL * 60 * 60 * 10000000;
	FILETIME oNow;
	GetSystemTimeAsFileTime(&oNow);
	ULONGLONG nNow = (static_cast<ULONGLONG>(oNow.dwHighDateTime) << 32) | oNow.dwLowDateTime;

	auto fnDaysAgo = [nNow, nTicksPerDay](int nDays)
	{
		ULONGLONG nTime = nNow - nDays * nTicksPerDay;
		FILETIME oTime = { static_cast<DWORD>(nTime), static_cast<DWORD>(nTime >> 32) };
		return oTime;
	};
	FILETIME oWritten = fnDaysAgo(nDaysWritten);
	FILETIME oOpened  = fnDaysAgo(nDaysOpened);

	HANDLE hDir = CreateFileW(strDir.c_str(), FILE_WRITE_ATTRIBUTES,
		FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
		FILE_FLAG_BACKUP_SEMANTICS, NULL);
	if (hDir == INVALID_HANDLE_VALUE)
		return false;
	BOOL bDated = SetFileTime(hDir, nullptr, &oOpened, &oWritten);
	CloseHandle(hDir);
	return bDated != FALSE;
}

// A chain of folders of the test's own at the top of drive C: (in the test prefix), removed again
// afterwards. The folder browser compares the access times of the folders on its way to the start
// folder, and the tests running beside this one change and list the scratch folder all the time,
// so the browser tests start in folders nobody else touches. Drive C:'s top folder is on every
// such way, and making or removing a chain changes it: the chains are made, browsed and removed
// one test process at a time.
class OwnFolders
{
public:
	// C:\<suite>_<test>, then each name as a folder inside the one before.
	explicit OwnFolders(std::initializer_list<const wchar_t*> aNames)
		: m_hDriveLock(CreateMutexW(nullptr, FALSE, L"OrvidTests.TopOfDriveC"))
	{
		if (m_hDriveLock != NULL)
			WaitForSingleObject(m_hDriveLock, 120000);

		const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
		std::string strTest = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();
		std::wstring strPath = L"C:\\" + std::wstring(strTest.begin(), strTest.end());

		Add(strPath);
		for (const wchar_t* pszName : aNames)
			Add(strPath += std::wstring(L"\\") + pszName);
	}

	~OwnFolders()
	{
		for (auto it = m_vPaths.rbegin(); it != m_vPaths.rend(); ++it)
			RemoveDirectoryW(it->c_str());

		if (m_hDriveLock != NULL)
		{
			ReleaseMutex(m_hDriveLock);
			CloseHandle(m_hDriveLock);
		}
	}

	// 0 is the top folder, the last one the innermost.
	const std::wstring& Path(size_t nLevel) const { return m_vPaths.at(nLevel); }
	const std::wstring& Innermost() const { return m_vPaths.back(); }

private:
	HANDLE                    m_hDriveLock;
	std::vector<std::wstring> m_vPaths;

	OwnFolders(const OwnFolders&) = delete;
	OwnFolders& operator=(const OwnFolders&) = delete;

	void Add(const std::wstring& strPath)
	{
		CreateDirectoryW(strPath.c_str(), nullptr);
		m_vPaths.push_back(strPath);
	}
};

class PathDialogsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(m_oApp.m_oFrame.Create());
		m_oApp.m_oFrame.Show();
	}

	// Opens the folder browser at strDir and confirms it once the browser shows strDir as the
	// status text (the path of its selection), or after the driver's time limit; the browser
	// must have started there and return it.
	void ExpectFolderBrowserAt(const std::wstring& strDir)
	{
		std::wstring strStatus;
		auto fnShowsDir = [&strStatus, &strDir](HWND hDialog)
		{
			std::pair<std::wstring*, const std::wstring*> oOut(&strStatus, &strDir);
			EnumChildWindows(hDialog, &FindStatusText, reinterpret_cast<LPARAM>(&oOut));
			return !strStatus.empty();
		};
		DialogDriver oDriver([](HWND hDialog) { Press(hDialog, IDOK); }, fnShowsDir);
		CPath strPath;

		ASSERT_TRUE(strPath.SelectFolder(m_oApp.m_oFrame, L"Pick a folder", strDir.c_str()));
		EXPECT_EQ(0, strPath.Compare(strDir.c_str(), true)) << strPath.c_str();
		EXPECT_EQ(0, _wcsicmp(strDir.c_str(), strStatus.c_str())) << strStatus;
	}

	TestApp<> m_oApp;
};

} // namespace

TEST_F(PathDialogsTest, CancelledPickDialogsReturnFalseAndKeepThePath)
{
	CPath strPath(L"C:\\unchanged.sql");

	{
		DialogDriver oDriver([](HWND hDialog) { Press(hDialog, IDCANCEL); });
		EXPECT_FALSE(strPath.Select(m_oApp.m_oFrame, CPath::OPEN_FILE, L"SQL files\0*.sql\0", L"sql",
			ScratchDir().c_str()));
		EXPECT_NE(static_cast<HWND>(NULL), oDriver.m_hDialog);
	}
	{
		DialogDriver oDriver([](HWND hDialog) { Press(hDialog, IDCANCEL); });
		EXPECT_FALSE(strPath.SelectFolder(m_oApp.m_oFrame, L"Pick a folder", ScratchDir().c_str()));
		EXPECT_NE(static_cast<HWND>(NULL), oDriver.m_hDialog);
	}

	{
		DialogDriver oDriver([](HWND hDialog) { Press(hDialog, IDCANCEL); });
		EXPECT_FALSE(strPath.SelectComputer(m_oApp.m_oFrame, L"Select the server."));
		EXPECT_NE(static_cast<HWND>(NULL), oDriver.m_hDialog);
	}

	EXPECT_STREQ(L"C:\\unchanged.sql", strPath.c_str());
}

TEST_F(PathDialogsTest, OpenDialogReturnsTheChosenFile)
{
	std::wstring strFile = MakeFile(L"chosen.sql");
	CPath strPath;
	std::wstring strTitle;

	DialogDriver oDriver([&strFile, &strTitle](HWND hDialog)
	{
		wchar_t szTitle[64] = L"";
		GetWindowTextW(hDialog, szTitle, 64);
		strTitle = szTitle;
		SendMessageW(hDialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(strFile.c_str()));
		Press(hDialog, IDOK);
	});

	ASSERT_TRUE(strPath.Select(m_oApp.m_oFrame, CPath::SELECT_FILE, L"All files\0*.*\0", nullptr,
		ScratchDir().c_str()));
	EXPECT_EQ(0, strPath.Compare(strFile.c_str(), true)) << strPath.c_str();
	EXPECT_EQ(L"Select", strTitle);
}

TEST_F(PathDialogsTest, FolderBrowserStartsAtTheGivenFolder)
{
	OwnFolders oFolders({ L"Start" });

	ExpectFolderBrowserAt(oFolders.Innermost());
}

// The first listing of a folder in a day (or since it changed) updates its access time, and the
// browser's own search for the start folder does that listing.
TEST_F(PathDialogsTest, FolderBrowserStartsInsideAFolderNotOpenedForAWeek)
{
	OwnFolders oFolders({ L"NotOpenedForAWeek", L"Inner" });
	ASSERT_TRUE(DateBack(oFolders.Path(1), 8, 7));

	ExpectFolderBrowserAt(oFolders.Innermost());
}

TEST_F(PathDialogsTest, MultiSelectionGivesOneFileOrEachFileOfTheFolder)
{
	std::wstring strOne = MakeFile(L"one.txt");
	MakeFile(L"two.txt");

	CStrArray astrFiles;
	{
		DialogDriver oDriver([&strOne](HWND hDialog)
		{
			SendMessageW(hDialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(strOne.c_str()));
			Press(hDialog, IDOK);
		});
		ASSERT_TRUE(CPath::SelectFiles(m_oApp.m_oFrame, L"Text\0*.txt\0", L"txt", ScratchDir().c_str(), astrFiles));
	}
	ASSERT_EQ(1u, astrFiles.Size());
	EXPECT_EQ(0, astrFiles[0].Compare(strOne.c_str(), true)) << astrFiles[0].c_str();

	CStrArray astrTwo;
	{
		DialogDriver oDriver([](HWND hDialog)
		{
			SendMessageW(hDialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(L"\"one.txt\" \"two.txt\""));
			Press(hDialog, IDOK);
		});
		ASSERT_TRUE(CPath::SelectFiles(m_oApp.m_oFrame, L"Text\0*.txt\0", L"txt", ScratchDir().c_str(), astrTwo));
	}
	ASSERT_EQ(2u, astrTwo.Size());
	EXPECT_EQ(0, astrTwo[0].Compare((ScratchDir() + L"\\one.txt").c_str(), true)) << astrTwo[0].c_str();
	EXPECT_EQ(0, astrTwo[1].Compare((ScratchDir() + L"\\two.txt").c_str(), true)) << astrTwo[1].c_str();
}
