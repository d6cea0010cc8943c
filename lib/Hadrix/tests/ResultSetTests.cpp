// Result sets: sorting, sums, minimum and maximum, distinct values and groups.

#include "HadrixTest.hpp"
#include <Hadrix/ResultSet.hpp>
#include <Hadrix/ValueSet.hpp>
#include <Hadrix/GroupSet.hpp>
#include <Hadrix/Where.hpp>
#include <climits>
#include <memory>

using namespace HadrixTest;

namespace
{

//! Rows of (Name, N, Score, Big, When) from a compact description; "-" alone is a null N.
class ResultSetTest : public HadrixTest::Test
{
protected:
	// The table is built for each test directly on m_oDB, the test's database, and held by the
	// fixture. Tests refer to the columns by position: 0 Name, 1 N, 2 Score, 3 Big, 4 When.
	void SetUp() override
	{
		HadrixTest::Test::SetUp();

		m_pTable.reset(new CTable(m_oDB, L"T", 0));
		m_pTable->AddColumn(L"Name", MDCT_FXDSTR, 20, CColumn::NULLABLE);
		m_pTable->AddColumn(L"N", MDCT_INT, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"Score", MDCT_DOUBLE, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"Big", MDCT_INT64, 0, 0);
		m_pTable->AddColumn(L"When", MDCT_TIMESTAMP, 0, CColumn::NULLABLE);
	}

	void TearDown() override
	{
		// The table was built on m_oDB, so it is released before the base fixture tears down.
		m_pTable.reset();
		HadrixTest::Test::TearDown();
	}

	// Big is 2^40 in every row, too large for 32 bits. When takes its year from the row count
	// before the insert, so the first row is 2000-01-01 and the second 2001-01-01. The reference
	// returned is to the row now in the table, which lets tests compare addresses.
	CRow& Add(const tchar* pszName, const tchar* pszN, double dScore = 0.0)
	{
		CRow* pRow = m_pTable->CreateRow();

		(*pRow)[0].SetString(pszName);
		// Only the exact text "-" means null; "-3" goes through _wtoi and becomes the number -3.
		if (wcscmp(pszN, L"-") == 0)
			(*pRow)[1].SetNull();
		else
			(*pRow)[1].SetInt(_wtoi(pszN));
		(*pRow)[2].SetDouble(dScore);
		(*pRow)[3].SetInt64(INT64_C(1) << 40);
		(*pRow)[4].SetTimeStamp(Stamp(2000 + m_pTable->RowCount(), 1, 1));
		m_pTable->InsertRow(*pRow, false);

		return *pRow;
	}

	// Joins the formatted values with commas in the set's current order. A null formats as
	// nothing, so it shows as two commas in a row.
	std::wstring Names(const CResultSet& oRS, int nColumn = 0)
	{
		std::wstring str;

		for (int i = 0; i < oRS.Count(); ++i)
			str += (i ? L"," : L"") + Str(oRS.Row(i)[nColumn].Format());

		return str;
	}

	std::unique_ptr<CTable>	m_pTable;
};

// A filter on the first character of the name, compared exactly, so L'a' does not accept "Apple".
class CNameStarts : public CWhere
{
public:
	explicit CNameStarts(tchar c) : m_c(c) {}
	bool Accept(const CRow& oRow) const override	{ return oRow[0].GetString()[0] == m_c; }
	tchar m_c;
};

} // namespace

TEST_F(ResultSetTest, StringsSortByTheColumnsCaseRule)
{
	Add(L"cherry", L"1");
	Add(L"Banana", L"2");
	Add(L"apple", L"3");

	CResultSet oRS = m_pTable->SelectAll();

	// Sorting by character code would put "Banana" first, since 'B' is 66 and 'a' is 97; the
	// expected order shows that case is ignored.
	oRS.OrderBy(0, CSortColumns::ASC);
	EXPECT_EQ(L"apple,Banana,cherry", Names(oRS));
	oRS.OrderBy(0, CSortColumns::DESC);
	EXPECT_EQ(L"cherry,Banana,apple", Names(oRS));

	// The table's order is untouched.
	EXPECT_EQ(L"cherry,Banana,apple", Names(m_pTable->SelectAll()));
}

