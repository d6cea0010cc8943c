/*
 * Wraps the life of a Win32 window: class registration, creation, message dispatch to virtual
 * handlers, and detachment when the window is destroyed. The Create overloads gather parameters
 * from virtual hooks and end in the one that makes the window, enters it in CWndMap and redirects
 * its procedure. From then on PopupWndProc finds the object by its handle and calls WindowProc,
 * which cracks the message and calls a handler or passes it to CMsgWnd. The outcome travels
 * through MsgHandled and MsgResult, not through return values. Menu selections end as hints in the
 * main window's status bar.
 */
#include <Tarvix/PopupWnd.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/Module.hpp>
#include <Tarvix/MsgScope.hpp>
#include <Tarvix/WndMap.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <exception>

#include <Tarvix/CmdCtrl.hpp>
#include <Tarvix/StatusBar.hpp>

namespace
{

// The casts to short keep the sign: client coordinates go negative when a captured mouse moves
// left of or above the window. An lParam of 0x0005FFFE gives (-2, 5); without the cast x would be
// 65534.
CPoint PointFromLParam(LPARAM lParam)
{
	return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

} // namespace

CPopupWnd::CPopupWnd()
	: m_lpfnOldWndProc(nullptr)
{
}

CPopupWnd::~CPopupWnd()
{
}

bool CPopupWnd::Create(const WNDCREATE& rParams)
{
	// The width and height of a default position (left = CW_USEDEFAULT, right = 0) come out as
	// CW_USEDEFAULT too; unsigned arithmetic keeps that well defined.
	int nWidth  = static_cast<int>(static_cast<unsigned>(rParams.rcPos.right)
	                             - static_cast<unsigned>(rParams.rcPos.left));
	// For the default rectangle this is 0 - 0 = 0, which CreateWindowExW ignores for an overlapped
	// window whose width is CW_USEDEFAULT.
	int nHeight = static_cast<int>(static_cast<unsigned>(rParams.rcPos.bottom)
	                             - static_cast<unsigned>(rParams.rcPos.top));

	m_hWnd = ::CreateWindowExW(rParams.dwExStyle, rParams.pszClassName, rParams.pszTitle,
		rParams.dwStyle, rParams.rcPos.left, rParams.rcPos.top, nWidth, nHeight, rParams.hParent,
		rParams.hMenu, CModule::This().Handle(), rParams.lpCreation);

	ASSERT(m_hWnd != NULL);

	if (m_hWnd == NULL)
		return false;

	// The map entry must exist before the procedure is replaced, because PopupWndProc looks the
	// object up by handle and asserts when it finds none.
	CWndMap::This().Add(*this);
	Subclass();

	OnCreate(ClientRect());

	// Tested again because OnCreate runs in between; a handle cleared there makes creation report
	// false.
	return m_hWnd != NULL;
}

bool CPopupWnd::Create(DWORD dwExStyle, DWORD dwStyle)
{
	ASSERT(m_hWnd == NULL);

	WNDCLASSW oClass = {};

	GetClassParams(oClass);

	if (!RegisterClass(oClass))
		return false;

	WNDCREATE oParams = {};

	GetCreateParams(oParams);
	// Set after GetCreateParams so that the arguments win over the styles an override filled in.
	oParams.dwExStyle = dwExStyle;
	oParams.dwStyle   = dwStyle;

	return Create(oParams);
}

bool CPopupWnd::Create()
{
	ASSERT(m_hWnd == NULL);

	WNDCLASSW oClass = {};

	GetClassParams(oClass);

	if (!RegisterClass(oClass))
		return false;

	WNDCREATE oParams = {};

	GetCreateParams(oParams);

	return Create(oParams);
}

void CPopupWnd::GetClassParams(WNDCLASSW& rParams)
{
	rParams.style         = CS_HREDRAW | CS_VREDRAW;
	// Messages that arrive before Subclass() get plain default handling.
	rParams.lpfnWndProc   = ::DefWindowProcW;
	rParams.cbClsExtra    = 0;
	rParams.cbWndExtra    = 0;
	rParams.hInstance     = CModule::This().Handle();
	rParams.hIcon         = NULL;
	rParams.hCursor       = ::LoadCursorW(NULL, IDC_ARROW);
	// A system colour index can stand in for a brush when 1 is added, which keeps index 0 distinct
	// from a NULL brush.
	rParams.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
	rParams.lpszMenuName  = nullptr;
	// A derived class has to supply the name; RegisterClass refuses a null one.
	rParams.lpszClassName = nullptr;
}

bool CPopupWnd::RegisterClass(WNDCLASSW& rParams)
{
	ASSERT(rParams.lpfnWndProc != nullptr);
	ASSERT(rParams.hInstance != NULL);
	ASSERT(rParams.hbrBackground != NULL);
	ASSERT(rParams.lpszClassName != nullptr);

	if (rParams.lpszClassName == nullptr)
		return false;

	WNDCLASSW oExisting;

	// A class already registered under this name is used as it stands, and the other fields of
	// rParams are then ignored.
	if (::GetClassInfoW(rParams.hInstance, rParams.lpszClassName, &oExisting))
		return true;

	return ::RegisterClassW(&rParams) != 0;
}

void CPopupWnd::GetCreateParams(WNDCREATE& rParams)
{
	rParams.dwExStyle    = 0;
	rParams.pszClassName = nullptr;
	rParams.pszTitle     = nullptr;
	rParams.dwStyle      = 0;
	rParams.rcPos        = CRect(CW_USEDEFAULT, 0, 0, 0);
	rParams.hParent      = NULL;
	rParams.hMenu        = NULL;
	rParams.lpCreation   = nullptr;
}

void CPopupWnd::Subclass()
{
	ASSERT(m_hWnd != NULL);

	m_lpfnOldWndProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC,
		reinterpret_cast<LONG_PTR>(&CPopupWnd::PopupWndProc)));
}

