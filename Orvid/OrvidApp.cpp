/*
 * Runs the application's start-up and shut-down and moves its settings between the members and
 * Tarvix::AppConfig. OnOpen loads the settings before it creates the window, because the window's
 * placement and the recently used menu come from them, and only then opens a query file named on
 * the command line. OnClose closes the connection and writes the settings back. Loading and saving
 * use the same section and key names, so a key changed on one side must be changed on the other.
 */
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/AppConfig.hpp>
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/IniFile.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <climits>

const tchar* const COrvidApp::PUBLISHER = L"Orvid";
const tchar* const COrvidApp::PRODUCT   = L"Orvid";

namespace
{

const tchar* const VERSION = L"1.0";

tstring ConnectionSection(size_t nIndex)
{
	// Index 3 gives "Connection[3]". The cast matters because %u reads a 32-bit value, while
	// size_t is 64 bits wide in a 64-bit build.
	return Core::Fmt(L"Connection[%u]", static_cast<unsigned>(nIndex));
}

} // namespace

// The values set here double as the defaults of LoadConfig, which passes each setting's current
// member as the fallback for a missing entry. m_oMDB is declared before m_oScripts and so is
// constructed before it is handed over.
COrvidApp::COrvidApp()
	: CApp(m_AppWnd, m_AppCmds),
	  m_nLastConnection(Core::npos),
	  m_bModified(false),
	  m_eQueryEncoding(QUERY_SINGLE_BYTE),
	  m_nLastFound(Core::npos),
	  m_oScripts(m_oMDB),
	  m_oMRUList(MRU_SIZE),
	  m_nMinColWidth(6),
	  m_nMaxColWidth(25),
	  m_strNullValue(L"(null)"),
	  m_bGridlines(true),
	  m_bKeepHistory(true),
	  m_bHistoryFailed(false),
	  m_bEditorColours(true),
	  m_bEditorLineNumbers(true),
	  m_pRunningQuery(nullptr),
	  m_strPublisher(PUBLISHER)
{
}

COrvidApp::~COrvidApp()
{
}

bool COrvidApp::OnOpen()
{
	m_strTitle = L"Orvid";

	try
	{
		// A failure here ends the start before any window exists.
		LoadConfig();
	}
	catch (const Core::Exception& e)
	{
		FatalMsg(L"Failed to configure the application:-\n\n%s", e.Message());
		return false;
	}

	m_AppCmds.m_oCmdBitmaps.LoadRsc(IDB_COMMANDS);

	if (!m_AppWnd.Create())
		return false;

	// The list was read by LoadConfig, but its menu exists only once the window has been created.
	m_oMRUList.UpdateMenu(*m_AppWnd.Menu(), ID_DB_MRU_FIRST);

	PlaceMainWindow();
	m_AppWnd.Show(m_iCmdShow);

	if (!m_strCmdLine.Empty())
		m_AppCmds.OpenQueryFile(QueryFileArgument());

	m_AppCmds.UpdateUI();

	// Posted rather than called, so connecting starts from the message loop after OnOpen has
	// returned.
	if (!m_strCmdLine.Empty())
		m_AppWnd.PostMessage(WM_COMMAND, ID_DB_CONNECT);

	return true;
}

CString COrvidApp::QueryFileArgument() const
{
	// For "C:\q.sql" with its quotes the length is 10, and Mid(1, 8) gives the bare path. The
	// minimum of 2 keeps a lone quote from counting as both the opening and the closing one.
	const size_t nLength = m_strCmdLine.Length();

	// The shell puts a path in quotes ("%1"); the quotes are not part of the file's name.
	if ( (nLength >= 2) && (m_strCmdLine[0u] == L'"') && (m_strCmdLine[nLength - 1] == L'"') )
		return m_strCmdLine.Mid(1, nLength - 2);

	return m_strCmdLine;
}