TEST_F(ResultSetTest, SortByTwoColumnsTheSecondDescending)
{
	Add(L"b", L"1");
	Add(L"a", L"1");
	Add(L"b", L"3");
	Add(L"a", L"-");
	Add(L"a", L"2");

	// The order of the Add calls is the order of precedence: names are compared first, and N
	// decides only between rows of the same name.
	CSortColumns oOrder;

	oOrder.Add(0, CSortColumns::ASC);
	oOrder.Add(1, CSortColumns::DESC);
	EXPECT_EQ(2, oOrder.Count());
	EXPECT_EQ(CSortColumns::DESC, oOrder.Dir(1));

	CResultSet oRS = m_pTable->SelectAll();

	oRS.OrderBy(oOrder);
	EXPECT_EQ(L"a,a,a,b,b", Names(oRS, 0));
	EXPECT_EQ(L"2,1,,3,1", Names(oRS, 1));		// nulls sort first, so last when descending

	// An empty set sorts to nothing.
	CResultSet oEmpty(*m_pTable);

	oEmpty.OrderBy(oOrder);
	EXPECT_EQ(0, oEmpty.Count());
}

TEST_F(ResultSetTest, SumSkipsNullsAndWraps)
{
	// A sum over no rows is a real zero, not a null.
	EXPECT_EQ(0, m_pTable->SelectAll().Sum(1).GetInt());
	EXPECT_FALSE(m_pTable->SelectAll().Sum(1).IsNull());
	EXPECT_EQ(0.0, m_pTable->SelectAll().Sum(2).GetDouble());

	Add(L"a", L"5", 0.25);
	Add(L"b", L"-", 0.5);
	Add(L"c", L"2147483647", 1.0);

	const CResultSet oRS = m_pTable->SelectAll();

	EXPECT_EQ(MDST_INT, oRS.Sum(1).Type());
	// 5 + 2147483647 is 2147483652, which less 2^32 is -2147483644, or INT_MIN + 4. The null of
	// row "b" adds nothing.
	EXPECT_EQ(INT_MIN + 4, oRS.Sum(1).GetInt());		// wrapped
	// The scores are sums of powers of two, so 1.75 is exact and can be compared for equality.
	EXPECT_EQ(1.75, oRS.Sum(2).GetDouble());
	EXPECT_EQ(INT64_C(3) << 40, oRS.Sum(3).GetInt64());
}

TEST_F(ResultSetTest, MinAndMax)
{
	Add(L"x", L"-");
	Add(L"y", L"-");
	// With only nulls in the column there is no smallest or largest value, and the answer is null,
	// as it is for a set without rows.
	EXPECT_TRUE(m_pTable->SelectAll().Min(1).IsNull());
	EXPECT_TRUE(m_pTable->SelectAll().Max(1).IsNull());
	EXPECT_TRUE(CResultSet(*m_pTable).Min(0).IsNull());

	Add(L"b", L"7");
	Add(L"A", L"-3");
	Add(L"c", L"7");

	const CResultSet oRS = m_pTable->SelectAll();

	// The nulls of "x" and "y" are passed over here, although nulls come first when rows are
	// sorted.
	EXPECT_EQ(-3, oRS.Min(1).GetInt());
	EXPECT_EQ(7, oRS.Max(1).GetInt());
	EXPECT_EQ(std::wstring(L"A"), oRS.Min(0).GetString());
	EXPECT_EQ(std::wstring(L"y"), oRS.Max(0).GetString());

	// Timestamps are not ordered: the first value found is the answer (as a time_t).
	MDTIME tFirst = 0;

	// The five rows carry the years 2000 to 2004, yet Max answers 2000 just as Min does.
	ASSERT_TRUE(CField::TimeStampToTimeT(Stamp(2000, 1, 1), tFirst));
	EXPECT_EQ(tFirst, oRS.Max(4).GetTimeT());
	EXPECT_EQ(tFirst, oRS.Min(4).GetTimeT());
}

