#include "OrvidDriver.hpp"
#include "RemoteProcess.hpp"
#include "SoakFailure.hpp"
#include <Orvid/Resource.h>
#include <commctrl.h>
#include <algorithm>

namespace
{

const DWORD SEND_TIMEOUT = 30000;
// A step's window still there this long after its step, its program waiting for input, takes the
// step again; the program counts as waiting when it answers within IDLE_ANSWER.
const ULONGLONG STEP_RETRY  = 1000;
const DWORD     IDLE_ANSWER = 500;
// Includes the terminator, so at most 1023 characters of a text come back.
const int   TEXT_CHARS = 1024;
// The message box's text control.
const int   BOX_TEXT = 0xFFFF;

// If the call fails the buffer stays empty, and the result matches no class.
std::wstring ClassOf(HWND hWnd)
{
	wchar_t szClass[64] = L"";
	::GetClassNameW(hWnd, szClass, 64);
	return szClass;
}

struct ChildSearch
{
	int  m_nID;
	const wchar_t* m_pszClass;
	HWND m_hFound;
};

// The id and the class must both match, since nested windows may use the same id. FALSE ends the
// search at the first hit.
BOOL CALLBACK FindChild(HWND hWnd, LPARAM lParam)
{
	ChildSearch& rSearch = *reinterpret_cast<ChildSearch*>(lParam);

	if ( (::GetDlgCtrlID(hWnd) == rSearch.m_nID) && (ClassOf(hWnd) == rSearch.m_pszClass) )
	{
		rSearch.m_hFound = hWnd;
		return FALSE;
	}

	return TRUE;
}

// EnumChildWindows also visits children of children, which GetDlgItem does not, so a control
// inside a pane is found too. NULL when there is none.
HWND Descendant(HWND hParent, int nID, const wchar_t* pszClass)
{
	ChildSearch oSearch = { nID, pszClass, NULL };
	::EnumChildWindows(hParent, &FindChild, reinterpret_cast<LPARAM>(&oSearch));
	return oSearch.m_hFound;
}

// The system calls this on the sending thread while that thread looks for messages, so the flag
// needs no lock.
void CALLBACK CommandEnded(HWND, UINT, ULONG_PTR pEnded, LRESULT)
{
	*reinterpret_cast<bool*>(pEnded) = true;
}

// CommandEnded can run only while this thread retrieves messages; without this pump a command
// would never seem to end. It returns as soon as the queue is empty.
void PumpOwnQueue()
{
	MSG oMsg;

	while (::PeekMessageW(&oMsg, NULL, 0, 0, PM_REMOVE))
		::DispatchMessageW(&oMsg);
}

} // namespace

COrvidDriver::COrvidDriver(CRemoteProcess& rProcess)
	: m_rProcess(rProcess), m_hMain(NULL), m_hEditor(NULL), m_hGrid(NULL), m_pRemoteItem(nullptr)
{
}

void COrvidDriver::FindMainWindow(DWORD nMilliseconds)
{
	const ULONGLONG nUntil = ::GetTickCount64() + nMilliseconds;

	while (::GetTickCount64() < nUntil)
	{
		if (!m_rProcess.Running())
			throw CSoakFailure("the program ended at start (exit code " + std::to_string(m_rProcess.ExitCode()) + ")");

		for (HWND hWnd : m_rProcess.Windows())
		{
			// The query editor's window class (CTextEditor::CLASS_NAME in the program's library).
			HWND hEditor = Descendant(hWnd, IDC_EDITOR, L"TarvixTextEditor");
			HWND hGrid   = Descendant(hWnd, IDC_GRID, L"SysListView32");

			if ( (hEditor != NULL) && (hGrid != NULL) )
			{
				m_hMain   = hWnd;
				m_hEditor = hEditor;
				m_hGrid   = hGrid;
				m_pRemoteItem = m_rProcess.Allocate(sizeof(LVITEMW) + TEXT_CHARS * sizeof(wchar_t));
				return;
			}
		}

		::Sleep(50);
	}

	throw CSoakFailure("the program's main window did not come");
}

