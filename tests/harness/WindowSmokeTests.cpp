// Real windows and dialogs from a resource script, driven by messages under Xvfb.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "HarnessResources.h"

namespace {

// Its address travels as the dialog's creation parameter, so it has to outlive the dialog.
struct DialogState {
	std::wstring textOnOk;
	int initCount = 0;
};

INT_PTR CALLBACK HarnessDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
	// Still zero for messages that come before WM_INITDIALOG, such as WM_SETFONT; the
	// WM_INITDIALOG case therefore works from lParam.
	auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(hwnd, DWLP_USER));
	switch (msg) {
		case WM_INITDIALOG:
			SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
			reinterpret_cast<DialogState*>(lParam)->initCount++;
			return TRUE;
		case WM_COMMAND:
			if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
				wchar_t buffer[128] = {};
				// Copies at most 127 characters and the terminator.
				GetDlgItemTextW(hwnd, IDC_HARNESS_EDIT, buffer, 128);
				state->textOnOk = buffer;
				// The second argument becomes the result of DialogBoxParamW, which is how the
				// modal test learns the button.
				EndDialog(hwnd, LOWORD(wParam));
				return TRUE;
			}
			break;
	}
	return FALSE;
}

TEST(WindowSmoke, ModelessDialogFromResourceTakesMessages) {
	DialogState state;
	HWND dlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_HARNESS), nullptr, HarnessDlgProc,
																reinterpret_cast<LPARAM>(&state));
	ASSERT_NE(nullptr, dlg) << "error " << GetLastError();
	// WM_INITDIALOG is handled before CreateDialogParamW returns, so no message loop is needed for
	// this count.
	EXPECT_EQ(1, state.initCount);

	wchar_t caption[64] = {};
	GetWindowTextW(dlg, caption, 64);
	EXPECT_STREQ(L"Harness Dialog", caption);

	SetDlgItemTextW(dlg, IDC_HARNESS_EDIT, L"typed \u00e9");
	// A message sent within one thread calls the window procedure directly, so textOnOk is filled
	// when this returns.
	SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
	EXPECT_EQ(L"typed \u00e9", state.textOnOk);
	DestroyWindow(dlg);
}

// A modal dialog blocks; a timer posted before it opens presses its OK button from inside its loop.
TEST(WindowSmoke, ModalDialogEndsWithTheButtonPressed) {
	struct Pressed {
		// FALSE stops the enumeration at the first match; without a match the caller's handle
		// stays null.
		static BOOL CALLBACK FindDialog(HWND wnd, LPARAM found) {
			wchar_t caption[64] = {};
			GetWindowTextW(wnd, caption, 64);
			if (std::wstring(caption) != L"Harness Dialog") return TRUE;
			*reinterpret_cast<HWND*>(found) = wnd;
			return FALSE;
		}
		// A tick that finds no dialog does nothing and the timer fires again. The first tick that
		// finds it kills the timer, so OK is pressed once.
		static void CALLBACK Press(HWND, UINT, UINT_PTR id, DWORD) {
			// Other test processes share the display: look only at this thread's windows.
			HWND dlg = nullptr;
			EnumThreadWindows(GetCurrentThreadId(), &Pressed::FindDialog, reinterpret_cast<LPARAM>(&dlg));
			if (dlg != nullptr) {
				KillTimer(nullptr, id);
				SetDlgItemTextW(dlg, IDC_HARNESS_EDIT, L"from the timer");
				// Posted rather than sent, so the dialog's own loop handles the command after this
				// callback has returned.
				PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
			}
		}
	};
	DialogState state;
	// Without a window the system chooses the timer's id and passes it to Press, which needs it
	// for KillTimer.
	SetTimer(nullptr, 0, 50, &Pressed::Press);
	INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_HARNESS), nullptr, HarnessDlgProc,
																	 reinterpret_cast<LPARAM>(&state));
	EXPECT_EQ(IDOK, result);
	EXPECT_EQ(L"from the timer", state.textOnOk);
}

TEST(WindowSmoke, StringResourceLoads) {
	wchar_t buffer[128] = {};
	// The length excludes the terminator. A missing string gives 0 and so an empty string, which
	// fails the comparison.
	int length = LoadStringW(GetModuleHandleW(nullptr), IDS_HARNESS_HELLO, buffer, 128);
	EXPECT_EQ(L"Hello from the string table \u20ac", std::wstring(buffer, length));
}

// The answer depends on both parameters, so 20 and 1 must give 41; a lost or swapped parameter
// would show.
LRESULT CALLBACK CountingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
	if (msg == WM_APP + 1) return static_cast<LRESULT>(wParam * 2 + lParam);
	return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(WindowSmoke, RegisteredWindowAnswersSentAndPostedMessages) {
	WNDCLASSW wc = {};
	wc.lpfnWndProc = CountingWndProc;
	wc.hInstance = GetModuleHandleW(nullptr);
	wc.lpszClassName = L"HarnessCounting";
	ASSERT_NE(0, RegisterClassW(&wc));
	HWND wnd = CreateWindowExW(0, L"HarnessCounting", L"Harness", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
														 nullptr, wc.hInstance, nullptr);
	ASSERT_NE(nullptr, wnd);
	ShowWindow(wnd, SW_SHOW);
	EXPECT_EQ(2 * 20 + 1, SendMessageW(wnd, WM_APP + 1, 20, 1));

	PostMessageW(wnd, WM_APP + 2, 5, 0);
	MSG msg;
	bool seen = false;
	// The posted message is already in the queue, so draining it until empty is enough, without
	// any waiting.
	while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
		if (msg.hwnd == wnd && msg.message == WM_APP + 2 && msg.wParam == 5) seen = true;
		DispatchMessageW(&msg);
	}
	EXPECT_TRUE(seen);
	// The window goes first, because a class cannot be unregistered while a window of it exists.
	DestroyWindow(wnd);
	UnregisterClassW(L"HarnessCounting", wc.hInstance);
}

}  // namespace
