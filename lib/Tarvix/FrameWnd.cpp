/*
 * Runs a top-level window and arranges its bars around the client area. Messages reach it by two
 * ways: ProcessMessage sees them first as a filter of the main thread, for accelerators and dialog
 * keys, and WindowProc then handles those sent to the window, calling the On... functions that a
 * derived class overrides. Closing goes through OnQueryClose and CloseFrame to WM_DESTROY, which
 * ends the message loop. The menu, bars, accelerators and dialog are borrowed pointers that the
 * frame does not delete.
 */
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/DC.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>
#include <shellapi.h>

#include <Tarvix/Accel.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/ToolBar.hpp>
#include <Tarvix/StatusBar.hpp>

CFrameWnd::CFrameWnd(int iIconID)
	: m_iIconID(iIconID), m_pAccel(nullptr), m_pMenu(nullptr), m_pToolBar(nullptr),
	  m_pStatusBar(nullptr), m_pActiveDlg(nullptr)
{
	ASSERT(CApp::Exists());

	if (CApp::Exists())
		CApp::This().m_MainThread.AddMsgFilter(this);
}

CFrameWnd::~CFrameWnd()
{
	if (CApp::Exists())
		CApp::This().m_MainThread.RemoveMsgFilter(this);
}

HWND CFrameWnd::ToolBarWnd() const
{
	return (m_pToolBar != nullptr) ? m_pToolBar->m_hWnd : NULL;
}

HWND CFrameWnd::StatusBarWnd() const
{
	return (m_pStatusBar != nullptr) ? m_pStatusBar->m_hWnd : NULL;
}

CRect CFrameWnd::ClientRect() const
{
	CRect rcClient = CPopupWnd::ClientRect();

	HWND hToolBar = ToolBarWnd();

	// IsWindowVisible is also false while the frame itself is hidden, so the bars are then not
	// subtracted. With a client height of 600, a tool bar of 28 and a status bar of 20, the result
	// runs from 28 to 580.
	if ( (hToolBar != NULL) && ::IsWindowVisible(hToolBar) )
	{
		CRect rcBar;
		::GetWindowRect(hToolBar, &rcBar);
		rcClient.top += rcBar.Height();
	}

	HWND hStatusBar = StatusBarWnd();

	if ( (hStatusBar != NULL) && ::IsWindowVisible(hStatusBar) )
	{
		CRect rcBar;
		::GetWindowRect(hStatusBar, &rcBar);
		rcClient.bottom -= rcBar.Height();
	}

	return rcClient;
}

void CFrameWnd::OnActivateApp(bool /*bActivating*/)
{
}

bool CFrameWnd::OnQueryClose()
{
	return true;
}

void CFrameWnd::OnClose()
{
}

void CFrameWnd::OnDropFile(int /*iFile*/, const tchar* /*pszPath*/)
{
}

bool CFrameWnd::ProcessMessage(MSG& rMsg)
{
	// Accelerators come first, so a key they translate does not reach the dialog.
	if ( (m_pAccel != nullptr) && (m_hWnd != NULL) && m_pAccel->Translate(m_hWnd, rMsg) )
		return true;

	if ( (m_pActiveDlg != nullptr) && (m_pActiveDlg->m_hWnd != NULL)
	  && ::IsDialogMessageW(m_pActiveDlg->m_hWnd, &rMsg) )
		return true;

	return false;
}

void CFrameWnd::SetAccel(CAccel* pAccel)
{
	m_pAccel = pAccel;
}

void CFrameWnd::SetMenu(CFrameMenu* pMenu)
{
	m_pMenu = pMenu;

	if (m_hWnd != NULL)
		::SetMenu(m_hWnd, (pMenu != nullptr) ? pMenu->Handle() : NULL);
}

void CFrameWnd::SetToolBar(CToolBar* pToolBar)
{
	// The bar is only remembered here; OnResize puts it in place at the next size change.
	m_pToolBar = pToolBar;
}

void CFrameWnd::SetStatusBar(CStatusBar* pStatusBar)
{
	m_pStatusBar = pStatusBar;
}

void CFrameWnd::SetActiveDlg(CDialog* pDialog)
{
	m_pActiveDlg = pDialog;
}

void CFrameWnd::CloseFrame()
{
	// OnClose runs while the window still exists. The menu is then detached because DestroyWindow
	// destroys an attached menu, and CFrameMenu destroys its own handle later.
	OnClose();
	::SetMenu(m_hWnd, NULL);
	::DestroyWindow(m_hWnd);
}

