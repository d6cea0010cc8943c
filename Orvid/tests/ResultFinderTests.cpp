// Finding a value in a result against the definition: a row matches when some field's Format()
// text, lower-cased by the system, holds the lower-cased value. The finder reads fields in place,
// lower-cases character by character and leaves out columns whose texts cannot hold the value.
#include <Orvid/ResultFinder.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cwchar>
#include <memory>
#include <random>
#include <string>
#include <windows.h>

namespace
{

std::wstring SystemLower(std::wstring strText)
{
	if (!strText.empty())
		::CharLowerBuffW(&strText[0], static_cast<DWORD>(strText.size()));

	return strText;
}

bool Matches(const CRow& oRow, const std::wstring& strValue)
{
	for (int c = 0; c < oRow.ColumnCount(); ++c)
		if (!oRow[c].IsNull() && (SystemLower(oRow[c].Format().c_str()).find(strValue) != std::wstring::npos))
			return true;

	return false;
}

class ResultFinderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_pTable.reset(m_oDB.CreateTable(L"Query"));
		m_pTable->AddColumn(L"i", MDCT_INT, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"b", MDCT_INT64, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"d", MDCT_DOUBLE, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"s", MDCT_FXDSTR, 20, CColumn::NULLABLE);
		m_pTable->AddColumn(L"ts", MDCT_TIMESTAMP, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"f", MDCT_BOOL, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"c", MDCT_CHAR, 0, CColumn::NULLABLE);

		const wchar_t* const apszTexts[] = { L"\x00c9" L"COLE", L"stra\x00df" L"e", L"\x03a9mega", L"NaN",
			L"Infinity", L"1e+020", L"12/03/24", L"yes no", L"-0", L"\x0130stanbul", L"" };
		const double adValues[] = { 0.5, 1e20, -0.0, 1234.5, 1.0 / 3.0, 5e-324, NAN, INFINITY, -INFINITY };
		std::mt19937 oRandom(99);

		for (int r = 0; r < 400; ++r)
		{
			std::unique_ptr<CRow> pRow(m_pTable->CreateRow());
			CRow& oRow = *pRow;

			oRow[0].SetInt((r == 7) ? INT_MIN : static_cast<int>(oRandom() % 200000) - 100000);
			oRow[1].SetInt64(static_cast<int64_t>(oRandom()) * 1000003 - r);
			oRow[2].SetRaw(&adValues[r % 9]);
			oRow[3].SetString(apszTexts[r % 11]);

			MDTIMESTAMP oStamp = { static_cast<SQLSMALLINT>(1990 + r % 40), static_cast<SQLUSMALLINT>(1 + r % 12),
				static_cast<SQLUSMALLINT>(1 + r % 28), static_cast<SQLUSMALLINT>(r % 24), static_cast<SQLUSMALLINT>(r % 60),
				static_cast<SQLUSMALLINT>(r % 59), 0 };
			// One stamp out of range: its hour shows five digits.
			if (r == 123)
				oStamp.hour = 54321;
			oRow[4].SetTimeStamp(oStamp);
			oRow[5].SetBool((r % 3) == 0);
			oRow[6].SetChar(static_cast<tchar>(L"A\x00c9\x03a3z"[r % 4]));

			if (r % 5 == 0)
				oRow[r % 7].SetNull();

			m_pTable->InsertRow(*pRow.release(), false);
		}
	}

	CMDB m_oDB;
	std::unique_ptr<CTable> m_pTable;
};

} // namespace

