/*
 * Runs one round of checks against the driven program for one engine: it picks the engine's
 * connection and statements by name, then walks the program through a fixed chain of steps and
 * checks what its windows show. The steps lean on each other, since Find, Row Data and the CSV
 * file all work on the rows fetched before them, and the cancel and the failing statement need the
 * connection still open. Any mismatch is thrown as a CSoakFailure, to which Run() adds the engine
 * and the step under way.
 */
#include "SoakRound.hpp"
#include "OrvidDriver.hpp"
#include "SoakFailure.hpp"
#include <Orvid/Resource.h>
#include <fstream>
#include <sstream>
#include <commdlg.h>
#include <dlgs.h>

namespace
{

const DWORD QUICK = 30000;	// ms for a command without a long statement
const DWORD SLOW  = 300000;	// ms for the rows, the CSV file and the cancel

// The row Find looks for ("ROW 77777" in any case matches only this one) and its place.
const wchar_t* const FIND_VALUE = L"ROW 77777";
// Counted from 0 while the rows' numbers start at 1, so number 77777 stands at 77776.
const int FOUND_ROW = 77776;

// Read as binary so that the line ends stay as written; a file that cannot be opened gives an
// empty string.
std::string FileBytes(const std::wstring& strPath)
{
	std::ifstream oFile(strPath.c_str(), std::ios::binary);
	std::ostringstream oBytes;

	oBytes << oFile.rdbuf();

	return oBytes.str();
}

// A statement over the numbers 1 to nRows: the recursion adds i + 1 while i < nRows, so 3 gives 1,
// 2, 3.
std::wstring Recursive(int nRows, const wchar_t* pszSelect)
{
	return L"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < " + std::to_wstring(nRows)
		+ L") " + pszSelect;
}

// An unset variable leaves the buffer empty, and Connect() then leaves the password field alone.
// The name is widened character by character, which suits ASCII names only.
std::wstring Password(const char* pszVariable)
{
	wchar_t szValue[256] = L"";
	::GetEnvironmentVariableW(std::wstring(pszVariable, pszVariable + strlen(pszVariable)).c_str(), szValue, 256);
	return szValue;
}

} // namespace

// nConnection is the engine's place on the command line, from 0. For an unknown name the result is
// false, with the name and the number already filled in.
bool SoakEngineNamed(const std::string& strName, int nConnection, SoakEngine& rEngine)
{
	rEngine.m_strName = strName;
	rEngine.m_nConnection = nConnection;

	if (strName == "sqlite")
	{
		rEngine.m_strConnection = L"Soak SQLite";
		// Each engine's rows must have the same two columns, i and label, with the same values,
		// because all are held against one expected CSV text.
		rEngine.m_strRows = Recursive(CSoakRound::ROWS, L"SELECT i, 'row ' || i AS label FROM r");
		rEngine.m_strLong = Recursive(2000000000, L"SELECT COUNT(*) AS n FROM r");
		return true;
	}

	if (strName == "postgres")
	{
		rEngine.m_strConnection = L"Soak PostgreSQL";
		rEngine.m_strPassword = Password("ORVID_TEST_PG_PASSWORD");
		rEngine.m_strRows = L"SELECT g AS i, 'row ' || g AS label FROM generate_series(1, "
			+ std::to_wstring(CSoakRound::ROWS) + L") AS g";
		// 600 s is longer than the SLOW limit of 300 s, so the statement cannot end by itself
		// within the time the step is given.
		rEngine.m_strLong = L"SELECT pg_sleep(600) AS slept";
		return true;
	}

	if (strName == "mariadb")
	{
		rEngine.m_strConnection = L"Soak MariaDB";
		rEngine.m_strPassword = Password("ORVID_TEST_MARIADB_PASSWORD");
		// MariaDB's sequence tables carry their range in the table name.
		rEngine.m_strRows = L"SELECT seq AS i, CONCAT('row ', seq) AS label FROM seq_1_to_" + std::to_wstring(CSoakRound::ROWS);
		rEngine.m_strLong = L"SELECT SLEEP(600) AS slept";
		return true;
	}

	return false;
}

// The expected file is built once and serves every round: no header line, CRLF after each row. For
// 100,000 rows that is 488,895 digits twice plus 7 other characters a row, 1,677,790 bytes.
CSoakRound::CSoakRound(COrvidDriver& rDriver, const std::wstring& strCsvPath)
	: m_rDriver(rDriver), m_strCsvPath(strCsvPath)
{
	for (int i = 1; i <= ROWS; ++i)
		m_strCsvExpected += std::to_string(i) + ",row " + std::to_string(i) + "\r\n";
}

