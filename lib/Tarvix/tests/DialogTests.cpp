/*
 * Tests how CDialog runs, resizes, paints its grip and reports failures, using real dialogs made
 * over a frame window. ScriptedDlg stands in for a program's dialog: its overrides write their
 * names to the shared log s_vCalls, and its callbacks let a test act from inside RunModal, which
 * does not return until the dialog ends. A modal test therefore sets the callbacks first, has one
 * of them post the closing command, and compares the log afterwards. Modeless tests call Create,
 * act on the window directly and finish with Destroy.
 */
#include "WindowTestSupport.hpp"
#include <Tarvix/Dialog.hpp>
#include <Tarvix/ListBox.hpp>
#include <Tarvix/WndMap.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace TarvixTest;

namespace
{

// One log for the whole program, in call order. The fixture empties it before each test, and a
// test empties it again where earlier entries would get in the way of its comparison.
std::vector<std::wstring> s_vCalls;

void Record(const std::wstring& str) { s_vCalls.push_back(str); }

// A dialog scripted by posted application messages, so a modal run can be driven from inside.
class ScriptedDlg : public CDialog
{
public:
	enum { WM_STEP = WM_APP + 1 };

	// A derived class with a gravity table of its own must pass false for bGravities, because
	// defining the gravities a second time is reported as a broken precondition.
	explicit ScriptedDlg(bool bGravities, int iRscID = IDD_TEST_DIALOG) : CDialog(iRscID)
	{
		m_pCtlMsgTable = s_aTable;

		if (bGravities)
			DefineGravityTable(s_aGravities);
	}

	// These are the answers OnOk and OnCancel give. In a modal run, false refuses to close and the
	// command then goes on to the normal dispatch.
	bool m_bAllowOk = true;
	bool m_bAllowCancel = true;
	bool m_bThrowInInit = false;
	std::function<void(ScriptedDlg&)> m_fnInit;
	std::function<void(ScriptedDlg&, WPARAM)> m_fnStep;
	// Kept because the window no longer exists once RunModal returns, so its place has to be noted
	// while it is open.
	CRect m_rcAtInit;

	void OnInitDialog() override
	{
		Record(L"OnInitDialog");
		m_rcAtInit = WindowRect();

		// Thrown before m_fnInit is called, so a test that sets m_bThrowInInit cannot close the
		// dialog from m_fnInit.
		if (m_bThrowInInit)
			throw Core::Exception(L"Init failed");
		if (m_fnInit)
			m_fnInit(*this);
	}

	bool OnOk() override { Record(L"OnOk"); return m_bAllowOk; }
	bool OnCancel() override { Record(L"OnCancel"); return m_bAllowCancel; }
	void OnCommand(UINT iCmdID) override { Record(Core::Fmt(L"OnCommand %u", iCmdID)); }
	void OnPress() { Record(L"table OK clicked"); }

	void OnAppMsg(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/) override
	{
		if ( (uMsg == WM_STEP) && m_fnStep )
			m_fnStep(*this, wParam);
	}

	// Posts rather than sends, so a command posted from OnInitDialog waits in the queue until the
	// dialog's message loop fetches it, in the order of posting.
	void Post(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) { PostMessage(uMsg, wParam, lParam); }

	using CDialog::DefineCtrlTable;
	using CDialog::DefineGravityTable;

