#pragma once
// The tool bar at the top of a frame: a row of controls (usually flat command buttons) and
// separators from the derived bar's table, with tool tips and status-bar hints from the command
// table. A button click acts exactly like the menu command with the same id.

#include <Tarvix/CtrlWnd.hpp>
#include <Tarvix/MsgFilter.hpp>
#include <Tarvix/ToolTip.hpp>

class CToolBar : public CCtrlWnd, public IMsgFilter
{
public:
	// One entry of a tool-bar table: a control and its id; id -1 is a separator (no control).
	// The table ends with id 0.
	struct CTRL
	{
		CCtrlWnd* m_pCtrlWnd;
		int       m_iID;
	};

	enum { SEPARATOR = -1, HEIGHT = 26, CTRL_SIZE = 24, SEP_WIDTH = 12, TOOLTIP_ID = 10 };

	// Registers the bar as a message filter of the main thread.
	CToolBar();
	virtual ~CToolBar();

	// Shows the control's hint in the main window's status bar (an empty one for none).
	virtual void OnHoverControl(CCtrlWnd* pCtrl);

	// Mouse moves over the bar or its controls call OnHoverControl(); never consumes.
	virtual bool ProcessMessage(MSG& rMsg) override;

	CToolTip& ToolTip() { return m_oToolTip; }

	virtual void GetClassParams(WNDCLASSW& rParams) override;
	// Class "ToolBar", 26 pixels high.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
	// The tool tip, then the controls from left to right.
	virtual void OnCreate(const CRect& rcClient) override;
	// Sunken lines across the top and at each separator.
	virtual void OnPaint(CDC& rDC) override;
	// BN_CLICKED posts the command to the parent.
	virtual void OnCtlMsg(UINT iID, UINT iCode, HWND hControl) override;
	// Tool-tip texts from the command table.
	virtual LRESULT OnCtlNotify(NMHDR& rMsgHdr) override;

protected:
	// Set by the derived bar's constructor.
	const CTRL* m_pCtrlTable;
	CToolTip    m_oToolTip;
};
