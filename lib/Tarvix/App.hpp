#pragma once
// The application: the one object per program (a static instance of a class derived from CApp),
// with its module, main thread, title, command line, common-controls library, message boxes and
// the shared drawing objects. The entry point WinMain (App.cpp) drives it:
// Open() -> Run() -> Close().

#include <Core/Types.hpp>
#include <Tarvix/ComCtl32.hpp>
#include <Tarvix/MainThread.hpp>
#include <Tarvix/Module.hpp>
#include <Tarvix/String.hpp>
#include <memory>
#include <windows.h>

class CFrameWnd;
class CCmdControl;
class CFont;
class CPen;

class CApp
{
public:
	virtual ~CApp();

	// The one instance (requires it).
	static CApp& This();
	// Whether the instance exists.
	static bool Exists();

	// Sets the title, checks and initialises the common controls, then OnOpen(). False ends the
	// program before the message loop.
	bool Open();
	// The main thread's message loop.
	void Run();
	// OnClose(), then empties the title and the command line.
	void Close();

	// Task-modal message boxes owned by the main window, captioned with the title; the text is
	// formatted printf-style. Each returns the box's result.
	int AlertMsg(const tchar* pszFormat, ...) const;   // warning, OK
	int NotifyMsg(const tchar* pszFormat, ...) const;  // information, OK
	int QueryMsg(const tchar* pszFormat, ...) const;   // question, Yes/No/Cancel
	int FatalMsg(const tchar* pszFormat, ...) const;   // error, OK

	// A timer callback (SetTimer) that hands the timer id to OnTimer.
	static void CALLBACK TimerProc(HWND hWnd, UINT uMsg, UINT_PTR nTimerID, DWORD dwTime);

	CModule&       Module() { return m_Module; }
	CMainThread&   MainThread() { return m_MainThread; }
	CFrameWnd&     MainWnd() const { return m_rMainWnd; }
	CCmdControl&   CmdControl() const { return m_rCmdControl; }
	const CString& Title() const { return m_strTitle; }
	const CString& CmdLine() const { return m_strCmdLine; }
	int            CmdShow() const { return m_iCmdShow; }

	// The stock default GUI font (not owned) and the system-colour pens of the 3-D look, made on
	// first use.
	const CFont& DefaultFont();
	const CPen&  LightPen();      // COLOR_3DLIGHT
	const CPen&  HighlightPen();  // COLOR_BTNHIGHLIGHT
	const CPen&  ShadowPen();     // COLOR_BTNSHADOW
	const CPen&  DarkShadowPen(); // COLOR_3DDKSHADOW

	// Hooks for the program.
	virtual bool OnOpen();
	virtual bool OnClose();
	virtual void OnTimer(UINT iTimerID);
	virtual void OnThreadMsg(UINT uMsg, WPARAM wParam, LPARAM lParam);

	// The required version of the common controls, the check and the initialisation (Open() uses
	// them with m_oComCtl32).
	enum
	{
		COMCTL32_MAJOR = 4,
		COMCTL32_MINOR = 71,
		COMCTL32_CLASSES = 0x129,  // list views, tabs, progress bars, date pickers
	};
	bool InitComCtl32(CComCtl32& rComCtl32);

	CString      m_strTitle;
	CFrameWnd&   m_rMainWnd;
	CCmdControl& m_rCmdControl;
	CModule      m_Module;
	CMainThread  m_MainThread;
	CString      m_strCmdLine;
	int          m_iCmdShow;
	CComCtl32    m_oComCtl32;

	static CApp* g_pThis;

protected:
	// Stores both references (the objects may still be under construction) and registers the
	// instance; a second application is a programming error.
	CApp(CFrameWnd& rMainWnd, CCmdControl& rCmdControl);

private:
	std::unique_ptr<CFont> m_pDefaultFont;
	std::unique_ptr<CPen>  m_pLightPen;
	std::unique_ptr<CPen>  m_pHighlightPen;
	std::unique_ptr<CPen>  m_pShadowPen;
	std::unique_ptr<CPen>  m_pDarkShadowPen;

	int ShowMsg(UINT nFlags, const tchar* pszFormat, va_list args) const;

	CApp(const CApp&) = delete;
	CApp& operator=(const CApp&) = delete;
};

// What follows the program's name on a command line (leading blanks skipped), as the system hands
// it to WinMain, but in full: CommandLineTail(GetCommandLineW()).
std::wstring CommandLineTail(const wchar_t* pszCommandLine);

// The last-resort error report: the formatted text in the application's FatalMsg, or, with no
// application, on the debugger output followed by a newline.
void ReportUnhandled(const tchar* pszFormat, ...);
