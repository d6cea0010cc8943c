#pragma once
// What a user does with the real program's windows, done from another process: menu commands as
// the WM_COMMAND the menu sends, text put into controls with WM_SETTEXT, buttons pressed with their
// commands, keys sent to the grid; and what the windows show read back (captions, message-box
// texts, list-view cells read through a buffer in the program's memory). Nothing depends on which
// window has the keyboard focus. A step's window that is still there a moment after its step, with
// its program waiting for input, had its step ignored (a system dialog that had not settled): the
// step is taken again until the window goes, within the command's time.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

class CRemoteProcess;

class COrvidDriver
{
public:
	// One window that a command brings up, by its caption, and what the user does in it: taken
	// again, whole, while the window stays, so it must give the same outcome each time.
	struct Step
	{
		std::wstring              m_strCaption;
		std::function<void(HWND)> m_fnAct;
	};
	typedef std::vector<Step> Steps;

	explicit COrvidDriver(CRemoteProcess& rProcess);

	// Waits for the program's main window (the one holding the editor and the grid).
	void FindMainWindow(DWORD nMilliseconds);

	// Chooses the command and takes one step in each window it brings up, in order, until the
	// command has ended. A window no step is for fails the round (the progress dialog of a
	// statement excepted: it comes and goes on its own), and so does a command that has not
	// ended within the milliseconds or a step whose window did not come.
	void Command(UINT nCmdID, const Steps& vSteps, DWORD nMilliseconds);
	// The same for a key pressed in the results grid; it has ended when the grid has handled the
	// key, with every window it opened.
	void GridKey(UINT nKey, const Steps& vSteps, DWORD nMilliseconds);

	// Closes the main window as the user closes it (an unsaved query not saved) and waits for the
	// program to end; its exit code.
	DWORD Close(DWORD nMilliseconds);

	std::wstring Title() const;
	void         SetQuery(const std::wstring& strText);
	int          GridRows() const;
	int          GridSelection() const;
	std::wstring GridCell(int nRow, int nColumn);
	std::wstring ListCell(HWND hList, int nRow, int nColumn);
	static int   ListRows(HWND hList);

	static std::wstring Text(HWND hWnd);
	static std::wstring BoxText(HWND hBox);
	static void         SetText(HWND hControl, const std::wstring& strText);
	// Presses the dialog's button as a click does.
	static void         Press(HWND hDialog, int nID);

private:
	CRemoteProcess& m_rProcess;
	HWND            m_hMain;
	HWND            m_hEditor;
	HWND            m_hGrid;
	void*           m_pRemoteItem;	// an LVITEMW and its text buffer in the program's memory
	struct Handled
	{
		size_t    m_nStep;		// the step taken in the window
		ULONGLONG m_nLastTry;	// when it was last taken
		int       m_nTries;
	};
	std::map<HWND, Handled> m_mapHandled;	// the windows of the steps taken
	std::set<HWND>  m_setSeen;		// the program's dialogs seen so far

	// Takes the steps until fnEnded says the action has ended.
	void Run(const Steps& vSteps, DWORD nMilliseconds, const std::function<bool()>& fnEnded, const char* pszWhat);
	std::vector<HWND> NewDialogs();
	// Takes again the step of each window still there a while after its last try; the most tries
	// any window has had.
	int RetryStepsIgnored(const Steps& vSteps);
};
