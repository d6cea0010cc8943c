// Fields: display and diagnostic text, raw copies, change rules and comparison.

#include "HadrixTest.hpp"
#include <Hadrix/Field.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <ctime>
#include <float.h>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

using namespace HadrixTest;

namespace
{

uint64_t Bits(double d)
{
	uint64_t nBits = 0;

	memcpy(&nBits, &d, sizeof(nBits));
	return nBits;
}

std::string Narrow(const std::wstring& str)
{
	return std::string(str.begin(), str.end());
}

//! The double the text reads as, correctly rounded (std::from_chars); NaN when it is no number.
//! mingw's wcstod is not used for this: it misreads about one shortest text in ten thousand.
//! std::from_chars reads a short decimal with one multiplication, exact only while the x87 unit
//! rounds to a double's 53 bits; the run time leaves it at 64, where "3.8222244e25" reads wrong.
double ReadBack(const std::wstring& strText)
{
	const std::string strNarrow = Narrow(strText);
	double dRead = std::nan("");
#if defined(__i386__)
	const unsigned int nControl = _controlfp(0, 0);
	_controlfp(_PC_53, _MCW_PC);
#endif
	const std::from_chars_result oResult =
		std::from_chars(strNarrow.data(), strNarrow.data() + strNarrow.size(), dRead);
#if defined(__i386__)
	_controlfp(nControl, _MCW_PC);
#endif

	return ((oResult.ec == std::errc()) && (oResult.ptr == strNarrow.data() + strNarrow.size()))
		? dRead : std::nan("");
}

bool ReadsBack(const tchar* pszText, double d)
{
	return Bits(ReadBack(pszText)) == Bits(d);
}

//! The display rule, tried digit by digit: "%g" when it reads back, else the first "%.Ng" from
//! N = 7 up that does.
std::wstring ShortestThatReadsBack(double d)
{
	tchar szText[64];

	_snwprintf(szText, 64, L"%g", d);
	for (int nPrecision = 7; !ReadsBack(szText, d) && (nPrecision <= 17); ++nPrecision)
		_snwprintf(szText, 64, L"%.*g", nPrecision, d);

	return ReadsBack(szText, d) ? szText : L"(nothing reads back)";
}

//! One column of every type that formats, and one row (not in the table) to fill.
class FieldTest : public HadrixTest::Test
{
protected:
	void SetUp() override
	{
		HadrixTest::Test::SetUp();

		m_pTable.reset(m_oDB.CreateTable(L"T"));
		m_nInt = m_pTable->AddColumn(L"Int", MDCT_INT, 0, CColumn::NULLABLE);
		m_nInt64 = m_pTable->AddColumn(L"Int64", MDCT_INT64, 0, 0);
		m_nDouble = m_pTable->AddColumn(L"Double", MDCT_DOUBLE, 0, 0);
		m_nChar = m_pTable->AddColumn(L"Char", MDCT_CHAR, 0, 0);
		m_nFxd = m_pTable->AddColumn(L"Fxd", MDCT_FXDSTR, 20, 0);
		m_nVar = m_pTable->AddColumn(L"Var", MDCT_VARSTR, 100, CColumn::NULLABLE);
		m_nBool = m_pTable->AddColumn(L"Bool", MDCT_BOOL, 0, 0);
		m_nDateTime = m_pTable->AddColumn(L"DateTime", MDCT_DATETIME, 0, 0);
		m_nDate = m_pTable->AddColumn(L"Date", MDCT_DATE, 0, 0);
		m_nTime = m_pTable->AddColumn(L"Time", MDCT_TIME, 0, 0);
		m_nStamp = m_pTable->AddColumn(L"Stamp", MDCT_TIMESTAMP, 0, 0);
		m_nPtr = m_pTable->AddColumn(L"Ptr", MDCT_VOIDPTR, 0, CColumn::TRANSIENT);
		m_nCase = m_pTable->AddColumn(L"Case", MDCT_FXDSTR, 10, CColumn::CASE_SENSITIVE);
		m_nTransient = m_pTable->AddColumn(L"Scratch", MDCT_INT, 0, CColumn::TRANSIENT);
		m_pRow.reset(m_pTable->CreateRow());
	}

