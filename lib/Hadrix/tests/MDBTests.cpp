// The database: its table list, joins and the operations over all tables.

#include "HadrixTest.hpp"
#include <Hadrix/Join.hpp>
#include <Hadrix/JoinedSet.hpp>
#include <Tarvix/Buffer.hpp>
#include <Tarvix/MemStream.hpp>
#include <Tarvix/StreamException.hpp>
#include <memory>

using namespace HadrixTest;

namespace
{

//! Customers (ID, Name), orders (ID, Customer, Item) and items (Item, Price), in one database.
class MDBTest : public HadrixTest::Test
{
protected:
	void SetUp() override
	{
		// The base fixture is set up first because the tables created below belong to its
		// database.
		HadrixTest::Test::SetUp();

		m_pCustomers.reset(m_oDB.CreateTable(L"Customers"));
		m_pOrders.reset(m_oDB.CreateTable(L"Orders"));
		m_pItems.reset(m_oDB.CreateTable(L"Items"));

		m_pCustomers->AddColumn(L"ID", MDCT_IDENTITY, 0, 0);
		m_pCustomers->AddColumn(L"Name", MDCT_VARSTR, 20, 0);
		m_pOrders->AddColumn(L"ID", MDCT_IDENTITY, 0, 0);
		m_pOrders->AddColumn(L"Customer", MDCT_INT, 0, 0);
		m_pOrders->AddColumn(L"Item", MDCT_FXDSTR, 10, 0);
		m_pItems->AddColumn(L"Item", MDCT_FXDSTR, 10, CColumn::UNIQUE);
		m_pItems->AddColumn(L"Price", MDCT_DOUBLE, 0, 0);

		// The order of these calls fixes the table indexes that the joins name: customers are 0,
		// orders 1 and items 2.
		m_oDB.AddTable(*m_pCustomers);
		m_oDB.AddTable(*m_pOrders);
		m_oDB.AddTable(*m_pItems);

		// Field 0 is an identity column and is left unset. The orders below rely on Ann, Bob and
		// Cy getting 1, 2 and 3 in this order.
		for (const tchar* pszName : { L"Ann", L"Bob", L"Cy" })
		{
			CRow* pRow = m_pCustomers->CreateRow();
			(*pRow)[1].SetString(pszName);
			m_pCustomers->InsertRow(*pRow, false);
		}

		// Ann has two orders, Bob none, Cy one of an item with no price.
		AddOrder(1, L"pen");
		AddOrder(3, L"ink");
		AddOrder(1, L"pad");

		for (const tchar* pszItem : { L"pen", L"pad" })
		{
			CRow* pRow = m_pItems->CreateRow();
			(*pRow)[0].SetString(pszItem);
			(*pRow)[1].SetDouble(1.25);
			m_pItems->InsertRow(*pRow, false);
		}
	}

	void TearDown() override
	{
		// The fixture owns the tables, while the database lists these same objects, so nothing may
		// use the list once they are released here.
		m_pCustomers.reset();
		m_pOrders.reset();
		m_pItems.reset();
		HadrixTest::Test::TearDown();
	}

	void AddOrder(int nCustomer, const tchar* pszItem)
	{
		CRow* pRow = m_pOrders->CreateRow();
		(*pRow)[1].SetInt(nCustomer);
		(*pRow)[2].SetString(pszItem);
		m_pOrders->InsertRow(*pRow, false);
	}

	//! Each joined row as "name/item/price", a null row's fields empty.
	std::wstring Joined(const CJoinedSet& oSet)
	{
		std::wstring str;

		for (int r = 0; r < oSet.Count(); ++r)
		{
			str += (r ? L" " : L"") + Str(oSet.Row(r, 0)[1].Format());

			// The field shown depends on the joined table: field 2 of an order is its item, field
			// 1 of an item is its price. A customer with two null rows therefore gives "Bob//".
			for (int t = 1; t < oSet.TableCount(); ++t)
				str += L"/" + Str(oSet.Row(r, t)[(t == 1) ? 2 : 1].Format());
		}

		return str;
	}

	std::unique_ptr<CTable>	m_pCustomers;
	std::unique_ptr<CTable>	m_pOrders;
	std::unique_ptr<CTable>	m_pItems;
};

} // namespace

TEST_F(MDBTest, TablesAreListedInOrderAndFoundByExactName)
{
	EXPECT_EQ(3, m_oDB.TableCount());
	EXPECT_EQ(m_pOrders.get(), &m_oDB.Table(1));
	EXPECT_EQ(2, m_oDB.FindTable(L"Items"));
	// The lookup is case-sensitive, and a name that is not found gives -1 rather than an error.
	EXPECT_EQ(-1, m_oDB.FindTable(L"items"));

	// CreateTable ties the table to the database but does not list it; only AddTable does. The
	// caller owns the result.
	std::unique_ptr<CTable> pNew(m_oDB.CreateTable(L"Query"));

	EXPECT_EQ(&m_oDB, &pNew->Database());
	EXPECT_EQ(0, pNew->Flags());
	EXPECT_EQ(0, pNew->ColumnCount());
	EXPECT_EQ(-1, m_oDB.FindTable(L"Query"));		// not in the list
}

