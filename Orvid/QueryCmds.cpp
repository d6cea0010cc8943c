// The Query menu, query files, Execute -> File and the scripts of the open connection's folder.
#include <Orvid/AppCmds.hpp>
#include <Orvid/LinePrinter.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/QueryText.hpp>
#include <Orvid/Resource.h>
#include <Core/Debug.hpp>
#include <Core/FileFinder.hpp>
#include <Core/Types.hpp>
#include <Hadrix/Row.hpp>
#include <Tarvix/BusyCursor.hpp>
#include <Tarvix/File.hpp>
#include <Tarvix/FileException.hpp>
#include <Tarvix/FrameMenu.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/PopupMenu.hpp>
#include <Tarvix/Printer.hpp>
#include <Tarvix/SafeFile.hpp>
#include <vector>

namespace
{

// Descriptions and patterns alternate, each ended by a NUL; the literal's own terminator adds the
// second NUL that closes the list.
const tchar* const SQL_FILTER = L"SQL Scripts (*.sql)\0*.sql\0All Files (*.*)\0*.*\0";
const tchar* const SQL_EXTENSION = L"sql";
// The Execute menu's position in the menu bar.
const int EXECUTE_MENU = 2;
// A file the editor cannot hold whole is not opened.
const tchar* const NUL_CHARACTER_MESSAGE = L"Failed to open file:\n\n%s\n\nByte %u of its %u bytes is a NUL "
	L"character, which a query cannot hold: it may not be a text file. The file was not opened and is unchanged.";
// Script commands run from 305 to 399.
const size_t MAX_SCRIPTS = ID_EXEC_SCRIPT_LAST - ID_EXEC_SCRIPT_FIRST + 1;

// The lines of a query for printing: each ends at a CR (its LF skipped); text after the last line
// break is a line too.
std::vector<CString> QueryLines(const CString& strText)
{
	// "a\r\n\r\nb" gives "a", "" and "b", so blank lines are kept, while "a\r\n" gives just "a".
	// An LF without a CR before it does not end a line.
	std::vector<CString> vLines;
	const tchar* p = strText;
	size_t nStart = 0;
	const size_t nLength = strText.Length();

	for (size_t i = 0; i < nLength; ++i)
	{
		if (p[i] != L'\r')
			continue;

		vLines.push_back(strText.Mid(nStart, i - nStart));
		nStart = ( (i + 1 < nLength) && (p[i + 1] == L'\n') ) ? i + 2 : i + 1;
	}

	if (nStart < nLength)
		vLines.push_back(strText.Mid(nStart, nLength - nStart));

	return vLines;
}

} // namespace

// An empty result means there is no folder to offer: the file dialogs are then given a null
// folder, and UpdateScriptsMenu() lists no scripts.
CString CAppCmds::QueryFileFolder()
{
	if ( App.m_oConnection.IsOpen() && (App.m_pCurrConConfig.get() != nullptr) )
		return App.m_pCurrConConfig->m_strScriptsDir;

	return CString();
}

// True means that the caller may replace the editor's text. Answering Yes starts the save but
// still returns false, so the command that asked stops there and has to be given again; any answer
// other than Yes or No stops it too.
bool CAppCmds::SaveFirst()
{
	if (!App.m_bModified)
		return true;

	switch (App.QueryMsg(L"%s", SAVE_FIRST_QUESTION))
	{
		case IDYES:
			OnQuerySave();
			return false;

		case IDNO:
			return true;

		default:
			return false;
	}
}

void CAppCmds::OnQueryNew()
{
	if (!SaveFirst())
		return;

	CAppDlg& rDlg = App.m_AppWnd.AppDlg();

	rDlg.SetQueryText(L"");
	rDlg.SelectPage(CAppDlg::QUERY_PAGE);

	App.m_strQueryFile   = L"";
	App.m_eQueryEncoding = QUERY_SINGLE_BYTE;
	App.m_bModified      = false;
	rDlg.MarkQuerySaved();
	App.m_AppWnd.UpdateTitle();
}