TEST_F(ResultSetTest, DistinctValuesAscendingWithNullsFirst)
{
	EXPECT_EQ(0, m_pTable->SelectAll().Distinct(1).Count());

	Add(L"a", L"3");
	Add(L"b", L"-");
	Add(L"c", L"3");
	Add(L"d", L"1");

	// The values 3, null, 3, 1 become null, 1, 3: the repeated 3 is kept once and null counts as a
	// value. The set is read after the temporary result set it came from is gone.
	const CValueSet oValues = m_pTable->SelectAll().Distinct(1);

	ASSERT_EQ(3, oValues.Count());
	EXPECT_TRUE(oValues.Value(0).IsNull());
	EXPECT_EQ(1, oValues.Value(1).GetInt());
	EXPECT_EQ(3, oValues.Value(2).GetInt());

	// A copy owns copies of the values.
	const CValueSet oCopy(oValues);

	ASSERT_EQ(3, oCopy.Count());
	EXPECT_NE(&oValues.Value(2), &oCopy.Value(2));
	EXPECT_EQ(3, oCopy.Value(2).GetInt());
}

TEST_F(ResultSetTest, GroupByGivesGroupsInAscendingOrder)
{
	EXPECT_EQ(0, m_pTable->SelectAll().GroupBy(0).Count());

	CRow& oFirstB = Add(L"b", L"1");
	Add(L"a", L"2");
	CRow& oSecondB = Add(L"B", L"3");

	const CGroupSet oGroups = m_pTable->SelectAll().GroupBy(0);

	ASSERT_EQ(2, oGroups.Count());
	EXPECT_EQ(L"a", Names(oGroups.Group(0)));
	ASSERT_EQ(2, oGroups.Group(1).Count());
	EXPECT_EQ(m_pTable.get(), oGroups.Group(1).Table());

	// "b" and "B" are one value without CASE_SENSITIVE; the sort decides their order.
	const bool bBoth = ((&oGroups.Group(1).Row(0) == &oFirstB) && (&oGroups.Group(1).Row(1) == &oSecondB))
		|| ((&oGroups.Group(1).Row(0) == &oSecondB) && (&oGroups.Group(1).Row(1) == &oFirstB));

	EXPECT_TRUE(bBoth);

	// A set can also be made from a single row, and grouping it gives one group holding that same
	// row.
	CResultSet oOne(*m_pTable, oFirstB);
	const CGroupSet oSingle = oOne.GroupBy(1);

	ASSERT_EQ(1, oSingle.Count());
	EXPECT_EQ(&oFirstB, &oSingle.Group(0).Row(0));
}

TEST_F(ResultSetTest, SelectExistsCopyAndAssignment)
{
	Add(L"apple", L"1");
	Add(L"avocado", L"2");
	Add(L"banana", L"3");

	const CResultSet oAll = m_pTable->SelectAll();
	const CResultSet oA = oAll.Select(CNameStarts(L'a'));

	EXPECT_EQ(L"apple,avocado", Names(oA));
	EXPECT_EQ(m_pTable.get(), oA.Table());
	EXPECT_TRUE(oAll.Exists(CNameStarts(L'b')));
	EXPECT_FALSE(oA.Exists(CNameStarts(L'b')));

	CResultSet oCopy(oA);
	CResultSet oAssigned;

	// The target was created without a table, so the assignment has to bring the table along with
	// the rows.
	oAssigned = oAll;
	EXPECT_EQ(&oA.Row(1), &oCopy.Row(1));
	EXPECT_EQ(3, oAssigned.Count());
	EXPECT_EQ(m_pTable.get(), oAssigned.Table());
	EXPECT_EQ(&m_pTable->Row(2), &oAssigned.Row(2));
	EXPECT_EQ(3, m_pTable->RowCount());		// result sets never own or copy rows
}