	static const CTRLMSG s_aTable[];
	static const GRAVITY s_aGravities[];
};

const CTRLMSG ScriptedDlg::s_aTable[] =
{
	CMD_CTRLMSG(IDOK, BN_CLICKED, ScriptedDlg::OnPress),
	END_CTRLMSG_TABLE
};

// The four edges of a row tell which dialog edge the control's left, top, right and bottom sides
// follow. The list keeps its left and top while its right and bottom move, so it stretches. The
// test button follows the bottom right corner without changing size, and OK only moves sideways.
// IDCANCEL is left out on purpose as the control that must stay put, and the row with ID 0 ends
// the table.
const CDialog::GRAVITY ScriptedDlg::s_aGravities[] =
{
	{ IDC_TEST_LIST,   NULL, CDialog::LEFT_EDGE,  CDialog::TOP_EDGE,    CDialog::RIGHT_EDGE, CDialog::BOTTOM_EDGE, CRect() },
	{ IDC_TEST_BUTTON, NULL, CDialog::RIGHT_EDGE, CDialog::BOTTOM_EDGE, CDialog::RIGHT_EDGE, CDialog::BOTTOM_EDGE, CRect() },
	{ IDOK,            NULL, CDialog::RIGHT_EDGE, CDialog::TOP_EDGE,    CDialog::RIGHT_EDGE, CDialog::TOP_EDGE,    CRect() },
	{ 0,               NULL, 0, 0, 0, 0, CRect() },
};

CRect ChildRect(const CDialog& rDialog, int iID)
{
	// The result is in the dialog's client coordinates, so it changes only when the control moves
	// within the dialog, not when the dialog itself moves.
	CRect rc;
	GetWindowRect(GetDlgItem(rDialog.m_hWnd, iID), &rc);
	MapWindowPoints(NULL, rDialog.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
	return rc;
}

// Grows (or shrinks) the dialog's client area by dx, dy.
void GrowClient(CDialog& rDialog, int dx, int dy)
{
	// The change is added to the outer size. The client area grows by the same amount as long as
	// the frame keeps its thickness, which the resizing test asserts before it looks at the
	// controls.
	CRect rcWindow = rDialog.WindowRect();
	SetWindowPos(rDialog.m_hWnd, NULL, 0, 0, rcWindow.Width() + dx, rcWindow.Height() + dy,
		SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each side has its own offset: (40, 0, 40, 0) shifts a rectangle 40 to the right, while (0, 0,
// 40, 30) makes it 40 wider and 30 higher.
CRect Moved(CRect rc, int dl, int dt, int dr, int db)
{
	rc.left += dl; rc.top += dt; rc.right += dr; rc.bottom += db;
	return rc;
}

class DialogTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		s_vCalls.clear();
		// A fatal failure in SetUp keeps the test body from running, so the tests can count on
		// having a parent window.
		ASSERT_TRUE(m_oApp.m_oFrame.Create());
		m_oApp.m_oFrame.Move(100, 100, 600, 500);
		m_oApp.m_oFrame.Show();
	}

	TestApp<> m_oApp;
};

} // namespace

TEST_F(DialogTest, ModalOkEndsWithOneAfterOnOkAndIsCentredOverItsParent)
{
	ScriptedDlg oDialog(false);
	oDialog.m_fnInit = [](ScriptedDlg& r) { r.Post(WM_COMMAND, IDOK); };

	EXPECT_EQ(IDOK, oDialog.RunModal(m_oApp.m_oFrame));

	const std::vector<std::wstring> vExpected = { L"OnInitDialog", L"OnOk" };
	EXPECT_EQ(vExpected, s_vCalls);
	EXPECT_FALSE(oDialog.Exists());
	EXPECT_EQ(nullptr, CWndMap::This().Find(reinterpret_cast<HWND>(1)));

	CRect rcParent = m_oApp.m_oFrame.WindowRect();
	CRect rcDialog = oDialog.m_rcAtInit;
	// With the parent at 100 and 600 wide, a dialog 300 wide would have to start at 100 + (600 -
	// 300) / 2 = 250.
	EXPECT_EQ(rcParent.left + (rcParent.Width() - rcDialog.Width()) / 2, rcDialog.left);
	EXPECT_EQ(rcParent.top + (rcParent.Height() - rcDialog.Height()) / 2, rcDialog.top);
}

TEST_F(DialogTest, CancelRefusedKeepsTheModalDialogOpenUntilAllowed)
{
	ScriptedDlg oDialog(false);
	oDialog.m_bAllowCancel = false;
	oDialog.m_fnInit = [](ScriptedDlg& r)
	{
		r.Post(WM_COMMAND, IDCANCEL);                                     // the Cancel button
		// The key goes to a control inside the dialog, as it does when the user presses Esc there,
		// and the dialog's keyboard handling turns it into an IDCANCEL command.
		PostMessageW(GetDlgItem(r.m_hWnd, IDC_TEST_LIST), WM_KEYDOWN, VK_ESCAPE, 0x00010001);  // Esc
		// Posted last, so the step runs after both refusals and can tell whether the dialog
		// outlived them.
		r.Post(ScriptedDlg::WM_STEP);
	};
	oDialog.m_fnStep = [](ScriptedDlg& r, WPARAM)
	{
		Record(IsWindow(r.m_hWnd) ? L"still open" : L"closed");
		r.m_bAllowCancel = true;
		r.Post(WM_COMMAND, IDCANCEL);
	};

	EXPECT_EQ(IDCANCEL, oDialog.RunModal(m_oApp.m_oFrame));

	// Each refused request went on to the normal dispatch: the posted command (no control window)
	// to OnCommand, the Esc key's (from the Cancel button) to the control-message table.
	const std::vector<std::wstring> vExpected =
	{
		L"OnInitDialog", L"OnCancel", L"OnCommand 2", L"OnCancel", L"still open", L"OnCancel",
	};
	// IDCANCEL is 2, hence "OnCommand 2". The refused Esc leaves no entry after its OnCancel
	// because s_aTable has a row for IDOK only. The last OnCancel is allowed, so nothing is
	// dispatched after it.
	EXPECT_EQ(vExpected, s_vCalls);
}

TEST_F(DialogTest, ModelessDialogDoesNotEndOnOk)
{
	ScriptedDlg oDialog(false);

	ASSERT_TRUE(oDialog.Create(m_oApp.m_oFrame));
	EXPECT_FALSE(oDialog.IsModal());
	EXPECT_FALSE(oDialog.IsChild());

	// Drops the OnInitDialog entry that Create has just logged.
	s_vCalls.clear();
	// The first command carries no control window and so reaches OnCommand; the second names the
	// OK button and so reaches the control-message table. Neither may call OnOk, which would show
	// up in the log.
	oDialog.SendMessage(WM_COMMAND, IDOK);
	oDialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
		reinterpret_cast<LPARAM>(GetDlgItem(oDialog.m_hWnd, IDOK)));

	const std::vector<std::wstring> vExpected = { L"OnCommand 1", L"table OK clicked" };
	EXPECT_EQ(vExpected, s_vCalls);
	EXPECT_TRUE(IsWindow(oDialog.m_hWnd));

	oDialog.Destroy();
	EXPECT_FALSE(oDialog.Exists());
}

// The font the template names is the dialog manager's, made for the dialog and deleted with it:
// a dialog that kept it left one GDI object behind each time it was closed.
TEST_F(DialogTest, TheTemplatesFontGoesWithTheDialog)
{
	HGDIOBJ hModalFont = NULL;
	ScriptedDlg oModal(true);
	oModal.m_fnInit = [&hModalFont](ScriptedDlg& r)
	{
		// The handle has to be fetched while the dialog is open, since afterwards there is no
		// window left to ask.
		hModalFont = reinterpret_cast<HGDIOBJ>(r.SendMessage(WM_GETFONT));
		r.Post(WM_COMMAND, IDOK);
	};

	EXPECT_EQ(IDOK, oModal.RunModal(m_oApp.m_oFrame));
	ASSERT_NE(static_cast<HGDIOBJ>(NULL), hModalFont);
	// GetObjectType returns 0 for a handle that is no longer a GDI object, so this passes only
	// once the font has been deleted.
	EXPECT_EQ(0u, GetObjectType(hModalFont)) << "the modal dialog's font is still there";

	ScriptedDlg oModeless(false);
	ASSERT_TRUE(oModeless.Create(m_oApp.m_oFrame));
	HGDIOBJ hModelessFont = reinterpret_cast<HGDIOBJ>(oModeless.SendMessage(WM_GETFONT));
	ASSERT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(hModelessFont));