void CPopupWnd::Unsubclass()
{
	// Clearing the saved procedure makes a second call do nothing.
	if ( (m_hWnd != NULL) && (m_lpfnOldWndProc != nullptr) )
	{
		::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpfnOldWndProc));
		m_lpfnOldWndProc = nullptr;
	}
}

LRESULT CPopupWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	switch (uMsg)
	{
		case WM_ACTIVATE:
			OnActivate(LOWORD(wParam) != WA_INACTIVE);
			break;

		case WM_SETFOCUS:
			OnFocus();
			break;

		case WM_KILLFOCUS:
			OnFocusLost();
			break;

		case WM_NCDESTROY:
			// Unsubclass needs m_hWnd, so it runs ahead of the destruction handler.
			Unsubclass();
			OnNCDestroy();
			break;

		case WM_KEYDOWN:
			OnKeyDown(wParam, lParam);
			break;

		case WM_KEYUP:
			OnKeyUp(wParam, lParam);
			break;

		case WM_CHAR:
			OnChar(wParam, lParam);
			break;

		case WM_MENUSELECT:
			OnMenuSelect(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HMENU>(lParam));
			break;

		case WM_MOUSEMOVE:
			OnMouseMove(PointFromLParam(lParam), static_cast<UINT>(wParam));
			break;

		case WM_LBUTTONDOWN:
			OnLeftButtonDown(PointFromLParam(lParam), static_cast<UINT>(wParam));
			break;

		case WM_LBUTTONUP:
			OnLeftButtonUp(PointFromLParam(lParam), static_cast<UINT>(wParam));
			break;

		case WM_LBUTTONDBLCLK:
			OnLeftButtonDblClick(PointFromLParam(lParam), static_cast<UINT>(wParam));
			break;

		case WM_RBUTTONDOWN:
			OnRightButtonDown(PointFromLParam(lParam), static_cast<UINT>(wParam));
			break;

		case WM_RBUTTONUP:
			OnRightButtonUp(PointFromLParam(lParam), static_cast<UINT>(wParam));
			break;

		case WM_RBUTTONDBLCLK:
			OnRightButtonDblClick(PointFromLParam(lParam), static_cast<UINT>(wParam));
			break;

		case WM_CAPTURECHANGED:
			OnCaptureChanged();
			break;

		default:
			return CMsgWnd::WindowProc(hWnd, uMsg, wParam, lParam);
	}

	// Every case that breaks out of the switch counts as handled with result 0, even if its
	// handler is empty, so DefWindowProcW does not see it.
	MsgHandled(true);
	MsgResult(0);

	return 0;
}

LRESULT CPopupWnd::DefaultWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	MsgHandled(true);
	MsgResult(::DefWindowProcW(hWnd, uMsg, wParam, lParam));

	// Not the message's result, which has already gone to MsgResult.
	return 0;
}

