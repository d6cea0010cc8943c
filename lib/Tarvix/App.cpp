/*
 * Drives the program from entry to exit. The application object registers itself in g_pThis when
 * it is constructed, and WinMain finds it there, stores the module handle, command line and show
 * mode in it, then calls Open(), Run() and Close() in that order. Message boxes share one
 * formatting path, ShowMsg(), which the error reports also use while an application exists.
 * Exceptions that reach WinMain or the timer callback end in ReportUnhandled(), and small text
 * helpers recover the full wide command line.
 */
#include <Tarvix/App.hpp>
#include <Tarvix/FrameWnd.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/Pen.hpp>
#include <Tarvix/SeTranslator.hpp>
#include <Tarvix/TraceLogger.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <clocale>
#include <cstdarg>
#include <cstring>
#include <exception>

CApp* CApp::g_pThis = nullptr;

CApp::CApp(CFrameWnd& rMainWnd, CCmdControl& rCmdControl)
	: m_rMainWnd(rMainWnd), m_rCmdControl(rCmdControl), m_iCmdShow(SW_SHOW)
{
	ASSERT(g_pThis == NULL);

	g_pThis = this;

	Core::EnableLeakReporting(true);
}

CApp::~CApp()
{
	ASSERT(g_pThis == this);

	// An object that is not the registered one leaves the pointer alone. Once it is cleared,
	// Exists() is false, so TimerProc() does nothing and ReportUnhandled() writes to the debugger
	// output.
	if (g_pThis == this)
		g_pThis = nullptr;
}

CApp& CApp::This()
{
	ASSERT(g_pThis != nullptr);

	return *g_pThis;
}

bool CApp::Exists()
{
	return g_pThis != nullptr;
}

bool CApp::Open()
{
	tchar szPath[MAX_PATH + 1] = L"";

	// The buffer is zeroed and one character longer than the size passed, so a truncated path
	// still ends in a null.
	GetModuleFileNameW(NULL, szPath, MAX_PATH);
	// The title must be set before the common controls are checked, because a failure there shows
	// a box captioned with it.
	m_strTitle = CPath(szPath).FileName();
	m_strTitle.ToUpper();

	if (!InitComCtl32(m_oComCtl32))
		return false;

	return OnOpen();
}

bool CApp::InitComCtl32(CComCtl32& rComCtl32)
{
	DWORD nMajor = 0;
	DWORD nMinor = 0;

	// The minor number counts only when the major one is equal: 4.70 is refused, 4.71 passes, and
	// so does 5.0.
	if ( (!rComCtl32.IsLoaded()) || (!rComCtl32.GetVersion(nMajor, nMinor))
	  || (nMajor < COMCTL32_MAJOR) || ((nMajor == COMCTL32_MAJOR) && (nMinor < COMCTL32_MINOR)) )
	{
		FatalMsg(L"This application requires at least v%u.%u of COMCTL32.DLL.",
			static_cast<unsigned>(COMCTL32_MAJOR), static_cast<unsigned>(COMCTL32_MINOR));
		return false;
	}

	if (!rComCtl32.Initialise(COMCTL32_CLASSES))
	{
		FatalMsg(L"Failed to initialise COMCTL32.DLL");
		return false;
	}

	return true;
}

void CApp::Run()
{
	m_MainThread.Run();
}

void CApp::Close()
{
	// Runs first so that the hook can still read the title and command line; its result is
	// ignored.
	OnClose();

	m_strTitle   = L"";
	m_strCmdLine = L"";
}

int CApp::ShowMsg(UINT nFlags, const tchar* pszFormat, va_list args) const
{
	tstring strText = Core::FmtEx(pszFormat, args);

	// MB_TASKMODAL also blocks the thread's other top-level windows when the owner handle is null.
	return MessageBoxW(m_rMainWnd.m_hWnd, strText.c_str(), m_strTitle, nFlags | MB_TASKMODAL);
}

int CApp::AlertMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONWARNING | MB_OK, pszFormat, args);
	va_end(args);

	return nResult;
}