	void TearDown() override
	{
		m_pRow.reset();
		m_pTable.reset();
		HadrixTest::Test::TearDown();
	}

	CField& F(int nColumn)		{ return (*m_pRow)[nColumn]; }

	std::unique_ptr<CTable>	m_pTable;
	std::unique_ptr<CRow>	m_pRow;
	int m_nInt, m_nInt64, m_nDouble, m_nChar, m_nFxd, m_nVar, m_nBool, m_nDateTime, m_nDate,
		m_nTime, m_nStamp, m_nPtr, m_nCase, m_nTransient;
};

} // namespace

TEST_F(FieldTest, DefaultFormatsAreWhatUsersRead)
{
	F(m_nInt).SetInt(INT_MIN);
	F(m_nInt64).SetInt64(INT64_MIN);
	F(m_nChar).SetChar(L'x');
	F(m_nFxd).SetString(L"Some text");
	F(m_nVar).SetString(L"%s is not a format here");
	F(m_nBool).SetBool(true);
	F(m_nPtr).SetPtr(reinterpret_cast<void*>(0x1234));

	EXPECT_EQ(L"-2147483648", Str(F(m_nInt).Format()));
	EXPECT_EQ(L"-9223372036854775808", Str(F(m_nInt64).Format()));
	EXPECT_EQ(L"x", Str(F(m_nChar).Format()));
	EXPECT_EQ(L"Some text", Str(F(m_nFxd).Format()));
	EXPECT_EQ(L"%s is not a format here", Str(F(m_nVar).Format()));
	EXPECT_EQ(L"Yes", Str(F(m_nBool).Format()));
	// An address in as many hexadecimal digits as the platform's pointers have.
	EXPECT_EQ((sizeof(void*) == 8) ? L"0000000000001234" : L"00001234", Str(F(m_nPtr).Format()));

	F(m_nBool).SetBool(false);
	EXPECT_EQ(L"No", Str(F(m_nBool).Format()));
	EXPECT_EQ(L"off", Str(F(m_nBool).Format(L"off|on")));
	EXPECT_EQ(L"<x>", Str(F(m_nChar).Format(L"<%c>")));
	EXPECT_EQ(L"[ -2147483648]", Str(F(m_nInt).Format(L"[%12d]")));
}

TEST_F(FieldTest, DoublesShowEveryDigitTheyNeedAndReadBack)
{
	const double dZero = 0.0;
	const struct { double d; const tchar* pszText; } aCases[] =
	{
		// What "%g" shows exactly stays as it was.
		{ 0.1,						L"0.1" },
		{ 12.5,						L"12.5" },
		{ 3.2,						L"3.2" },
		{ 100.0,					L"100" },
		{ 1e20,						L"1e+020" },			// the run time's three-digit exponent
		{ -0.000012345,				L"-1.2345e-005" },
		{ -0.0,						L"-0" },
		{ 0.0,						L"0" },
		{ 4.9406564584124654e-324,	L"4.94066e-324" },		// the smallest double
		// Otherwise the fewest digits from seven up that read back.
		{ 12345.67,					L"12345.67" },
		{ 12345678.91,				L"12345678.91" },
		{ 1234567.0,				L"1234567" },
		{ 12345670.0,				L"1.234567e+007" },
		{ 1.0 / 3.0,				L"0.3333333333333333" },
		{ 9007199254740993.0,		L"9007199254740992" },	// 2^53 + 1 is 2^53 as a double
		{ 0.1 + 0.2,				L"0.30000000000000004" },
		{ 78001026393199.625,		L"78001026393199.63" },	// halfway: rounded away from zero
		{ 2.2250738585072014e-308,	L"2.2250738585072014e-308" },
		{ 1.7976931348623157e308,	L"1.7976931348623157e+308" },
		{ -1.7976931348623157e308,	L"-1.7976931348623157e+308" },
		// The run time's "1.#QNAN" and "1.#INF" would read back as 1.
		{ dZero / dZero,			L"NaN" },
		{ 1.0 / dZero,				L"Infinity" },
		{ -1.0 / dZero,				L"-Infinity" },
	};

	// Set as a fetch sets them: the setter takes -0 for the 0 it holds (doubles compare by ==).
	for (const auto& oCase : aCases)
	{
		F(m_nDouble).SetRaw(&oCase.d);

		const std::wstring strText = Str(F(m_nDouble).Format());
		tchar* pszEnd = nullptr;
		const double dWcstod = wcstod(strText.c_str(), &pszEnd);
		const double dRead = ReadBack(strText);

		EXPECT_EQ(oCase.pszText, strText);
		EXPECT_EQ(L'\0', *pszEnd) << Narrow(strText);
		if (std::isnan(oCase.d))
		{
			EXPECT_TRUE(std::isnan(dWcstod) && std::isnan(dRead)) << Narrow(strText);
		}
		else
		{
			EXPECT_EQ(Bits(oCase.d), Bits(dWcstod)) << Narrow(strText);
			EXPECT_EQ(Bits(oCase.d), Bits(dRead)) << Narrow(strText);
		}
	}
}