TEST_F(MDBTest, InnerJoinPairsMatchingRows)
{
	CJoin oJoin;

	oJoin.Add(0);
	// The second argument is a column of the table added before, the last one a column of the
	// table being added.
	oJoin.Add(1, 0, CJoin::INNER, 1);		// Customers.ID = Orders.Customer

	const CJoinedSet oSet = m_oDB.Select(oJoin);

	ASSERT_EQ(2, oSet.TableCount());
	// Rows follow the customers first and their orders second, so Ann's third order (pad) comes
	// before Cy's second one (ink).
	EXPECT_EQ(L"Ann/pen Ann/pad Cy/ink", Joined(oSet));
	EXPECT_EQ(m_pOrders.get(), oSet.Set(1).Table());
}

TEST_F(MDBTest, OuterJoinKeepsRowsWithoutAMatch)
{
	CJoin oJoin;

	oJoin.Add(0);
	oJoin.Add(1, 0, CJoin::OUTER, 1);
	oJoin.Add(2, 2, CJoin::OUTER, 0);		// Orders.Item = Items.Item

	const CJoinedSet oSet = m_oDB.Select(oJoin);

	ASSERT_EQ(3, oSet.TableCount());
	EXPECT_EQ(L"Ann/pen/1.25 Ann/pad/1.25 Bob// Cy/ink/", Joined(oSet));
	// Empty text alone could also come from a real row with null fields, so the null rows are
	// checked as such. Row 2 is Bob, with neither order nor item; row 3 is Cy, with a real order
	// but no item.
	EXPECT_TRUE(m_pOrders->IsNullRow(oSet.Row(2, 1)));
	EXPECT_TRUE(m_pItems->IsNullRow(oSet.Row(2, 2)));
	EXPECT_TRUE(m_pItems->IsNullRow(oSet.Row(3, 2)));
	EXPECT_FALSE(m_pOrders->IsNullRow(oSet.Row(3, 1)));

	// With the last join inner, Cy's unpriced order drops out; Cy then has no joined order, so
	// the outer join to the orders gives Cy with null rows, as it gives Bob.
	CJoin oInner;

	oInner.Add(0);
	oInner.Add(1, 0, CJoin::OUTER, 1);
	oInner.Add(2, 2, CJoin::INNER, 0);

	const CJoinedSet oSecond = m_oDB.Select(oInner);

	EXPECT_EQ(L"Ann/pen/1.25 Ann/pad/1.25 Bob// Cy//", Joined(oSecond));
	EXPECT_TRUE(m_pOrders->IsNullRow(oSecond.Row(3, 1)));

	// All inner: only the rows that match all the way.
	CJoin oAllInner;

	oAllInner.Add(0);
	oAllInner.Add(1, 0, CJoin::INNER, 1);
	oAllInner.Add(2, 2, CJoin::INNER, 0);
	EXPECT_EQ(L"Ann/pen/1.25 Ann/pad/1.25", Joined(m_oDB.Select(oAllInner)));
}

TEST_F(MDBTest, ModifiedStreamAndDumpCoverEveryTable)
{
	EXPECT_FALSE(m_oDB.Modified());
	AddOrder(2, L"pen");
	// With the flag of the orders cleared, only the changed price can make the database report a
	// modification.
	m_pOrders->SetModified(false);
	m_pItems->Row(0)[1].SetDouble(2.5);
	EXPECT_TRUE(m_oDB.Modified());

	CBuffer oBuffer;
	CMemStream oOut(oBuffer);

	oOut.Create();
	m_oDB.Write(oOut);
	oOut.Close();
	EXPECT_FALSE(m_oDB.Modified());

	// The tables are emptied so that the checks below cannot pass on rows left from before. Read
	// fills the same table objects again.
	m_pCustomers->Truncate();
	m_pOrders->Truncate();
	m_pItems->Truncate();

	CMemStream oIn(oBuffer);

	oIn.Open();
	m_oDB.Read(oIn);
	// Reaching the end shows that Read takes exactly as much as Write produced.
	EXPECT_TRUE(oIn.IsEOF());
	EXPECT_EQ(3, m_pCustomers->RowCount());
	EXPECT_EQ(4, m_pOrders->RowCount());
	EXPECT_EQ(L"2.5", Str(m_pItems->Row(0)[1].Format()));
	EXPECT_EQ(L"Cy", Str(m_pCustomers->Row(2)[1].Format()));

	m_pItems->Row(1)[1].SetDouble(3.0);
	EXPECT_TRUE(m_oDB.Modified());
	m_oDB.ResetModified();
	EXPECT_FALSE(m_oDB.Modified());

	CBuffer oDump;
	CMemStream oDumpOut(oDump);

	oDumpOut.Create();
	m_oDB.Dump(oDumpOut);
	oDumpOut.Close();

	// Size() counts bytes, so it is divided to get the number of characters.
	const std::wstring strDump(static_cast<const tchar*>(oDump.Buffer()), oDump.Size() / sizeof(tchar));

	// Offset 0 means that the dump starts with the customers, the first table in the list.
	EXPECT_EQ(0u, strDump.find(L"ID         Name                 \r\n"));
	EXPECT_NE(std::wstring::npos, strDump.find(L"Item       Price           \r\n"));
	EXPECT_NE(std::wstring::npos, strDump.find(L"pad        3.000000        \r\n"));
}
