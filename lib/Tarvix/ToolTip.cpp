/*
 * Wraps the system's tool-tip control. GetCreateParams describes the window and OnCreate raises it
 * top-most; AddTool and ToolCount work by sending messages to its handle, so the window must exist
 * before either is called.
 */
#include <Tarvix/ToolTip.hpp>
#include <Core/Debug.hpp>

namespace
{

// The size of the tool record the controls of version 4.71 and later understand.
const UINT TOOLINFO_SIZE = 44;

} // namespace

CToolTip::CToolTip()
{
}

CToolTip::~CToolTip()
{
}

bool CToolTip::AddTool(UINT iFlags, const CWnd& rParent, UINT_PTR uID, const CRect* prcRect,
	const tchar* pszText)
{
	ASSERT(m_hWnd != NULL);
	// Exactly one form is accepted: the window flag without a rectangle, or a rectangle without
	// the flag.
	ASSERT(((iFlags & TTF_IDISHWND) != 0) == (prcRect == nullptr));

	TOOLINFOW oInfo = {};

	oInfo.cbSize   = TOOLINFO_SIZE;
	oInfo.uFlags   = iFlags;
	oInfo.hwnd     = rParent.Handle();
	oInfo.uId      = uID;
	oInfo.lpszText = const_cast<tchar*>(pszText);

	if (prcRect != nullptr)
		oInfo.rect = *prcRect;

	return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&oInfo)) != 0;
}

int CToolTip::ToolCount() const
{
	ASSERT(m_hWnd != NULL);

	return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT));
}

void CToolTip::GetCreateParams(WNDCREATE& rParams)
{
	// The base fills the record first, so the fields set below win.
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = TOOLTIPS_CLASSW;
	rParams.dwStyle      = WS_POPUP | TTS_NOPREFIX;
	rParams.rcPos        = CRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
	// For a pop-up this field would be taken as a menu handle, not as a control id.
	rParams.hMenu        = NULL;
}

void CToolTip::OnCreate(const CRect& rcClient)
{
	CStdWnd::OnCreate(rcClient);

	::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
