// A program for checking the probe: on its window's messages it makes three objects of each kind
// the probe counts and keeps them, so the probe's counts must rise by exactly that.
#include <windows.h>

namespace
{

const UINT MAKE_KERNEL_GDI_USER = WM_APP + 1;	// events, pens, windows, menus, accelerator tables
const UINT MAKE_ICONS           = WM_APP + 2;	// icons (their bitmaps are GDI objects too)
const int  EACH = 3;

// The system's application icon, loaded once at start (a later first load would be one more icon).
HICON s_hStockIcon = NULL;

LRESULT CALLBACK TargetProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	if (uMsg == MAKE_KERNEL_GDI_USER)
	{
		ACCEL oAccel = { FVIRTKEY | FCONTROL, 'Q', 1 };

		for (int i = 0; i < EACH; ++i)
		{
			::CreateEventW(nullptr, TRUE, FALSE, nullptr);
			::CreatePen(PS_SOLID, i + 1, RGB(i, 0, 0));
			::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, hWnd, NULL, NULL, nullptr);
			::CreatePopupMenu();
			::CreateAcceleratorTableW(&oAccel, 1);
		}

		return 1;
	}

	if (uMsg == MAKE_ICONS)
	{
		for (int i = 0; i < EACH; ++i)
			::CopyIcon(s_hStockIcon);

		return 1;
	}

	if (uMsg == WM_DESTROY)
		::PostQuitMessage(0);

	return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int)
{
	s_hStockIcon = ::LoadIconW(NULL, IDI_APPLICATION);

	// The window's icons are given, so nothing loads one for it later.
	WNDCLASSEXW oClass = {};
	oClass.cbSize        = sizeof(oClass);
	oClass.lpfnWndProc   = &TargetProc;
	oClass.hInstance     = hInstance;
	oClass.hIcon         = s_hStockIcon;
	oClass.hIconSm       = s_hStockIcon;
	oClass.lpszClassName = L"SoakProbeTarget";
	::RegisterClassExW(&oClass);

	// The driver finds the window by its class and caption. It is never shown: a window that
	// paints takes a device context from the system's cache at a moment of its own.
	::CreateWindowExW(0, L"SoakProbeTarget", L"Soak probe target", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
		NULL, NULL, hInstance, nullptr);

	MSG oMsg;

	while (::GetMessageW(&oMsg, NULL, 0, 0) > 0)
		::DispatchMessageW(&oMsg);

	return 0;
}
