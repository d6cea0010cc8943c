#pragma once
// Helpers of the control and bar tests: an application with a frame (never created) and a
// recording command table, a visible top-level host window for created controls, a modeless
// dialog with one control of each kind attached from its control table, and message pumping.

#include <Tarvix/App.hpp>
#include <Tarvix/Button.hpp>
#include <Tarvix/CheckBox.hpp>
#include <Tarvix/CmdControl.hpp>
#include <Tarvix/ComboBox.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/Label.hpp>
#include <Tarvix/ListBox.hpp>
#include <Tarvix/ListView.hpp>
#include <Tarvix/TabWndHost.hpp>
#include <Tarvix/URLLabel.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/PopupWnd.hpp>
#include <Tarvix/WndMap.hpp>
#include <Tarvix/tests/ControlsTestsRes.hpp>
#include <Core/Debug.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>

namespace ControlsTest
{

// A command table that records what runs: "name" or "name:id".
class CTestCmds : public CCmdControl
{
public:
	CTestCmds() { m_pCmdTable = s_aTable; }

	void SetTable(const CMD* pTable) { m_pCmdTable = pTable; }

	void OnConnect() { m_vRuns.push_back(L"connect"); }
	void OnDisconnect() { m_vRuns.push_back(L"disconnect"); }
	void OnExecute() { m_vRuns.push_back(L"execute"); }
	void OnRange(UINT iCmdID) { m_vRuns.push_back(L"range:" + std::to_wstring(iCmdID)); }
	void OnSecond() { m_vRuns.push_back(L"second"); }
	// Greys the main window's second menu-bar item while it is off.
	void OnUIFirst()
	{
		m_vRuns.push_back(L"ui1");

		if (CApp::This().m_rMainWnd.Menu() != nullptr)
			::EnableMenuItem(CApp::This().m_rMainWnd.Menu()->Handle(), 1,
				MF_BYPOSITION | (m_bSecondBarItem ? MF_ENABLED : MF_GRAYED));
	}
	// Enables Disconnect in the main window's menu while connected.
	void OnUISecond()
	{
		m_vRuns.push_back(L"ui2");

		if (CApp::This().m_rMainWnd.Menu() != nullptr)
			CApp::This().m_rMainWnd.Menu()->EnableCmd(ID_CMD_DISCONNECT, m_bConnected);
	}

	bool m_bConnected = true;
	bool m_bSecondBarItem = true;

	std::vector<std::wstring> m_vRuns;

	static const CMD s_aTable[];
};

inline const CMD CTestCmds::s_aTable[] =
{
	CMD_ENTRY(ID_CMD_CONNECT,    &CTestCmds::OnConnect,    &CTestCmds::OnUIFirst,  0),
	CMD_ENTRY(ID_CMD_DISCONNECT, &CTestCmds::OnDisconnect, nullptr,                1),
	CMD_ENTRY(ID_CMD_EXECUTE,    &CTestCmds::OnExecute,    &CTestCmds::OnUISecond, 2),
	END_CMD_TABLE
};

class CTestApp : public CApp
{
public:
	CTestApp(CFrameWnd& rFrame, CCmdControl& rCmds)
		: CApp(rFrame, rCmds)
	{
		m_Module.SetHandle(::GetModuleHandleW(nullptr));
		m_strTitle = L"Controls Test";
	}
};

// A visible top-level window that records the control messages it receives (after reflection).
class CHostWnd : public CPopupWnd
{
public:
	~CHostWnd()
	{
		if (m_hWnd != NULL)
			Destroy();
	}

	bool Create()
	{
		return CPopupWnd::Create();
	}

	void GetClassParams(WNDCLASSW& rParams) override
	{
		CPopupWnd::GetClassParams(rParams);
		rParams.lpszClassName = L"ControlsTestHost";
	}

	void GetCreateParams(WNDCREATE& rParams) override
	{
		CPopupWnd::GetCreateParams(rParams);
		rParams.pszClassName = L"ControlsTestHost";
		rParams.pszTitle     = L"Controls Test Host";
		rParams.dwStyle      = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
		rParams.rcPos        = CRect(0, 0, 700, 500);
	}

	void OnCtlMsg(UINT iID, UINT iCode, HWND hControl) override
	{
		CPopupWnd::OnCtlMsg(iID, iCode, hControl);
		m_vCtlMsgs.push_back(std::make_pair(iID, iCode));
	}

	std::vector<std::pair<UINT, UINT>> m_vCtlMsgs;
};

// Handles every message waiting (through the main thread's filters), for at least nMilliseconds.
inline void Pump(CApp& rApp, DWORD nMilliseconds = 0)
{
	const DWORD dwStart = ::GetTickCount();

	do
	{
		rApp.m_MainThread.ProcessMsgQueue(true);

		if (nMilliseconds != 0)
			::Sleep(5);
	}
	while (::GetTickCount() - dwStart < nMilliseconds);
}

// The colour the screen gives a colour (the display may have fewer bits per pixel).
inline COLORREF ScreenColour(COLORREF crColour)
{
	HDC hScreen = ::GetDC(NULL);
	HDC hMem    = ::CreateCompatibleDC(hScreen);
	HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 1, 1);
	HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);

	::SetPixel(hMem, 0, 0, crColour);
	const COLORREF crResult = ::GetPixel(hMem, 0, 0);

	::SelectObject(hMem, hOld);
	::DeleteObject(hBitmap);
	::DeleteDC(hMem);
	::ReleaseDC(NULL, hScreen);

	return crResult;
}

