#pragma once
// A window whose messages become calls of virtual handlers.
//
// While a window or dialog procedure runs for the window, m_pbMsgHandled and m_plMsgResult point
// at its local "handled" flag and result: handlers report through MsgHandled() and MsgResult().
// The procedures save and restore the two pointers around each message, so a handler that sends
// a message to its own window keeps its own flag and result.
//
// Notifications from controls (WM_COMMAND with a control window, WM_NOTIFY) are first reflected to
// the control's own object (OnReflectedCtlMsg), then looked up in the class's control-message
// table: the first entry with the message, control id and code runs. A control that answers a
// WM_NOTIFY itself (AnswerReflectedCtlMsg) gives its result, and the table is not searched.

#include <Tarvix/Wnd.hpp>
#include <commctrl.h>

class CDC;
class CMsgWnd;

// Handlers of the control-message table: WM_COMMAND handlers take nothing; WM_NOTIFY handlers take
// the header and return the message's result.
typedef void (CMsgWnd::*PFNCMDMSGHANDLER)();
typedef LRESULT (CMsgWnd::*PFNNFYMSGHANDLER)(NMHDR& rMsgHdr);

// One entry of a control-message table; a table ends with an entry whose control id is 0.
struct CTRLMSG
{
	UINT             m_iMsgType;    // WM_COMMAND or WM_NOTIFY
	UINT             m_iCtrlID;     // the control's id
	UINT             m_iMsgCode;    // the notification code (BN_CLICKED, LVN_..., ...)
	PFNCMDMSGHANDLER m_pfnHandler;  // for WM_NOTIFY a PFNNFYMSGHANDLER stored in this type
};

// A WM_NOTIFY handler kept in the table's handler field, and taken back out of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
inline PFNCMDMSGHANDLER StoreNfyHandler(PFNNFYMSGHANDLER pfnHandler)
	{ return reinterpret_cast<PFNCMDMSGHANDLER>(pfnHandler); }
inline PFNNFYMSGHANDLER LoadNfyHandler(PFNCMDMSGHANDLER pfnHandler)
	{ return reinterpret_cast<PFNNFYMSGHANDLER>(pfnHandler); }
#pragma GCC diagnostic pop

// Table entries from member functions of the window's class.
#define CMD_CTRLMSG(id, code, fn) \
	{ WM_COMMAND, static_cast<UINT>(id), static_cast<UINT>(code), static_cast<PFNCMDMSGHANDLER>(&fn) }
#define NFY_CTRLMSG(id, code, fn) \
	{ WM_NOTIFY, static_cast<UINT>(id), static_cast<UINT>(code), \
	  StoreNfyHandler(static_cast<PFNNFYMSGHANDLER>(&fn)) }
#define END_CTRLMSG_TABLE \
	{ 0, 0, 0, nullptr }

class CMsgWnd : public CWnd
{
public:
	CMsgWnd();
	virtual ~CMsgWnd();

	// The dispatch of one message; reports through the handled flag and the result only (the
	// return value is always 0). Requires both pointers set.
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
	// The processing of a message no handler takes; sets handled flag and result itself.
	virtual LRESULT DefaultWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;

	// The handlers, with their defaults.
	virtual void    OnCreate(const CRect& rcClient);
	virtual void    OnActivate(bool bActivating);
	virtual void    OnEraseBackground(CDC& rDC);  // the default processing
	virtual void    OnPaint(CDC& rDC);
	virtual void    OnResize(int iFlag, const CSize& rNewSize);
	virtual void    OnTimer(UINT iTimerID);
	virtual void    OnShow(bool bShowing);
	virtual void    OnDestroy();
	virtual void    OnNCDestroy();                // unmaps the window, m_hWnd becomes NULL
	virtual void    OnHorizScroll(UINT iCode, UINT iPos, HWND hScrollBar);
	virtual void    OnVertScroll(UINT iCode, UINT iPos, HWND hScrollBar);
	virtual void    OnCommand(UINT iCmdID);       // the application's command table runs it
	virtual LRESULT OnCtlNotify(NMHDR& rMsgHdr);
	virtual void    OnCtlMsg(UINT iID, UINT iCode, HWND hControl);
	virtual void    OnReflectedCtlMsg(NMHDR& rMsgHdr);
	// True when the control answers the notification itself with lResult (false by default).
	virtual bool    AnswerReflectedCtlMsg(NMHDR& rMsgHdr, LRESULT& lResult);
	virtual void    OnReflectedCtlMsg(UINT iCode);
	virtual void    OnMeasureItem(UINT iID, UINT iItem, UINT& iWidth, UINT& iHeight);
	virtual void    OnDrawItem(UINT iID, UINT iAction, UINT iState, CDC& rDC, UINT iItem,
	                           const CRect& rcItem);
	virtual void    OnSetCursor(HWND hWnd, UINT iHitCode, UINT iMouseMsg);  // the default processing
	virtual void    OnCtlColour(UINT iCtlClrMsg, HDC hDC, HWND hControl);
	virtual HBRUSH  OnReflectedCtlClr(UINT iCtlClrMsg, HDC hDC);            // null
	virtual void    OnHelp(HELPINFO& rInfo);
	virtual void    OnUserMsg(UINT uMsg, WPARAM wParam, LPARAM lParam);       // WM_USER..0x7FFF
	virtual void    OnAppMsg(UINT uMsg, WPARAM wParam, LPARAM lParam);        // WM_APP..0xBFFF
	virtual void    OnRegisteredMsg(UINT uMsg, WPARAM wParam, LPARAM lParam); // 0xC000..0xFFFE
	virtual void    OnHitTest(const CPoint& ptCursor);                        // the default processing

	// Write the current message's handled flag and result (require the pointers set).
	void MsgHandled(bool bHandled);
	void MsgResult(LRESULT lResult);

	bool*    m_pbMsgHandled;
	LRESULT* m_plMsgResult;

protected:
	// The class's control-message table, or null.
	const CTRLMSG* m_pCtlMsgTable;
};