// Sending with a callback returns at once. A plain SendMessage would wait until the command's
// modal dialogs had closed, and no step could be taken in them.
void COrvidDriver::Command(UINT nCmdID, const Steps& vSteps, DWORD nMilliseconds)
{
	bool bEnded = false;

	// The callback comes once the main window's procedure has returned: the command has ended,
	// with every dialog it opened.
	if (!::SendMessageCallbackW(m_hMain, WM_COMMAND, nCmdID, 0, &CommandEnded, reinterpret_cast<ULONG_PTR>(&bEnded)))
		throw CSoakFailure("the command " + std::to_string(nCmdID) + " could not be sent (error "
			+ std::to_string(::GetLastError()) + ")");

	Run(vSteps, nMilliseconds, [&bEnded] { return bEnded; }, ("command " + std::to_string(nCmdID)).c_str());
}

void COrvidDriver::GridKey(UINT nKey, const Steps& vSteps, DWORD nMilliseconds)
{
	bool bEnded = false;

	// Sent, not posted: the callback comes once the grid has handled the key (a posted key can
	// be lost to nothing that tells of it), with every window the key opened.
	if (!::SendMessageCallbackW(m_hGrid, WM_KEYDOWN, nKey, 1, &CommandEnded, reinterpret_cast<ULONG_PTR>(&bEnded)))
		throw CSoakFailure("the key " + std::to_string(nKey) + " could not be sent to the grid (error "
			+ std::to_string(::GetLastError()) + ")");

	Run(vSteps, nMilliseconds, [this, nKey, &bEnded]
	{
		if (bEnded)
			::PostMessageW(m_hGrid, WM_KEYUP, nKey, 0xC0000001);

		return bEnded;
	}, "key in the grid");
}

void COrvidDriver::Run(const Steps& vSteps, DWORD nMilliseconds, const std::function<bool()>& fnEnded,
	const char* pszWhat)
{
	const ULONGLONG nUntil = ::GetTickCount64() + nMilliseconds;
	size_t nStep = 0;

	m_mapHandled.clear();

	for (;;)
	{
		PumpOwnQueue();

		if (!m_rProcess.Running())
			throw CSoakFailure(std::string("the program ended during the ") + pszWhat + " (exit code "
				+ std::to_string(m_rProcess.ExitCode()) + ")");

		for (HWND hDialog : NewDialogs())
		{
			const std::wstring strCaption = Text(hDialog);

			// Gone before its caption could be read: one that comes and goes on its own (the
			// Executing dialog of a statement that ended as it showed).
			if (!::IsWindow(hDialog))
				continue;

			// Its caption not to be read yet (its program busy): looked at again.
			if (strCaption.empty())
			{
				m_setSeen.erase(hDialog);
				continue;
			}

			if ( (nStep < vSteps.size()) && (vSteps[nStep].m_strCaption == strCaption) )
			{
				m_mapHandled[hDialog] = Handled{ nStep, ::GetTickCount64(), 1 };
				vSteps[nStep++].m_fnAct(hDialog);
				continue;
			}

			if (strCaption == L"Executing")
				continue;

			const std::wstring strText = BoxText(hDialog);
			Press(hDialog, IDCANCEL);
			throw CSoakFailure(std::string("during the ") + pszWhat + " the window \"" + Narrow(strCaption)
				+ "\" came unexpectedly" + (strText.empty() ? std::string() : ": " + Narrow(strText)));
		}

		const int nTries = RetryStepsIgnored(vSteps);

		// A step's window may come only as the command ends: the end counts once all came.
		if ( (nStep == vSteps.size()) && fnEnded() )
			return;

		if (::GetTickCount64() > nUntil)
		{
			std::string strWhy = (nStep < vSteps.size()) ? ", the window \"" + Narrow(vSteps[nStep].m_strCaption)
				+ "\" did not come" : std::string();

			for (const auto& rHandled : m_mapHandled)
				if (::IsWindow(rHandled.first))
					strWhy += ", the window \"" + Narrow(vSteps[rHandled.second.m_nStep].m_strCaption)
						+ "\" stayed after " + std::to_string(nTries) + " tries of its step";

			throw CSoakFailure(std::string("the ") + pszWhat + " did not end within " + std::to_string(nMilliseconds)
				+ " ms" + strWhy);
		}

		::Sleep(10);
	}
}