TEST_F(FieldTest, DoubleTextIsTheShortestPrecisionThatReadsBack)
{
	std::vector<double> vValues;
	std::mt19937_64 oRandom(20240305);

	// Any bit pattern, and decimals as a database holds them.
	while (vValues.size() < 20000)
	{
		const uint64_t nBits = oRandom();
		double d;

		memcpy(&d, &nBits, sizeof(d));
		if (std::isfinite(d))
			vValues.push_back(d);
	}
	for (int i = 0; i < 20000; ++i)
	{
		const double dMantissa = static_cast<double>(oRandom() % 100000000000000000ull);
		vValues.push_back(dMantissa / std::pow(10.0, static_cast<double>(oRandom() % 20)));
	}
	// Decimals of every length at every scale (short ones take their own way to the digits), and
	// large ones that a reader takes in one multiplication.
	for (int i = 0; i < 20000; ++i)
	{
		const int nDigits = 1 + static_cast<int>(oRandom() % 17);
		const double dMantissa = static_cast<double>(oRandom() % static_cast<uint64_t>(std::pow(10.0, nDigits)));
		vValues.push_back(dMantissa * std::pow(10.0, static_cast<double>(static_cast<int>(oRandom() % 60) - 40)));
	}
	// Few fractional bits: the exact value may lie halfway between two decimals of the precision
	// shown (78001026393199.625 at 16 digits), which the run time rounds away from zero.
	for (int i = 0; i < 20000; ++i)
	{
		const double dWhole = static_cast<double>(oRandom() % (1ull << 53));
		vValues.push_back(std::ldexp(dWhole, -1 - static_cast<int>(oRandom() % 12)));
	}
	// Read in one multiplication, which with 64-bit x87 rounding gave the neighbour.
	vValues.push_back(3.8222244e25);
	// Prices and amounts as a database holds them, on both sides of the short decimals' bounds.
	for (int i = 0; i < 4000; ++i)
	{
		vValues.push_back(-static_cast<double>(oRandom() % 100000000000ull) / 100.0);
		vValues.push_back((1e15 - 1000.0) + static_cast<double>(i) * 0.5);
		vValues.push_back(1e-7 * (1.0 + static_cast<double>(oRandom() % 1000) / 1000.0));
		// Subnormal values, whose few bits "%g" may show with more digits than they need.
		vValues.push_back(std::ldexp(static_cast<double>(oRandom() % (1ull << 52)), -1074));
	}
	// Powers of two (the nearer neighbour below) and of ten, with their neighbours.
	for (int nExp = -1074; nExp <= 1023; ++nExp)
		vValues.push_back(std::ldexp(1.0, nExp));
	for (int nExp = -300; nExp <= 300; ++nExp)
		vValues.push_back(std::pow(10.0, nExp));
	for (size_t i = vValues.size() - 2098 - 601, n = vValues.size(); i < n; ++i)
	{
		vValues.push_back(std::nextafter(vValues[i], 0.0));
		vValues.push_back(std::nextafter(vValues[i], HUGE_VAL));
	}

	int nFailures = 0;

	for (const double d : vValues)
	{
		F(m_nDouble).SetRaw(&d);

		const std::wstring strText = Str(F(m_nDouble).Format());
		const std::wstring strRule = ShortestThatReadsBack(d);

		if ((strText != strRule) && (++nFailures <= 10))
			ADD_FAILURE() << Narrow(strText) << " in place of " << Narrow(strRule);
	}

	EXPECT_EQ(0, nFailures) << "of " << vValues.size() << " values";
}

