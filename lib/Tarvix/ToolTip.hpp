#pragma once
// The system's tool-tip control: a top-most pop-up owned by its parent.

#include <Tarvix/StdWnd.hpp>

class CToolTip : public CStdWnd
{
public:
	CToolTip();
	virtual ~CToolTip();

	// Adds a tool: a window (TTF_IDISHWND, uID is its handle, no rectangle) or a rectangle of the
	// parent (prcRect given, TTF_IDISHWND not set). pszText may be LPSTR_TEXTCALLBACKW.
	bool AddTool(UINT iFlags, const CWnd& rParent, UINT_PTR uID, const CRect* prcRect,
		const tchar* pszText);
	// TTM_GETTOOLCOUNT.
	int ToolCount() const;

	// "tooltips_class32", WS_POPUP | TTS_NOPREFIX, no id.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
	// Made top-most without moving, sizing or activating it.
	virtual void OnCreate(const CRect& rcClient) override;
};
