#pragma once
// Checks of a program's dialog templates at the display's DPI: every dialog of the module, made
// from its template as the dialog manager makes it, with each control's text drawn whole in the
// control (compared with what the control draws when it has room to spare) and no two controls
// overlapping (a group box around others excepted).

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>
#include <windows.h>
#include <commctrl.h>

namespace DialogLayout
{

inline int ScreenDpi()
{
	HDC hScreen = ::GetDC(NULL);
	const int nDpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);

	::ReleaseDC(NULL, hScreen);

	return nDpi;
}

// Pixels at 96 DPI as pixels at the screen's DPI.
inline int Scaled(int nPixels)
{
	return ::MulDiv(nPixels, ScreenDpi(), 96);
}

inline BOOL CALLBACK AddDialog(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam)
{
	if (IS_INTRESOURCE(pszName))
		reinterpret_cast<std::vector<int>*>(lParam)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(pszName)));

	return TRUE;
}

// The dialog templates of this program.
inline std::vector<int> DialogIds()
{
	std::vector<int> vIds;

	::EnumResourceNamesW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(5), &AddDialog, reinterpret_cast<LONG_PTR>(&vIds));

	return vIds;
}

// Nothing is given the focus, so that no focus frame is drawn over a control's text.
inline INT_PTR CALLBACK TemplateProc(HWND, UINT, WPARAM, LPARAM)
{
	return FALSE;
}

inline std::wstring ClassOf(HWND hWnd)
{
	wchar_t szClass[64] = L"";

	::GetClassNameW(hWnd, szClass, 64);

	return szClass;
}

inline std::wstring TextOf(HWND hWnd)
{
	std::wstring strText(::GetWindowTextLengthW(hWnd) + 1, L'\0');

	strText.resize(::GetWindowTextW(hWnd, &strText[0], static_cast<int>(strText.size())));

	return strText;
}

inline std::string Narrow(const std::wstring& strText)
{
	std::string strNarrow;

	for (wchar_t c : strText)
		strNarrow += (c < 0x80) ? static_cast<char>(c) : '?';

	return strNarrow;
}

// The room a text takes in the control's font (DrawText's measure).
inline SIZE TextSize(HWND hControl, const std::wstring& strText, UINT nFormat, int nWrapWidth)
{
	HDC hDC = ::GetDC(hControl);
	HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(hControl, WM_GETFONT, 0, 0)));
	RECT rcText = { 0, 0, nWrapWidth, 0 };

	::DrawTextW(hDC, strText.c_str(), static_cast<int>(strText.size()), &rcText, nFormat | DT_CALCRECT);
	::SelectObject(hDC, hOld);
	::ReleaseDC(hControl, hDC);

	return SIZE{ rcText.right - rcText.left, rcText.bottom - rcText.top };
}