TEST_F(FieldTest, AnExplicitDoubleFormatIsUsedAsGiven)
{
	F(m_nDouble).SetDouble(12345.67);

	EXPECT_EQ(L"12345.7", Str(F(m_nDouble).Format(L"%g")));
	EXPECT_EQ(L"12345.670", Str(F(m_nDouble).Format(L"%.3f")));
	EXPECT_EQ(L"[1.234567e+004]", Str(F(m_nDouble).Format(L"[%e]")));
	EXPECT_EQ(L"%g", std::wstring(CField::DefaultFormat(MDCT_DOUBLE)));
}

TEST_F(FieldTest, NullFieldsShowEmptyAndDumpAsNull)
{
	F(m_nInt).SetNull();
	F(m_nVar).SetNull();

	EXPECT_EQ(L"", Str(F(m_nInt).Format()));
	EXPECT_EQ(L"", Str(F(m_nVar).Format(L"%d")));
	EXPECT_EQ(L"(null)", Str(F(m_nInt).DumpText()));
	EXPECT_TRUE(F(m_nInt).GetValue().IsNull());
}

TEST_F(FieldTest, DumpTextByStorageType)
{
	F(m_nInt).SetInt(-7);
	F(m_nDouble).SetDouble(1.5);
	F(m_nBool).SetBool(true);
	F(m_nVar).SetString(L"a\tb\r\nc");
	F(m_nStamp).SetTimeStamp(Stamp(2024, 3, 5, 14, 7, 9));

	EXPECT_EQ(L"-7", Str(F(m_nInt).DumpText()));
	EXPECT_EQ(L"1.500000", Str(F(m_nDouble).DumpText()));
	EXPECT_EQ(L"Y", Str(F(m_nBool).DumpText()));
	EXPECT_EQ(L"a.b..c", Str(F(m_nVar).DumpText()));
	EXPECT_EQ(L"05/03/24 14:07:09", Str(F(m_nStamp).DumpText()));

	F(m_nBool).SetBool(false);
	EXPECT_EQ(L"N", Str(F(m_nBool).DumpText()));
}

TEST_F(FieldTest, TimestampsFormatFromTheirStoredFields)
{
	// Dates before 1970 and after 2038 have no 32-bit time_t; their text comes from the record.
	const struct { MDTIMESTAMP oStamp; const tchar* pszFormat; const tchar* pszText; } aCases[] =
	{
		{ Stamp(2024, 3, 5, 14, 7, 9, 500),	nullptr,			L"05/03/24 14:07:09" },
		{ Stamp(2024, 3, 5, 14, 7, 9),		L"%Y",				L"2024" },
		{ Stamp(1969, 7, 20, 20, 17, 40),	nullptr,			L"20/07/69 20:17:40" },
		{ Stamp(1900, 1, 1),				nullptr,			L"01/01/00 00:00:00" },
		{ Stamp(2100, 12, 31, 23, 59, 59),	nullptr,			L"31/12/00 23:59:59" },
		{ Stamp(2100, 12, 31, 23, 59, 59),	L"%Y-%m-%d %I %p",	L"2100-12-31 11 PM" },
		{ Stamp(1969, 7, 20),				L"%A %a %B %b %j %U %W %w", L"Sunday Sun July Jul 201 29 28 0" },
		{ Stamp(2100, 12, 31),				L"%A %j %U %W %w",	L"Friday 365 52 52 5" },
		{ Stamp(2040, 2, 29),				L"%a %j %U",		L"Wed 060 09" },
		{ Stamp(1900, 1, 1),				L"%A %U %W",		L"Monday 00 01" },
		{ Stamp(2024, 3, 5, 0, 7, 9),		L"%I:%M %p, %#d/%#m, 100%%", L"12:07 AM, 5/3, 100%" },
		{ Stamp(2024, 3, 5, 14, 7, 9),		L"%c|%x|%X",		L"03/05/24 14:07:09|03/05/24|14:07:09" },
		{ Stamp(2024, 3, 5),				L"%#x",				L"Tuesday, March 5, 2024" },
		{ Stamp(2024, 3, 5),				L"%Q %",			L"%Q %" },
		// Fields no calendar has still give their numbers and no garbage.
		{ Stamp(2024, 13, 0, 99, 0, 0),		L"%d/%m %H %B %A %j", L"00/13 99 ? ? 000" },
	};

	for (const auto& oCase : aCases)
	{
		F(m_nStamp).SetTimeStamp(oCase.oStamp);
		EXPECT_EQ(oCase.pszText, Str(F(m_nStamp).Format(oCase.pszFormat)))
			<< (oCase.pszFormat ? oCase.pszFormat : L"(default)");
	}
}

