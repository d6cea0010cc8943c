/*
 * Turns a label into a clickable link. The colour message from the parent sets the font and text
 * colour, WindowProc sets the cursor and passes a left button press to OnClick, and OnClick hands
 * the protocol plus the label's text to the shell. The font and the cursor are made on first use
 * and kept by the object.
 */
#include <Tarvix/URLLabel.hpp>
#include <Tarvix/LogFont.hpp>
#include <Core/Debug.hpp>
#include <shellapi.h>

CURLLabel::CURLLabel()
{
}

CURLLabel::~CURLLabel()
{
}

void CURLLabel::SetProtocol(const tchar* pszProtocol)
{
	ASSERT(pszProtocol != nullptr);

	m_strProtocol = (pszProtocol != nullptr) ? pszProtocol : L"";
}

CString CURLLabel::Address() const
{
	CString strAddress(m_strProtocol);

	strAddress += Text();

	return strAddress;
}

void CURLLabel::OnClick()
{
	const CString strAddress = Address();

	::ShellExecuteW(m_hWnd, nullptr, strAddress, nullptr, nullptr, SW_SHOW);
}

HBRUSH CURLLabel::OnReflectedCtlClr(UINT /*iCtlClrMsg*/, HDC hDC)
{
	if (!m_pFont)
	{
		HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));

		// WM_GETFONT returns NULL when the control uses the system font, so a stock font serves as
		// the pattern.
		if (hFont == NULL)
			hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

		CLogFont oLogFont(hFont);

		oLogFont.lfUnderline = TRUE;

		std::unique_ptr<CFont> pFont(new CFont);

		// The member is set only on success; after a failure the text keeps the current font and
		// the next colour message tries again.
		if (pFont->Create(oLogFont))
			m_pFont = std::move(pFont);
	}

	if (m_pFont)
		::SelectObject(hDC, m_pFont->Handle());

	::SetTextColor(hDC, RGB(0, 0, 255));
	::SetBkMode(hDC, TRANSPARENT);

	return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CURLLabel::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	if (uMsg == WM_SETCURSOR)
	{
		if (!m_pCursor)
		{
			// Systems without a hand cursor get the up-arrow.
			const bool bHand = ::LoadCursorW(NULL, IDC_HAND) != NULL;

			m_pCursor.reset(new CCursor);
			m_pCursor->LoadSys(bHand ? IDC_HAND : IDC_UPARROW);
		}

		::SetCursor(m_pCursor->Handle());

		MsgHandled(true);
		MsgResult(1);
		return 0;
	}

	if (uMsg == WM_LBUTTONDOWN)
		OnClick();

	return CLabel::WindowProc(hWnd, uMsg, wParam, lParam);
}

void CURLLabel::GetCreateParams(WNDCREATE& rParams)
{
	CLabel::GetCreateParams(rParams);

	// Without SS_NOTIFY a static control is transparent to the mouse, and neither the cursor nor
	// the click message would arrive.
	rParams.dwStyle |= SS_NOTIFY;
}