int CApp::NotifyMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONINFORMATION | MB_OK, pszFormat, args);
	va_end(args);

	return nResult;
}

int CApp::QueryMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONQUESTION | MB_YESNOCANCEL, pszFormat, args);
	va_end(args);

	return nResult;
}

int CApp::FatalMsg(const tchar* pszFormat, ...) const
{
	va_list args;
	va_start(args, pszFormat);
	int nResult = ShowMsg(MB_ICONERROR | MB_OK, pszFormat, args);
	va_end(args);

	return nResult;
}

void CALLBACK CApp::TimerProc(HWND hWnd, UINT uMsg, UINT_PTR nTimerID, DWORD dwTime)
{
	// Called from DispatchMessageW: no exception may travel back into the system's frames.
	try
	{
		if (Exists())
			This().OnTimer(static_cast<UINT>(nTimerID));
	}
	catch (const Core::Exception& e)
	{
		ReportUnhandled(L"Unexpected exception caught in TimerProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08X\n\n%s",
			hWnd, uMsg, nTimerID, dwTime, e.Message());
	}
	catch (const std::exception& e)
	{
		// what() returns narrow text, hence %hs in a wide format.
		ReportUnhandled(L"Unexpected exception caught in TimerProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08X\n\n%hs",
			hWnd, uMsg, nTimerID, dwTime, e.what());
	}
	catch (...)
	{
		ReportUnhandled(L"Unexpected unknown exception caught in TimerProc()\n\n"
			L"Message: H=0x%p M=0x%08X W=0x%08IX L=0x%08X",
			hWnd, uMsg, nTimerID, dwTime);
	}
}

const CFont& CApp::DefaultFont()
{
	if (!m_pDefaultFont)
	{
		m_pDefaultFont.reset(new CFont);
		m_pDefaultFont->Create(DEFAULT_GUI_FONT);
	}

	return *m_pDefaultFont;
}

namespace
{

// The system colour is read once, when the pen is first made; later calls return that same pen.
const CPen& SysColourPen(std::unique_ptr<CPen>& rpPen, int iColour)
{
	if (!rpPen)
		rpPen.reset(new CPen(PS_SOLID, 0, GetSysColor(iColour)));

	return *rpPen;
}

} // namespace

const CPen& CApp::LightPen()
{
	return SysColourPen(m_pLightPen, COLOR_3DLIGHT);
}

const CPen& CApp::HighlightPen()
{
	return SysColourPen(m_pHighlightPen, COLOR_BTNHIGHLIGHT);
}

const CPen& CApp::ShadowPen()
{
	return SysColourPen(m_pShadowPen, COLOR_BTNSHADOW);
}

const CPen& CApp::DarkShadowPen()
{
	return SysColourPen(m_pDarkShadowPen, COLOR_3DDKSHADOW);
}

bool CApp::OnOpen()
{
	return true;
}

bool CApp::OnClose()
{
	return true;
}

void CApp::OnTimer(UINT /*iTimerID*/)
{
}

void CApp::OnThreadMsg(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
}

void ReportUnhandled(const tchar* pszFormat, ...)
{
	va_list args;
	va_start(args, pszFormat);

	tstring strText;

	// Formatting can itself throw, and this may run inside a catch handler, so the raw format
	// string serves as the fallback.
	try
	{
		strText = Core::FmtEx(pszFormat, args);
	}
	catch (...)
	{
		strText = pszFormat;
	}

	va_end(args);

	if (CApp::Exists())
	{
		// Passed as an argument, not as the format, so percent signs in the finished text are not
		// interpreted again.
		CApp::This().FatalMsg(L"%s", strText.c_str());
	}
	else
	{
		strText += L"\n";
		OutputDebugStringW(strText.c_str());
	}
}