void CAppCmds::OnQueryOpen()
{
	if (!SaveFirst())
		return;

	const CString strFolder = QueryFileFolder();
	CPath strPath;

	if (strPath.Select(App.m_AppWnd, CPath::OPEN_FILE, SQL_FILTER, SQL_EXTENSION,
	                   strFolder.Empty() ? nullptr : static_cast<const tchar*>(strFolder)))
		OpenQueryFile(strPath);
}

void CAppCmds::OpenQueryFile(const tchar* pszPath)
{
	// LoadQuery() reports its own failures, and the query page is brought forward whether or not
	// it succeeded.
	LoadQuery(pszPath);
	App.m_AppWnd.AppDlg().SelectPage(CAppDlg::QUERY_PAGE);
}

bool CAppCmds::LoadQuery(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);

	std::vector<unsigned char> vBytes;
	std::vector<wchar_t> vText;
	size_t        nLength = 0;
	QueryEncoding eEncoding = QUERY_SINGLE_BYTE;
	size_t        nBytes = 0;
	size_t        nNul = Core::npos;

	try
	{
		CBusyCursor oBusy;

		CFile::ReadFile(pszPath, vBytes);

		// The editor would end the text at a NUL, and a save would then cut the file short.
		nBytes = vBytes.size();
		nNul   = FindNulCharacter(vBytes);

		// Single-byte text, the usual case, goes to the editor as the very bytes read (with its line
		// ends made CR LF); other encodings are decoded into a block the editor takes over.
		if ( (nNul == Core::npos) && IsSingleByteQuery(vBytes) )
		{
			vBytes = NormaliseByteLineEnds(std::move(vBytes));
		}
		else if (nNul == Core::npos)
		{
			vText = DecodeQuery(vBytes, eEncoding, 0, nLength);
			std::vector<unsigned char>().swap(vBytes);
		}
	}
	catch (const CFileException& e)
	{
		App.AlertMsg(L"%s", e.Message());
		return false;
	}

	if (nNul != Core::npos)
	{
		App.AlertMsg(NUL_CHARACTER_MESSAGE, pszPath, static_cast<unsigned>(nNul + 1), static_cast<unsigned>(nBytes));
		return false;
	}

	if (eEncoding == QUERY_SINGLE_BYTE)
		App.m_AppWnd.AppDlg().TakeQueryBytes(std::move(vBytes));
	else
		App.m_AppWnd.AppDlg().TakeQueryText(std::move(vText), nLength);

	App.m_strQueryFile   = pszPath;
	App.m_eQueryEncoding = eEncoding;
	App.m_bModified      = false;
	App.m_AppWnd.AppDlg().MarkQuerySaved();
	App.m_AppWnd.UpdateTitle();

	return true;
}

void CAppCmds::OnQuerySave()
{
	if (!App.m_strQueryFile.Empty())
		SaveQuery(CPath(App.m_strQueryFile));
	else
		OnQuerySaveAs();
}

void CAppCmds::OnQuerySaveAs()
{
	const CString strFolder = QueryFileFolder();
	CPath strPath;

	if (!strPath.Select(App.m_AppWnd, CPath::SAVE_FILE, SQL_FILTER, SQL_EXTENSION,
	                    strFolder.Empty() ? nullptr : static_cast<const tchar*>(strFolder)))
		return;

	if ( strPath.Exists() && (App.QueryMsg(L"Replace existing file?\n\n%s", strPath.c_str()) != IDYES) )
		return;

	SaveQuery(strPath);
	// The file may have been saved into the scripts folder, so the Execute menu is rebuilt to list
	// it.
	UpdateScriptsMenu();

	App.m_strQueryFile = strPath;
	App.m_AppWnd.UpdateTitle();
}

bool CAppCmds::SaveQuery(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);

	// The text keeps the encoding it was read in; single-byte text widens to UTF-8 when it must.
	QueryEncoding eEncoding = App.m_eQueryEncoding;

	try
	{
		CBusyCursor oBusy;

		// Written a block at a time from the editor's own text: a large query is never copied whole.
		CSafeFile oFile;
		oFile.Create(pszPath);
		WriteQuery(oFile, App.m_AppWnd.AppDlg().QueryPieces(), eEncoding);
		oFile.Commit();
	}
	catch (const CFileException& e)
	{
		App.AlertMsg(L"%s", e.Message());
		return false;
	}

	App.m_eQueryEncoding = eEncoding;
	App.m_bModified      = false;
	App.m_AppWnd.AppDlg().MarkQuerySaved();
	App.m_AppWnd.UpdateTitle();

	return true;
}

