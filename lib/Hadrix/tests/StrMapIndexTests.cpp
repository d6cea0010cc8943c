// The unique indexes, string and integer, as the table keeps them.

#include "HadrixTest.hpp"
#include <Hadrix/StrMapIndex.hpp>
#include <Hadrix/IntMapIndex.hpp>

using namespace HadrixTest;

namespace
{

class IndexTest : public HadrixTest::Test
{
protected:
	void SetUp() override
	{
		HadrixTest::Test::SetUp();

		m_pTable.reset(new CTable(m_oDB, L"Codes", 0));
		// AddColumn returns the column's position, which the tests use to reach both the field and
		// its index.
		m_nKey = m_pTable->AddColumn(L"Key", MDCT_INT, 0, CColumn::UNIQUE);
		m_nCode = m_pTable->AddColumn(L"Code", MDCT_VARSTR, 10, CColumn::UNIQUE);

		// Keys run from -300 in steps of 7 up to 393, and codes are the row numbers as text,
		// except "Abc" in row 0. Row 42, for example, has key -6 and code "42".
		for (int i = 0; i < 100; ++i)
		{
			CRow* pRow = m_pTable->CreateRow();

			(*pRow)[m_nKey].SetInt(i * 7 - 300);
			(*pRow)[m_nCode].SetString((i == 0) ? L"Abc" : Str(CString(std::to_wstring(i).c_str())).c_str());
			m_pTable->InsertRow(*pRow, false);
		}
	}

	void TearDown() override
	{
		// The table was built on m_oDB, so it goes before the base fixture tears down.
		m_pTable.reset();
		HadrixTest::Test::TearDown();
	}

	// The casts are unchecked and rely on the index class following from the column type, which
	// UniqueColumnsGetTheirIndexByType verifies with dynamic_cast.
	CStrMapIndex& Codes()	{ return *static_cast<CStrMapIndex*>(m_pTable->Column(m_nCode).Index()); }
	CIntMapIndex& Keys()	{ return *static_cast<CIntMapIndex*>(m_pTable->Column(m_nKey).Index()); }

	std::unique_ptr<CTable>	m_pTable;
	int						m_nKey = -1;
	int						m_nCode = -1;
};

} // namespace

TEST_F(IndexTest, UniqueColumnsGetTheirIndexByType)
{
	EXPECT_NE(nullptr, dynamic_cast<CIntMapIndex*>(m_pTable->Column(m_nKey).Index()));
	EXPECT_NE(nullptr, dynamic_cast<CStrMapIndex*>(m_pTable->Column(m_nCode).Index()));
	EXPECT_EQ(100, Keys().RowCount());
	EXPECT_EQ(100, Codes().RowCount());
	EXPECT_TRUE(m_pTable->CheckIndexes());
}

TEST_F(IndexTest, StringKeysCompareExactly)
{
	EXPECT_EQ(&m_pTable->Row(0), Codes().FindRow(CValue(L"Abc")));
	EXPECT_EQ(nullptr, Codes().FindRow(CValue(L"abc")));
	EXPECT_EQ(&m_pTable->Row(42), m_pTable->SelectRow(m_nCode, CValue(L"42")));

	const CResultSet oFound = Codes().Select(CValue(L"Abc"));
	const CResultSet oMissing = Codes().Select(CValue(L"nope"));

	ASSERT_EQ(1, oFound.Count());
	EXPECT_EQ(&m_pTable->Row(0), &oFound.Row(0));
	EXPECT_EQ(0, oMissing.Count());
	// An empty selection still knows which table it came from.
	EXPECT_EQ(m_pTable.get(), oMissing.Table());
}

TEST_F(IndexTest, IntegerKeysIncludingNegativeOnes)
{
	EXPECT_EQ(&m_pTable->Row(0), Keys().FindRow(CValue(-300)));
	EXPECT_EQ(&m_pTable->Row(99), m_pTable->SelectRow(m_nKey, CValue(393)));
	EXPECT_EQ(nullptr, Keys().FindRow(CValue(-299)));
	EXPECT_EQ(1, Keys().Select(CValue(-293)).Count());
	// Zero falls between the keys of row 42 (-6) and row 43 (1), so no row has it.
	EXPECT_EQ(0, Keys().Select(CValue(0)).Count());
}

TEST_F(IndexTest, DeletesAndTruncationKeepTheIndexesInStep)
{
	// Row 10 has key 10 * 7 - 300 = -230 and code "10"; deleting it must remove both entries and
	// leave its neighbour "11" findable.
	CRow& oRow = m_pTable->Row(10);

	m_pTable->DeleteRow(oRow);
	EXPECT_EQ(nullptr, Keys().FindRow(CValue(-230)));
	EXPECT_EQ(nullptr, Codes().FindRow(CValue(L"10")));
	EXPECT_EQ(99, Keys().RowCount());
	EXPECT_EQ(99, Codes().RowCount());
	EXPECT_NE(nullptr, Codes().FindRow(CValue(L"11")));

	m_pTable->Truncate();
	EXPECT_EQ(0, Keys().RowCount());
	EXPECT_EQ(0, Codes().RowCount());
	EXPECT_EQ(nullptr, Codes().FindRow(CValue(L"Abc")));

	// Reserving an emptied index for a bulk load, then loading, works as before.
	Codes().Reserve(5000);
	Keys().Reserve(5000);

	CRow* pRow = m_pTable->CreateRow();

	(*pRow)[m_nKey].SetInt(1);
	(*pRow)[m_nCode].SetString(L"Abc");
	// "Abc" was row 0's code before the truncation, so this insert also shows that the unique key
	// is free again.
	m_pTable->InsertRow(*pRow, true);
	EXPECT_EQ(pRow, Codes().FindRow(CValue(L"Abc")));
}

TEST_F(IndexTest, IndexedFieldsAreFixedInTheTable)
{
	// The index holds row 0 under its key -300. Changing the field in place would leave that entry
	// wrong, so the attempt must raise one assertion.
	ExpectAsserts(1);
	m_pTable->Row(0)[m_nKey].SetInt(12345);
}