LRESULT CFrameWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	switch (uMsg)
	{
		case WM_DESTROY:
			::PostQuitMessage(0);
			return CPopupWnd::WindowProc(hWnd, uMsg, wParam, lParam);

		case WM_CLOSE:
			// A refusal still ends as handled with result 0, since default processing would
			// destroy the window.
			if (OnQueryClose())
				CloseFrame();
			break;

		case WM_QUERYENDSESSION:
			// This returns directly because the common ending would set the result to 0, which
			// refuses the end of the session.
			MsgHandled(true);
			MsgResult(OnQueryClose() ? 1 : 0);
			return 0;

		case WM_ENDSESSION:
			// A zero wParam means the session is not ending after all, so the frame stays open.
			if (wParam == 1)
				CloseFrame();
			break;

		case WM_ACTIVATEAPP:
			OnActivateApp(wParam != 0);
			break;

		// Moved onto a screen of another DPI (the program is aware of it per monitor): the window
		// takes the size and place the system proposes for it there.
		case WM_DPICHANGED:
		{
			const RECT* pSuggested = reinterpret_cast<const RECT*>(lParam);

			if (pSuggested != nullptr)
				::SetWindowPos(m_hWnd, NULL, pSuggested->left, pSuggested->top, pSuggested->right - pSuggested->left,
					pSuggested->bottom - pSuggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
			break;
		}

		case WM_DROPFILES:
		{
			HDROP hDrop = reinterpret_cast<HDROP>(wParam);
			// The index 0xFFFFFFFF asks for the number of files instead of a name.
			UINT nFiles = ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);

			// The drop handle has to be freed even when OnDropFile throws.
			try
			{
				for (UINT i = 0; i < nFiles; ++i)
				{
					tchar szPath[MAX_PATH] = L"";

					// A path too long for the buffer would arrive cut short: such a file is
					// left out rather than handed on under a wrong name.
					UINT nLength = ::DragQueryFileW(hDrop, i, nullptr, 0);

					// The length excludes the terminating null, so with MAX_PATH at 260 the
					// longest path passed on has 259 characters. The index is the file's place in
					// the drop, so numbers can be skipped.
					if ( (nLength != 0) && (nLength < MAX_PATH)
					  && (::DragQueryFileW(hDrop, i, szPath, MAX_PATH) != 0) )
						OnDropFile(static_cast<int>(i), szPath);
				}
			}
			catch (...)
			{
				::DragFinish(hDrop);
				throw;
			}

			::DragFinish(hDrop);
			break;
		}

		default:
			return CPopupWnd::WindowProc(hWnd, uMsg, wParam, lParam);
	}

	MsgHandled(true);
	MsgResult(0);

	return 0;
}

void CFrameWnd::OnPaint(CDC& rDC)
{
	rDC.Border3D(ClientRect(), false, true);
}

void CFrameWnd::OnResize(int iFlag, const CSize& rNewSize)
{
	// A minimised window reports a size that would collapse the bars, so they keep their last
	// layout.
	if ( (iFlag != SIZE_RESTORED) && (iFlag != SIZE_MAXIMIZED) )
		return;

	HWND hToolBar = ToolBarWnd();

	if (hToolBar != NULL)
	{
		CRect rcBar;
		::GetWindowRect(hToolBar, &rcBar);
		::MoveWindow(hToolBar, 0, 0, rNewSize.cx, rcBar.Height(), TRUE);
	}

	HWND hStatusBar = StatusBarWnd();

	if (hStatusBar != NULL)
	{
		// The bar keeps its height and sits on the bottom edge: a height of 20 in a client area of
		// 600 puts its top at 580.
		CRect rcBar;
		::GetWindowRect(hStatusBar, &rcBar);
		::MoveWindow(hStatusBar, 0, rNewSize.cy - rcBar.Height(), rNewSize.cx, rcBar.Height(), TRUE);
	}
}

void CFrameWnd::GetClassParams(WNDCLASSW& rParams)
{
	CPopupWnd::GetClassParams(rParams);

	// This name must equal the one in GetCreateParams, or the window would be created from another
	// class.
	rParams.lpszClassName = L"FrameWnd";
	rParams.hIcon = ::LoadIconW(CModule::This().Handle(), MAKEINTRESOURCEW(m_iIconID));
	// A window class takes a system colour as its index plus one.
	rParams.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);

	ASSERT(rParams.hIcon != NULL);
}

void CFrameWnd::GetCreateParams(WNDCREATE& rParams)
{
	CPopupWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"FrameWnd";
	rParams.pszTitle     = CApp::Exists() ? static_cast<const tchar*>(CApp::This().m_strTitle) : L"";
	rParams.dwStyle      = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
	rParams.hParent      = NULL;
}
