/*
 * Obtains or wraps a screen context; m_bRelease records which, and so whether the destructor
 * releases it.
 */
#include <Tarvix/ScreenDC.hpp>
#include <Core/Debug.hpp>

CScreenDC::CScreenDC()
	: CDC(::GetDC(NULL), true), m_hWnd(NULL)
{
	ASSERT(m_hDC != NULL);
}

CScreenDC::CScreenDC(HWND hWnd)
	: CDC(::GetDC(hWnd), true), m_hWnd(hWnd)
{
	ASSERT(m_hDC != NULL);
}

CScreenDC::CScreenDC(const PAINTSTRUCT& oPaint)
	: CDC(oPaint.hdc, false), m_hWnd(NULL)
{
	ASSERT(m_hDC != NULL);
}

CScreenDC::CScreenDC(HDC hDC)
	: CDC(hDC, false), m_hWnd(NULL)
{
	ASSERT(m_hDC != NULL);
}

CScreenDC::~CScreenDC()
{
	RestoreState();

	// ReleaseDC needs the same window that GetDC was given, NULL for the whole screen.
	if (m_bRelease && (m_hDC != NULL))
		::ReleaseDC(m_hWnd, m_hDC);

	m_hDC = NULL;
}

bool CScreenDC::IsPrinter() const
{
	return false;
}

int CScreenDC::Dpi()
{
	CScreenDC oScreen;

	return ::GetDeviceCaps(oScreen.m_hDC, LOGPIXELSY);
}

int CScreenDC::Scale(int nPixels)
{
	// MulDiv rounds to nearest: 10 pixels at 120 DPI are 12.5, giving 13.
	return ::MulDiv(nPixels, Dpi(), 96);
}