TEST_F(FieldTest, DateFormattingAgreesWithTheRunTimeWhereItCanFormat)
{
	const tchar* const apszFormats[] =
	{
		L"%d/%m/%y %H:%M:%S", L"%d/%m/%y", L"%H:%M:%S", L"%Y-%m-%d", L"%a %A %b %B",
		L"%I %p %j %U %W %w", L"%c", L"%x", L"%X", L"%%",
	};
	const MDTIMESTAMP aStamps[] =
		{ Stamp(1999, 12, 31, 23, 59, 59), Stamp(2024, 2, 29, 0, 0, 1), Stamp(2030, 7, 4, 12, 30, 0) };

	for (const MDTIMESTAMP& oStamp : aStamps)
	{
		struct tm oTM = {};

		oTM.tm_year = oStamp.year - 1900;
		oTM.tm_mon = oStamp.month - 1;
		oTM.tm_mday = oStamp.day;
		oTM.tm_hour = oStamp.hour;
		oTM.tm_min = oStamp.minute;
		oTM.tm_sec = oStamp.second;
		oTM.tm_isdst = -1;
		ASSERT_NE(-1, _mktime64(&oTM));

		F(m_nStamp).SetTimeStamp(oStamp);

		for (const tchar* pszFormat : apszFormats)
		{
			tchar szExpected[100];

			ASSERT_NE(0u, wcsftime(szExpected, 100, pszFormat, &oTM)) << pszFormat;
			EXPECT_EQ(szExpected, Str(F(m_nStamp).Format(pszFormat))) << pszFormat;
		}
	}
}

TEST_F(FieldTest, TimeColumnsHoldDatesAfter2038)
{
	MDTIME tValue = 0;

	ASSERT_TRUE(CField::TimeStampToTimeT(Stamp(2100, 6, 15, 12, 0, 0), tValue));
	EXPECT_GT(tValue, static_cast<MDTIME>(INT_MAX));

	F(m_nDateTime).SetTimeT(tValue);
	F(m_nDate).SetTimeT(tValue);
	F(m_nTime).SetTimeT(tValue);

	EXPECT_EQ(L"15/06/00 12:00:00", Str(F(m_nDateTime).Format()));
	EXPECT_EQ(L"15/06/00", Str(F(m_nDate).Format()));
	EXPECT_EQ(L"12:00:00", Str(F(m_nTime).Format()));
	EXPECT_EQ(L"2100", Str(F(m_nDateTime).Format(L"%Y")));
	EXPECT_EQ(L"15/06/00 12:00:00", Str(F(m_nDateTime).DumpText()));

	MDTIMESTAMP oBack;

	ASSERT_TRUE(CField::TimeTToTimeStamp(tValue, oBack));
	EXPECT_EQ(2100, oBack.year);
	EXPECT_EQ(6, oBack.month);
	EXPECT_EQ(15, oBack.day);
	EXPECT_EQ(12, oBack.hour);
	EXPECT_EQ(0u, oBack.fraction);

	// The value survives a round trip through the row's stored bytes.
	EXPECT_EQ(8, m_pTable->Column(m_nDateTime).AllocSize());
	EXPECT_EQ(tValue, F(m_nDateTime).GetTimeT());
	EXPECT_EQ(tValue, F(m_nDateTime).GetValue().GetTimeT());
}

