#pragma once
// Finds a value in a result: the first row from a start row on in which some field's text (as the
// grid shows it, a null field giving no text) holds the value, compared as the system lower-cases
// characters. The search reads the table's values in place: nothing is allocated per field, and
// a column whose texts cannot hold every character of the value (digits, signs and separators
// only, for numbers and dates) is not read at all. The table must not change while a search runs.

#include <Tarvix/String.hpp>
#include <atomic>
#include <vector>

class CField;
class CRow;
class CTable;

class CResultFinder
{
public:
	// The value must be lower case already (as the system lower-cases it) and not empty.
	CResultFinder(const CTable& oTable, const CString& strValue);

	// The first matching row from nStart on, or -1. Past the first rows, the rest is searched in
	// parts on as many threads as the machine has processors (up to a limit).
	int Find(int nStart) const;
	// The first matching row from nFirst to before nEnd, or -1; it may stop with -1 once a row
	// before nFirst is in nFound (as a search of an earlier part finds one).
	int FindIn(int nFirst, int nEnd, const std::atomic<int>& nFound) const;

	// The rows searched alone before the parts begin, and the most parts.
	static constexpr int ALONE_ROWS = 65536;
	static constexpr int MAX_PARTS  = 8;

	bool RowMatches(const CRow& oRow) const;

	// The character as the system lower-cases it (CharLowerBuffW, character by character).
	static tchar Lower(tchar c);

private:
	const CTable&     m_oTable;
	CString           m_strValue;
	// The columns that can hold the value.
	std::vector<int>  m_vColumns;
	// The characters that lower-case to the value's first one.
	std::vector<tchar> m_vFirst;
	// The value holds three digits in a row or more.
	bool              m_bLongDigitRun;

	bool Holds(const tchar* pszText, size_t nLength) const;
	// Whether the value's characters after its first follow at the text (its first one matched).
	bool MatchesAt(const tchar* pszText) const;
	// Whether the field is a date or time whose text has no run of more than two digits.
	static bool SkipsDigitRuns(const CField& oField);
	int FindInParts(int nFirst, int nEnd) const;
};