void CAppCmds::OnQueryGoToLine()
{
	App.m_AppWnd.AppDlg().GoToLine();
}

void CAppCmds::OnQueryPrint()
{
	const CString strText = App.m_AppWnd.AppDlg().QueryText();

	// An empty query ends here, before the user is asked for a printer.
	if (strText.Empty())
		return;

	CPrinter oPrinter;

	if (!oPrinter.Select(App.m_AppWnd))
		return;

	const std::vector<CString> vLines = QueryLines(strText);
	const CString strDocument = CString(L"Orvid Query ") + App.m_strQueryFile;

	CBusyCursor oBusy;

	// The printer pulls the lines one at a time through the callback, which refers to vLines
	// without copying it; vLines must outlive the call.
	if (!CLinePrinter::Print(oPrinter, strDocument, vLines.size(),
	                         [&vLines](size_t n) { return vLines[n]; }))
		App.AlertMsg(L"Failed to print the query.");
}

void CAppCmds::OnExecuteFile()
{
	if (!SaveFirst())
		return;

	CPath strPath;

	// ExecuteQuery() takes its statement from the editor, so it runs only if LoadQuery() has put
	// the file's text there.
	if ( strPath.Select(App.m_AppWnd, CPath::OPEN_FILE, SQL_FILTER, SQL_EXTENSION, nullptr)
	  && LoadQuery(strPath) )
		ExecuteQuery();
}

void CAppCmds::OnExecuteScript(UINT iCmdID)
{
	if (!SaveFirst())
		return;

	// The command number is the key of the scripts table. UpdateScriptsMenu() gave each row the
	// same number as its menu item, so the row found here names the file behind the item chosen.
	const CRow* pScript = App.m_oScripts.SelectRow(CScripts::ID, CValue(static_cast<int>(iCmdID)));

	ASSERT(pScript != NULL);

	if (pScript == NULL)
		return;

	const CPath strPath((*pScript)[CScripts::PATH].GetString(), (*pScript)[CScripts::NAME].GetString());

	if (LoadQuery(strPath))
		ExecuteQuery();
}

void CAppCmds::UpdateScriptsMenu()
{
	CFrameMenu* pMenu = App.m_AppWnd.Menu();

	if ( (pMenu == nullptr) || !pMenu->Exists() )
		return;

	const HMENU hExecute = pMenu->Popup(EXECUTE_MENU).Handle();

	// The old items are removed by the numbers still held in the table, so this must come before
	// Truncate(). In the other order the numbers would be lost and stale items would stay in the
	// menu.
	for (int i = 0; i < App.m_oScripts.RowCount(); ++i)
		::RemoveMenu(hExecute, App.m_oScripts.Row(i)[CScripts::ID].GetInt(), MF_BYCOMMAND);

	App.m_oScripts.Truncate();

	const CString strFolder = QueryFileFolder();

	// The old items are already gone by now, so without a usable folder the menu is left with no
	// scripts.
	if (strFolder.Empty() || !CPath(strFolder).IsFolder())
		return;

	TTree<CDirFiles> oFiles;
	CFileFinder::Find(strFolder, L"*.sql", false, oFiles);

	const CStrArray& astrFiles = oFiles.Root()->Data().m_astrFiles;
	// The command numbers 305 to 399 leave room for 399 - 305 + 1 = 95 scripts; files beyond that
	// are not listed. The first file gets 305, the second 306 and so on.
	const size_t nScripts = std::min(astrFiles.Size(), MAX_SCRIPTS);

	for (size_t i = 0; i < nScripts; ++i)
		App.m_oScripts.Add(static_cast<int>(ID_EXEC_SCRIPT_FIRST + i), strFolder, astrFiles[i]);

	for (int i = 0; i < App.m_oScripts.RowCount(); ++i)
	{
		const CRow& oScript = App.m_oScripts.Row(i);
		const CPath strName(oScript[CScripts::NAME].GetString());

		::AppendMenuW(hExecute, MF_STRING, oScript[CScripts::ID].GetInt(), strName.FileTitle());
	}
}