// Reads pixels of a bitmap that is not selected anywhere.
class CPixelReader
{
public:
	explicit CPixelReader(HBITMAP hBitmap)
	{
		HDC hScreen = ::GetDC(NULL);
		m_hDC = ::CreateCompatibleDC(hScreen);
		::ReleaseDC(NULL, hScreen);
		m_hOld = ::SelectObject(m_hDC, hBitmap);
	}

	~CPixelReader()
	{
		::SelectObject(m_hDC, m_hOld);
		::DeleteDC(m_hDC);
	}

	COLORREF operator()(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

private:
	HDC     m_hDC;
	HGDIOBJ m_hOld;
};

// Failed assertions are recorded, not shown.
class CReportCatcher
{
public:
	CReportCatcher() { s_nReports = 0; m_pfnPrevious = Core::SetReportHook(&CReportCatcher::Hook); }
	~CReportCatcher() { Core::SetReportHook(m_pfnPrevious); }

	static int s_nReports;
	static std::string s_strLast;

private:
	Core::ReportHook m_pfnPrevious;

	static bool Hook(int /*nType*/, char* pszMessage, int* pnReturnValue)
	{
		++s_nReports;
		s_strLast = (pszMessage != nullptr) ? pszMessage : "";
		*pnReturnValue = 0;
		return true;
	}
};

inline int CReportCatcher::s_nReports = 0;
inline std::string CReportCatcher::s_strLast;

// Controls that record what reaches them.
class CRecordingListBox : public CListBox
{
public:
	void OnSelChange() override { ++m_nSelChanges; }
	int m_nSelChanges = 0;
};

class CRecordingButton : public CButton
{
public:
	void OnReflectedCtlMsg(UINT iCode) override { m_vCodes.push_back(iCode); }
	using CButton::OnReflectedCtlMsg;
	std::vector<UINT> m_vCodes;
};

class CRecordingURLLabel : public CURLLabel
{
public:
	void OnClick() override { m_vOpened.push_back(Address().c_str()); }
	std::vector<std::wstring> m_vOpened;
};

// The modeless test dialog with one control of each kind, attached from its control table.
class CCtrlDialog : public CDialog
{
public:
	CCtrlDialog()
		: CDialog(IDD_CTRL_DIALOG)
	{
		const CTRL aCtrls[] =
		{
			{ IDC_CTRL_EDIT,     &m_oEdit     },
			{ IDC_CTRL_COMBO,    &m_oCombo    },
			{ IDC_CTRL_LIST,     &m_oList     },
			{ IDC_CTRL_BUTTON,   &m_oButton   },
			{ IDC_CTRL_CHECK,    &m_oCheck    },
			{ IDC_CTRL_LABEL,    &m_oLabel    },
			{ IDC_CTRL_URL,      &m_oURL      },
			{ IDC_CTRL_LISTVIEW, &m_oListView },
			{ IDC_CTRL_TABS,     &m_oTabs     },
			{ IDC_CTRL_PAGE1,    &m_oPage1    },
			{ IDC_CTRL_PAGE2,    &m_oPage2    },
			{ 0,                 nullptr      }
		};

		DefineCtrlTable(aCtrls);
	}

	~CCtrlDialog()
	{
		if (m_hWnd != NULL)
			Destroy();
	}

	CEditBox           m_oEdit;
	CComboBox          m_oCombo;
	CRecordingListBox  m_oList;
	CRecordingButton   m_oButton;
	CCheckBox          m_oCheck;
	CLabel             m_oLabel;
	CRecordingURLLabel m_oURL;
	CListView          m_oListView;
	CTabWndHost        m_oTabs;
	CEditBox           m_oPage1;
	CListBox           m_oPage2;
};

// The application (main window never created, command table recording) and a host window.
class CControlsTest : public ::testing::Test
{
protected:
	CControlsTest()
		: m_oReports(), m_oApp(m_oFrame, m_oCmds), m_oFrame(IDI_CTRL_ICON)
	{
	}

	void SetUp() override
	{
		INITCOMMONCONTROLSEX oInit = { sizeof(oInit), ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES
			| ICC_BAR_CLASSES };
		::InitCommonControlsEx(&oInit);

		ASSERT_TRUE(m_oHost.Create());
	}

	void TearDown() override
	{
		if (m_oHost.Exists())
			m_oHost.Destroy();

		if (m_oFrame.Exists())
			m_oFrame.Destroy();

		Pump(m_oApp);

		// Normal use trips no precondition (tests of preconditions reset the count).
		EXPECT_EQ(0, CReportCatcher::s_nReports) << CReportCatcher::s_strLast;
	}

	CReportCatcher m_oReports;
	CTestApp   m_oApp;
	CFrameWnd  m_oFrame;
	CTestCmds  m_oCmds;
	CHostWnd   m_oHost;
};

// The same with the test dialog created over the host.
class CDialogTest : public CControlsTest
{
protected:
	void SetUp() override
	{
		CControlsTest::SetUp();
		ASSERT_TRUE(m_oDlg.Create(m_oHost));
	}

	void TearDown() override
	{
		if (m_oDlg.Exists())
			m_oDlg.Destroy();

		CControlsTest::TearDown();
	}

	CCtrlDialog m_oDlg;
};

} // namespace ControlsTest
