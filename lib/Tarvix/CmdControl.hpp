#pragma once
// The command table: every menu item, accelerator and tool-bar button arrives as a command id,
// which the table of the program's command class (derived from CCmdControl) maps to its handler.
// For each command the table also names the UI handler that enables, disables or checks its menu
// item, and its image in the command bitmap strip. The hint and the tool tip of a command come
// from the string resource with the command's id: "hint\ntool tip".

#include <Tarvix/CmdBmp.hpp>
#include <Tarvix/String.hpp>
#include <windows.h>

class CDC;
class CCmdControl;

// Handlers: type 1 takes nothing, type 2 the command id; UI handlers take nothing.
typedef void (CCmdControl::*PFNCMDHANDLER)();
typedef void (CCmdControl::*PFNCMDRANGEHANDLER)(UINT iCmdID);
typedef void (CCmdControl::*PFNUIHANDLER)();

// One entry of a command table; the table ends with an entry of type 0.
struct CMD
{
	int           m_eType;       // CMD_END, CMD_SINGLE or CMD_RANGE
	UINT          m_iFirstID;    // first command covered
	UINT          m_iLastID;     // last command covered (the first for a single command)
	// The handler: the first for CMD_SINGLE, the second for CMD_RANGE (the other is null).
	PFNCMDHANDLER      m_pfnHandler;
	PFNCMDRANGEHANDLER m_pfnRangeHandler;
	PFNUIHANDLER       m_pfnUIHandler;  // or null
	int                m_nBmpIndex;     // image in the command bitmap strip, or -1
};

enum
{
	CMD_END    = 0,
	CMD_SINGLE = 1,
	CMD_RANGE  = 2,
};

// Table entries from member functions of the command class.
#define CMD_ENTRY(id, fn, uifn, bmp) \
	{ CMD_SINGLE, static_cast<UINT>(id), static_cast<UINT>(id), static_cast<PFNCMDHANDLER>(fn), \
	  nullptr, static_cast<PFNUIHANDLER>(uifn), (bmp) }
#define CMD_RANGE_ENTRY(first, last, fn, uifn, bmp) \
	{ CMD_RANGE, static_cast<UINT>(first), static_cast<UINT>(last), \
	  nullptr, static_cast<PFNCMDRANGEHANDLER>(fn), static_cast<PFNUIHANDLER>(uifn), (bmp) }
#define END_CMD_TABLE \
	{ CMD_END, 0, 0, nullptr, nullptr, nullptr, -1 }

class CCmdControl
{
public:
	// Runs the handler of the first entry covering the id; an id no entry covers is ignored.
	virtual void Execute(UINT iCmdID);
	// Calls every entry's UI handler in table order, then redraws the main window's menu bar when
	// one of the bar's own items changed.
	virtual void UpdateUI();
	// Draws the command's image (the command must have one).
	virtual void DrawCmd(UINT iCmdID, CDC& rDC, const CRect& rcDst, bool bEnabled);
	// The image of the first entry covering the id, else -1.
	virtual int CmdBmpIndex(UINT iCmdID);
	// The string resource holding the command's hint: the command id itself.
	virtual UINT CmdHintID(UINT iCmdID);
	// The text before the first line feed of the hint string (all of it without one).
	virtual CString CmdHintStr(UINT iCmdID);
	// The text after the first line feed of the hint string (empty without one).
	virtual CString CmdToolTipStr(UINT iCmdID);

	// The first entry covering the id, or null.
	const CMD* FindCmd(UINT iCmdID) const;

	// The tool-bar images.
	CCmdBmp m_oCmdBitmaps;

protected:
	CCmdControl();
	// Not virtual: the command object is a member of the application and never deleted through a
	// pointer to this class.
	~CCmdControl();

	// Set by the derived constructor; null means no commands.
	const CMD* m_pCmdTable;

private:
	CCmdControl(const CCmdControl&) = delete;
	CCmdControl& operator=(const CCmdControl&) = delete;
};