int COrvidDriver::RetryStepsIgnored(const Steps& vSteps)
{
	const ULONGLONG nNow = ::GetTickCount64();
	int nMostTries = 0;

	for (auto it = m_mapHandled.begin(); it != m_mapHandled.end(); ++it)
	{
		HWND     hDialog  = it->first;
		Handled& rHandled = it->second;

		nMostTries = std::max(nMostTries, rHandled.m_nTries);

		// Gone, or ending (a dialog hides as it ends), or asking something of its own (a dialog
		// is disabled under its message box), or not yet due.
		if ( !::IsWindow(hDialog) || !::IsWindowVisible(hDialog) || !::IsWindowEnabled(hDialog)
		  || (nNow - rHandled.m_nLastTry < STEP_RETRY) )
			continue;

		// A program busy with the step (connecting, finding, saving) has not ignored it: it answers
		// once it is done.
		DWORD_PTR nResult = 0;

		if (!::SendMessageTimeoutW(hDialog, WM_NULL, 0, 0, SMTO_NORMAL, IDLE_ANSWER, &nResult))
			continue;

		rHandled.m_nLastTry = ::GetTickCount64();
		++rHandled.m_nTries;

		try
		{
			vSteps[rHandled.m_nStep].m_fnAct(hDialog);
		}
		catch (const CSoakFailure&)
		{
			// The window went while the step was taken again: the first try was taken after all.
			if (::IsWindow(hDialog))
				throw;
		}
	}

	return nMostTries;
}

// The program's dialogs and message boxes that have come up since the last look.
std::vector<HWND> COrvidDriver::NewDialogs()
{
	std::vector<HWND> vNew;

	for (HWND hWnd : m_rProcess.Windows())
	{
		// #32770 is the system's window class for dialogs, message boxes included.
		if ( (hWnd == m_hMain) || (ClassOf(hWnd) != L"#32770") )
			continue;

		// A dialog counts once it shows, as a person sees it: until then its window may be there
		// without its caption (the program's thread has not yet set it).
		if (!::IsWindowVisible(hWnd))
			continue;

		// insert() reports true only for a handle not yet in the set, so a dialog is returned once
		// for as long as its window exists.
		if (m_setSeen.insert(hWnd).second)
			vNew.push_back(hWnd);
	}

	// Handles of windows gone may come again for new ones.
	for (auto it = m_setSeen.begin(); it != m_setSeen.end(); )
		it = ::IsWindow(*it) ? std::next(it) : m_setSeen.erase(it);

	return vNew;
}

DWORD COrvidDriver::Close(DWORD nMilliseconds)
{
	const ULONGLONG nUntil = ::GetTickCount64() + nMilliseconds;
	bool bEnded = false;

	// Sent, so that it cannot be lost; the callback may never come, as the window goes.
	if (!::SendMessageCallbackW(m_hMain, WM_CLOSE, 0, 0, &CommandEnded, reinterpret_cast<ULONG_PTR>(&bEnded)))
		throw CSoakFailure("the main window could not be told to close (error " + std::to_string(::GetLastError()) + ")");

	while (m_rProcess.Running())
	{
		PumpOwnQueue();

		// "Do you want to save it first?": No, again while the box stays.
		for (HWND hDialog : m_rProcess.Windows())
			if ( (hDialog != m_hMain) && (ClassOf(hDialog) == L"#32770") )
				Press(hDialog, IDNO);

		if (::GetTickCount64() > nUntil)
			throw CSoakFailure("the program did not end within " + std::to_string(nMilliseconds) + " ms of closing"
				+ (bEnded && ::IsWindow(m_hMain) ? ": its window took the close and stayed" : ""));

		::Sleep(200);
	}

	return m_rProcess.ExitCode();
}

