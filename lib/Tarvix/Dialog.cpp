/*
 * Turns dialog templates into windows and routes their messages to CDialog objects. RunModal and
 * Create hand the object's address to the system as the creation parameter; DlgProc gets it back
 * with WM_INITDIALOG, and InitDialog then stores the handle and enters the object in CWndMap,
 * where DlgProc finds it for later messages. Handlers answer through MsgHandled and MsgResult,
 * which DlgProc translates into what the dialog manager expects. Control and gravity tables have
 * to be defined before the window is created, because InitDialog is what reads them. OnResize,
 * OnPaint and OnHitTest share the start rectangles and the grip rectangle.
 */
#include <Tarvix/Dialog.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/DC.hpp>
#include <Tarvix/Module.hpp>
#include <Tarvix/MsgScope.hpp>
#include <Tarvix/Pen.hpp>
#include <Tarvix/WndMap.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <exception>

#include <Tarvix/CtrlWnd.hpp>

namespace
{

// Messages whose dialog-procedure value is the result itself rather than the handled flag.
bool ReturnsResult(UINT uMsg)
{
	return ((uMsg >= WM_CTLCOLORMSGBOX) && (uMsg <= WM_CTLCOLORSTATIC))
	    || (uMsg == WM_COMPAREITEM) || (uMsg == WM_VKEYTOITEM) || (uMsg == WM_CHARTOITEM)
	    || (uMsg == WM_QUERYDRAGICON);
}

} // namespace

CDialog::CDialog(int iRscID)
	: m_iRscID(iRscID), m_bModal(false), m_pParent(nullptr), m_bIsChild(false)
{
}

CDialog::~CDialog()
{
}

int CDialog::RunModal(CWnd& rParent)
{
	// The desktop object is accepted even with a null handle; the dialog then has no owner window.
	ASSERT( (rParent.m_hWnd != NULL) || (&rParent == &CWnd::g_oDesktop) );
	ASSERT(CModule::This().m_hInstance != NULL);
	ASSERT(m_iRscID != 0);

	// Set before the call, because WM_INITDIALOG arrives inside it and InitDialog centres the
	// dialog only when m_bModal is true.
	m_bModal  = true;
	m_pParent = &rParent;

	INT_PTR nResult = ::DialogBoxParamW(CModule::This().Handle(), MAKEINTRESOURCEW(m_iRscID),
		rParent.m_hWnd, &CDialog::DlgProc, reinterpret_cast<LPARAM>(this));

	// DialogBoxParamW reports failure as -1, so a dialog should not pass -1 to EndDialog as an
	// ordinary result.
	ASSERT(nResult != -1);

	return static_cast<int>(nResult);
}

bool CDialog::Create(CWnd& rParent)
{
	ASSERT(rParent.m_hWnd != NULL);
	ASSERT(m_iRscID != 0);

	m_bModal  = false;
	m_pParent = &rParent;

	HWND hWnd = ::CreateDialogParamW(CModule::This().Handle(), MAKEINTRESOURCEW(m_iRscID),
		rParent.m_hWnd, &CDialog::DlgProc, reinterpret_cast<LPARAM>(this));

	ASSERT(hWnd != NULL);

	// WM_INITDIALOG is sent before CreateDialogParamW returns, so InitDialog has already set
	// m_hWnd by now if creation succeeded.
	if (m_hWnd != NULL)
		m_bIsChild = (Style() & WS_CHILD) != 0;

	return m_hWnd != NULL;
}

void CDialog::OnInitDialog()
{
}

bool CDialog::OnOk()
{
	return true;
}

bool CDialog::OnCancel()
{
	return true;
}

void CDialog::EndDialog(int iResult)
{
	ASSERT(m_bModal);
	ASSERT(m_hWnd != NULL);

	// The system only marks the dialog as ending here; the window goes once the current message
	// has been processed, so the caller's handler may still use it.
	if (m_bModal && (m_hWnd != NULL))
		::EndDialog(m_hWnd, iResult);
}

void CDialog::DefineCtrlTable(const CTRL* pCtrlTable)
{
	ASSERT(pCtrlTable != nullptr);
	ASSERT(m_vControls.empty());

	// A second table is ignored rather than appended. Entries are copied, but the control objects
	// they point to must still exist when the dialog starts.
	if ( (pCtrlTable == nullptr) || !m_vControls.empty() )
		return;

	for (const CTRL* pEntry = pCtrlTable; pEntry->m_iID != 0; ++pEntry)
		m_vControls.push_back(*pEntry);
}

void CDialog::DefineGravityTable(const GRAVITY* pGravTable)
{
	ASSERT(pGravTable != nullptr);
	ASSERT(m_vGravities.empty());

	if ( (pGravTable == nullptr) || !m_vGravities.empty() )
		return;

	for (const GRAVITY* pEntry = pGravTable; pEntry->m_iID != 0; ++pEntry)
		m_vGravities.push_back(*pEntry);
}