LRESULT CALLBACK CPopupWnd::PopupWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	bool    bHandled = false;
	LRESULT lResult  = 0;

	try
	{
		CMsgWnd* pWnd = CWndMap::This().Find(hWnd);

		ASSERT(pWnd != nullptr);

		if (pWnd == nullptr)
			return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);

		// Ties the object's handled flag and result to these locals for this one message. As a
		// local of the try block, it is destroyed before a catch block runs.
		CMsgScope oScope(*pWnd, &bHandled, &lResult);

		// The return value is dropped; Windows receives lResult.
		pWnd->WindowProc(hWnd, uMsg, wParam, lParam);
	}
	catch (const Core::Exception& e)
	{
		ReportUnhandled(L"Unexpected exception caught in PopupWndProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08IX\n\n%s",
			hWnd, uMsg, wParam, lParam, e.Message());
	}
	catch (const std::exception& e)
	{
		// what() is narrow text, hence %hs in this wide format where the handler above uses %s.
		ReportUnhandled(L"Unexpected exception caught in PopupWndProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08IX\n\n%hs",
			hWnd, uMsg, wParam, lParam, e.what());
	}
	catch (...)
	{
		ReportUnhandled(L"Unexpected unknown exception caught in PopupWndProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08IX",
			hWnd, uMsg, wParam, lParam);
	}

	// After an exception this is 0 unless a result was stored before the throw.
	return lResult;
}

void CPopupWnd::OnFocus()
{
}

void CPopupWnd::OnFocusLost()
{
}

void CPopupWnd::OnLeftButtonDown(const CPoint& /*ptCursor*/, UINT /*iKeyFlags*/)
{
}

void CPopupWnd::OnLeftButtonUp(const CPoint& /*ptCursor*/, UINT /*iKeyFlags*/)
{
}

void CPopupWnd::OnLeftButtonDblClick(const CPoint& /*ptCursor*/, UINT /*iKeyFlags*/)
{
}

void CPopupWnd::OnRightButtonDown(const CPoint& /*ptCursor*/, UINT /*iKeyFlags*/)
{
}

// Since the message is consumed, DefWindowProcW does not generate WM_CONTEXTMENU from it.
void CPopupWnd::OnRightButtonUp(const CPoint& /*ptCursor*/, UINT /*iKeyFlags*/)
{
}

void CPopupWnd::OnRightButtonDblClick(const CPoint& /*ptCursor*/, UINT /*iKeyFlags*/)
{
}

void CPopupWnd::OnMouseMove(const CPoint& /*ptCursor*/, UINT /*iKeyFlags*/)
{
}

void CPopupWnd::OnKeyDown(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

void CPopupWnd::OnKeyUp(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

void CPopupWnd::OnChar(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

void CPopupWnd::OnMenuSelect(UINT iFlags, UINT iItem, HMENU hMenu)
{
	// Flags of 0xFFFF mean the menu has closed. That value has the MF_POPUP bit set too, so it
	// must be excluded explicitly. For a popup, iItem is a position, as GetSubMenu expects;
	// otherwise it is a command id.
	if ( ((iFlags & MF_POPUP) != 0) && (iFlags != 0xFFFF) )
	{
		if ((iFlags & MF_SYSMENU) != 0)
			OnSelectSysMenu();
		else
			OnSelectPopupMenu(::GetSubMenu(hMenu, iItem));
	}
	else if ( ((iFlags & MF_SEPARATOR) == 0) && (iFlags != 0xFFFF) )
	{
		OnSelectMenuCmd(iItem);
	}
	else
	{
		OnMenuSelectNone();
	}
}

void CPopupWnd::OnSelectMenuCmd(UINT iCmdID)
{
	if (CApp::Exists() && (CApp::This().m_rMainWnd.StatusBar() != nullptr))
		ShowStatusHint(CApp::This().m_rCmdControl.CmdHintStr(iCmdID));
}

void CPopupWnd::OnSelectPopupMenu(HMENU hSubMenu)
{
	// GetMenuItemID also gives -1 when the first item opens a sub-menu itself, or the menu is
	// empty; the hint is then cleared. Otherwise the id is rounded down to a multiple of ten: a
	// first id of 123 shows the hint of 120, so renumbering commands can change a sub-menu's hint.
	UINT iFirstID = (hSubMenu != NULL) ? ::GetMenuItemID(hSubMenu, 0) : static_cast<UINT>(-1);

	if (iFirstID == static_cast<UINT>(-1))
		ShowStatusHint(L"");
	else
		OnSelectMenuCmd(iFirstID - (iFirstID % 10));
}

void CPopupWnd::OnSelectSysMenu()
{
	ShowStatusHint(L"System Menu");
}

void CPopupWnd::OnMenuSelectNone()
{
	ShowStatusHint(L"");
}

// Windows sends this even when the window itself calls ReleaseCapture.
void CPopupWnd::OnCaptureChanged()
{
}

void CPopupWnd::ShowStatusHint(const tchar* pszHint)
{
	// Does nothing without an application object or status bar, so handlers can call it without
	// checking.
	if (CApp::Exists())
	{
		CStatusBar* pStatusBar = CApp::This().m_rMainWnd.StatusBar();

		if (pStatusBar != nullptr)
			pStatusBar->Hint(pszHint);
	}
}
