// The command table: which handler runs, images, hints and tool tips, UI updates.
#include "ControlsTestUtils.hpp"
#include <Tarvix/ScreenDC.hpp>

using namespace ControlsTest;

namespace
{

const CMD s_aRangeTable[] =
{
	CMD_RANGE_ENTRY(104, 108, &CTestCmds::OnRange, nullptr, -1),
	CMD_ENTRY(101, &CTestCmds::OnConnect, &CTestCmds::OnUISecond, 7),
	CMD_ENTRY(101, &CTestCmds::OnSecond, &CTestCmds::OnUIFirst, 8),   // never reached by 101
	CMD_RANGE_ENTRY(100, 199, &CTestCmds::OnRange, nullptr, 9),         // the rest of 100-199
	END_CMD_TABLE
};

} // namespace

TEST_F(CControlsTest, executeRunsTheFirstEntryCoveringTheCommand)
{
	m_oCmds.SetTable(s_aRangeTable);

	const struct { UINT iCmdID; const wchar_t* pszRun; int nBmpIndex; } aCases[] =
	{
		{ 106, L"range:106", -1 }, { 104, L"range:104", -1 }, { 108, L"range:108", -1 },
		{ 101, L"connect", 7 }, { 109, L"range:109", 9 }, { 100, L"range:100", 9 },
		{ 200, nullptr, -1 }, { 0, nullptr, -1 }, { 0xFFFFFFFF, nullptr, -1 },
	};

	for (const auto& rCase : aCases)
	{
		m_oCmds.m_vRuns.clear();
		m_oCmds.Execute(rCase.iCmdID);

		if (rCase.pszRun == nullptr)
			EXPECT_TRUE(m_oCmds.m_vRuns.empty()) << rCase.iCmdID;
		else
			EXPECT_EQ(std::vector<std::wstring>{ rCase.pszRun }, m_oCmds.m_vRuns) << rCase.iCmdID;

		EXPECT_EQ(rCase.nBmpIndex, m_oCmds.CmdBmpIndex(rCase.iCmdID)) << rCase.iCmdID;
	}

	// No table: nothing runs and there are no images.
	m_oCmds.SetTable(nullptr);
	m_oCmds.m_vRuns.clear();
	m_oCmds.Execute(101);
	m_oCmds.UpdateUI();
	EXPECT_TRUE(m_oCmds.m_vRuns.empty());
	EXPECT_EQ(-1, m_oCmds.CmdBmpIndex(101));
}

TEST_F(CControlsTest, updateUICallsEveryUIHandlerInTableOrder)
{
	m_oCmds.UpdateUI();
	EXPECT_EQ((std::vector<std::wstring>{ L"ui1", L"ui2" }), m_oCmds.m_vRuns);

	m_oCmds.m_vRuns.clear();
	m_oCmds.SetTable(s_aRangeTable);
	m_oCmds.UpdateUI();
	EXPECT_EQ((std::vector<std::wstring>{ L"ui2", L"ui1" }), m_oCmds.m_vRuns);
}

TEST_F(CControlsTest, hintIsTheTextBeforeTheLineFeedAndToolTipTheTextAfter)
{
	const struct { UINT iCmdID; const wchar_t* pszHint; const wchar_t* pszToolTip; } aCases[] =
	{
		{ ID_CMD_EXECUTE,    L"Execute the current query", L"Execute Query" },
		{ ID_CMD_CONNECT,    L"Connect to a database", L"Connect" },
		{ ID_CMD_DISCONNECT, L"Disconnect from the current database", L"" },
		{ 3999,              L"", L"" },  // no string at all
	};

	for (const auto& rCase : aCases)
	{
		EXPECT_STREQ(rCase.pszHint, m_oCmds.CmdHintStr(rCase.iCmdID).c_str()) << rCase.iCmdID;
		EXPECT_STREQ(rCase.pszToolTip, m_oCmds.CmdToolTipStr(rCase.iCmdID).c_str()) << rCase.iCmdID;
	}

	EXPECT_EQ(100u, m_oCmds.CmdHintID(100));
}

TEST_F(CControlsTest, commandsSentToAWindowRunThroughTheApplicationsTable)
{
	m_oHost.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_EXECUTE, 0), 0);
	m_oHost.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_EXIT, 0), 0);  // not in the table
	m_oHost.PostMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_CONNECT, 1), 0);  // as from an accelerator
	Pump(m_oApp);

	EXPECT_EQ((std::vector<std::wstring>{ L"execute", L"connect" }), m_oCmds.m_vRuns);
}

TEST_F(CControlsTest, programmingErrorsAreReportedAndDoNoHarm)
{
	// Diagnostic builds report each broken precondition; release builds only carry on.
#ifdef _DEBUG
	const int nReport = 1;
#else
	const int nReport = 0;
#endif

	m_oCmds.m_oCmdBitmaps.LoadRsc(IDB_CTRL_STRIP);

	// A second load of the strip keeps the first.
	HBITMAP hEnabled = m_oCmds.m_oCmdBitmaps.Enabled().Handle();
	m_oCmds.m_oCmdBitmaps.LoadRsc(IDB_CTRL_STRIP);
	EXPECT_GE(CReportCatcher::s_nReports, nReport);
	EXPECT_EQ(3, m_oCmds.m_oCmdBitmaps.ImageCount());
	CReportCatcher::s_nReports = 0;

	// Drawing a command that has no image (or no entry) draws nothing.
	HDC hScreen = ::GetDC(NULL);
	HDC hMem = ::CreateCompatibleDC(hScreen);
	HBITMAP hTarget = ::CreateCompatibleBitmap(hScreen, 24, 24);
	HGDIOBJ hOld = ::SelectObject(hMem, hTarget);
	::SetPixel(hMem, 4, 4, RGB(0, 255, 0));
	const COLORREF crBefore = ::GetPixel(hMem, 4, 4);

	{
		CScreenDC oDC(hMem);
		m_oCmds.DrawCmd(3999, oDC, CRect(0, 0, 24, 24), true);
		EXPECT_EQ(nReport, CReportCatcher::s_nReports);
		m_oCmds.m_oCmdBitmaps.DrawCmd(3, oDC, CRect(0, 0, 24, 24), true);  // beyond the strip
		EXPECT_EQ(2 * nReport, CReportCatcher::s_nReports);
		m_oCmds.DrawCmd(ID_CMD_CONNECT, oDC, CRect(0, 0, 24, 24), true);
		EXPECT_EQ(2 * nReport, CReportCatcher::s_nReports);
	}

	EXPECT_NE(crBefore, ::GetPixel(hMem, 4, 4));  // the real image was drawn last
	EXPECT_EQ(hEnabled, m_oCmds.m_oCmdBitmaps.Enabled().Handle());

	::SelectObject(hMem, hOld);
	::DeleteObject(hTarget);
	::DeleteDC(hMem);
	::ReleaseDC(NULL, hScreen);

	CReportCatcher::s_nReports = 0;
}