// The box around the text the control draws (its nearly black pixels) when it is cx x cy pixels,
// leaving out a margin of nInset pixels (a push button's frame). Empty when nothing is drawn.
inline RECT InkAt(HWND hControl, int cx, int cy, int nInset)
{
	RECT rcOld = {};
	::GetWindowRect(hControl, &rcOld);
	::SetWindowPos(hControl, NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

	BITMAPINFO oInfo = {};
	oInfo.bmiHeader.biSize        = sizeof(oInfo.bmiHeader);
	oInfo.bmiHeader.biWidth       = cx;
	oInfo.bmiHeader.biHeight      = -cy;
	oInfo.bmiHeader.biPlanes      = 1;
	oInfo.bmiHeader.biBitCount    = 32;
	oInfo.bmiHeader.biCompression = BI_RGB;

	void* pBits = nullptr;
	HDC hMemDC = ::CreateCompatibleDC(NULL);
	HBITMAP hBitmap = ::CreateDIBSection(hMemDC, &oInfo, DIB_RGB_COLORS, &pBits, NULL, 0);
	HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
	RECT rcAll = { 0, 0, cx, cy };

	::FillRect(hMemDC, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
	::SendMessageW(hControl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hMemDC), PRF_CLIENT);
	::GdiFlush();

	RECT rcInk = { cx, cy, 0, 0 };
	const DWORD* pPixels = static_cast<const DWORD*>(pBits);

	for (int y = nInset; y < cy - nInset; ++y)
		for (int x = nInset; x < cx - nInset; ++x)
		{
			const DWORD nPixel = pPixels[y * cx + x];

			if ( (((nPixel >> 16) & 0xFF) < 48) && (((nPixel >> 8) & 0xFF) < 48) && ((nPixel & 0xFF) < 48) )
			{
				rcInk.left   = std::min<LONG>(rcInk.left, x);
				rcInk.top    = std::min<LONG>(rcInk.top, y);
				rcInk.right  = std::max<LONG>(rcInk.right, x + 1);
				rcInk.bottom = std::max<LONG>(rcInk.bottom, y + 1);
			}
		}

	::SelectObject(hMemDC, hOld);
	::DeleteObject(hBitmap);
	::DeleteDC(hMemDC);
	::SetWindowPos(hControl, NULL, 0, 0, rcOld.right - rcOld.left, rcOld.bottom - rcOld.top,
		SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

	if (rcInk.right <= rcInk.left)
		return RECT{ 0, 0, 0, 0 };

	return rcInk;
}

// What of the control's own text does not fit it, or "": the text the control draws in its own
// size is less than what it draws with room to spare (three times as wide, for a text on one line;
// three times as high, for each). A group box's caption is measured instead (its frame grows with
// the box).
inline std::string TextFault(HWND hControl)
{
	const std::wstring strClass = ClassOf(hControl);
	const std::wstring strText  = TextOf(hControl);
	const LONG nStyle           = ::GetWindowLongW(hControl, GWL_STYLE);
	RECT rcClient = {};

	::GetClientRect(hControl, &rcClient);

	if (strText.empty())
		return std::string();

	bool bOneLine = true;
	int  nInset   = 0;
	LONG nAlign   = SS_LEFT;

	if (_wcsicmp(strClass.c_str(), L"Static") == 0)
	{
		const LONG nType = nStyle & SS_TYPEMASK;

		// Icons, frames and texts that end in an ellipsis when they are long.
		if ( (nType > SS_RIGHT) && (nType != SS_SIMPLE) && (nType != SS_LEFTNOWORDWRAP) )
			return std::string();
		if ((nStyle & SS_ELLIPSISMASK) != 0)
			return std::string();

		bOneLine = (nType > SS_RIGHT);
		nAlign   = bOneLine ? SS_LEFT : nType;
	}
	else if (_wcsicmp(strClass.c_str(), L"Button") == 0)
	{
		const LONG nType = nStyle & BS_TYPEMASK;

		if (nType == BS_GROUPBOX)
		{
			const SIZE oText = TextSize(hControl, strText, DT_SINGLELINE, rcClient.right);

			if (oText.cx + Scaled(16) <= rcClient.right)
				return std::string();

			return "'" + Narrow(strText) + "' needs " + std::to_string(oText.cx) + " pixels, its group box has "
				+ std::to_string(rcClient.right - Scaled(16));
		}

		if ( (nType == BS_PUSHBUTTON) || (nType == BS_DEFPUSHBUTTON) )
			nInset = Scaled(3);
		else if ( (nType != BS_CHECKBOX) && (nType != BS_AUTOCHECKBOX) && (nType != BS_RADIOBUTTON)
		       && (nType != BS_AUTORADIOBUTTON) && (nType != BS_3STATE) && (nType != BS_AUTO3STATE) )
			return std::string();
	}
	else
	{
		return std::string();
	}

	const RECT rcOwn = InkAt(hControl, rcClient.right, rcClient.bottom, nInset);
	const RECT rcTall = InkAt(hControl, rcClient.right, rcClient.bottom * 3, nInset);
	std::string strFault;

	if ( (rcTall.bottom - rcTall.top) > (rcOwn.bottom - rcOwn.top) )
		strFault = "its text is " + std::to_string(rcTall.bottom - rcTall.top) + " pixels high, "
			+ std::to_string(rcOwn.bottom - rcOwn.top) + " of them show";

	// A word of a wrapped text that is longer than the line is cut where the control ends.
	const bool bCutRight = (nAlign != SS_RIGHT) && (rcOwn.right >= rcClient.right);
	const bool bCutLeft  = (nAlign != SS_LEFT) && (rcOwn.right > rcOwn.left) && (rcOwn.left <= 0);

	if (!bOneLine && (bCutRight || bCutLeft))
		strFault += (strFault.empty() ? "" : "; and ") + std::string("a word of it is cut at the control's edge");

	if (bOneLine)
	{
		const RECT rcWide = InkAt(hControl, rcClient.right * 3, rcClient.bottom, nInset);

		if ( (rcWide.right - rcWide.left) > (rcOwn.right - rcOwn.left) )
			strFault += (strFault.empty() ? "its text is " : "; and ") + std::to_string(rcWide.right - rcWide.left)
				+ " pixels wide, " + std::to_string(rcOwn.right - rcOwn.left) + " of them show";
	}

	return strFault.empty() ? strFault : "'" + Narrow(strText) + "' in its " + Narrow(strClass) + ": " + strFault;
}

inline bool IsGroupBox(HWND hControl)
{
	return (_wcsicmp(ClassOf(hControl).c_str(), L"Button") == 0)
	    && ((::GetWindowLongW(hControl, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
}

// The controls the template shows (the dialog itself is not shown here).
inline BOOL CALLBACK AddChild(HWND hChild, LPARAM lParam)
{
	if ((::GetWindowLongW(hChild, GWL_STYLE) & WS_VISIBLE) != 0)
		reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hChild);

	return TRUE;
}

// What is wrong with the layout of one dialog at the screen's DPI. Controls that are pages over
// the same place (a tab host's) are left out of the overlap check by the caller.
inline std::vector<std::string> Faults(int nDialogID, bool bCheckOverlaps)
{
	std::vector<std::string> vFaults;

	typedef std::unique_ptr<std::remove_pointer<HWND>::type, decltype(&::DestroyWindow)> Window;

	Window pParent(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1000, 800, NULL, NULL, NULL, NULL),
		&::DestroyWindow);
	Window pDialog(::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nDialogID), pParent.get(),
		&TemplateProc, 0), &::DestroyWindow);

	if (!pDialog)
	{
		vFaults.push_back("the dialog cannot be made from its template");
		return vFaults;
	}

	std::vector<HWND> vControls;
	::EnumChildWindows(pDialog.get(), &AddChild, reinterpret_cast<LPARAM>(&vControls));

	// The dialog's own controls (a combo box's edit is the combo box's).
	std::vector<HWND> vOwn;
	for (HWND hControl : vControls)
		if (::GetParent(hControl) == pDialog.get())
			vOwn.push_back(hControl);

	RECT rcDialog = {};
	::GetClientRect(pDialog.get(), &rcDialog);

	for (size_t i = 0; i < vOwn.size(); ++i)
	{
		const std::string strFault = TextFault(vOwn[i]);

		if (!strFault.empty())
			vFaults.push_back(strFault);

		RECT rcControl = {};
		::GetWindowRect(vOwn[i], &rcControl);
		::MapWindowPoints(NULL, pDialog.get(), reinterpret_cast<POINT*>(&rcControl), 2);

		RECT rcInside = {};
		if (!::IntersectRect(&rcInside, &rcControl, &rcDialog) || !::EqualRect(&rcInside, &rcControl))
			vFaults.push_back("control " + std::to_string(::GetDlgCtrlID(vOwn[i])) + " '" + Narrow(TextOf(vOwn[i]))
				+ "' reaches beyond the dialog");

		if (!bCheckOverlaps || IsGroupBox(vOwn[i]))
			continue;

		for (size_t j = i + 1; j < vOwn.size(); ++j)
		{
			if (IsGroupBox(vOwn[j]))
				continue;

			RECT rcOther = {};
			RECT rcBoth = {};
			::GetWindowRect(vOwn[j], &rcOther);
			::MapWindowPoints(NULL, pDialog.get(), reinterpret_cast<POINT*>(&rcOther), 2);

			if (::IntersectRect(&rcBoth, &rcControl, &rcOther))
				vFaults.push_back("controls " + std::to_string(::GetDlgCtrlID(vOwn[i])) + " '" + Narrow(TextOf(vOwn[i]))
					+ "' and " + std::to_string(::GetDlgCtrlID(vOwn[j])) + " '" + Narrow(TextOf(vOwn[j])) + "' overlap");
		}
	}

	return vFaults;
}

// Every dialog of the program at the screen's DPI; the dialogs listed in vPaged hold pages over
// one place.
inline void ExpectEveryDialogLaidOut(size_t nLeast, const std::vector<int>& vPaged)
{
	INITCOMMONCONTROLSEX oInit = { sizeof(oInit), ICC_WIN95_CLASSES | ICC_DATE_CLASSES };
	::InitCommonControlsEx(&oInit);

	const std::vector<int> vIds = DialogIds();

	EXPECT_GE(vIds.size(), nLeast) << "the program's dialogs are not all found";

	for (int nId : vIds)
	{
		const bool bPaged = std::find(vPaged.begin(), vPaged.end(), nId) != vPaged.end();

		for (const std::string& strFault : Faults(nId, !bPaged))
			ADD_FAILURE() << "dialog " << nId << " at " << ScreenDpi() << " DPI: " << strFault;
	}
}

} // namespace DialogLayout