TEST_F(ResultFinderTest, RowsMatchAsTheirFormattedTextsDo)
{
	// Values taken from the fields' own texts, in other cases, and some that only look alike.
	std::vector<std::wstring> vValues = { L"nan", L"inf", L"-inf", L"e+0", L"e-324", L"-0", L"0.5", L"/03/", L"14:",
		L"yes", L"no", L"543", L"5432", L"\x00e9" L"cole", L"\x03c9", L"\x03c3", L"stra\x00df", L"i\x0307", L" ", L":5", L"--", L"-1", L"x" };
	std::mt19937 oRandom(7);

	for (int i = 0; i < 300; ++i)
	{
		const CRow& oRow = m_pTable->Row(static_cast<int>(oRandom() % 400));
		const std::wstring strText = SystemLower(oRow[static_cast<int>(oRandom() % 7)].Format().c_str());

		if (strText.empty())
			continue;

		const size_t nFrom = oRandom() % strText.size();
		vValues.push_back(strText.substr(nFrom, 1 + oRandom() % (strText.size() - nFrom)));
	}

	int nMismatches = 0;

	for (const std::wstring& strValue : vValues)
	{
		const CResultFinder oFinder(*m_pTable, strValue.c_str());

		for (int r = 0; r < m_pTable->RowCount(); ++r)
		{
			const bool bExpected = Matches(m_pTable->Row(r), strValue);

			if ((oFinder.RowMatches(m_pTable->Row(r)) != bExpected) && (++nMismatches <= 10))
				ADD_FAILURE() << "row " << r << " value of " << strValue.size() << " characters, expected " << bExpected;
		}

		// Find gives the first matching row from the start on.
		int nFirst = -1;
		for (int r = 100; (r < m_pTable->RowCount()) && (nFirst < 0); ++r)
			if (Matches(m_pTable->Row(r), strValue))
				nFirst = r;

		EXPECT_EQ(nFirst, oFinder.Find(100));
	}

	EXPECT_EQ(0, nMismatches);
}

TEST(ResultFinderLowerCase, ATextLowersCharacterByCharacterAsTheSystemLowersItWhole)
{
	std::mt19937 oRandom(11);
	std::wstring strText;

	// Every character once, and random runs of them (context would show here).
	for (unsigned c = 1; c < 0x10000; ++c)
		strText += static_cast<wchar_t>(c);
	for (int i = 0; i < 100000; ++i)
		strText += static_cast<wchar_t>(1 + oRandom() % 0xFFFF);

	const std::wstring strSystem = SystemLower(strText);
	int nDifferent = 0;

	for (size_t i = 0; i < strText.size(); ++i)
		if (CResultFinder::Lower(strText[i]) != strSystem[i])
			++nDifferent;

	EXPECT_EQ(0, nDifferent);
}

// Past its first rows a search goes on in parts on several threads; the first match from the
// start row on is the one found, wherever the parts end.
TEST(ResultFinderInParts, TheFirstMatchFromTheStartIsFoundWhicheverPartHoldsIt)
{
	const int nRows = CResultFinder::ALONE_ROWS * 5 + 12345;
	const int nNear = 1000, nEarly = CResultFinder::ALONE_ROWS * 2 + 7, nLate = nRows - 40000;
	CMDB oDB;
	std::unique_ptr<CTable> pTable(oDB.CreateTable(L"Query"));

	pTable->AddColumn(L"i", MDCT_INT, 0, CColumn::NULLABLE);
	pTable->AddColumn(L"s", MDCT_FXDSTR, 20, CColumn::NULLABLE);

	for (int r = 0; r < nRows; ++r)
	{
		std::unique_ptr<CRow> pRow(pTable->CreateRow());

		(*pRow)[0].SetInt(r);
		(*pRow)[1].SetString(((r == nNear) || (r == nEarly) || (r == nLate) || (r == nRows - 1)) ? L"a needle" : L"hay");
		pTable->InsertRow(*pRow.release(), false);
	}

	const struct { std::string m_strValue; int m_nStart; int m_nFound; } aCases[] = {
		{ "needle", 0,          nNear },
		{ "needle", nNear + 1,  nEarly },	// the second part's match, though later parts hold more
		{ "needle", nEarly,     nEarly },
		{ "needle", nEarly + 1, nLate },
		{ "needle", nLate + 1,  nRows - 1 },
		{ "needle", nRows,      -1 },
		{ "straw",  0,          -1 },
		{ std::to_string(nRows - 1), 0, nRows - 1 },	// the last row's number alone holds it
	};

	for (const auto& oCase : aCases)
	{
		const std::wstring strValue(oCase.m_strValue.begin(), oCase.m_strValue.end());

		EXPECT_EQ(oCase.m_nFound, CResultFinder(*pTable, strValue.c_str()).Find(oCase.m_nStart))
			<< "\"" << oCase.m_strValue << "\" from row " << oCase.m_nStart;
	}
}