void CSoakRound::Run(const SoakEngine& rEngine)
{
	try
	{
		Connect(rEngine);
		QueryWithAParameter();
		ManyRows(rEngine);
		FindARow();
		RowDataOfTheRowFound();
		SaveAsCsv();
		CancelALongStatement(rEngine);
		AFailingStatement();
		Disconnect();
		// Reports the disconnect as finished and empties the step's name, so the next round's
		// first step does not report it again.
		Step("");
	}
	catch (const CSoakFailure& e)
	{
		// Gives texts such as "sqlite, Find: ...". Nothing is undone here: the connection stays as
		// the failed step left it.
		throw CSoakFailure(rEngine.m_strName + ", " + m_strStep + ": " + e.what());
	}
}

void CSoakRound::Connect(const SoakEngine& rEngine)
{
	Step("connect");

	m_rDriver.Command(ID_DB_CONNECT, { { L"Open Database", [&](HWND hDialog)
	{
		HWND hCombo = ::GetDlgItem(hDialog, IDC_CONNECT_DATABASE);
		const int nItems = static_cast<int>(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
		int nItem = -1;

		// Searched by the item's data, not its position, so the order of the list does not matter.
		for (int i = 0; i < nItems; ++i)
			if (::SendMessageW(hCombo, CB_GETITEMDATA, i, 0) == rEngine.m_nConnection)
				nItem = i;

		Expect(nItem >= 0, "the connection is not in Open Database");

		// Chosen as the user chooses it: the dialog hears of the new selection.
		::SendMessageW(hCombo, CB_SETCURSEL, nItem, 0);
		::SendMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDC_CONNECT_DATABASE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));

		if (!rEngine.m_strPassword.empty())
			COrvidDriver::SetText(::GetDlgItem(hDialog, IDC_PASSWORD), rEngine.m_strPassword);

		COrvidDriver::Press(hDialog, IDOK);
	} } }, QUICK);

	ExpectEqual(L"Orvid [" + rEngine.m_strConnection + L"]", m_rDriver.Title(), "the title");
}

void CSoakRound::QueryWithAParameter()
{
	Step("a query with a parameter");

	// The ${Factor} placeholder brings up Query Parameters; 21 entered there must come back as 42.
	m_rDriver.SetQuery(L"SELECT ${Factor} * 2 AS doubled");
	m_rDriver.Command(ID_EXEC_CURRENT, { { L"Query Parameters", [](HWND hDialog)
	{
		COrvidDriver::SetText(::GetDlgItem(hDialog, IDC_PARAM_EDIT_FIRST), L"21");
		COrvidDriver::Press(hDialog, IDOK);
	} } }, QUICK);

	Expect(m_rDriver.GridRows() == 1, "the result has " + std::to_string(m_rDriver.GridRows()) + " rows, not 1");
	ExpectEqual(L"42", m_rDriver.GridCell(0, 1), "the doubled value");
}

void CSoakRound::ManyRows(const SoakEngine& rEngine)
{
	Step("100,000 rows");

	m_rDriver.SetQuery(rEngine.m_strRows);
	m_rDriver.Command(ID_EXEC_CURRENT, {}, SLOW);

	Expect(m_rDriver.GridRows() == ROWS, "the grid shows " + std::to_string(m_rDriver.GridRows()) + " rows");
	// The result's own columns start at 1 in the grid: i is column 1, label column 2.
	ExpectEqual(L"row 1", m_rDriver.GridCell(0, 2), "the first row's label");
	ExpectEqual(std::to_wstring(ROWS), m_rDriver.GridCell(ROWS - 1, 1), "the last row's number");
}

void CSoakRound::FindARow()
{
	Step("Find");

	m_rDriver.Command(ID_RESULTS_FIND, { { L"Find Value", [](HWND hDialog)
	{
		COrvidDriver::SetText(::GetDlgItem(hDialog, IDC_FIND_VALUE), FIND_VALUE);
		COrvidDriver::Press(hDialog, IDOK);
	} } }, QUICK);

	Expect(m_rDriver.GridSelection() == FOUND_ROW, "Find selected row " + std::to_string(m_rDriver.GridSelection())
		+ ", not " + std::to_string(FOUND_ROW));
}

void CSoakRound::RowDataOfTheRowFound()
{
	Step("Row Data");

	std::vector<std::wstring> vCells;
	int nItems = 0;

	m_rDriver.GridKey(VK_RETURN, { { L"Row Data", [&](HWND hDialog)
	{
		HWND hList = ::GetDlgItem(hDialog, IDC_ROW_LIST);

		// Emptied first, so that the cells are those of one pass even if the handler runs again.
		vCells.clear();
		nItems = COrvidDriver::ListRows(hList);
		for (int nRow = 0; nRow < nItems; ++nRow)
			for (int nColumn = 0; nColumn < 3; ++nColumn)
				vCells.push_back(m_rDriver.ListCell(hList, nRow, nColumn));

		COrvidDriver::Press(hDialog, IDCANCEL);
	} } }, QUICK);

	// Must come before the next check, which reads six cells: two fields of three columns each.
	Expect(nItems == 2, "Row Data lists " + std::to_string(nItems) + " fields, not 2");
	// Each field is its number, name and value, so row 77777 reads 0, i, 77777 and then 1, label,
	// row 77777.
	ExpectEqual(L"0|i|77777|1|label|row 77777", vCells[0] + L"|" + vCells[1] + L"|" + vCells[2] + L"|" + vCells[3]
		+ L"|" + vCells[4] + L"|" + vCells[5], "the fields");
}

