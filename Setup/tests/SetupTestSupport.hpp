#pragma once
// Helpers of the installer's tests: the options dialog worked as the user works it, a run of the
// installer, setup scripts, and the fixture that gives each test its own folder.

#include "OwnShellFolders.hpp"
#include "SetupWatcher.hpp"
#include "ShellLinks.hpp"
#include "TestFiles.hpp"
#include "../SetupApp.hpp"
#include "../SetupRsc.hpp"
#include <Tarvix/tests/ConfigTestUtils.hpp>
#include <Tarvix/tests/WindowTestSupport.hpp>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace SetupTest
{

using ConfigTest::ScratchDir;
using ConfigTest::TestName;

// The options dialog's controls as the user works them.
inline HWND Control(int nID) { return ::GetDlgItem(App.m_oAppWnd.m_oAppDlg.Handle(), nID); }
inline void Click(int nID) { ::SendMessageW(Control(nID), BM_CLICK, 0, 0); }
inline bool IsChecked(int nID) { return ::SendMessageW(Control(nID), BM_GETCHECK, 0, 0) == BST_CHECKED; }
inline bool IsEnabled(int nID) { return ::IsWindowEnabled(Control(nID)) != FALSE; }
inline void SetChecked(int nID, bool bChecked) { if (IsChecked(nID) != bChecked) Click(nID); }
inline void SetText(int nID, const std::wstring& str) { ::SetWindowTextW(Control(nID), str.c_str()); }
inline std::wstring TextOf(int nID)
{
	wchar_t szText[1024] = L"";
	::GetWindowTextW(Control(nID), szText, 1024);
	return szText;
}
inline std::vector<std::wstring> ComboItems(int nID)
{
	std::vector<std::wstring> vItems;
	const int nCount = static_cast<int>(::SendMessageW(Control(nID), CB_GETCOUNT, 0, 0));
	for (int i = 0; i < nCount; ++i)
	{
		wchar_t szItem[MAX_PATH + 1] = L"";
		::SendMessageW(Control(nID), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szItem));
		vItems.push_back(szItem);
	}
	return vItems;
}

// Starts the installer on a script as the program does, lets fnChoose work the options dialog,
// presses the button (Install unless another is given) and runs the message loop until the
// program ends. Returns whether start-up succeeded.
inline bool RunSetup(const std::wstring& strScript, std::function<void()> fnChoose = nullptr,
                     int nButton = IDC_INSTALL)
{
	App.m_oScript = CIniFile(strScript.c_str());

	if (!App.OnOpen())
		return false;

	if (fnChoose)
		fnChoose();

	::PostMessageW(Control(nButton), BM_CLICK, 0, 0);
	App.Run();

	return true;
}

// A setup script: the [Version] and [Main] entries and the three lists, as lines of the file.
struct Script
{
	std::string              m_strVersion = "1.2";
	std::vector<std::string> m_vMain = { "Title=Widget Setup", "Product=Widget" };
	std::vector<std::string> m_vFiles;
	std::vector<std::string> m_vShortcuts;
	std::vector<std::string> m_vDeskIcons;
	std::string              m_strExtra;	// raw lines at the end

	std::string Text() const
	{
		std::string str = "[Version]\r\nVersion=" + m_strVersion + "\r\n\r\n[Main]\r\n";
		for (const std::string& strLine : m_vMain)
			str += strLine + "\r\n";
		str += List("File", m_vFiles) + List("Shortcut", m_vShortcuts) + List("DeskIcon", m_vDeskIcons);
		return str + m_strExtra;
	}

	static std::string List(const std::string& strItem, const std::vector<std::string>& vItems)
	{
		if (vItems.empty())
			return std::string();
		std::string str = "\r\n[" + strItem + "s]\r\nCount=" + std::to_string(vItems.size()) + "\r\n";
		for (size_t i = 0; i < vItems.size(); ++i)
			str += strItem + "[" + std::to_string(i) + "]=" + vItems[i] + "\r\n";
		return str;
	}
};

// A test's own folder in the scratch space (deleted before and after), holding its installation
// set ("set", with the script Setup.ini) and the place it installs to ("Program Files\Widget").
// Every test checks that nothing tripped a precondition and that the installer's windows are gone.
class SetupTestBase : public ::testing::Test
{
protected:
	SetupTestBase()
		: m_strRoot(ScratchDir() + L"\\Setup-" + TestName()),
		  m_strSet(m_strRoot + L"\\set"),
		  m_strTarget(m_strRoot + L"\\Program Files\\Widget")
	{
	}

	void SetUp() override
	{
		RemoveTree(m_strRoot);
		MakeFolder(m_strSet);
	}

	void TearDown() override
	{
		if (App.m_oAppWnd.Exists())
			App.m_oAppWnd.Destroy();
		TarvixTest::PumpMessages();

		m_pShell.reset();
		RemoveTree(m_strRoot);

		EXPECT_TRUE(m_oReports.m_vReports.empty())
			<< (m_oReports.m_vReports.empty() ? std::string() : m_oReports.m_vReports.front());
	}

	// The test's own desktop and Programs folders, until the test ends.
	OwnShellFolders& UseOwnShellFolders()
	{
		if (!m_pShell)
			m_pShell.reset(new OwnShellFolders(m_strRoot + L"\\shell"));
		return *m_pShell;
	}

	// A file of the installation set.
	std::wstring AddFile(const std::wstring& strName, const std::string& strBytes)
	{
		const std::wstring strPath = m_strSet + L"\\" + strName;
		WriteBytes(strPath, strBytes);
		return strPath;
	}

	std::wstring WriteScript(const Script& oScript)
	{
		WriteBytes(ScriptPath(), oScript.Text());
		return ScriptPath();
	}

	std::wstring ScriptPath() const { return m_strSet + L"\\Setup.ini"; }
	std::wstring SetFile(const std::wstring& strName) const { return m_strSet + L"\\" + strName; }
	std::wstring Installed(const std::wstring& strName) const { return m_strTarget + L"\\" + strName; }

	// Options that install into the test's target folder and nothing more.
	std::function<void()> IntoTarget(std::function<void()> fnMore = nullptr) const
	{
		const std::wstring strTarget = m_strTarget;
		return [strTarget, fnMore]()
		{
			SetText(IDC_FOLDER, strTarget);
			if (fnMore)
				fnMore();
		};
	}

	TarvixTest::ReportCatcher     m_oReports;
	std::wstring                  m_strRoot;
	std::wstring                  m_strSet;
	std::wstring                  m_strTarget;
	std::unique_ptr<OwnShellFolders> m_pShell;
};

// The system's shared icons, as a message box shows them.
inline HICON ErrorIcon() { return ::LoadIconW(NULL, IDI_HAND); }
inline HICON InfoIcon() { return ::LoadIconW(NULL, IDI_ASTERISK); }
inline HICON WarningIcon() { return ::LoadIconW(NULL, IDI_EXCLAMATION); }

} // namespace SetupTest
