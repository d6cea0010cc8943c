/*
 * Keeps one line of text and draws it when the window paints. Hint stores a changed text and
 * invalidates an existing window; text set before the window is created waits for the first paint.
 */
#include <Tarvix/HintBar.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/DC.hpp>
#include <Tarvix/Font.hpp>
#include <Core/Debug.hpp>

CHintBar::CHintBar()
{
}

CHintBar::~CHintBar()
{
}

void CHintBar::Hint(const tchar* pszHint)
{
	ASSERT(pszHint != nullptr);

	if (pszHint == nullptr)
		pszHint = L"";

	if (m_strHint == pszHint)
		return;

	m_strHint = pszHint;

	if (m_hWnd != NULL)
		Invalidate(true);
}

void CHintBar::GetClassParams(WNDCLASSW& rParams)
{
	CCtrlWnd::GetClassParams(rParams);

	rParams.lpszClassName = L"HintBar";
	rParams.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

void CHintBar::GetCreateParams(WNDCREATE& rParams)
{
	CCtrlWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"HintBar";
}

void CHintBar::OnPaint(CDC& rDC)
{
	// The previous font is kept so that it can be selected back after drawing.
	HGDIOBJ hOldFont = rDC.Select(CApp::This().DefaultFont());

	rDC.TextColour(::GetSysColor(COLOR_BTNTEXT));
	rDC.BkMode(TRANSPARENT);
	rDC.TextOut(2, 2, m_strHint);

	::SelectObject(rDC.Handle(), hOldFont);
}