	oModeless.Destroy();
	EXPECT_EQ(0u, GetObjectType(hModelessFont)) << "the modeless dialog's font is still there";
	EXPECT_FALSE(oModeless.Exists());
}

TEST_F(DialogTest, GrowingByFortyThirtyMovesAndStretchesByTheGravities)
{
	ScriptedDlg oDialog(true);
	ASSERT_TRUE(oDialog.Create(m_oApp.m_oFrame));

	CRect rcList   = ChildRect(oDialog, IDC_TEST_LIST);
	CRect rcButton = ChildRect(oDialog, IDC_TEST_BUTTON);
	CRect rcOk     = ChildRect(oDialog, IDOK);
	CRect rcCancel = ChildRect(oDialog, IDCANCEL);
	CSize szStart  = oDialog.ClientRect().Size();
	EXPECT_EQ(szStart, oDialog.StartSize());

	GrowClient(oDialog, 40, 30);
	ASSERT_EQ(CSize(szStart.cx + 40, szStart.cy + 30), oDialog.ClientRect().Size());

	EXPECT_EQ(Moved(rcList, 0, 0, 40, 30), ChildRect(oDialog, IDC_TEST_LIST));
	EXPECT_EQ(Moved(rcButton, 40, 30, 40, 30), ChildRect(oDialog, IDC_TEST_BUTTON));
	EXPECT_EQ(Moved(rcOk, 40, 0, 40, 0), ChildRect(oDialog, IDOK));
	EXPECT_EQ(rcCancel, ChildRect(oDialog, IDCANCEL));  // not in the table

	// Shrinking below the start size follows the same rule (no clamping).
	GrowClient(oDialog, -60, -50);
	// Counted from the start size, the change is now 40 - 60 = -20 across and 30 - 50 = -20 down,
	// so the rectangles taken before the first resize still serve as the base.
	ASSERT_EQ(CSize(szStart.cx - 20, szStart.cy - 20), oDialog.ClientRect().Size());
	EXPECT_EQ(Moved(rcList, 0, 0, -20, -20), ChildRect(oDialog, IDC_TEST_LIST));
	EXPECT_EQ(Moved(rcButton, -20, -20, -20, -20), ChildRect(oDialog, IDC_TEST_BUTTON));

	oDialog.Destroy();
}

