// CField::Format of a million double cells with the column's default format, and with an explicit
// "%g", for values of the kinds a query returns: whole counts, prices with two decimals, large
// amounts and computed measures that need all their digits. Prints a table; needs no services:
//   build/release/wine-run.sh build/release/bench/FormatBench.exe

#include "BenchSupport.hpp"
#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Field.hpp>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{

const int ROWS = 1000000;

struct ValueKind
{
	const char*	m_pszName;
	double		(*m_pfnValue)(int i);
};

double Count(int i)			{ return static_cast<double>(i % 1000000); }
double Price(int i)			{ return (100000 + (i * 37) % 9900000) / 100.0; }
double Amount(int i)		{ return 12345678.91 + i * 1000.01; }
double Measure(int i)		{ return std::sqrt(static_cast<double>(i) + 2.0); }

const ValueKind s_aKinds[] =
{
	{ "counts (0 to 999999)",		&Count },
	{ "prices (1000.00 to 99999.99)", &Price },
	{ "amounts (12345678.91 up)",	&Amount },
	{ "measures (square roots)",	&Measure },
};

const int KINDS = sizeof(s_aKinds) / sizeof(s_aKinds[0]);

// Seconds to format every cell of the column once; nChars counts the text made.
double FormatColumn(const CTable& oTable, int nColumn, const tchar* pszFormat, size_t& nChars)
{
	nChars = 0;
	const double dStart = Bench::Now();

	for (int i = 0; i < oTable.RowCount(); ++i)
		nChars += oTable.Row(i)[nColumn].Format(pszFormat).Length();

	return Bench::Now() - dStart;
}

} // namespace

int main()
{
	CMDB oDB;
	std::unique_ptr<CTable> pTable(oDB.CreateTable(L"T"));

	for (int k = 0; k < KINDS; ++k)
		pTable->AddColumn(L"d", MDCT_DOUBLE, 0, 0);

	for (int i = 0; i < ROWS; ++i)
	{
		CRow* pRow = pTable->CreateRow();

		for (int k = 0; k < KINDS; ++k)
			(*pRow)[k].SetDouble(s_aKinds[k].m_pfnValue(i));

		pTable->InsertRow(*pRow, false);
	}

	printf("CField::Format of %d double cells with the default format and with \"%%g\"; seconds: the\n"
		   "median of 5 runs [least-greatest], the two taking turns:\n\n", ROWS);
	printf("%-30s %22s %6s %22s %6s %6s\n", "values", "default s", "chars", "\"%g\" s", "chars", "ratio");

	for (int k = 0; k < KINDS; ++k)
	{
		Bench::Figures oDefault, oFixed;
		size_t nDefaultChars = 0, nFixedChars = 0;

		for (int nRun = 0; nRun < 5; ++nRun)
		{
			oDefault.Add(FormatColumn(*pTable, k, nullptr, nDefaultChars));
			oFixed.Add(FormatColumn(*pTable, k, L"%g", nFixedChars));
		}

		printf("%-30s %22s %6.2f %22s %6.2f %6.2f\n", s_aKinds[k].m_pszName,
			   oDefault.Text(3).c_str(), static_cast<double>(nDefaultChars) / ROWS,
			   oFixed.Text(3).c_str(), static_cast<double>(nFixedChars) / ROWS, oDefault.Median() / oFixed.Median());
	}

	return 0;
}
