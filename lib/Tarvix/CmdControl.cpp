#include <Tarvix/CmdControl.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/Menu.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>
#include <vector>

namespace
{

// The hint string of a command; a command without one has an empty hint and tool tip.
CString LoadHint(UINT iStringID)
{
	CString strText;
	const wchar_t* pszResource = nullptr;

	// With a buffer size of 0 the call only finds the string (and its length).
	if (::LoadStringW(CModule::This().Handle(), iStringID, reinterpret_cast<LPWSTR>(&pszResource), 0) > 0)
		strText.LoadRsc(static_cast<int>(iStringID));

	return strText;
}

// What a menu bar shows of each of its items: the state and the text.
struct BarItem
{
	UINT    m_nState;
	CString m_strText;

	bool operator==(const BarItem& rOther) const
	{
		return (m_nState == rOther.m_nState) && (m_strText == rOther.m_strText);
	}
};

std::vector<BarItem> BarItems(HMENU hMenu)
{
	std::vector<BarItem> vItems;

	if (hMenu == NULL)
		return vItems;

	const CMenu oBar(hMenu);

	for (int i = 0; i < oBar.ItemCount(); ++i)
		vItems.push_back(BarItem{ ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION), oBar.ItemText(i) });

	return vItems;
}

// The main window's menu bar, if there is one.
HMENU MainMenuBar()
{
	if (!CApp::Exists() || !CApp::This().m_rMainWnd.Exists())
		return NULL;

	return ::GetMenu(CApp::This().m_rMainWnd.Handle());
}

} // namespace

CCmdControl::CCmdControl()
	: m_pCmdTable(nullptr)
{
}

CCmdControl::~CCmdControl()
{
}

const CMD* CCmdControl::FindCmd(UINT iCmdID) const
{
	if (m_pCmdTable == nullptr)
		return nullptr;

	for (const CMD* pCmd = m_pCmdTable; pCmd->m_eType != CMD_END; ++pCmd)
	{
		if ( (pCmd->m_iFirstID <= iCmdID) && (iCmdID <= pCmd->m_iLastID) )
			return pCmd;
	}

	return nullptr;
}

void CCmdControl::Execute(UINT iCmdID)
{
	const CMD* pCmd = FindCmd(iCmdID);

	if (pCmd == nullptr)
		return;

	if ( (pCmd->m_eType == CMD_SINGLE) && (pCmd->m_pfnHandler != nullptr) )
		(this->*(pCmd->m_pfnHandler))();
	else if ( (pCmd->m_eType == CMD_RANGE) && (pCmd->m_pfnRangeHandler != nullptr) )
		(this->*(pCmd->m_pfnRangeHandler))(iCmdID);
}

void CCmdControl::UpdateUI()
{
	// The items of the menus that drop from the bar are drawn as they open; the bar itself is
	// redrawn only when one of its own items changed (a redraw lays the whole frame out again).
	const std::vector<BarItem> vBefore = BarItems(MainMenuBar());

	if (m_pCmdTable != nullptr)
	{
		for (const CMD* pCmd = m_pCmdTable; pCmd->m_eType != CMD_END; ++pCmd)
		{
			if (pCmd->m_pfnUIHandler != nullptr)
				(this->*(pCmd->m_pfnUIHandler))();
		}
	}

	const HMENU hBar = MainMenuBar();

	if ( (hBar != NULL) && (BarItems(hBar) != vBefore) )
		::DrawMenuBar(CApp::This().m_rMainWnd.Handle());
}

void CCmdControl::DrawCmd(UINT iCmdID, CDC& rDC, const CRect& rcDst, bool bEnabled)
{
	const int nIndex = CmdBmpIndex(iCmdID);

	ASSERT(nIndex != -1);

	if (nIndex == -1)
		return;

	m_oCmdBitmaps.DrawCmd(nIndex, rDC, rcDst, bEnabled);
}

int CCmdControl::CmdBmpIndex(UINT iCmdID)
{
	const CMD* pCmd = FindCmd(iCmdID);

	return (pCmd != nullptr) ? pCmd->m_nBmpIndex : -1;
}

UINT CCmdControl::CmdHintID(UINT iCmdID)
{
	return iCmdID;
}

CString CCmdControl::CmdHintStr(UINT iCmdID)
{
	const CString strText = LoadHint(CmdHintID(iCmdID));
	const int nLF = strText.Find(L'\n');

	return (nLF == -1) ? strText : strText.Left(static_cast<size_t>(nLF));
}

CString CCmdControl::CmdToolTipStr(UINT iCmdID)
{
	const CString strText = LoadHint(CmdHintID(iCmdID));
	const int nLF = strText.Find(L'\n');

	if (nLF == -1)
		return CString();

	const size_t nStart = static_cast<size_t>(nLF) + 1;

	return strText.Mid(nStart, strText.Length() - nStart);
}