TEST_F(DialogTest, TheGripAnswersTheHitTestWithBottomRight)
{
	ScriptedDlg oDialog(true);
	ASSERT_TRUE(oDialog.Create(m_oApp.m_oFrame));
	oDialog.Show();
	oDialog.Invalidate();
	oDialog.Update();

	CRect rcClient = oDialog.ClientRect();
	EXPECT_EQ(CRect(rcClient.right - 13, rcClient.bottom - 13, rcClient.right, rcClient.bottom),
		oDialog.GripRect());

	auto HitTest = [&oDialog](int x, int y)
	{
		// WM_NCHITTEST carries screen coordinates, so the client point is converted first.
		POINT pt = { x, y };
		ClientToScreen(oDialog.m_hWnd, &pt);
		return oDialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
	};

	// The right and bottom of a rectangle lie outside it, so the 13 pixel grip covers right - 13
	// to right - 1. Both ends are tried here, and right - 14 is the first pixel to the left of it.
	EXPECT_EQ(HTBOTTOMRIGHT, HitTest(rcClient.right - 1, rcClient.bottom - 1));
	EXPECT_EQ(HTBOTTOMRIGHT, HitTest(rcClient.right - 13, rcClient.bottom - 13));
	EXPECT_EQ(HTCLIENT, HitTest(rcClient.right - 14, rcClient.bottom - 1));
	EXPECT_EQ(HTCLIENT, HitTest(rcClient.right / 2, rcClient.bottom / 2));

	// After growing, the grip is drawn and hit in its new corner.
	GrowClient(oDialog, 40, 30);
	oDialog.Update();
	rcClient = oDialog.ClientRect();
	EXPECT_EQ(HTBOTTOMRIGHT, HitTest(rcClient.right - 2, rcClient.bottom - 2));

	oDialog.Destroy();
}

