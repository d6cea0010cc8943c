#pragma once
// One round of a day's use on one engine, every result checked: connect (with the password where
// the connection asks for one), a query with a parameter, a result of 100,000 rows, Find, Row Data
// of the row found, the result saved as CSV, a long statement cancelled, a failing statement, and
// disconnect.

#include <functional>
#include <string>

class COrvidDriver;

// An engine of the test services, as the program's saved connection reaches it.
struct SoakEngine
{
	std::string  m_strName;			// for the table: sqlite, postgres, mariadb
	std::wstring m_strConnection;	// the saved connection's name
	int          m_nConnection;		// its place in the saved list
	std::wstring m_strPassword;		// typed at connect time; empty when it asks for none
	std::wstring m_strRows;			// the 100,000 rows (i, 'row ' || i)
	std::wstring m_strLong;			// a statement of a minute or more
};

// The engines the soak knows, by name; false for an unknown one.
bool SoakEngineNamed(const std::string& strName, int nConnection, SoakEngine& rEngine);

class CSoakRound
{
public:
	static const int ROWS = 100000;

	CSoakRound(COrvidDriver& rDriver, const std::wstring& strCsvPath);

	// Throws CSoakFailure naming the step and what was wrong.
	void Run(const SoakEngine& rEngine);

	// Called after each step with its name (to tell which step leaves something behind).
	std::function<void(const std::string&)> m_fnAfterStep;

private:
	COrvidDriver& m_rDriver;
	std::wstring  m_strCsvPath;
	std::string   m_strCsvExpected;
	std::string   m_strStep;

	void Connect(const SoakEngine& rEngine);
	void QueryWithAParameter();
	void ManyRows(const SoakEngine& rEngine);
	void FindARow();
	void RowDataOfTheRowFound();
	void SaveAsCsv();
	void CancelALongStatement(const SoakEngine& rEngine);
	void AFailingStatement();
	void Disconnect();

	void Step(const char* pszStep);
	void Expect(bool bHolds, const std::string& strWhat) const;
	void ExpectEqual(const std::wstring& strExpected, const std::wstring& strActual, const char* pszWhat) const;
};