std::wstring COrvidDriver::Title() const
{
	return Text(m_hMain);
}

void COrvidDriver::SetQuery(const std::wstring& strText)
{
	SetText(m_hEditor, strText);
}

int COrvidDriver::GridRows() const
{
	return ListRows(m_hGrid);
}

int COrvidDriver::GridSelection() const
{
	// -1 is also what the list view answers when no row is selected.
	DWORD_PTR nItem = static_cast<DWORD_PTR>(-1);
	::SendMessageTimeoutW(m_hGrid, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, SMTO_NORMAL, SEND_TIMEOUT,
		&nItem);
	return static_cast<int>(nItem);
}

std::wstring COrvidDriver::GridCell(int nRow, int nColumn)
{
	return ListCell(m_hGrid, nRow, nColumn);
}

std::wstring COrvidDriver::ListCell(HWND hList, int nRow, int nColumn)
{
	// The list view writes the text into the buffer the item names: both in the program's memory.
	BYTE* pRemote = static_cast<BYTE*>(m_pRemoteItem);
	// The message takes the row in wParam, so only the column and the buffer are filled in.
	LVITEMW oItem = {};

	oItem.iSubItem   = nColumn;
	// An address in the program, just behind the item; it must not be dereferenced here.
	oItem.pszText    = reinterpret_cast<wchar_t*>(pRemote + sizeof(LVITEMW));
	oItem.cchTextMax = TEXT_CHARS;
	m_rProcess.Write(pRemote, &oItem, sizeof(oItem));

	DWORD_PTR nLength = 0;

	if (!::SendMessageTimeoutW(hList, LVM_GETITEMTEXTW, nRow, reinterpret_cast<LPARAM>(pRemote), SMTO_NORMAL,
	                           SEND_TIMEOUT, &nLength))
		throw CSoakFailure("the list did not give its cell");

	std::wstring strText(TEXT_CHARS, L'\0');
	m_rProcess.Read(pRemote + sizeof(LVITEMW), &strText[0], TEXT_CHARS * sizeof(wchar_t));
	// Cuts the buffer to the length the list answered: with 5, five of the 1024 characters stay.
	strText.resize(std::min<size_t>(nLength, TEXT_CHARS - 1));

	return strText;
}

int COrvidDriver::ListRows(HWND hList)
{
	DWORD_PTR nCount = 0;
	::SendMessageTimeoutW(hList, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, SEND_TIMEOUT, &nCount);
	return static_cast<int>(nCount);
}

// The system carries WM_GETTEXT's buffer across processes, so a local one will do. List-view
// messages get no such help, hence the remote block in ListCell.
std::wstring COrvidDriver::Text(HWND hWnd)
{
	std::wstring strText(TEXT_CHARS, L'\0');
	DWORD_PTR nLength = 0;

	::SendMessageTimeoutW(hWnd, WM_GETTEXT, TEXT_CHARS, reinterpret_cast<LPARAM>(&strText[0]), SMTO_NORMAL,
		SEND_TIMEOUT, &nLength);
	strText.resize(std::min<size_t>(nLength, TEXT_CHARS - 1));

	return strText;
}

std::wstring COrvidDriver::BoxText(HWND hBox)
{
	// A dialog without this control gives an empty string, which Run leaves out of its failure
	// message.
	HWND hText = ::GetDlgItem(hBox, BOX_TEXT);

	return (hText != NULL) ? Text(hText) : std::wstring();
}

void COrvidDriver::SetText(HWND hControl, const std::wstring& strText)
{
	// Receives the control's own answer, which is not examined; only a message that fails or times
	// out throws.
	DWORD_PTR nResult = 0;

	if (!::SendMessageTimeoutW(hControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()), SMTO_NORMAL,
	                           SEND_TIMEOUT, &nResult))
		throw CSoakFailure("a control did not take its text");
}

// Posted, so a button that opens another dialog does not hold up the driver.
void COrvidDriver::Press(HWND hDialog, int nID)
{
	::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, nID)));
}