TEST_F(DialogTest, WithoutGravitiesNothingMovesAndThereIsNoGrip)
{
	ScriptedDlg oDialog(false);
	ASSERT_TRUE(oDialog.Create(m_oApp.m_oFrame));
	oDialog.Show();
	oDialog.Update();

	CRect rcButton = ChildRect(oDialog, IDC_TEST_BUTTON);
	GrowClient(oDialog, 40, 30);
	oDialog.Update();

	EXPECT_EQ(rcButton, ChildRect(oDialog, IDC_TEST_BUTTON));
	EXPECT_EQ(CRect(), oDialog.GripRect());

	CRect rcClient = oDialog.ClientRect();
	POINT pt = { rcClient.right - 2, rcClient.bottom - 2 };
	ClientToScreen(oDialog.m_hWnd, &pt);
	// Compared with the default procedure's own answer instead of a fixed code, so the test asks
	// only that the dialog adds nothing to it.
	EXPECT_EQ(DefWindowProcW(oDialog.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)),
		oDialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));

	oDialog.Destroy();
}

TEST_F(DialogTest, ChildDialogDrawsNoGripEvenWithGravities)
{
	class ChildDlg : public ScriptedDlg
	{
	public:
		// Passes false so that the base class leaves the gravities undefined and the table below
		// is the first one.
		ChildDlg() : ScriptedDlg(false, IDD_TEST_CHILD)
		{
			static const GRAVITY s_aTable[] =
			{
				{ IDC_TEST_BUTTON, NULL, RIGHT_EDGE, TOP_EDGE, RIGHT_EDGE, TOP_EDGE, CRect() },
				{ 0, NULL, 0, 0, 0, 0, CRect() },
			};
			DefineGravityTable(s_aTable);
		}
	};

	ChildDlg oDialog;
	ASSERT_TRUE(oDialog.Create(m_oApp.m_oFrame));
	EXPECT_TRUE(oDialog.IsChild());
	oDialog.Invalidate();
	oDialog.Update();
	EXPECT_EQ(CRect(), oDialog.GripRect());

	// The gravities still work for a child.
	CRect rcButton = ChildRect(oDialog, IDC_TEST_BUTTON);
	GrowClient(oDialog, 25, 10);
	// The button's top and bottom both follow the top edge, so the 10 pixels of extra height leave
	// it where it was and only the 25 across count.
	EXPECT_EQ(Moved(rcButton, 25, 0, 25, 0), ChildRect(oDialog, IDC_TEST_BUTTON));

	oDialog.Destroy();
}

TEST_F(DialogTest, ExceptionInOnInitDialogIsReportedAndTheDialogStillEnds)
{
	BoxCatcher oBoxes;
	ScriptedDlg oDialog(false);
	oDialog.m_bThrowInInit = true;
	// OnInitDialog fails before it can post anything, so the closing command is posted from the
	// message box's hook. Without it RunModal would have no command to end on.
	oBoxes.m_fnAfterBox = [&oDialog]() { oDialog.Post(WM_COMMAND, IDCANCEL); };

	// The report shows while the dialog is being created; it ends once it is answered.
	EXPECT_EQ(IDCANCEL, oDialog.RunModal(m_oApp.m_oFrame));

	ASSERT_EQ(1u, oBoxes.m_vBoxes.size());
	const std::wstring& strText = oBoxes.m_vBoxes[0].m_strText;
	EXPECT_EQ(0u, strText.find(L"Unexpected exception caught in DlgProc()\n\nMessage: H=0x")) << strText;
	// 0x110 is WM_INITDIALOG, the message being handled when the exception was thrown.
	EXPECT_NE(std::wstring::npos, strText.find(L" M=0x00000110 W=0x")) << strText;
	EXPECT_NE(std::wstring::npos, strText.find(Core::Fmt(L" L=0x%08X\n\nInit failed", &oDialog))) << strText;
}