TEST_F(FieldTest, DatesWithoutATimeTNeverFormatGarbage)
{
	MDTIME tValue = 12345;

	// Before 1970 there is no time_t: the conversion says so and leaves the value alone.
	EXPECT_FALSE(CField::TimeStampToTimeT(Stamp(1960, 1, 1), tValue));
	EXPECT_EQ(12345, tValue);
	EXPECT_EQ(-1, CField::TimeStampToTimeT(Stamp(1969, 12, 31, 12, 0, 0)));

	MDTIMESTAMP oStamp = Stamp(1999, 1, 1);

	EXPECT_FALSE(CField::TimeTToTimeStamp(-86400 * 400, oStamp));
	EXPECT_EQ(0, oStamp.year);

	// A time_t that local time cannot show gives no text (and a marked diagnostic text).
	F(m_nDateTime).SetTimeT(-86400 * 400);
	EXPECT_EQ(L"", Str(F(m_nDateTime).Format()));
	EXPECT_EQ(L"(invalid)", Str(F(m_nDateTime).DumpText()));

	// Values read from a damaged stream can hold any 64 bits.
	for (const MDTIME t : { static_cast<MDTIME>(INT64_MAX), static_cast<MDTIME>(INT64_MIN),
							static_cast<MDTIME>(-1), static_cast<MDTIME>(INT64_C(1) << 40) })
	{
		F(m_nDate).SetTimeT(t);
		EXPECT_EQ(L"", Str(F(m_nDate).Format())) << t;
		EXPECT_EQ(L"(invalid)", Str(F(m_nDate).DumpText())) << t;
	}
}

TEST_F(FieldTest, SetRawCutsFixedStringsToTheColumnBetweenCharacters)
{
	F(m_nFxd).SetRaw(L"123456789012345678901234567890");
	EXPECT_EQ(L"12345678901234567890", std::wstring(F(m_nFxd).GetString()));
	EXPECT_FALSE(F(m_nFxd).IsNull());

	// The length counts UTF-16 code units; a cut never keeps the first half of a surrogate pair.
	F(m_nFxd).SetRaw(L"1234567890123456789\U0001F600");
	EXPECT_EQ(L"1234567890123456789", std::wstring(F(m_nFxd).GetString()));
	F(m_nFxd).SetRaw(L"123456789012345678\U0001F600\U0001F600");
	EXPECT_EQ(L"123456789012345678\U0001F600", std::wstring(F(m_nFxd).GetString()));
	// As a driver cut it to the column's buffer.
	F(m_nFxd).SetRaw(L"1234567890123456789\xD83D");
	EXPECT_EQ(L"1234567890123456789", std::wstring(F(m_nFxd).GetString()));

	std::wstring strLong(300, L'v');

	F(m_nVar).SetRaw(strLong.c_str());
	EXPECT_EQ(strLong, F(m_nVar).GetString());

	tchar szOut[400];

	F(m_nVar).GetRaw(szOut);
	EXPECT_EQ(strLong, szOut);

	const int nValue = 4711;

	F(m_nInt).SetNull();
	F(m_nInt).SetRaw(&nValue);
	EXPECT_EQ(4711, F(m_nInt).GetInt());
	EXPECT_FALSE(F(m_nInt).IsNull());

	const MDTIMESTAMP oStamp = Stamp(2024, 3, 5, 14, 7, 9, 123);
	MDTIMESTAMP oOut = {};

	F(m_nStamp).SetRaw(&oStamp);
	F(m_nStamp).GetRaw(&oOut);
	EXPECT_EQ(0, memcmp(&oStamp, &oOut, sizeof(oStamp)));
}

