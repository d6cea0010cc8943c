/*
 * Shows one main window at a time on the left of the bar and panels on the right. Creation, a new
 * panel, a change of main window and a resize all end in OnResize(), which places the children.
 * The grip works in three steps: OnPaint() draws it, OnHitTest() reports the corner code, and
 * WindowProc() turns the button press that follows into a sizing command for the parent. Panels
 * are held by plain pointer, so their objects must outlive their use here.
 */
#include <Tarvix/StatusBar.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/DC.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/Pen.hpp>
#include <Tarvix/ScreenDC.hpp>
#include <Core/Debug.hpp>
#include <algorithm>

CStatusBar::CStatusBar(bool bSizeGrip)
	: m_bSizeGrip(bSizeGrip), m_pActivePanel(nullptr)
{
}

CStatusBar::~CStatusBar()
{
}

int CStatusBar::DefaultHeight()
{
	CScreenDC oDC;

	return oDC.TextExtent(L"Ly", CApp::This().DefaultFont()).cy + 6;
}

void CStatusBar::GetClassParams(WNDCLASSW& rParams)
{
	CCtrlWnd::GetClassParams(rParams);

	rParams.lpszClassName = L"StatusBar";
	rParams.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

void CStatusBar::GetCreateParams(WNDCREATE& rParams)
{
	CCtrlWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"StatusBar";
	rParams.rcPos.bottom = rParams.rcPos.top + DefaultHeight();
}

void CStatusBar::OnCreate(const CRect& rcClient)
{
	CCtrlWnd::OnCreate(rcClient);

	m_oHintBar.Create(*this, HINT_BAR_ID, CRect(0, 2, rcClient.right, rcClient.bottom));
	m_pActivePanel = &m_oHintBar;

	Layout();
}

void CStatusBar::AddPanel(CWnd& rPanel)
{
	ASSERT(rPanel.Exists());
	ASSERT(std::find(m_vPanels.begin(), m_vPanels.end(), &rPanel) == m_vPanels.end());

	m_vPanels.push_back(&rPanel);

	// A panel added before the bar exists is placed later, by the layout in OnCreate().
	if (m_hWnd != NULL)
		Layout();
}

void CStatusBar::ShowPanel(CWnd& rWnd)
{
	if (m_pActivePanel == &rWnd)
		return;

	if ( (m_pActivePanel != nullptr) && m_pActivePanel->Exists() )
		m_pActivePanel->Show(SW_HIDE);

	// Layout() sizes only the panels, the hint bar and the active window, so the new window is
	// recorded first and shown once it is in place.
	m_pActivePanel = &rWnd;

	if (m_hWnd != NULL)
		Layout();

	if (rWnd.Exists())
		rWnd.Show(SW_SHOW);
}

void CStatusBar::Hint(const tchar* pszHint)
{
	ShowPanel(m_oHintBar);
	m_oHintBar.Hint((pszHint != nullptr) ? pszHint : L"");
}

void CStatusBar::Hint(int iRscID)
{
	CString strHint;

	strHint.LoadRsc(iRscID);

	Hint(strHint.c_str());
}

void CStatusBar::Layout()
{
	const CRect rcClient = ClientRect();

	OnResize(SIZE_RESTORED, CSize(rcClient.Width(), rcClient.Height()));
}

void CStatusBar::OnResize(int /*iFlag*/, const CSize& rNewSize)
{
	ASSERT(m_oHintBar.Exists());

	if (!m_oHintBar.Exists())
		return;

	int nRight = rNewSize.cx;

	if (m_bSizeGrip)
		nRight -= GRIP_SPACE;

	const bool bOtherMain = (m_pActivePanel != nullptr) && (m_pActivePanel != &m_oHintBar)
	                     && m_pActivePanel->Exists();

	// Room for the panels, the hint bar and another main window. DeferWindowPos() may return a
	// different handle, or NULL on failure, so its result replaces hDWP and the remaining moves
	// are skipped after a failure.
	HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_vPanels.size()) + 2);

	ASSERT(hDWP != NULL);

	for (CWnd* pPanel : m_vPanels)
	{
		if ( (pPanel == nullptr) || !pPanel->Exists() )
			continue;

		// The panel keeps its own width (its whole window, so a border does not shrink it).
		const int nWidth = pPanel->WindowRect().Width();

		if (hDWP != NULL)
			hDWP = ::DeferWindowPos(hDWP, pPanel->Handle(), NULL, nRight - nWidth, 2, nWidth,
				rNewSize.cy - 2, SWP_NOZORDER | SWP_NOACTIVATE);

		// With a width of 400 and the grip, nRight starts at 386; an 80 pixel panel goes to x =
		// 306 and nRight becomes 304, leaving a 2 pixel gap. The first panel added is therefore
		// the rightmost.
		nRight -= nWidth + 2;
	}

	const int nMainWidth = (nRight > 0) ? nRight : 0;

	if (hDWP != NULL)
		hDWP = ::DeferWindowPos(hDWP, m_oHintBar.Handle(), NULL, 0, 2, nMainWidth, rNewSize.cy - 2,
			SWP_NOZORDER | SWP_NOACTIVATE);

	if ( bOtherMain && (hDWP != NULL) )
		hDWP = ::DeferWindowPos(hDWP, m_pActivePanel->Handle(), NULL, 0, 2, nMainWidth,
			rNewSize.cy - 2, SWP_NOZORDER | SWP_NOACTIVATE);

	if (hDWP != NULL)
		::EndDeferWindowPos(hDWP);
}

