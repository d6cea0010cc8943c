#pragma once
// Pixels of a window as it paints itself, for tests that compare drawings.

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace PixelTest
{

// The pixels of a window's client area as it paints itself now (shown on the screen or not).
struct Pixels
{
	int m_nWidth = 0;
	int m_nHeight = 0;
	std::vector<DWORD> m_vColours;

	DWORD At(int x, int y) const { return m_vColours[static_cast<size_t>(y) * m_nWidth + x]; }

	// The part inside rc, which must lie inside the window.
	Pixels Part(const RECT& rc) const
	{
		Pixels oPart;

		if ( (rc.left < 0) || (rc.top < 0) || (rc.right > m_nWidth) || (rc.bottom > m_nHeight) )
		{
			ADD_FAILURE() << "the part " << rc.left << "," << rc.top << "-" << rc.right << "," << rc.bottom
				<< " is outside the window of " << m_nWidth << "x" << m_nHeight;
			return oPart;
		}

		oPart.m_nWidth  = rc.right - rc.left;
		oPart.m_nHeight = rc.bottom - rc.top;

		for (int y = rc.top; y < rc.bottom; ++y)
			for (int x = rc.left; x < rc.right; ++x)
				oPart.m_vColours.push_back(At(x, y));

		return oPart;
	}

	bool operator==(const Pixels& rOther) const
	{
		return (m_nWidth == rOther.m_nWidth) && (m_nHeight == rOther.m_nHeight) && (m_vColours == rOther.m_vColours);
	}

	// The pixels of another colour than the background, in one word per row.
	std::string Ink(DWORD crBack) const
	{
		std::string strInk;

		for (int y = 0; y < m_nHeight; ++y)
		{
			for (int x = 0; x < m_nWidth; ++x)
				strInk += (At(x, y) == crBack) ? '.' : '#';
			strInk += '\n';
		}

		return strInk;
	}
};

inline Pixels Capture(HWND hWnd)
{
	RECT rc = {};
	::GetClientRect(hWnd, &rc);

	Pixels oPixels;
	oPixels.m_nWidth  = rc.right;
	oPixels.m_nHeight = rc.bottom;
	oPixels.m_vColours.resize(static_cast<size_t>(rc.right) * rc.bottom);

	BITMAPINFO oInfo = {};
	oInfo.bmiHeader.biSize        = sizeof(oInfo.bmiHeader);
	oInfo.bmiHeader.biWidth       = rc.right;
	oInfo.bmiHeader.biHeight      = -rc.bottom;
	oInfo.bmiHeader.biPlanes      = 1;
	oInfo.bmiHeader.biBitCount    = 32;
	oInfo.bmiHeader.biCompression = BI_RGB;

	void*   pBits   = nullptr;
	HDC     hWndDC  = ::GetDC(hWnd);
	HDC     hMem    = ::CreateCompatibleDC(hWndDC);
	HBITMAP hBitmap = ::CreateDIBSection(hMem, &oInfo, DIB_RGB_COLORS, &pBits, NULL, 0);
	HGDIOBJ hOld    = ::SelectObject(hMem, hBitmap);

	::SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
	::GdiFlush();
	std::memcpy(oPixels.m_vColours.data(), pBits, oPixels.m_vColours.size() * sizeof(DWORD));

	::SelectObject(hMem, hOld);
	::DeleteObject(hBitmap);
	::DeleteDC(hMem);
	::ReleaseDC(hWnd, hWndDC);

	return oPixels;
}

} // namespace PixelTest