TEST_F(FieldTest, CompareOrdersNullsFirstAndStringsByTheColumnsCaseRule)
{
	std::unique_ptr<CRow> pOther(m_pTable->CreateRow());
	CRow& oOther = *pOther;

	F(m_nInt).SetInt(INT_MIN);
	oOther[m_nInt].SetInt(INT_MAX);
	EXPECT_LT(F(m_nInt).Compare(oOther[m_nInt]), 0);
	EXPECT_GT(oOther[m_nInt].Compare(F(m_nInt)), 0);
	EXPECT_LT(F(m_nInt).Compare(CValue(INT_MAX)), 0);

	F(m_nInt).SetNull();
	EXPECT_LT(F(m_nInt).Compare(oOther[m_nInt]), 0);
	EXPECT_LT(F(m_nInt).Compare(CValue(INT_MIN)), 0);
	EXPECT_EQ(0, F(m_nInt).Compare(CValue()));
	EXPECT_TRUE(F(m_nInt).Equals(CValue()));
	EXPECT_FALSE(oOther[m_nInt].Equals(CValue()));

	F(m_nFxd).SetString(L"abc");
	oOther[m_nFxd].SetString(L"ABC");
	F(m_nCase).SetString(L"abc");
	oOther[m_nCase].SetString(L"ABC");
	EXPECT_EQ(0, F(m_nFxd).Compare(oOther[m_nFxd]));
	EXPECT_TRUE(F(m_nFxd).Equals(CValue(L"ABC")));
	EXPECT_NE(0, F(m_nCase).Compare(oOther[m_nCase]));
	EXPECT_FALSE(F(m_nCase).Equals(CValue(L"ABC")));

	F(m_nFxd).SetString(L"apple");
	oOther[m_nFxd].SetString(L"Banana");
	EXPECT_LT(F(m_nFxd).Compare(oOther[m_nFxd]), 0);

	// Timestamps are not ordered, but equality looks at every member.
	F(m_nStamp).SetTimeStamp(Stamp(2024, 1, 1, 0, 0, 0, 1));
	oOther[m_nStamp].SetTimeStamp(Stamp(2025, 1, 1));
	EXPECT_EQ(0, F(m_nStamp).Compare(oOther[m_nStamp]));
	EXPECT_FALSE(F(m_nStamp).Equals(oOther[m_nStamp]));
	oOther[m_nStamp].SetTimeStamp(Stamp(2024, 1, 1, 0, 0, 0, 1));
	EXPECT_TRUE(F(m_nStamp).Equals(oOther[m_nStamp]));

	F(m_nBool).SetBool(false);
	oOther[m_nBool].SetBool(true);
	EXPECT_LT(F(m_nBool).Compare(oOther[m_nBool]), 0);
}

namespace
{

//! Records every field-change notification, with the value the field held at that moment.
class CWatchedTable : public CTable
{
public:
	CWatchedTable(CMDB& oDB) : CTable(oDB, L"Watched", 0) {}

	void OnFieldChanging(CRow& oRow, int nColumn, const CValue& oNewValue, bool bUpdate) override
	{
		m_vCalls.push_back(Call{ nColumn, oNewValue, oRow[nColumn].GetValue(), bUpdate });
	}

	struct Call
	{
		int		m_nColumn;
		CValue	m_oNew;
		CValue	m_oOld;
		bool	m_bUpdate;
	};

	std::vector<Call>	m_vCalls;
};

} // namespace

