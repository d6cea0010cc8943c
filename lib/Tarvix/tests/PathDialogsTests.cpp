#include "WindowTestSupport.hpp"
#include <Tarvix/Path.hpp>
#include <Tarvix/StrArray.hpp>
#include <gtest/gtest.h>
#include <commdlg.h>
#include <dlgs.h>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace TarvixTest;

namespace
{

// Drives the next system dialog that activates: once it has settled (a timer inside its own
// loop), the action runs on it.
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
				SetTimer(NULL, 0, 100, &DialogDriver::Act);
			}
		});
	}

	~DialogDriver() { s_pThis = nullptr; }

	HWND m_hDialog = NULL;

private:
	BoxCatcher                m_oCatcher;
	std::function<void(HWND)> m_fnAction;
	std::function<bool(HWND)> m_fnReady;
	int                       m_nTicks = 0;

	static DialogDriver* s_pThis;

	static void CALLBACK Act(HWND, UINT, UINT_PTR nTimerID, DWORD)
	{
		if ( (s_pThis != nullptr) && IsWindow(s_pThis->m_hDialog) )
		{
			bool bReady = !s_pThis->m_fnReady || s_pThis->m_fnReady(s_pThis->m_hDialog);
			if ( !bReady && (++s_pThis->m_nTicks < 200) )
				return;
			KillTimer(NULL, nTimerID);
			s_pThis->m_fnAction(s_pThis->m_hDialog);
			return;
		}
		KillTimer(NULL, nTimerID);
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
	std::pair<std::wstring*, std::wstring*>& rOut =
		*reinterpret_cast<std::pair<std::wstring*, std::wstring*>*>(lParam);
	if (_wcsicmp(szText, rOut.second->c_str()) == 0)
		*rOut.first = szText;
	return TRUE;
}

class PathDialogsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(m_oApp.m_oFrame.Create());
		m_oApp.m_oFrame.Show();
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
	CPath strPath;
	std::wstring strDir = ScratchDir();

	std::wstring strStatus;

	// The selection's path is shown as the status text once the browser has selected it.
	auto fnFindStatus = [&strStatus, &strDir](HWND hDialog)
	{
		std::pair<std::wstring*, std::wstring*> oOut(&strStatus, &strDir);
		EnumChildWindows(hDialog, &FindStatusText, reinterpret_cast<LPARAM>(&oOut));
		return !strStatus.empty();
	};
	DialogDriver oDriver([](HWND hDialog) { Press(hDialog, IDOK); }, fnFindStatus);

	ASSERT_TRUE(strPath.SelectFolder(m_oApp.m_oFrame, L"Pick a folder", strDir.c_str()));
	EXPECT_EQ(0, strPath.Compare(strDir.c_str(), true)) << strPath.c_str();
	EXPECT_EQ(0, _wcsicmp(strDir.c_str(), strStatus.c_str())) << strStatus;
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