bool CStatusBar::GripShown() const
{
	if (!m_bSizeGrip || (m_hWnd == NULL))
		return false;

	HWND hParent = ::GetParent(m_hWnd);

	return (hParent == NULL) || !::IsZoomed(hParent);
}

void CStatusBar::OnPaint(CDC& rDC)
{
	if (!GripShown())
		return;

	const CRect  rcClient = ClientRect();
	const CPoint ptCorner(rcClient.right - 1, rcClient.bottom - 1);

	CPen oShadow(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
	CPen oHighlight(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
	CPen oFace(PS_SOLID, 0, ::GetSysColor(COLOR_BTNFACE));
	CPen oNull(NULL_PEN);

	for (int i = 0; i < GRIP_SIZE; ++i)
	{
		// The colours repeat every four diagonals (face, shadow, shadow, highlight), so 12
		// diagonals give three ridges.
		const int nPhase = i % 4;

		rDC.Select((nPhase == 3) ? oHighlight : (nPhase == 0) ? oFace : oShadow);
		rDC.Line(ptCorner.x - i, ptCorner.y, ptCorner.x + 1, ptCorner.y - i - 1);
	}

	// GDI does not delete a pen that is still selected, so the last coloured pen is replaced
	// before the local pens go out of scope.
	rDC.Select(oNull);
}

void CStatusBar::OnHitTest(const CPoint& ptCursor)
{
	if (GripShown())
	{
		POINT pt = { ptCursor.x, ptCursor.y };

		::ScreenToClient(m_hWnd, &pt);

		const CRect rcClient = ClientRect();

		// In a client area of 400 by 22 the grip covers x 388 to 399 and y 10 to 21.
		if ( (pt.x >= rcClient.right - GRIP_SIZE) && (pt.x < rcClient.right)
		  && (pt.y >= rcClient.bottom - GRIP_SIZE) && (pt.y < rcClient.bottom) )
		{
			MsgHandled(true);
			MsgResult(HTBOTTOMRIGHT);
			return;
		}
	}

	CCtrlWnd::OnHitTest(ptCursor);
}

LRESULT CStatusBar::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	// A child's own sizing border would size the bar: the frame is sized instead.
	if ( (uMsg == WM_NCLBUTTONDOWN) && (wParam == HTBOTTOMRIGHT) && (::GetParent(hWnd) != NULL) )
	{
		::SendMessageW(::GetParent(hWnd), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lParam);
		MsgHandled(true);
		MsgResult(0);
		return 0;
	}

	return CCtrlWnd::WindowProc(hWnd, uMsg, wParam, lParam);
}