TEST_F(DialogTest, ColourRequestsInADialogReturnTheControlsBrush)
{
	// A control object over the dialog's edit box that asks for a brush.
	class BrushCtrl : public CPopupWnd
	{
	public:
		HBRUSH OnReflectedCtlClr(UINT, HDC) override { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }
	};

	ScriptedDlg oDialog(false);
	ASSERT_TRUE(oDialog.Create(m_oApp.m_oFrame));

	BrushCtrl oEdit;
	// Attached by hand: the object takes the edit box's handle and enters the window map, where
	// the dialog can find it from the handle in the colour message.
	oEdit.m_hWnd = GetDlgItem(oDialog.m_hWnd, IDC_TEST_EDIT);
	CWndMap::This().Add(oEdit);

	HDC hDC = GetDC(oEdit.m_hWnd);
	EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)),
		oDialog.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(oEdit.m_hWnd)));
	ReleaseDC(oEdit.m_hWnd, hDC);

	// Undone before the dialog is destroyed, so that the map keeps no entry for this local object
	// and the object no longer holds the edit box's handle.
	CWndMap::This().Remove(oEdit);
	oEdit.m_hWnd = NULL;
	oDialog.Destroy();
}

TEST_F(DialogTest, ControlTableAttachesItsObjectsEachTimeTheDialogRuns)
{
	class SelList : public CListBox
	{
	public:
		void OnSelChange() override { Record(L"list selection changed"); }
	};

	class ListDlg : public ScriptedDlg
	{
	public:
		ListDlg() : ScriptedDlg(false)
		{
			const CTRL aTable[] = { { IDC_TEST_LIST, &m_oList }, { 0, nullptr } };
			DefineCtrlTable(aTable);
		}
		SelList m_oList;
	};

	ListDlg oDialog;

	// The second run gets a new window from the same dialog object, so the list object must be let
	// go when the first run closes and attached again to the new control.
	for (int nRun = 0; nRun < 2; ++nRun)
	{
		s_vCalls.clear();
		oDialog.m_fnInit = [](ScriptedDlg& r)
		{
			// The cast holds because this callback is set only on a ListDlg.
			ListDlg& rList = static_cast<ListDlg&>(r);
			Record(rList.m_oList.m_hWnd == GetDlgItem(r.m_hWnd, IDC_TEST_LIST) ? L"attached" : L"not attached");
			// Sent, not posted, so the selection change is logged before the posted IDOK is
			// handled.
			rList.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_LIST, LBN_SELCHANGE),
				reinterpret_cast<LPARAM>(rList.m_oList.m_hWnd));
			r.Post(WM_COMMAND, IDOK);
		};

		EXPECT_EQ(IDOK, oDialog.RunModal(m_oApp.m_oFrame));

		const std::vector<std::wstring> vExpected =
			{ L"OnInitDialog", L"attached", L"list selection changed", L"OnOk" };
		EXPECT_EQ(vExpected, s_vCalls);
		EXPECT_FALSE(oDialog.m_oList.Exists());
	}
}

TEST_F(DialogTest, TablesAreDefinedOnce)
{
	ReportCatcher oReports;
	ScriptedDlg oDialog(true);

	// The constructor has already defined the gravities, so this second call is the one to be
	// reported.
	oDialog.DefineGravityTable(ScriptedDlg::s_aGravities);
	EXPECT_TRUE(oReports.ReportedPrecondition("m_vGravities.empty()"));

	oDialog.DefineCtrlTable(nullptr);
	EXPECT_TRUE(oReports.ReportedPrecondition("pCtrlTable != nullptr"));
}

TEST_F(DialogTest, MissingTemplateIsAPreconditionAndNoCrash)
{
	// 299 names a string resource only, no dialog template.
	ReportCatcher oReports;
	CDialog oDialog(IDS_TEST_MISSING);

	// -1 is what the modal dialog functions of Windows return when the dialog cannot be created,
	// and RunModal hands it on.
	EXPECT_EQ(-1, oDialog.RunModal(m_oApp.m_oFrame));
	EXPECT_FALSE(oDialog.Exists());
	EXPECT_TRUE(oReports.ReportedPrecondition("nResult != -1"));

	// Emptied so that the check below can be met only by a report from Create, which tests the
	// window handle instead of a result code.
	oReports.m_vReports.clear();
	EXPECT_FALSE(oDialog.Create(m_oApp.m_oFrame));
	EXPECT_FALSE(oDialog.Exists());
	EXPECT_TRUE(oReports.ReportedPrecondition("hWnd != NULL"));
}
