// CMDB::Query against a raw ODBC fetch loop with the same binding, on a SQLite file of rows of
// (int, double, varchar(20), text, timestamp); and the memory a table row takes against the raw
// data it holds. Prints a table; run with the test services up, for example:
//   BUILD_DIR=... scripts/with-services.sh build/release/wine-run.sh build/release/bench/QueryBench.exe

#include "BenchSupport.hpp"
#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/ODBCBinding.hpp>
#include <Hadrix/SQLException.hpp>

#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Bytes in use on the run-time library's heap, with the heap's own overhead per block.
size_t HeapInUse()
{
	// The C run-time's own heap, so blocks allocated straight from another heap don't count.
	HANDLE hHeap = reinterpret_cast<HANDLE>(_get_heap_handle());
	PROCESS_HEAP_ENTRY oEntry;
	size_t nBytes = 0;

	// A null lpData makes HeapWalk start at the first block. The lock keeps other threads from
	// changing the heap between two steps of the walk.
	oEntry.lpData = nullptr;
	HeapLock(hHeap);
	while (HeapWalk(hHeap, &oEntry))
		if (oEntry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
			nBytes += oEntry.cbData + oEntry.cbOverhead;
	HeapUnlock(hHeap);

	return nBytes;
}

// The values of row i.
std::wstring Name(int i)
{
	static const wchar_t* apszNames[] = { L"Anna", L"Bj\u00f6rn", L"Chlo\u00e9 Dubois", L"Dmitri Ivanov", L"Eva", L"Fran\u00e7ois Martin" };
	return std::wstring(apszNames[i % 6]) + L" " + std::to_wstring(i % 1000);
}

std::wstring Note(int i)
{
	// Gives 2 to 14 words, starting at a word that shifts with i: row 0 is "delivered, on time",
	// row 13 "on time, paid by card". No word holds a quote, so CreateData can put the text into
	// an SQL literal unescaped.
	static const wchar_t* apszWords[] = { L"delivered", L"on time", L"paid by card", L"\u20ac", L"gift wrap", L"call first" };
	std::wstring strNote;
	for (int k = 0; k < 2 + (i % 13); ++k)
		strNote += std::wstring(k ? L", " : L"") + apszWords[(i + k) % 6];
	return strNote;
}

std::wstring Stamp(int i)
{
	wchar_t szStamp[32];
	// Days stop at 28, so the date exists in every month. Row 100 gives 2024-05-17 04:40:40.
	_snwprintf(szStamp, 32, L"2024-%02d-%02d %02d:%02d:%02d", 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60);
	// _snwprintf writes no terminator when the text fills the buffer.
	szStamp[31] = L'\0';
	return szStamp;
}

void CreateData(CODBCSource& oSource, int nRows, double& dRawBytes)
{
	oSource.ExecStmt(L"DROP TABLE IF EXISTS bench");
	oSource.ExecStmt(L"CREATE TABLE bench (id INTEGER, amount DOUBLE, name VARCHAR(20), note TEXT, made TIMESTAMP)");
	// One transaction around all the inserts; otherwise SQLite would commit each statement by
	// itself, which is far slower.
	oSource.BeginTrans();

	dRawBytes = 0;
	std::wstring strSQL;

	for (int i = 0; i < nRows; ++i)
	{
		std::wstring strName = Name(i), strNote = Note(i);

		// The raw data: the texts as UTF-16, 8 bytes per number or date.
		dRawBytes += 8 + 8 + 2.0 * strName.size() + 2.0 * strNote.size() + 8;

		strSQL += (strSQL.empty() ? L"INSERT INTO bench VALUES " : L",") + std::wstring(L"(") + std::to_wstring(i) + L", "
				+ std::to_wstring(i * 1.25) + L", '" + strName + L"', '" + strNote + L"', '" + Stamp(i) + L"')";

		// Sends 500 rows per statement, and the last row sends whatever is left. Clearing strSQL
		// makes the next row start a new INSERT: 10,000 rows take 20 statements.
		if ((i % 500) == 499 || i == nRows - 1)
		{
			oSource.ExecStmt(strSQL.c_str());
			strSQL.clear();
		}
	}

	oSource.CommitTrans();
}

// Bytes per row of a table of one text column holding nFill characters, declared nLength long.
double TextBytesPerRow(COLTYPE eType, int nLength, int nFill)
{
	const int nRows = 10000;
	CMDB oDB;
	// Taken once oDB exists, so the difference leaves out what its construction allocated but
	// includes the table's and column's own blocks, spread over the rows.
	size_t nBefore = HeapInUse();
	{
		std::unique_ptr<CTable> pTable(oDB.CreateTable(L"T"));
		pTable->AddColumn(L"s", eType, nLength, 0);
		std::wstring strValue(nFill, L'x');

		for (int i = 0; i < nRows; ++i)
		{
			CRow* pRow = pTable->CreateRow();
			(*pRow)[0].SetString(strValue.c_str());
			pTable->InsertRow(*pRow, false);
		}

		// Must be read while pTable is alive, since its destructor gives the memory back.
		size_t nAfter = HeapInUse();
		return static_cast<double>(nAfter - nBefore) / nRows;
	}
}

} // namespace