TEST_F(FieldTest, ChangesInATableNotifyAndMarkOnlyWhenTheValueChanges)
{
	CWatchedTable oTable(m_oDB);
	const int nName = oTable.AddColumn(L"Name", MDCT_VARSTR, 50, CColumn::NULLABLE);
	const int nScratch = oTable.AddColumn(L"Scratch", MDCT_INT, 0, CColumn::TRANSIENT);
	CRow* pRow = oTable.CreateRow();

	(*pRow)[nName].SetString(L"before");
	EXPECT_TRUE(oTable.m_vCalls.empty());		// not in a table yet
	oTable.InsertRow(*pRow, false);

	// The insert checks every column through the hook, as a new value rather than an update.
	ASSERT_EQ(2u, oTable.m_vCalls.size());
	EXPECT_EQ(nName, oTable.m_vCalls[0].m_nColumn);
	EXPECT_EQ(std::wstring(L"before"), oTable.m_vCalls[0].m_oNew.GetString());
	EXPECT_FALSE(oTable.m_vCalls[0].m_bUpdate);
	EXPECT_EQ(nScratch, oTable.m_vCalls[1].m_nColumn);
	EXPECT_FALSE(oTable.m_vCalls[1].m_bUpdate);
	oTable.m_vCalls.clear();
	ASSERT_FALSE(oTable.Modified());

	CField& oName = (*pRow)[nName];

	oName.SetString(L"before");
	EXPECT_TRUE(oTable.m_vCalls.empty());
	EXPECT_FALSE(oName.Modified());
	EXPECT_EQ(CRow::CLEAN, pRow->Status());
	EXPECT_EQ(0, oTable.UpdatedCount());

	oName.SetString(L"after");
	ASSERT_EQ(1u, oTable.m_vCalls.size());
	EXPECT_EQ(nName, oTable.m_vCalls[0].m_nColumn);
	EXPECT_EQ(std::wstring(L"after"), oTable.m_vCalls[0].m_oNew.GetString());
	EXPECT_EQ(std::wstring(L"before"), oTable.m_vCalls[0].m_oOld.GetString());
	EXPECT_TRUE(oTable.m_vCalls[0].m_bUpdate);
	EXPECT_TRUE(oName.Modified());
	EXPECT_EQ(CRow::UPDATED, pRow->Status());
	EXPECT_EQ(1, oTable.UpdatedCount());
	EXPECT_TRUE(oTable.Modified());

	oName.SetNull();
	oName.SetNull();
	EXPECT_EQ(2, oTable.UpdatedCount());
	EXPECT_EQ(1u, oTable.m_vCalls.size());		// setting null does not notify

	// A transient column notifies but never marks.
	(*pRow)[nScratch].SetInt(5);
	ASSERT_EQ(2u, oTable.m_vCalls.size());
	EXPECT_EQ(5, oTable.m_vCalls[1].m_oNew.GetInt());
	EXPECT_FALSE((*pRow)[nScratch].Modified());
	EXPECT_EQ(2, oTable.UpdatedCount());

	oTable.ResetModified();
	EXPECT_FALSE(oName.Modified());
	EXPECT_EQ(CRow::CLEAN, pRow->Status());
	EXPECT_FALSE(oTable.Modified());
}

TEST_F(FieldTest, SetFieldCopiesValueAndNull)
{
	std::unique_ptr<CRow> pOther(m_pTable->CreateRow());

	(*pOther)[m_nVar].SetString(L"copied text");
	F(m_nVar).SetField((*pOther)[m_nVar]);
	EXPECT_EQ(std::wstring(L"copied text"), F(m_nVar).GetString());

	(*pOther)[m_nVar].SetNull();
	F(m_nVar).SetField((*pOther)[m_nVar]);
	EXPECT_TRUE(F(m_nVar).IsNull());

	// A text taken from the field itself.
	F(m_nVar).SetString(L"0123456789");
	F(m_nVar).SetString(F(m_nVar).GetString() + 4);
	EXPECT_EQ(std::wstring(L"456789"), F(m_nVar).GetString());
	F(m_nFxd).SetString(L"abcdef");
	F(m_nFxd).SetString(F(m_nFxd).GetString() + 2);
	EXPECT_EQ(std::wstring(L"cdef"), F(m_nFxd).GetString());

	(*pOther)[m_nDouble].SetDouble(2.25);
	F(m_nDouble).SetField((*pOther)[m_nDouble]);
	EXPECT_EQ(2.25, F(m_nDouble).GetDouble());
}

TEST_F(FieldTest, NewRowsStartZeroedAndVariableStringsEmpty)
{
	EXPECT_FALSE(F(m_nInt).IsNull());
	EXPECT_EQ(0, F(m_nInt).GetInt());
	EXPECT_EQ(std::wstring(), F(m_nVar).GetString());
	EXPECT_EQ(std::wstring(), F(m_nFxd).GetString());
	EXPECT_FALSE(F(m_nInt).Modified());

	CRow oNullRow(*m_pTable, true);

	EXPECT_TRUE(oNullRow[m_nFxd].IsNull());
	EXPECT_TRUE(oNullRow[m_nStamp].IsNull());
}
