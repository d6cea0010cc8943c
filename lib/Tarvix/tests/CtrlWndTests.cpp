// Control objects attached to a dialog's controls and created as children.
#include "ControlsTestUtils.hpp"
#include <Tarvix/StdWnd.hpp>
#include <Tarvix/TabCtrl.hpp>

using namespace ControlsTest;

namespace
{

std::wstring ClassOf(HWND hWnd)
{
	// The buffer starts empty, so a failed call gives an empty string rather than stray
	// characters.
	wchar_t szClass[64] = L"";
	::GetClassNameW(hWnd, szClass, 64);
	return szClass;
}

CRect RectInParent(HWND hWnd)
{
	// Window rectangles come in screen coordinates. Mapping the two corners as a pair of points
	// turns them into the parent's client coordinates, the ones Create takes its position in.
	RECT rc;
	::GetWindowRect(hWnd, &rc);
	::MapWindowPoints(HWND_DESKTOP, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
	return CRect(rc);
}

} // namespace

TEST_F(CDialogTest, attachedControlsAreMappedAndKeepTheirSystemBehaviour)
{
	// The base class pointer lets one loop check controls of different types.
	const std::pair<int, CCtrlWnd*> aExpected[] =
	{
		{ IDC_CTRL_EDIT, &m_oDlg.m_oEdit }, { IDC_CTRL_LIST, &m_oDlg.m_oList },
		{ IDC_CTRL_LISTVIEW, &m_oDlg.m_oListView }, { IDC_CTRL_TABS, &m_oDlg.m_oTabs },
	};

	for (const auto& rEntry : aExpected)
	{
		EXPECT_EQ(::GetDlgItem(m_oDlg.Handle(), rEntry.first), rEntry.second->Handle());
		EXPECT_EQ(rEntry.first, rEntry.second->ID());
		EXPECT_EQ(&m_oDlg, rEntry.second->Parent());
		// The map must lead from the system handle back to this very object.
		EXPECT_EQ(rEntry.second, CWndMap::This().Find(rEntry.second->Handle()));
	}

	// Typing into the edit box goes through the object to the system control.
	for (const wchar_t* psz = L"typed"; *psz != L'\0'; ++psz)
		m_oDlg.m_oEdit.SendMessage(WM_CHAR, *psz, 1);

	EXPECT_STREQ(L"typed", m_oDlg.m_oEdit.Text().c_str());
}

TEST_F(CDialogTest, notificationsOfAttachedControlsReachTheirObjects)
{
	CRecordingListBox& rList = m_oDlg.m_oList;

	rList.Add(L"one");
	rList.Add(L"two");
	rList.Add(L"three");

	// A click on the second item, as the user makes it.
	RECT rcItem;
	// The item rectangle is in the list's client coordinates, as are the positions in mouse
	// messages, so the point needs no conversion.
	rList.SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
	const LPARAM lPoint = MAKELPARAM(rcItem.left + 5, (rcItem.top + rcItem.bottom) / 2);
	// A list box finishes a selection when the button is released, so the press needs its matching
	// release before a change is reported.
	rList.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
	rList.SendMessage(WM_LBUTTONUP, 0, lPoint);
	Pump(m_oApp);

	EXPECT_EQ(1, rList.CurSel());
	EXPECT_EQ(1, rList.m_nSelChanges);

	// Setting the selection by program sends no notification.
	rList.CurSel(2);
	EXPECT_EQ(1, rList.m_nSelChanges);

	m_oDlg.m_oButton.Click();
	Pump(m_oApp);

	// This must be an ASSERT: with an empty vector the next line would read past its end.
	ASSERT_EQ(1u, m_oDlg.m_oButton.m_vCodes.size());
	EXPECT_EQ(static_cast<UINT>(BN_CLICKED), m_oDlg.m_oButton.m_vCodes[0]);
}

TEST_F(CDialogTest, destroyingTheDialogDetachesItsControlsAndTheyAttachAgain)
{
	// The count is taken while the dialog exists, so it includes the twelve entries that Destroy
	// must remove and the second Create must restore.
	const size_t nMapped = CWndMap::This().Count();
	// The handle is saved first because the object no longer holds it after Destroy.
	HWND hOldEdit = m_oDlg.m_oEdit.Handle();

	m_oDlg.Destroy();

	EXPECT_FALSE(m_oDlg.m_oEdit.Exists());
	EXPECT_FALSE(m_oDlg.m_oListView.Exists());
	EXPECT_FALSE(m_oDlg.m_oTabs.Exists());
	EXPECT_FALSE(::IsWindow(hOldEdit));
	EXPECT_EQ(nMapped - 12, CWndMap::This().Count());  // the dialog and its eleven controls

	ASSERT_TRUE(m_oDlg.Create(m_oHost));

	EXPECT_TRUE(m_oDlg.m_oEdit.Exists());
	EXPECT_EQ(&m_oDlg.m_oEdit, CWndMap::This().Find(m_oDlg.m_oEdit.Handle()));
	EXPECT_EQ(nMapped, CWndMap::This().Count());
}

TEST_F(CControlsTest, createdControlsHaveTheirClassStylesIdAndPosition)
{
	CEditBox   oEdit;
	CComboBox  oCombo;
	CListBox   oList;
	CButton    oButton;
	CCheckBox  oCheck;
	CLabel     oLabel;
	CURLLabel  oURL;
	CListView  oListView;
	CTabCtrl   oTabs;

	// Bits that every control in the table must carry, whatever its own styles.
	const DWORD dwBase = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

	struct Case
	{
		CCtrlWnd*    pCtrl;
		const wchar_t* pszClass;
		DWORD        dwStyle;    // bits that must be set
		DWORD        dwExStyle;  // bits that must be set
	};

	const Case aCases[] =
	{
		{ &oEdit,     L"Edit",            ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 0 },
		{ &oCombo,    L"ComboBox",        0, 0 },
		// (an empty list box hides its scroll bar, which clears WS_VSCROLL)
		{ &oList,     L"ListBox",         LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 0 },
		{ &oButton,   L"Button",          0, 0 },
		{ &oCheck,    L"Button",          BS_AUTOCHECKBOX, 0 },
		{ &oLabel,    L"Static",          SS_SIMPLE, 0 },
		{ &oURL,      L"Static",          SS_SIMPLE | SS_NOTIFY, 0 },
		{ &oListView, L"SysListView32",   WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE },
		{ &oTabs,     L"SysTabControl32", WS_BORDER, WS_EX_CLIENTEDGE },
	};

	// Ids run from 500 and tops advance by 45 for controls 40 high. The ninth control gets id 508
	// and spans 360 to 400, within the host's 500 pixel height.
	int iID = 500;
	int y = 0;

	for (const Case& rCase : aCases)
	{
		SCOPED_TRACE(rCase.pszClass);

		const CRect rcPos(10, y, 110, y + 40);

		ASSERT_TRUE(rCase.pCtrl->Create(m_oHost, iID, rcPos));

		HWND hWnd = rCase.pCtrl->Handle();

		// Window class names ignore case, so the system may report a different spelling of the
		// same class.
		EXPECT_EQ(0, _wcsicmp(rCase.pszClass, ClassOf(hWnd).c_str())) << ClassOf(hWnd);
		// Masking with the expected bits lets a control have further styles. For the plain button
		// only dwBase is compared.
		EXPECT_EQ(dwBase | rCase.dwStyle, static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)) & (dwBase | rCase.dwStyle));
		EXPECT_EQ(rCase.dwExStyle, static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE)) & rCase.dwExStyle);
		EXPECT_EQ(iID, ::GetDlgCtrlID(hWnd));
		EXPECT_EQ(m_oHost.Handle(), ::GetParent(hWnd));
		EXPECT_EQ(rCase.pCtrl, CWndMap::This().Find(hWnd));

		// A combo box decides its own height.
		const CRect rcActual = RectInParent(hWnd);
		EXPECT_EQ(rcPos.left, rcActual.left);
		EXPECT_EQ(rcPos.top, rcActual.top);
		// Height is left out because of the combo box; left, top and width hold for all nine.
		EXPECT_EQ(rcPos.Width(), rcActual.Width());

		++iID;
		y += 45;
	}

	// Destroying the parent destroys and unmaps every control.
	m_oHost.Destroy();

	for (const Case& rCase : aCases)
		EXPECT_FALSE(rCase.pCtrl->Exists());
}

TEST_F(CControlsTest, aControlObjectThatGoesFirstLeavesAWorkingSystemControl)
{
	HWND hWnd = NULL;

	{
		CEditBox oEdit;
		ASSERT_TRUE(oEdit.Create(m_oHost, 600, CRect(0, 0, 100, 50)));
		oEdit.Filter(false);
		// The handle outlives the object: the window belongs to the host and must survive the end
		// of this scope.
		hWnd = oEdit.Handle();
	}

	// An entry left behind would point to a destroyed object, and the next message to the window
	// could reach it.
	EXPECT_EQ(nullptr, CWndMap::This().Find(hWnd));

	// The filter went with the object: the plain control accepts everything.
	::SendMessageW(hWnd, WM_CHAR, L'x', 1);

	wchar_t szText[16] = L"";
	::GetWindowTextW(hWnd, szText, 16);
	EXPECT_STREQ(L"x", szText);
}