int main()
{
	std::wstring strTmp = Bench::Env("ORVID_TEST_TMP_UNIX");

	if (strTmp.empty())
	{
		printf("Run with the test services up (scripts/with-services.sh), which set ORVID_TEST_TMP_UNIX.\n");
		return 1;
	}

	try
	{
		printf("Text column held in the row (fixed) or on the heap (variable), bytes per row, 10,000 rows:\n");
		printf("%-9s %-6s %10s %10s\n", "declared", "filled", "fixed", "variable");
		const int anLengths[] = { 8, 16, 32, 64, 128, 255 };
		// Fills each declared length to a quarter, a half and the whole, in integer division: 255
		// gives 63, 127 and 255.
		for (int nLength : anLengths)
			for (int nFill : { nLength / 4, nLength / 2, nLength })
				printf("%-9d %-6d %10.1f %10.1f\n", nLength, nFill,
					   TextBytesPerRow(MDCT_FXDSTR, nLength, nFill), TextBytesPerRow(MDCT_VARSTR, nLength, nFill));

		printf("\nCMDB::Query against a raw fetch loop, (int, double, varchar(20), text, timestamp) from SQLite:\n");
		printf("%8s %10s %10s %7s %12s %12s %7s\n", "rows", "raw s", "query s", "ratio", "raw B/row", "table B/row", "ratio");

		for (int nRows : { 10000, 100000 })
		{
			CODBCSource oSource;
			std::wstring strConnection = L"DRIVER={SQLite3};DATABASE=" + strTmp + L"/querybench-" + std::to_wstring(nRows) + L".db;";
			oSource.Open(strConnection.c_str());

			double dRawBytes = 0;
			CreateData(oSource, nRows, dRawBytes);

			const wchar_t* pszQuery = L"SELECT id, amount, name, note, made FROM bench";
			int nRawRows = 0;
			// The times start above any real run, so the first pass replaces them.
			double dRaw = 1e9, dQuery = 1e9, dTableBytes = 0;
			int nTableRows = 0;

			// Best of five, alternating.
			for (int nPass = 0; nPass < 5; ++nPass)
			{
				double dTime = Bench::RawFetch(oSource.Handle(), pszQuery, nRawRows);
				if (dTime < dRaw) dRaw = dTime;

				// A new CMDB and table in each pass, both freed at its end, so results don't pile
				// up on the heap.
				CMDB oDB;
				// Walking the heap takes time itself, so both walks stay outside the timed span.
				size_t nBefore = HeapInUse();
				double dStart = Bench::Now();
				std::unique_ptr<CTable> pTable(oDB.Query(L"Query", oSource, pszQuery));
				dTime = Bench::Now() - dStart;
				if (dTime < dQuery) dQuery = dTime;
				// Not a minimum like the times: the last pass's figure is the one printed.
				dTableBytes = static_cast<double>(HeapInUse() - nBefore);
				nTableRows = pTable->RowCount();
			}

			// A mismatch is reported, but the figures are still printed and the run goes on.
			if (nRawRows != nRows || nTableRows != nRows)
				printf("row count mismatch: raw %d, table %d, expected %d\n", nRawRows, nTableRows, nRows);

			printf("%8d %10.3f %10.3f %7.2f %12.1f %12.1f %7.2f\n", nRows, dRaw, dQuery, dQuery / dRaw,
				   dRawBytes / nRows, dTableBytes / nRows, (dTableBytes / nRows) / (dRawBytes / nRows));
		}
	}
	catch (const CSQLException& e)
	{
		printf("%ls\n", static_cast<const tchar*>(e.m_strError));
		return 1;
	}

	return 0;
}
