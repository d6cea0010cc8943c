/*
 * Uses the window title as the label's text, so Text() reads and writes the window itself.
 */
#include <Tarvix/Label.hpp>

CLabel::CLabel()
{
}

CLabel::~CLabel()
{
}

CString CLabel::Text() const
{
	return Title();
}

void CLabel::Text(const tchar* pszText)
{
	Title(pszText);
}

void CLabel::GetCreateParams(WNDCREATE& rParams)
{
	CStdWnd::GetCreateParams(rParams);

	rParams.pszClassName = L"STATIC";
	rParams.dwStyle     |= SS_SIMPLE;
}