// Null gives an empty result. For "C:\My App\a.exe"  /x 1 the quoted name and both blanks are
// skipped, leaving /x 1. An unclosed quote consumes everything, and trailing blanks are kept.
std::wstring CommandLineTail(const wchar_t* pszCommandLine)
{
	const wchar_t* p = (pszCommandLine != nullptr) ? pszCommandLine : L"";

	while ((*p == L' ') || (*p == L'\t'))
		++p;

	// The program's name, in quotes or up to the first blank.
	if (*p == L'"')
	{
		++p;
		while ((*p != L'\0') && (*p != L'"'))
			++p;
		if (*p == L'"')
			++p;
	}
	else
	{
		while ((*p != L'\0') && (*p != L' ') && (*p != L'\t'))
			++p;
	}

	while ((*p == L' ') || (*p == L'\t'))
		++p;

	return std::wstring(p);
}

namespace
{

std::wstring Widen(const char* pszAnsi)
{
	// Length -1 makes the count include the terminator: "abc" gives 4. Building the result from
	// c_str() drops it again, and a failed conversion yields an empty string.
	const int nChars = MultiByteToWideChar(CP_ACP, 0, pszAnsi, -1, nullptr, 0);
	std::wstring strWide((nChars > 0) ? nChars : 1, L'\0');

	if (nChars > 0)
		MultiByteToWideChar(CP_ACP, 0, pszAnsi, -1, &strWide[0], nChars);

	return std::wstring(strWide.c_str());
}

std::string Narrow(const std::wstring& strWide)
{
	const int nBytes = WideCharToMultiByte(CP_ACP, 0, strWide.c_str(), -1, nullptr, 0, nullptr, nullptr);
	std::string strAnsi((nBytes > 0) ? nBytes : 1, '\0');

	if (nBytes > 0)
		WideCharToMultiByte(CP_ACP, 0, strWide.c_str(), -1, &strAnsi[0], nBytes, nullptr, nullptr);

	return std::string(strAnsi.c_str());
}

// The arguments WinMain was given, in full: the narrow text loses every character outside the code
// page, so the wide command line's tail is taken when it is what the narrow text came from.
std::wstring ProgramArguments(const char* pszCmdLine)
{
	const char* pszAnsi = (pszCmdLine != nullptr) ? pszCmdLine : "";
	const std::wstring strWide = CommandLineTail(::GetCommandLineW());

	// Narrowing the wide tail loses the same characters as the system's narrow text did, so a
	// match shows both have one source and the wide text can be used. Otherwise the narrow text is
	// widened.
	return (Narrow(strWide) == pszAnsi) ? strWide : Widen(pszAnsi);
}

} // namespace

// The program's entry point.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR pszCmdLine, int iCmdShow)
{
	// Stays 1 when the application object is absent or Open() returns false; a completed run
	// replaces it.
	int nResult = 1;

	// For the whole run; never restored.
	Tarvix::SeTranslator::SetTranslator(&Tarvix::SeTranslator::Translate);

	try
	{
		Tarvix::TraceLogger::Install();

		setlocale(LC_ALL, "");

		// A program without its application object is a programming error.
		ASSERT(CApp::Exists());

		if (!CApp::Exists())
			return nResult;

		CApp& rApp = CApp::This();

		rApp.m_Module.SetHandle(hInstance);

		// Stored before Open() so that OnOpen() can already read the arguments and show mode.
		rApp.m_strCmdLine = ProgramArguments(pszCmdLine).c_str();
		rApp.m_iCmdShow   = iCmdShow;

		// When Open() fails, Close() is not called, so an OnOpen() that returns false must undo
		// its own partial work.
		if (rApp.Open())
		{
			rApp.Run();
			rApp.Close();

			nResult = rApp.m_MainThread.Result();
		}
	}
	catch (const Core::Exception& e)
	{
		ReportUnhandled(L"Unexpected exception caught in WinMain()\n\n%s", e.Message());
		nResult = 1;
	}
	catch (const std::exception& e)
	{
		ReportUnhandled(L"Unexpected exception caught in WinMain()\n\n%hs", e.what());
		nResult = 1;
	}
	catch (...)
	{
		ReportUnhandled(L"Unexpected unknown exception caught in WinMain()");
		nResult = 1;
	}

	return nResult;
}