LRESULT CDialog::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	// The dialog manager frees what it made for the dialog (the font its template names, its own
	// data about the dialog) on WM_NCDESTROY, and only when the dialog procedure leaves the message
	// to it: taken here, each dialog closed kept a font.
	if (uMsg == WM_NCDESTROY)
	{
		OnNCDestroy();
		// Comes after OnNCDestroy so that nothing the handler sets can keep the message from the
		// dialog manager.
		MsgHandled(false);
		return 0;
	}

	if ( m_bModal && (uMsg == WM_COMMAND) )
	{
		// The whole wParam is compared, so the notification code in its high word must be 0, as it
		// is for a button click (BN_CLICKED) and for Enter or Esc. When OnOk returns false the
		// dialog stays open and the message goes on to the base class as an ordinary command.
		if ( (wParam == IDOK) && OnOk() )
		{
			EndDialog(IDOK);
			MsgHandled(true);
			MsgResult(0);
			return 0;
		}

		if ( (wParam == IDCANCEL) && OnCancel() )
		{
			EndDialog(IDCANCEL);
			MsgHandled(true);
			MsgResult(0);
			return 0;
		}
	}

	return CMsgWnd::WindowProc(hWnd, uMsg, wParam, lParam);
}

LRESULT CDialog::DefaultWndProc(HWND /*hWnd*/, UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
	// The cleared flag makes DlgProc return FALSE, which is how a dialog procedure asks for
	// default processing; calling DefWindowProc here would bypass the dialog manager.
	MsgHandled(false);
	MsgResult(0);

	return 0;
}

INT_PTR CALLBACK CDialog::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	bool    bHandled = false;
	LRESULT lResult  = 0;

	// Exceptions are stopped here because they must not unwind through the system code that called
	// the procedure. The message then finishes with whatever flag and result were set before the
	// throw.
	try
	{
		CMsgWnd* pWnd = CWndMap::This().Find(hWnd);

		if (pWnd != nullptr)
		{
			CMsgScope oScope(*pWnd, &bHandled, &lResult);

			pWnd->WindowProc(hWnd, uMsg, wParam, lParam);
		}
		else if ( (uMsg == WM_INITDIALOG) && (lParam != 0) )
		{
			CDialog* pDialog = reinterpret_cast<CDialog*>(lParam);
			CMsgScope oScope(*pDialog, &bHandled, &lResult);

			pDialog->InitDialog(hWnd);
		}
		else
		{
			// Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object in the map
			// and are left to the system.
			return FALSE;
		}
	}
	catch (const Core::Exception& e)
	{
		ReportUnhandled(L"Unexpected exception caught in DlgProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08IX\n\n%s",
			hWnd, uMsg, wParam, lParam, e.Message());
	}
	catch (const std::exception& e)
	{
		ReportUnhandled(L"Unexpected exception caught in DlgProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08IX\n\n%hs",
			hWnd, uMsg, wParam, lParam, e.what());
	}
	catch (...)
	{
		ReportUnhandled(L"Unexpected unknown exception caught in DlgProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08IX",
			hWnd, uMsg, wParam, lParam);
	}

	::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, lResult);

	// For these messages the return value itself is read: a WM_CTLCOLOR message expects a brush
	// handle, and a plain TRUE would be taken for one. For the others the sender receives the
	// value stored in DWLP_MSGRESULT when TRUE is returned.
	if (ReturnsResult(uMsg))
		return bHandled ? static_cast<INT_PTR>(lResult) : FALSE;

	return bHandled ? TRUE : FALSE;
}

void CDialog::InitDialog(HWND hWnd)
{
	m_hWnd = hWnd;

	MsgHandled(true);
	MsgResult(0);

	// From here DlgProc finds the object, so messages set off by the centring and attaching below
	// reach WindowProc. The handle has to be stored first.
	CWndMap::This().Add(*this);

	m_bIsChild = (Style() & WS_CHILD) != 0;

	if (m_bModal)
		Centre();

	// Controls and start rectangles are ready before OnCreate calls OnInitDialog, so a derived
	// dialog can use its control objects there, and a resize made there is measured from the
	// template's layout.
	AttachControls();
	InitGravities();

	OnCreate(ClientRect());
}

void CDialog::AttachControls()
{
	for (const CTRL& rEntry : m_vControls)
	{
		ASSERT(rEntry.m_pCtrlWnd != nullptr);

		HWND hCtrl = ::GetDlgItem(m_hWnd, rEntry.m_iID);

		ASSERT(hCtrl != NULL);

		if ( (rEntry.m_pCtrlWnd != nullptr) && (hCtrl != NULL) )
			rEntry.m_pCtrlWnd->Attach(*this, rEntry.m_iID, hCtrl);
	}
}

