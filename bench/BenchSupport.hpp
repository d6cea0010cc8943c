#pragma once
// What the benchmarks share: the environment of the test services, a clock, the process's memory,
// a benchmark table of (int, double, varchar(20), text, timestamp) rows made by the database itself
// on SQLite, PostgreSQL or MariaDB, the raw ODBC fetch loop the program's fetch is measured against, and
// running one measurement in a process of its own (so that its peak memory is its own).

#include <Hadrix/ODBCBinding.hpp>
#include <Hadrix/ODBCCursor.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <Hadrix/SQLException.hpp>

#include <windows.h>
#include <psapi.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Bench
{

inline std::wstring Env(const char* pszName)
{
	const char* pszValue = std::getenv(pszName);
	std::wstring strResult;

	if (pszValue != nullptr)
		while (*pszValue != '\0')
			strResult += static_cast<wchar_t>(static_cast<unsigned char>(*pszValue++));

	return strResult;
}

inline double Now()
{
	LARGE_INTEGER nCount, nFreq;
	QueryPerformanceCounter(&nCount);
	QueryPerformanceFrequency(&nFreq);
	return static_cast<double>(nCount.QuadPart) / static_cast<double>(nFreq.QuadPart);
}

// The process's memory now and the most it has held, in MB: its resident pages (the working set)
// and their high-water mark. A measurement's figure is the peak less the figure at its start. Wine
// (8.0, both word sizes) fills PrivateUsage with 0 and gives PeakPagefileUsage the figure of the
// moment, not a peak: a run that frees its fetch buffers before it is read would show less than it
// used. The peak working set is the kernel's high-water mark of the process's resident memory on
// Wine (VmHWM) and on Windows; the machines we measure on have no swap.
inline PROCESS_MEMORY_COUNTERS MemoryCounters()
{
	PROCESS_MEMORY_COUNTERS oCounters = {};
	GetProcessMemoryInfo(GetCurrentProcess(), &oCounters, sizeof(oCounters));
	return oCounters;
}

inline double MemoryMB()
{
	return MemoryCounters().WorkingSetSize / 1048576.0;
}

inline double PeakMB()
{
	return MemoryCounters().PeakWorkingSetSize / 1048576.0;
}

// The drivers a benchmark runs on.
struct Driver
{
	const char* m_pszName;
	bool        m_bPostgres;
	bool        m_bMariaDB = false;

	std::wstring Connection(int nRows) const
	{
		if (m_bPostgres)
			return Env("ORVID_TEST_PG");

		if (m_bMariaDB)
			return Env("ORVID_TEST_MARIADB");

		return L"DRIVER={SQLite3};DATABASE=" + Env("ORVID_TEST_TMP_UNIX") + L"/bench-" + std::to_wstring(nRows) + L".db;";
	}

	std::wstring Table(int nRows) const
	{
		return L"bench_" + std::to_wstring(nRows);
	}
};

const Driver DRIVERS[] = { { "SQLite", false }, { "PostgreSQL", true }, { "MariaDB", false, true } };

// The row counts a benchmark runs: ORVID_BENCH_ROWS when set ("10000 100000", commas allowed),
// else the ones given.
inline std::vector<int> RowCounts(std::vector<int> vDefault)
{
	const char* pszRows = std::getenv("ORVID_BENCH_ROWS");

	if (pszRows == nullptr || *pszRows == '\0')
		return vDefault;

	std::vector<int> vRows;
	for (const char* p = pszRows; *p != '\0'; )
	{
		char* pEnd = nullptr;
		const long nRows = std::strtol(p, &pEnd, 10);

		if (pEnd == p)
			++p;
		else
		{
			if (nRows > 0)
				vRows.push_back(static_cast<int>(nRows));
			p = pEnd;
		}
	}

	return vRows;
}

// Whether the driver is one ORVID_BENCH_DRIVERS names ("SQLite MariaDB"); all of them when unset.
inline bool DriverChosen(const Driver& rDriver)
{
	const char* pszDrivers = std::getenv("ORVID_BENCH_DRIVERS");
	return pszDrivers == nullptr || *pszDrivers == '\0' || std::strstr(pszDrivers, rDriver.m_pszName) != nullptr;
}

// The most rows a benchmark gives a build of this word size. A 32-bit process has 4 GB of address
// space at best (large-address-aware, on 64-bit Windows); 10,000,000 bench rows are 1.3 GB of values,
// which the program may take twice over with the driver's share beside it, in one address space
// that its code, heaps and the grid's items fragment. The 64-bit build has no such bound.
const int MAX_ROWS_32BIT = 1000000;

inline bool ProcessHolds(int nRows)
{
	return sizeof(void*) > 4 || nRows <= MAX_ROWS_32BIT;
}

// The driver of that name (SQLite for any other).
inline const Driver& DriverNamed(const std::wstring& strName)
{
	for (const Driver& rDriver : DRIVERS)
		if (strName == std::wstring(rDriver.m_pszName, rDriver.m_pszName + strlen(rDriver.m_pszName)))
			return rDriver;

	return DRIVERS[0];
}

// The table of nRows rows (made anew); returns the bytes its values take as raw data: the texts as
// UTF-16, eight bytes for each number and date.
inline double CreateTable(CODBCSource& oSource, const Driver& rDriver, int nRows)
{
	const std::wstring strTable = rDriver.Table(nRows);
	const std::wstring strNotes = L"'delivered on time, paid by card, gift wrap, call first, leave at the door, fragile'";

	oSource.ExecStmt((L"DROP TABLE IF EXISTS " + strTable).c_str());
	oSource.ExecStmt((L"CREATE TABLE " + strTable + L" (id INTEGER, amount DOUBLE PRECISION, name VARCHAR(20), note TEXT, made "
		+ (rDriver.m_bMariaDB ? L"DATETIME" : L"TIMESTAMP") + L")").c_str());

	if (rDriver.m_bMariaDB)
		oSource.ExecStmt((L"INSERT INTO " + strTable + L" SELECT seq, seq * 1.25, CONCAT('Customer ', seq % 1000), "
			L"SUBSTR(" + strNotes + L", 1, 10 + seq % 70), TIMESTAMP '2024-01-01 00:00:00' + INTERVAL (seq * 37) SECOND "
			L"FROM seq_0_to_" + std::to_wstring(nRows - 1)).c_str());
	else if (rDriver.m_bPostgres)
		oSource.ExecStmt((L"INSERT INTO " + strTable + L" SELECT i, i * 1.25, 'Customer ' || (i % 1000), "
			L"substr(" + strNotes + L", 1, 10 + i % 70), timestamp '2024-01-01' + i * interval '37 seconds' "
			L"FROM generate_series(0, " + std::to_wstring(nRows - 1) + L") AS i").c_str());
	else
		oSource.ExecStmt((L"WITH RECURSIVE r(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM r WHERE i < "
			+ std::to_wstring(nRows - 1) + L") INSERT INTO " + strTable + L" SELECT i, i * 1.25, 'Customer ' || (i % 1000), "
			L"substr(" + strNotes + L", 1, 10 + i % 70), datetime('2024-01-01', '+' || (i * 37) || ' seconds') FROM r").c_str());

	// Name and note lengths, from the rule above.
	double dTexts = 0;
	for (int i = 0; i < nRows; ++i)
		dTexts += (9 + std::to_string(i % 1000).size()) + (10 + i % 70);

	return nRows * 24.0 + 2.0 * dTexts;
}

inline std::wstring SelectAll(const Driver& rDriver, int nRows)
{
	return L"SELECT id, amount, name, note, made FROM " + rDriver.Table(nRows);
}

// The fetch the program's cursor makes, without a table: row-wise binding of ten rows, then one
// pass over the fetched values. Returns the seconds it took; nRows receives the rows seen.
inline double RawFetch(SQLHDBC hDBC, const wchar_t* pszQuery, int& nRows)
{
	const double dStart = Now();
	SQLHSTMT hStmt = SQL_NULL_HSTMT;
	SQLAllocHandle(SQL_HANDLE_STMT, hDBC, &hStmt);
	SQLExecDirectW(hStmt, (SQLWCHAR*)pszQuery, SQL_NTS);

	const SQLSMALLINT anCTypes[] = { SQL_C_LONG, SQL_C_DOUBLE, SQL_C_WCHAR, SQL_C_WCHAR, SQL_C_TYPE_TIMESTAMP };
	const int anLens[] = { 4, 8, 44, (CODBCCursor::FETCH_TEXT_LENGTH + 1) * 2, 16 };
	int anOffsets[5], nRowSize = 0;

	for (int c = 0; c < 5; ++c)
	{
		anOffsets[c] = nRowSize;
		nRowSize += sizeof(SQLLEN) + anLens[c];
	}

	std::vector<unsigned char> vBuffer(nRowSize * 10);
	SQLUSMALLINT anStatus[10];
	SQLULEN nFetched = 0;

	SQLSetStmtAttrW(hStmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(SQLULEN)nRowSize, 0);
	SQLSetStmtAttrW(hStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)10, 0);
	SQLSetStmtAttrW(hStmt, SQL_ATTR_ROW_STATUS_PTR, anStatus, 0);
	SQLSetStmtAttrW(hStmt, SQL_ATTR_ROWS_FETCHED_PTR, &nFetched, 0);

	for (int c = 0; c < 5; ++c)
		SQLBindCol(hStmt, c + 1, anCTypes[c], &vBuffer[anOffsets[c] + sizeof(SQLLEN)], anLens[c], (SQLLEN*)&vBuffer[anOffsets[c]]);

	nRows = 0;
	size_t nTouched = 0;

	while (SQL_SUCCEEDED(SQLFetch(hStmt)))
	{
		for (SQLULEN r = 0; r < nFetched; ++r)
		{
			const unsigned char* pRow = &vBuffer[r * nRowSize];
			nTouched += *(const int*)(pRow + anOffsets[0] + sizeof(SQLLEN));
			nTouched += wcslen((const wchar_t*)(pRow + anOffsets[3] + sizeof(SQLLEN)));
			++nRows;
		}
	}

	SQLFreeHandle(SQL_HANDLE_STMT, hStmt);
	const double dTime = Now() - dStart;

	if (nTouched == 0)
		printf("(no data)\n");

	return dTime;
}