void COrvidApp::PlaceMainWindow()
{
	// SW_SHOWDEFAULT is what a program started without a show command gets: a normal start too.
	const bool bNormalShow = (m_iCmdShow == SW_SHOWNORMAL) || (m_iCmdShow == SW_SHOWNOACTIVATE)
	                      || (m_iCmdShow == SW_SHOW) || (m_iCmdShow == SW_SHOWNA)
	                      || (m_iCmdShow == SW_SHOWDEFAULT);

	// An empty rectangle means no position has been stored yet, so the window stays where it was
	// created. A start that asks for a minimised or maximised window is left alone as well.
	if (bNormalShow && !::IsRectEmpty(&m_rcLastPos))
		m_AppWnd.Move(m_rcLastPos, true);
}

bool COrvidApp::OnClose()
{
	// Closed before the save, so the connection is released even when saving fails and false is
	// returned.
	if (m_oConnection.IsOpen())
		m_oConnection.Close();

	try
	{
		SaveConfig();
	}
	catch (const Core::Exception& e)
	{
		FatalMsg(L"Failed to save the application configuration:-\n\n%s", e.Message());
		return false;
	}

	return true;
}

void COrvidApp::LoadConfig()
{
	CBusyCursor oBusy;
	Tarvix::AppConfig oConfig(m_strPublisher, PRODUCT);

	// Settings that were never saved yield the current version through the default, so a first
	// start passes the check below.
	tstring strVersion = oConfig.readString(L"", L"Version", VERSION);

	if (strVersion.empty())
		strVersion = VERSION;

	// Thrown before any member is changed; OnOpen shows the message and gives up the start.
	if (strVersion != VERSION)
		throw Core::ConfigurationException(
			Core::Fmt(L"The configuration data is incompatible - '%s'", strVersion.c_str()));

	m_rcLastPos    = oConfig.readValue<CRect>(L"UI", L"MainWindow", m_rcLastPos);
	m_nMinColWidth = oConfig.readValue<unsigned>(L"UI", L"MinColumnWidth", m_nMinColWidth);
	m_nMaxColWidth = oConfig.readValue<unsigned>(L"UI", L"MaxColumnWidth", m_nMaxColWidth);
	m_strNullValue = oConfig.readString(L"UI", L"NullValue", tstring(m_strNullValue));
	m_bGridlines   = oConfig.readValue<bool>(L"UI", L"Gridlines", m_bGridlines);
	m_bEditorColours     = oConfig.readValue<bool>(L"UI", L"EditorColours", m_bEditorColours);
	m_bEditorLineNumbers = oConfig.readValue<bool>(L"UI", L"EditorLineNumbers", m_bEditorLineNumbers);

	// Kept in 32 bits by every build: 4294967295, or any index past the list, is no connection.
	m_nLastConnection = oConfig.readValue<unsigned>(L"Main", L"LastConnection", UINT_MAX);

	const unsigned nConnections = oConfig.readValue<unsigned>(L"Main", L"ConnectionCount", 0);

	// Each count is a section to read, present or not: a damaged count of millions would keep
	// the program from starting for hours.
	if (nConnections > MAX_CONNECTIONS)
		throw Core::ConfigurationException(
			Core::Fmt(L"The configuration data is incompatible - 'ConnectionCount=%u'", nConnections));

	LoadConnections(oConfig, nConnections);

	// Tested against the list as loaded, not the stored count, since LoadConnections may drop
	// entries. With three connections, index 2 is kept and 3 becomes npos.
	if (m_nLastConnection >= m_apConConfigs.size())
		m_nLastConnection = Core::npos;

	m_oMRUList.Load(oConfig, L"MRU");

	m_bKeepHistory = oConfig.readValue<bool>(L"Main", L"KeepHistory", m_bKeepHistory);

	if (m_oHistory.Path().empty())
		m_oHistory.SetPath(CHistory::DefaultPath(oConfig.getStorage() == Tarvix::AppConfig::INI_FILE,
			tstring(CIniFile().FileName().c_str()), m_strPublisher));
}

