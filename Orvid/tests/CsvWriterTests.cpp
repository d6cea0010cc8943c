// The CSV file of a result against its definition: each field's Format() text, quoted when it
// holds a separator, the null text as it is, narrowed to bytes or written as UTF-8 with its mark.
// The writer gathers bytes in blocks; these tables cross many block boundaries and hold fields
// longer than a block.
#include <Orvid/CsvWriter.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Field.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Tarvix/Buffer.hpp>
#include <Tarvix/MemStream.hpp>
#include <gtest/gtest.h>
#include <climits>
#include <memory>
#include <random>
#include <string>

namespace
{

// The file's bytes as the definition gives them.
std::string Expected(const CTable& oTable, const CString& strNull, bool bUtf8)
{
	// Text is gathered as wide characters first, so the choice between single bytes and UTF-8 is
	// made once, over the whole file.
	std::wstring strText;

	for (int r = 0; r < oTable.RowCount(); ++r)
	{
		for (int c = 0; c < oTable.ColumnCount(); ++c)
		{
			const CField& oField = oTable.Row(r)[c];

			if (c > 0)
				strText += L',';
			// The null text bypasses FieldText, so a comma or quote in it goes out unquoted.
			strText += oField.IsNull() ? strNull.c_str() : CCsvWriter::FieldText(oField.Format()).c_str();
		}
		// The last row gets its line end too, and no column names are written.
		strText += L"\r\n";
	}

	std::string strBytes;

	if (!bUtf8)
	{
		// The cast keeps one byte per character, which is exact only up to 0xFF: U+00E9 becomes
		// E9. Callers pass bUtf8 as true when the table holds anything wider.
		for (wchar_t c : strText)
			strBytes += static_cast<char>(c);
		return strBytes;
	}

	strBytes = "\xEF\xBB\xBF";
	for (size_t i = 0; i < strText.size(); ++i)
	{
		unsigned long n = strText[i];

		// A high surrogate joins with the low one after it, and ++i consumes that second half:
		// D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A lone surrogate stays as it is and
		// takes the three-byte branch below, so D800 becomes ED A0 80.
		if ((n >= 0xD800) && (n <= 0xDBFF) && (i + 1 < strText.size()) && (strText[i + 1] >= 0xDC00) && (strText[i + 1] <= 0xDFFF))
			n = 0x10000 + ((n - 0xD800) << 10) + (strText[++i] - 0xDC00);

		if (n < 0x80)
			strBytes += static_cast<char>(n);
		else if (n < 0x800)
			strBytes += { static_cast<char>(0xC0 | (n >> 6)), static_cast<char>(0x80 | (n & 0x3F)) };
		else if (n < 0x10000)
			strBytes += { static_cast<char>(0xE0 | (n >> 12)), static_cast<char>(0x80 | ((n >> 6) & 0x3F)),
			              static_cast<char>(0x80 | (n & 0x3F)) };
		else
			strBytes += { static_cast<char>(0xF0 | (n >> 18)), static_cast<char>(0x80 | ((n >> 12) & 0x3F)),
			              static_cast<char>(0x80 | ((n >> 6) & 0x3F)), static_cast<char>(0x80 | (n & 0x3F)) };
	}

	return strBytes;
}

// Runs the real writer into memory and returns its bytes, for comparison with Expected().
std::string Written(const CTable& oTable, const CString& strNull)
{
	CBuffer oBuffer(static_cast<size_t>(0));
	CMemStream oStream(oBuffer);

	oStream.Create();
	CCsvWriter(oTable, strNull).Write(oStream);
	oStream.Close();

	std::string strBytes(oBuffer.Size(), '\0');
	oBuffer.Get(&strBytes[0], strBytes.size());
	return strBytes;
}

// The parameter says whether the table holds characters beyond a byte, and so also which encoding
// is expected.
class CsvWriterTest : public ::testing::TestWithParam<bool>
{
protected:
	// A table of every type a result holds, nRows rows of varied values; bWide adds characters
	// beyond a byte (the euro sign, a surrogate pair, a lone surrogate).
	void Fill(int nRows, bool bWide)
	{
		m_pTable.reset(m_oDB.CreateTable(L"Query"));
		m_pTable->AddColumn(L"i", MDCT_INT, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"b", MDCT_INT64, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"d", MDCT_DOUBLE, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"s", MDCT_FXDSTR, 20, CColumn::NULLABLE);
		m_pTable->AddColumn(L"t", MDCT_VARSTR, 400000, CColumn::NULLABLE);
		m_pTable->AddColumn(L"ts", MDCT_TIMESTAMP, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"f", MDCT_BOOL, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"c", MDCT_CHAR, 0, CColumn::NULLABLE);

		const wchar_t* const apszTexts[] = { L"apple", L"a,b", L"say \"hi\"", L"line\r\nbreak", L"cr\ronly",
			L"caf\x00e9", L"", L"\"", L",", L"tab\there", L"\x00ff\x00fe" };
		const wchar_t* const apszWide[] = { L"\x20ac" L"5", L"\xd83d\xde00 smile", L"lone \xd800 high", L"\xdc00" };
		// The fixed seed gives the same table on each run, so a reported byte offset can be
		// reproduced.
		std::mt19937 oRandom(1234);

		for (int r = 0; r < nRows; ++r)
		{
			std::unique_ptr<CRow> pRow(m_pTable->CreateRow());
			CRow& oRow = *pRow;

			oRow[0].SetInt((r % 7 == 0) ? INT_MIN : static_cast<int>(oRandom()));
			oRow[1].SetInt64((r % 5 == 0) ? LLONG_MIN : (static_cast<int64_t>(oRandom()) << 31) - r);
			oRow[2].SetDouble((r % 3 == 0) ? r * 1.25 : static_cast<double>(oRandom()) / 7.0);

			// Wide rows are 1, 5, 9, 13 and so on, and (r / 4) % 4 steps through the four wide
			// texts. The null column r % 8 is then 1 or 5, so it never erases the wide values in
			// columns 3 and 7.
			const bool bWideRow = bWide && (r % 4 == 1);
			const wchar_t* pszText = bWideRow ? apszWide[(r / 4) % 4] : apszTexts[r % 11];

			oRow[3].SetString(std::wstring(pszText).substr(0, 20).c_str());

			std::wstring strLong;
			for (int k = 0; k < r % 9; ++k)
				strLong += apszTexts[(r + k) % 11];
			// Rows 999, 1999 and so on get 300101 characters, within the column's 400000, with a
			// quote near the end. Their null falls in column 7, so the long text survives.
			if (r % 1000 == 999)
				strLong = std::wstring(300000, L'x') + L"\"" + std::wstring(100, L'y');
			oRow[4].SetString(strLong.c_str());

			// Days stop at 28, so the date is valid in every month.
			MDTIMESTAMP oStamp = { static_cast<SQLSMALLINT>(1900 + r % 200), static_cast<SQLUSMALLINT>(1 + r % 12),
				static_cast<SQLUSMALLINT>(1 + r % 28), static_cast<SQLUSMALLINT>(r % 24), static_cast<SQLUSMALLINT>(r % 60),
				static_cast<SQLUSMALLINT>(r % 59), 0 };
			oRow[5].SetTimeStamp(oStamp);
			oRow[6].SetBool((r % 2) == 0);
			oRow[7].SetChar(bWideRow ? L'\x20ac' : static_cast<tchar>(L'A' + r % 26));

			// Every column null in some rows.
			oRow[r % 8].SetNull();

			// release() ends pRow's ownership before the insert, so the row is not deleted at the
			// end of the loop body.
			m_pTable->InsertRow(*pRow.release(), false);
		}
	}