void CDialog::InitGravities()
{
	if (m_vGravities.empty())
		return;

	m_StartSize = ClientRect().Size();

	for (GRAVITY& rEntry : m_vGravities)
	{
		rEntry.m_hWnd = ::GetDlgItem(m_hWnd, rEntry.m_iID);

		ASSERT(rEntry.m_hWnd != NULL);

		// A control missing from the template keeps a null handle, which OnResize skips.
		if (rEntry.m_hWnd == NULL)
		{
			rEntry.m_rcStart = CRect();
			continue;
		}

		// The window rectangle is in screen coordinates; mapping its two corners gives the
		// dialog's client coordinates, in which child windows are positioned.
		CRect rcStart;
		::GetWindowRect(rEntry.m_hWnd, &rcStart);
		::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rcStart), 2);

		rEntry.m_rcStart = rcStart;
	}
}

void CDialog::OnCreate(const CRect& /*rcClient*/)
{
	OnInitDialog();
}

void CDialog::OnResize(int /*iFlag*/, const CSize& rNewSize)
{
	if (m_vGravities.empty())
		return;

	HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_vGravities.size()));

	ASSERT(hDWP != NULL);

	if (hDWP == NULL)
		return;

	// Offsets are taken from the start size, not the last size, so repeated resizing accumulates
	// no drift. If the client width grows from 300 to 340, dx is 40: a control spanning 10 to 110
	// becomes 10 to 150 with only its right edge on RIGHT_EDGE, and 50 to 150 with both edges on
	// it.
	int dx = rNewSize.cx - m_StartSize.cx;
	int dy = rNewSize.cy - m_StartSize.cy;

	for (const GRAVITY& rEntry : m_vGravities)
	{
		if (rEntry.m_hWnd == NULL)
			continue;

		int nLeft   = rEntry.m_rcStart.left   + ((rEntry.m_iLeft   == RIGHT_EDGE)  ? dx : 0);
		int nTop    = rEntry.m_rcStart.top    + ((rEntry.m_iTop    == BOTTOM_EDGE) ? dy : 0);
		int nRight  = rEntry.m_rcStart.right  + ((rEntry.m_iRight  == RIGHT_EDGE)  ? dx : 0);
		int nBottom = rEntry.m_rcStart.bottom + ((rEntry.m_iBottom == BOTTOM_EDGE) ? dy : 0);

		HDWP hNext = ::DeferWindowPos(hDWP, rEntry.m_hWnd, NULL, nLeft, nTop, nRight - nLeft,
			nBottom - nTop, SWP_NOCOPYBITS | SWP_NOZORDER);

		ASSERT(hNext != NULL);

		// After a failed DeferWindowPos the batch must be abandoned without calling
		// EndDeferWindowPos.
		if (hNext == NULL)
			return;

		// The system may return a different handle when the structure grows, so the newest one has
		// to be used.
		hDWP = hNext;
	}

	::EndDeferWindowPos(hDWP);

	// The grip moves: redraw it where it goes, and erase it where it was. The square is the one
	// OnPaint draws (its corner pixel is the client area's last).
	CRect rcNewGrip(rNewSize.cx - 13, rNewSize.cy - 13, rNewSize.cx, rNewSize.cy);

	Invalidate(rcNewGrip, true);
	Invalidate(m_rcGrip, true);
}

void CDialog::OnPaint(CDC& rDC)
{
	if (m_vGravities.empty() || m_bIsChild)
		return;

	CRect  rcClient = ClientRect();
	CPoint ptCorner(rcClient.right - 1, rcClient.bottom - 1);

	CPen oShadow(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
	CPen oHighlight(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
	CPen oFace(PS_SOLID, 0, ::GetSysColor(COLOR_BTNFACE));
	CPen oNull(NULL_PEN);

	// Twelve diagonals run outward from the corner in groups of four: face, shadow, shadow,
	// highlight. That makes three ridges.
	for (int i = 0; i < 12; ++i)
	{
		int nPhase = i % 4;

		rDC.Select((nPhase == 3) ? oHighlight : (nPhase == 0) ? oFace : oShadow);
		rDC.Line(ptCorner.x - i - 1, ptCorner.y, ptCorner.x, ptCorner.y - i - 1);
	}

	// For a 200 by 100 client area the corner is (199, 99) and the grip spans 187 to 200 and 87 to
	// 100, the same 13-pixel square that OnResize invalidates.
	m_rcGrip = CRect(ptCorner.x - 12, ptCorner.y - 12, ptCorner.x + 1, ptCorner.y + 1);

	// Takes the last coloured pen out of the context before the local pens are destroyed, since
	// GDI does not delete a selected pen.
	rDC.Select(oNull);
}

void CDialog::OnHitTest(const CPoint& ptCursor)
{
	if ( !m_vGravities.empty() && !m_bIsChild )
	{
		CPoint ptClient = ptCursor;
		::ScreenToClient(m_hWnd, &ptClient);

		// The rectangle dates from the last OnPaint. Answering HTBOTTOMRIGHT lets the system do
		// the resizing as if the frame's corner had been dragged.
		if (m_rcGrip.IsPtInRect(ptClient))
		{
			MsgHandled(true);
			MsgResult(HTBOTTOMRIGHT);
			return;
		}
	}

	CMsgWnd::OnHitTest(ptCursor);
}