void CSoakRound::SaveAsCsv()
{
	Step("save as CSV");

	::DeleteFileW(m_strCsvPath.c_str());
	// The old file is gone by now; left in place, the one from an earlier round would have the
	// right bytes even if nothing were saved.
	m_rDriver.Command(ID_RESULTS_SAVE, { { L"Save As", [this](HWND hDialog)
	{
		// The system's dialog takes its name once it has settled.
		::Sleep(150);
		// The name field is edt1 or, where the dialog has none, the combo box cmb13.
		HWND hName = ::GetDlgItem(hDialog, edt1);
		COrvidDriver::SetText((hName != NULL) ? hName : ::GetDlgItem(hDialog, cmb13), m_strCsvPath);
		COrvidDriver::Press(hDialog, IDOK);
	} } }, SLOW);

	const std::string strBytes = FileBytes(m_strCsvPath);
	Expect(strBytes == m_strCsvExpected, "the CSV file has " + std::to_string(strBytes.size()) + " bytes, not the "
		+ std::to_string(m_strCsvExpected.size()) + " of the rows" + (strBytes.empty() ? "" : " (other bytes)"));
}

void CSoakRound::CancelALongStatement(const SoakEngine& rEngine)
{
	Step("a long statement cancelled");

	// Stays empty if the message box never comes, and then the check of its text fails.
	std::wstring strBox;

	m_rDriver.SetQuery(rEngine.m_strLong);
	m_rDriver.Command(ID_EXEC_CURRENT, {
		{ L"Executing", [](HWND hDialog) { ::Sleep(200); COrvidDriver::Press(hDialog, IDCANCEL); } },
		{ L"Orvid", [&strBox](HWND hBox) { strBox = COrvidDriver::BoxText(hBox); COrvidDriver::Press(hBox, IDOK); } },
	}, SLOW);

	// Only the beginning is compared, as the rest of the message varies.
	Expect(strBox.find(L"The query was cancelled after ") == 0, "the message was \"" + Narrow(strBox) + "\"");
	// The 100,000 rows were in the grid before this step, so 0 shows that they were cleared as
	// well.
	Expect(m_rDriver.GridRows() == 0, "a result is left in the grid");
}

void CSoakRound::AFailingStatement()
{
	Step("a failing statement");

	std::wstring strBox;

	m_rDriver.SetQuery(L"SELECT * FROM soak_no_such_table");
	m_rDriver.Command(ID_EXEC_CURRENT, {
		{ L"Orvid", [&strBox](HWND hBox) { strBox = COrvidDriver::BoxText(hBox); COrvidDriver::Press(hBox, IDOK); } },
	}, QUICK);

	// The engines word the error differently, but each must name the missing table.
	Expect(strBox.find(L"soak_no_such_table") != std::wstring::npos, "the message was \"" + Narrow(strBox) + "\"");
	Expect(m_rDriver.GridRows() == 0, "a result is left in the grid");
}

void CSoakRound::Disconnect()
{
	Step("disconnect");

	m_rDriver.Command(ID_DB_DISCONNECT, {}, QUICK);
	ExpectEqual(L"Orvid", m_rDriver.Title(), "the title");
}

// Reports the step just ended before the new name replaces it: Step("Find") reports "100,000
// rows". A failure thrown by the report therefore still carries the name of the ended step.
// Without m_fnAfterStep only the name changes.
void CSoakRound::Step(const char* pszStep)
{
	if (!m_strStep.empty() && m_fnAfterStep)
		m_fnAfterStep(m_strStep);

	m_strStep = pszStep;
}

// The caller builds strWhat before the check, even when it holds, so a text with GridRows() in it
// asks the grid a second time.
void CSoakRound::Expect(bool bHolds, const std::string& strWhat) const
{
	if (!bHolds)
		throw CSoakFailure(strWhat);
}

void CSoakRound::ExpectEqual(const std::wstring& strExpected, const std::wstring& strActual, const char* pszWhat) const
{
	if (strExpected != strActual)
		throw CSoakFailure(std::string(pszWhat) + " is \"" + Narrow(strActual) + "\", not \"" + Narrow(strExpected) + "\"");
}