	// Declared before m_pTable, so the table is destroyed before the database object that created
	// it.
	CMDB m_oDB;
	std::unique_ptr<CTable> m_pTable;
};

} // namespace

TEST_P(CsvWriterTest, BytesAreTheDefinitionsOverBlocksAndLongFields)
{
	const bool bWide = GetParam();

	Fill(5000, bWide);

	for (const wchar_t* pszNull : { L"(null)", L"a,\"null\"", L"" })
	{
		const std::string strWritten = Written(*m_pTable, pszNull);
		const std::string strExpected = Expected(*m_pTable, pszNull, bWide);

		// Equal sizes must be asserted first, because std::mismatch below reads strWritten over
		// the full length of strExpected.
		ASSERT_EQ(strExpected.size(), strWritten.size()) << "null text " << static_cast<int>(wcslen(pszNull));
		EXPECT_TRUE(strExpected == strWritten) << "first difference at byte "
			<< std::mismatch(strExpected.begin(), strExpected.end(), strWritten.begin()).first - strExpected.begin();
	}
}

TEST_P(CsvWriterTest, AWideNullTextAloneMakesTheFileUtf8)
{
	Fill(10, GetParam());

	// U+2205 does not fit a byte, so even the table of single-byte values needs UTF-8; with a
	// plain null text the data alone decides.
	EXPECT_TRUE(CCsvWriter(*m_pTable, L"\x2205").NeedsUtf8());
	EXPECT_EQ(GetParam(), CCsvWriter(*m_pTable, L"(null)").NeedsUtf8());
}

INSTANTIATE_TEST_SUITE_P(Bytes, CsvWriterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& rInfo) { return rInfo.param ? "Utf8" : "SingleByte"; });