void COrvidApp::LoadConnections(Tarvix::AppConfig& oConfig, size_t nCount)
{
	// Appends to the list without clearing it, so a second load would add every connection again.
	for (size_t i = 0; i != nCount; ++i)
	{
		const tstring strSection = ConnectionSection(i);
		Core::SharedPtr<CConConfig> pConfig(new CConConfig);

		pConfig->m_strName       = oConfig.readString(strSection, L"Name", L"");
		pConfig->m_strDSN        = oConfig.readString(strSection, L"DSN", L"");
		pConfig->m_strDriver     = oConfig.readString(strSection, L"Driver", L"");
		pConfig->m_strServer     = oConfig.readString(strSection, L"Server", L"");
		pConfig->m_strDatabase   = oConfig.readString(strSection, L"Database", L"");
		pConfig->m_strFile       = oConfig.readString(strSection, L"File", L"");
		pConfig->m_eSecurity     = oConfig.readValue<int>(strSection, L"Security", 0);
		pConfig->m_strLogin      = oConfig.readString(strSection, L"Login", L"");
		pConfig->m_strScriptsDir = oConfig.readString(strSection, L"Scripts", L"");

		// A missing section reads as an empty name and is skipped, so the list can end up shorter
		// than nCount.
		if (!pConfig->m_strName.Empty())
			m_apConConfigs.push_back(pConfig);
	}
}

void COrvidApp::SaveConfig()
{
	CBusyCursor oBusy;
	Tarvix::AppConfig oConfig(m_strPublisher, PRODUCT);

	oConfig.writeString(L"", L"Version", VERSION);

	oConfig.writeValue<CRect>(L"UI", L"MainWindow", m_rcLastPos);
	oConfig.writeValue<unsigned>(L"UI", L"MinColumnWidth", m_nMinColWidth);
	oConfig.writeValue<unsigned>(L"UI", L"MaxColumnWidth", m_nMaxColWidth);
	oConfig.writeString(L"UI", L"NullValue", tstring(m_strNullValue));
	oConfig.writeValue<bool>(L"UI", L"Gridlines", m_bGridlines);
	oConfig.writeValue<bool>(L"UI", L"EditorColours", m_bEditorColours);
	oConfig.writeValue<bool>(L"UI", L"EditorLineNumbers", m_bEditorLineNumbers);

	// The count bounds what the next load reads: after going from five connections to three,
	// sections 3 and 4 are no longer looked at, even if they are still stored.
	oConfig.writeValue<unsigned>(L"Main", L"ConnectionCount", static_cast<unsigned>(m_apConConfigs.size()));

	SaveConnections(oConfig);

	// npos narrows to 4294967295, which LoadConfig turns back into npos because it lies past the
	// end of any list.
	oConfig.writeValue<unsigned>(L"Main", L"LastConnection", static_cast<unsigned>(m_nLastConnection));

	m_oMRUList.Save(oConfig, L"MRU");

	oConfig.writeValue<bool>(L"Main", L"KeepHistory", m_bKeepHistory);
}

void COrvidApp::SaveConnections(Tarvix::AppConfig& oConfig) const
{
	for (size_t i = 0; i < m_apConConfigs.size(); ++i)
	{
		const tstring     strSection = ConnectionSection(i);
		const CConConfig& rConfig    = *m_apConConfigs[i];

		oConfig.writeString(strSection, L"Name",     tstring(rConfig.m_strName));
		oConfig.writeString(strSection, L"DSN",      tstring(rConfig.m_strDSN));
		oConfig.writeString(strSection, L"Driver",   tstring(rConfig.m_strDriver));
		oConfig.writeString(strSection, L"Server",   tstring(rConfig.m_strServer));
		oConfig.writeString(strSection, L"Database", tstring(rConfig.m_strDatabase));
		oConfig.writeString(strSection, L"File",     tstring(rConfig.m_strFile));
		oConfig.writeValue<int>(strSection, L"Security", rConfig.m_eSecurity);
		oConfig.writeString(strSection, L"Login",    tstring(rConfig.m_strLogin));
		oConfig.writeString(strSection, L"Scripts",  tstring(rConfig.m_strScriptsDir));
	}
}