// The runs of one measurement: each figure a table shows is their median, with their least and
// greatest value beside it.
class Figures
{
public:
	void Add(double dValue) { m_vValues.push_back(dValue); }

	bool Empty() const { return m_vValues.empty(); }

	double Median() const
	{
		std::vector<double> v = m_vValues;
		std::sort(v.begin(), v.end());
		const size_t n = v.size();
		return (n == 0) ? 0.0 : ((n % 2) ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0);
	}

	double Min() const { return m_vValues.empty() ? 0.0 : *std::min_element(m_vValues.begin(), m_vValues.end()); }
	double Max() const { return m_vValues.empty() ? 0.0 : *std::max_element(m_vValues.begin(), m_vValues.end()); }

	// "median [min-max]" with the precision given.
	std::string Text(int nDecimals) const
	{
		char szText[96];
		snprintf(szText, sizeof(szText), "%.*f [%.*f-%.*f]", nDecimals, Median(), nDecimals, Min(), nDecimals, Max());
		return szText;
	}

private:
	std::vector<double> m_vValues;
};

// Runs per figure.
const int RUNS = 5;

// Runs this program again with the arguments and returns what it wrote to its result file.
inline std::string RunChild(const std::wstring& strArgs)
{
	wchar_t szExe[MAX_PATH] = L"";
	GetModuleFileNameW(NULL, szExe, MAX_PATH);

	wchar_t szTemp[MAX_PATH] = L"";
	wchar_t szFile[MAX_PATH] = L"";
	GetTempPathW(MAX_PATH, szTemp);
	GetTempFileNameW(szTemp, L"bch", 0, szFile);

	std::wstring strCommand = L"\"" + std::wstring(szExe) + L"\" " + strArgs + L" \"" + szFile + L"\"";
	STARTUPINFOW oStart = {};
	oStart.cb = sizeof(oStart);
	PROCESS_INFORMATION oProcess = {};

	if (!CreateProcessW(nullptr, &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &oStart, &oProcess))
		return "failed to start";

	WaitForSingleObject(oProcess.hProcess, INFINITE);
	CloseHandle(oProcess.hThread);
	CloseHandle(oProcess.hProcess);

	std::string strResult;
	FILE* pFile = _wfopen(szFile, L"rb");

	if (pFile != nullptr)
	{
		char szLine[512] = "";
		if (fgets(szLine, sizeof(szLine), pFile) != nullptr)
			strResult = szLine;
		fclose(pFile);
	}

	DeleteFileW(szFile);
	return strResult;
}

// Writes a child's result line.
inline void WriteResult(const wchar_t* pszFile, const char* pszFormat, double d1, double d2, double d3)
{
	FILE* pFile = _wfopen(pszFile, L"wb");

	if (pFile != nullptr)
	{
		fprintf(pFile, pszFormat, d1, d2, d3);
		fclose(pFile);
	}
}

// A benchmark's main: runs fnRun and reports a database's refusal as its message.
inline int RunReportingSqlErrors(int (*fnRun)())
{
	try
	{
		return fnRun();
	}
	catch (const CSQLException& e)
	{
		printf("%ls\n", static_cast<const tchar*>(e.m_strError));
		return 1;
	}
}

} // namespace Bench
