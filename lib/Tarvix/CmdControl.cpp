#include <Tarvix/CmdControl.hpp>
#include <Tarvix/App.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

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
	if (m_pCmdTable != nullptr)
	{
		for (const CMD* pCmd = m_pCmdTable; pCmd->m_eType != CMD_END; ++pCmd)
		{
			if (pCmd->m_pfnUIHandler != nullptr)
				(this->*(pCmd->m_pfnUIHandler))();
		}
	}

	if (CApp::Exists() && CApp::This().m_rMainWnd.Exists())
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
