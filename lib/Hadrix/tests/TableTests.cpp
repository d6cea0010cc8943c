// Tables: columns, identity, inserts and deletes with their hooks, modification state, copying.

#include "HadrixTest.hpp"
#include <Hadrix/Index.hpp>
#include <Hadrix/StrMapIndex.hpp>
#include <Hadrix/UniqIndex.hpp>
#include <Hadrix/Where.hpp>
#include <memory>
#include <string>
#include <vector>

using namespace HadrixTest;

namespace
{

//! Logs the insert and delete hooks, with the row's identity at that moment.
class CLoggedTable : public CTable
{
public:
	explicit CLoggedTable(CMDB& oDB) : CTable(oDB, L"Logged", 0) {}

	// The identity is given between the two insert hooks, so column 0 still formats as 0 here and
	// holds its real value in OnAfterInsert.
	void OnBeforeInsert(CRow& oRow) override	{ Log(L"before insert", oRow); }
	void OnAfterInsert(CRow& oRow) override		{ Log(L"after insert", oRow); }
	void OnBeforeDelete(CRow& oRow) override	{ Log(L"before delete", oRow); }
	void OnAfterDelete(CRow& oRow) override		{ Log(L"after delete", oRow); }

	// Builds one line such as "after insert 1 in": the event, column 0 as text, then whether the
	// row is in the table at that moment. Column 0 must exist, as it is read without a check.
	void Log(const tchar* pszWhat, CRow& oRow)
	{
		m_vLog.push_back(std::wstring(pszWhat) + L" " + Str(oRow[0].Format())
						 + (oRow.InTable() ? L" in" : L" out"));
	}

	std::vector<std::wstring>	m_vLog;
};

//! Records what the field-change hook is told: column, value's storage type and whether an update.
class CWatchedTable : public CTable
{
public:
	explicit CWatchedTable(CMDB& oDB) : CTable(oDB, L"Watched", 0) {}

	// GetTimeT is asked only of a value whose type is MDST_TIME_T; for other types the recorded
	// time is 0, so m_tTime means something only together with m_eType.
	void OnFieldChanging(CRow& oRow, int nColumn, const CValue& oNewValue, bool bUpdate) override
	{
		m_vTold.push_back({ nColumn, oNewValue.Type(), bUpdate,
							(oNewValue.Type() == MDST_TIME_T) ? oNewValue.GetTimeT() : 0 });
	}

	struct Told
	{
		int		m_nColumn;
		STGTYPE	m_eType;
		bool	m_bUpdate;
		MDTIME	m_tTime;
	};

	std::vector<Told>	m_vTold;
};

// Reads column 0 as an integer, so it suits only tables whose first column is an INT.
class CIsEven : public CWhere
{
public:
	bool Accept(const CRow& oRow) const override	{ return (oRow[0].GetInt() % 2) == 0; }
};

} // namespace

class TableTest : public HadrixTest::Test
{
};

TEST_F(TableTest, IdentityValuesStartAtOneAndAreNeverReused)
{
	CLoggedTable oTable(m_oDB);

	ASSERT_EQ(0, oTable.AddColumn(L"ID", MDCT_IDENTITY, 0, CColumn::NULLABLE));
	oTable.AddColumn(L"Name", MDCT_FXDSTR, 10, 0);

	const CColumn& oID = oTable.Column(0);

	// The NULLABLE passed in does not survive: an identity column has its own fixed set of flags.
	EXPECT_EQ(CColumn::UNIQUE | CColumn::PRIMARY_KEY | CColumn::READ_ONLY, oID.Flags());
	EXPECT_EQ(0, oTable.IdentityColumn());
	EXPECT_NE(nullptr, oID.Index());

	// InsertRow returns the index of the new row and the table takes the object over, so nothing
	// here deletes it. The true marks the row as new, which is what InsertedCount counts.
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(i, oTable.InsertRow(*oTable.CreateRow(), true));

	EXPECT_EQ(3, oTable.Row(2)[0].GetInt());

	// Of identities 1, 2, 3 this removes 3 by index and then 1 by reference, leaving 2. The next
	// insert gets 4, although 3 was the highest identity and is free again.
	oTable.DeleteRow(2);
	oTable.DeleteRow(oTable.Row(0));
	oTable.InsertRow(*oTable.CreateRow(), true);

	ASSERT_EQ(2, oTable.RowCount());
	EXPECT_EQ(2, oTable.Row(0)[0].GetInt());
	EXPECT_EQ(4, oTable.Row(1)[0].GetInt());
	EXPECT_EQ(4, oTable.IdentityCounter());
	// The two counters are independent: deleting a row that was itself newly inserted raises
	// DeletedCount to 2 but leaves InsertedCount at 4.
	EXPECT_EQ(2, oTable.DeletedCount());
	EXPECT_EQ(4, oTable.InsertedCount());

	// The delete hooks see the identity both times, since a row keeps its values when it leaves
	// the table; only its in or out state changes.
	const std::vector<std::wstring> vExpected =
	{
		L"before insert 0 out", L"after insert 1 in",
		L"before insert 0 out", L"after insert 2 in",
		L"before insert 0 out", L"after insert 3 in",
		L"before delete 3 in", L"after delete 3 out",
		L"before delete 1 in", L"after delete 1 out",
		L"before insert 0 out", L"after insert 4 in",
	};

	EXPECT_EQ(vExpected, oTable.m_vLog);
}

TEST_F(TableTest, InsertingTellsASubclassEveryFieldItHolds)
{
	CWatchedTable oTable(m_oDB);

	oTable.AddColumn(L"n", MDCT_INT, 0, 0);
	oTable.AddColumn(L"t", MDCT_VARSTR, 10, CColumn::NULLABLE);
	oTable.AddColumn(L"s", MDCT_TIMESTAMP, 0, 0);

	std::unique_ptr<CRow> pRow(oTable.CreateRow());
	const MDTIMESTAMP oStamp = { 2024, 3, 5, 14, 7, 9, 0 };

	(*pRow)[0].SetInt(7);
	(*pRow)[1].SetNull();
	(*pRow)[2].SetTimeStamp(oStamp);
	// The unique_ptr gives the row up here because the table owns it from the insert on.
	oTable.InsertRow(*pRow.release(), false);

	// Exactly three calls, one for each field at the insert. The sets made above, while the row
	// was outside the table, are not told.
	ASSERT_EQ(3u, oTable.m_vTold.size());
	EXPECT_EQ(MDST_INT, oTable.m_vTold[0].m_eType);
	EXPECT_EQ(MDST_NULL, oTable.m_vTold[1].m_eType);
	// A timestamp is told as its MDTIME.
	EXPECT_EQ(MDST_TIME_T, oTable.m_vTold[2].m_eType);
	EXPECT_EQ(CField::TimeStampToTimeT(oStamp), oTable.m_vTold[2].m_tTime);
	EXPECT_EQ(2, oTable.m_vTold[2].m_nColumn);
	EXPECT_FALSE(oTable.m_vTold[2].m_bUpdate);
}

TEST_F(TableTest, ModifiedFollowsTheCounters)
{
	CTable oTable(m_oDB, L"T", 0);

	oTable.AddColumn(L"N", MDCT_INT, 0, 0);
	// With false the row counts as loaded rather than new, so it stays CLEAN and the table
	// unmodified.
	oTable.InsertRow(*oTable.CreateRow(), false);
	EXPECT_FALSE(oTable.Modified());
	EXPECT_EQ(CRow::CLEAN, oTable.Row(0).Status());

	oTable.Truncate();
	EXPECT_FALSE(oTable.Modified());
	EXPECT_EQ(0, oTable.RowCount());

	oTable.InsertRow(*oTable.CreateRow(), true);
	EXPECT_TRUE(oTable.Modified());
	EXPECT_TRUE(oTable.Row(0).Inserted());

	// A change to an inserted row keeps it inserted.
	oTable.Row(0)[0].SetInt(3);
	// The status is a set of bits, so the update is added to INSERTED and does not replace it.
	EXPECT_EQ(CRow::INSERTED | CRow::UPDATED, oTable.Row(0).Status());

	// Clearing the state also resets the status of the rows, not just the table's counters.
	oTable.SetModified(false);
	EXPECT_FALSE(oTable.Modified());
	EXPECT_EQ(CRow::CLEAN, oTable.Row(0).Status());

	// Setting the state by hand puts each counter at 1, though the table holds one row and no
	// delete took place since the reset. After this call the counters only say "modified" and are
	// not true tallies.
	oTable.SetModified(true);
	EXPECT_EQ(1, oTable.InsertedCount());
	EXPECT_EQ(1, oTable.UpdatedCount());
	EXPECT_EQ(1, oTable.DeletedCount());

	// Transient and read-only tables are never modified.
	CTable oTransient(m_oDB, L"Tr", CTable::TRANSIENT);
	CTable oReadOnly(m_oDB, L"Ro", CTable::READ_ONLY);

	oTransient.AddColumn(L"N", MDCT_INT, 0, 0);
	oReadOnly.AddColumn(L"N", MDCT_INT, 0, 0);
	// The table's own flag is passed on to the columns added to it, which were given flags of 0.
	EXPECT_TRUE(oTransient.Column(0).Transient());
	EXPECT_TRUE(oReadOnly.Column(0).ReadOnly());
	oTransient.InsertRow(*oTransient.CreateRow(), true);
	oReadOnly.InsertRow(*oReadOnly.CreateRow(), true);
	EXPECT_FALSE(oTransient.Modified());
	EXPECT_FALSE(oReadOnly.Modified());
}

TEST_F(TableTest, ColumnsAreFoundByExactNameAndListedWithoutTransientOnes)
{
	CTable oTable(m_oDB, L"T", 0);

	oTable.AddColumn(L"A", MDCT_INT, 0, 0);
	oTable.AddColumn(L"B", MDCT_INT, 0, CColumn::TRANSIENT);
	oTable.AddColumn(L"Name", MDCT_FXDSTR, 5, 0);
	oTable.AddColumn(L"C", MDCT_CHAR, 40, 0);

	EXPECT_EQ(2, oTable.FindColumn(L"Name"));
	EXPECT_EQ(-1, oTable.FindColumn(L"name"));
	// B is left out because it is transient, though it keeps its place in the numbering: Name is
	// still column 2 above.
	EXPECT_EQ(L"A,Name,C", Str(oTable.ColumnList()));

	// Lengths and allocation sizes by type.
	EXPECT_EQ(1, oTable.Column(3).Length());
	// The length of 40 given for the CHAR column was ignored in favour of 1. Characters take two
	// bytes and a fixed string has room for its terminator, so Name with length 5 needs (5 + 1) *
	// 2 = 12 bytes.
	EXPECT_EQ(4, oTable.Column(3).AllocSize());
	EXPECT_EQ(12, oTable.Column(2).AllocSize());
	EXPECT_EQ(0, oTable.Column(0).Length());

	// Later columns move down by one, so an index kept from before the drop is stale: Name goes
	// from 2 to 1.
	oTable.DropColumn(1);
	EXPECT_EQ(L"A,Name,C", Str(oTable.ColumnList()));
	EXPECT_EQ(1, oTable.FindColumn(L"Name"));
}

TEST_F(TableTest, DisplayWidthsByColumnAndStorageType)
{
	CTable oTable(m_oDB, L"T", 0);
	// Expected widths, first by column type and then by storage type. The two differ for DATE and
	// TIME, which show 8 characters by themselves but 17 as a full "dd/mm/yy hh:mm:ss" (8 + 1 +
	// 8). The nullable CHAR and the nullable VARSTR of length 3 are both widened to 5.
	const struct { COLTYPE eType; int nLength; int nFlags; int nByCol; int nByStg; } aCases[] =
	{
		{ MDCT_INT,			0,	0,					10,	10 },
		{ MDCT_INT64,		0,	0,					19,	19 },
		{ MDCT_DOUBLE,		0,	0,					15,	15 },
		{ MDCT_CHAR,		0,	0,					1,	1 },
		{ MDCT_CHAR,		0,	CColumn::NULLABLE,	5,	5 },
		{ MDCT_FXDSTR,		30,	0,					30,	30 },
		{ MDCT_VARSTR,		3,	CColumn::NULLABLE,	5,	5 },
		{ MDCT_BOOL,		0,	0,					1,	1 },
		{ MDCT_DATETIME,	0,	0,					17,	17 },
		{ MDCT_DATE,		0,	0,					8,	17 },
		{ MDCT_TIME,		0,	0,					8,	17 },
		{ MDCT_TIMESTAMP,	0,	0,					17,	17 },
		{ MDCT_ROWPTR,		0,	CColumn::TRANSIENT,	8,	10 },
	};

	for (const auto& oCase : aCases)
	{
		// Each case adds another column named X, so the column is reached by the returned index
		// and not by its name.
		const int n = oTable.AddColumn(L"X", oCase.eType, oCase.nLength, oCase.nFlags);

		EXPECT_EQ(oCase.nByCol, oTable.Column(n).DisplayWidth(false)) << oCase.eType;
		EXPECT_EQ(oCase.nByStg, oTable.Column(n).DisplayWidth(true)) << oCase.eType;
	}
}

TEST_F(TableTest, DroppingAColumnKeepsTheLaterIndexesRight)
{
	CTable oTable(m_oDB, L"T", 0);

	oTable.AddColumn(L"Tmp", MDCT_INT, 0, 0);
	oTable.AddColumn(L"Key", MDCT_FXDSTR, 10, CColumn::UNIQUE);
	// Key moves from column 1 to column 0. Its index carries a column number of its own, which has
	// to move too, or inserts and lookups would go to the wrong field.
	oTable.DropColumn(0);

	CRow* pRow = oTable.CreateRow();

	(*pRow)[0].SetString(L"k1");
	oTable.InsertRow(*pRow, true);

	// The lookup gives back the very object that was inserted, as the table keeps the row itself
	// and not a copy.
	EXPECT_EQ(pRow, oTable.SelectRow(0, CValue(L"k1")));
	EXPECT_EQ(0, oTable.Column(0).Index()->ColumnIndex());
}

TEST_F(TableTest, RowsFollowColumnsAndIndexesChangedAfterRowsWereMade)
{
	CTable oTable(m_oDB, L"T", 0);

	oTable.AddColumn(L"Key", MDCT_INT, 0, CColumn::UNIQUE);
	oTable.DropIndex(0);
	// This row is made while the column has no index; the insert below must still enter it in the
	// index added in between.
	std::unique_ptr<CRow> pBefore(oTable.CreateRow());

	// An index made afterwards, through the table or set on the column, gets the rows inserted.
	oTable.AddIndex(0);
	(*pBefore)[0].SetInt(7);
	oTable.InsertRow(*pBefore.release(), true);
	EXPECT_NE(nullptr, oTable.SelectRow(0, CValue(7)));

	CTable oOther(m_oDB, L"U", 0);

	oOther.AddColumn(L"Name", MDCT_FXDSTR, 10, CColumn::UNIQUE);
	oOther.DropIndex(0);
	// Makes a row before the index exists and throws it away. A row that was not inserted still
	// belongs to the caller, so it can be deleted directly.
	delete oOther.CreateRow();
	oOther.Column(0).SetIndex(new CStrMapIndex(oOther, 0));

	CRow* pRow = oOther.CreateRow();
	(*pRow)[0].SetString(L"n");
	oOther.InsertRow(*pRow, true);
	// Asks the index itself instead of SelectRow, so the row is known to have been entered there.
	// The cast relies on the index set above being a CUniqIndex.
	EXPECT_EQ(pRow, static_cast<const CUniqIndex*>(oOther.Column(0).Index())->FindRow(CValue(L"n")));

	// A column added after rows were made: a row made now has its field.
	oOther.Truncate();
	// The table is emptied and its index dropped before the column is added, so no row with a
	// single field is left in it.
	oOther.DropIndex(0);
	oOther.AddColumn(L"More", MDCT_DOUBLE, 0, 0);
	std::unique_ptr<CRow> pAfter(oOther.CreateRow());

	ASSERT_EQ(2, pAfter->ColumnCount());
	(*pAfter)[1].SetDouble(2.5);
	EXPECT_EQ(2.5, (*pAfter)[1].GetDouble());
}

TEST_F(TableTest, CopyTableAppendsNewCopies)
{
	CTable oFrom(m_oDB, L"From", 0);
	CTable oTo(m_oDB, L"To", 0);

	// Both tables get the same columns in the same order, so that the copies can be compared by
	// column number.
	for (CTable* pTable : { &oFrom, &oTo })
	{
		pTable->AddColumn(L"ID", MDCT_IDENTITY, 0, 0);
		pTable->AddColumn(L"Name", MDCT_VARSTR, 20, CColumn::NULLABLE);
		pTable->AddColumn(L"When", MDCT_TIMESTAMP, 0, 0);
	}

	// The empty text only marks the row whose Name is set to null; no empty string is stored.
	for (const tchar* pszName : { L"one", L"", L"three" })
	{
		CRow* pRow = oFrom.CreateRow();

		if (*pszName != L'\0')
			(*pRow)[1].SetString(pszName);
		else
			(*pRow)[1].SetNull();

		(*pRow)[2].SetTimeStamp(Stamp(2030, 1, 2, 3, 4, 5));
		oFrom.InsertRow(*pRow, false);
	}

	// One row is already present and takes identity 1, so the three copies must land at rows 1 to
	// 3 with identities 2 to 4.
	oTo.InsertRow(*oTo.CreateRow(), false);
	oTo.CopyTable(oFrom);

	ASSERT_EQ(4, oTo.RowCount());
	// The copies count as newly inserted, although their source rows were clean. The row added
	// before the copy was inserted with false and is not counted.
	EXPECT_EQ(3, oTo.InsertedCount());
	EXPECT_EQ(L"one", Str(oTo.Row(1)[1].Format()));
	EXPECT_TRUE(oTo.Row(2)[1].IsNull());
	EXPECT_EQ(L"three", Str(oTo.Row(3)[1].Format()));
	EXPECT_EQ(4, oTo.Row(3)[0].GetInt());		// a new identity, not the copied one
	EXPECT_EQ(L"02/01/30 03:04:05", Str(oTo.Row(3)[2].Format()));
	// The two tables must not share row objects, since each owns its own.
	EXPECT_NE(&oFrom.Row(0), &oTo.Row(1));
}

TEST_F(TableTest, SelectAndTheNullRow)
{
	CTable oTable(m_oDB, L"T", 0);

	oTable.AddColumn(L"N", MDCT_INT, 0, 0);

	for (int i = 1; i <= 5; ++i)
	{
		CRow* pRow = oTable.CreateRow();

		(*pRow)[0].SetInt(i);
		oTable.InsertRow(*pRow, false);
	}

	const CResultSet oEven = oTable.Select(CIsEven());

	ASSERT_EQ(2, oEven.Count());
	EXPECT_EQ(&oTable, oEven.Table());
	EXPECT_EQ(2, oEven.Row(0)[0].GetInt());
	EXPECT_EQ(4, oEven.Row(1)[0].GetInt());
	EXPECT_TRUE(oTable.Exists(CIsEven()));
	EXPECT_EQ(5, oTable.SelectAll().Count());

	// The null row is one object per table, handed out again on each call. It is not among the
	// rows: RowCount stays at 5.
	CRow& oNull = oTable.NullRow();

	EXPECT_EQ(&oNull, &oTable.NullRow());
	EXPECT_TRUE(oTable.IsNullRow(oNull));
	EXPECT_FALSE(oTable.IsNullRow(oTable.Row(0)));
	EXPECT_TRUE(oNull[0].IsNull());
	EXPECT_EQ(5, oTable.RowCount());

	// Removes 2 and 4 and leaves 1, 3, 5 in order, which is why row 1 now holds 3.
	oTable.DeleteRows(oEven);
	EXPECT_EQ(3, oTable.RowCount());
	EXPECT_EQ(3, oTable.Row(1)[0].GetInt());
	EXPECT_FALSE(oTable.Exists(CIsEven()));
}

TEST_F(TableTest, ForeignKeysFollowTheReferencedIndex)
{
	CTable oParent(m_oDB, L"Parent", 0);
	CTable oChild(m_oDB, L"Child", 0);

	oParent.AddColumn(L"ID", MDCT_IDENTITY, 0, 0);
	// This AddColumn takes the type from the referenced column: the parent's identity becomes a
	// plain INT in the child, without being an identity there.
	const int nFK = oChild.AddColumn(L"ParentID", oParent, 0, CColumn::FOREIGN_KEY | CColumn::NULLABLE);
	const CColumn& oFK = oChild.Column(nFK);

	EXPECT_EQ(MDCT_INT, oFK.ColType());
	EXPECT_EQ(&oParent, oFK.FKTable());
	EXPECT_EQ(0, oFK.FKColumn());

	// The parent row must come first: it gets identity 1, the value the child then refers to.
	oParent.InsertRow(*oParent.CreateRow(), true);

	CRow* pRow = oChild.CreateRow();

	(*pRow)[nFK].SetInt(1);
	oChild.InsertRow(*pRow, true);
	EXPECT_EQ(1, oChild.Row(0)[nFK].GetInt());

	// A value missing from the parent is a programming error.
	ExpectAsserts(2);
	std::unique_ptr<CRow> pBad(oChild.CreateRow());
	(*pBad)[nFK].SetInt(2);
	// Setting the missing value raises the first of the two expected asserts; CheckRow below
	// raises the second. The row is never inserted, so the unique_ptr frees it.
	EXPECT_EQ(1, Asserts());
	pBad->SetStatus(0);
	oChild.CheckRow(*pBad, false);
}

////////////////////////////////////////////////////////////////////////////////
// The table stream format and the text dump.

#include <Tarvix/Buffer.hpp>
#include <Tarvix/MemStream.hpp>
#include <Tarvix/File.hpp>
#include <Tarvix/StreamException.hpp>
#include <Core/StringUtils.hpp>
#include <cstdlib>
#include <cstring>

namespace
{

//! A table of every persisted kind: identity, variable and fixed strings, nullable values.
class StreamTest : public HadrixTest::Test
{
protected:
	// Leaves three rows with identities 1, 3, 4 and codes A1, C3, D4, while the identity counter
	// stands at 4. The offsets, row numbers and messages expected further on depend on exactly
	// this data.
	void SetUp() override
	{
		HadrixTest::Test::SetUp();

		m_pTable.reset(new CTable(m_oDB, L"People", 0));
		m_pTable->AddColumn(L"ID", MDCT_IDENTITY, 0, 0);
		m_pTable->AddColumn(L"Name", MDCT_VARSTR, 40, CColumn::NULLABLE);
		m_pTable->AddColumn(L"Code", MDCT_FXDSTR, 6, CColumn::UNIQUE);
		m_pTable->AddColumn(L"Born", MDCT_TIMESTAMP, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"Score", MDCT_DOUBLE, 0, CColumn::NULLABLE);
		m_pTable->AddColumn(L"Flag", MDCT_BOOL, 0, 0);

		Add(L"Ann", L"A1", 1.5, true);
		Add(nullptr, L"B2", 0.0, false);
		Add(L"", L"C3", -2.0, true);
		Add(L"Zoë, with a tab\t", L"D4", 1e300, false);
		m_pTable->DeleteRow(1);		// the identity counter stays ahead of the rows
	}

	// The table was made with m_oDB, so it is released before the base class is torn down, the
	// reverse of SetUp.
	void TearDown() override
	{
		m_pTable.reset();
		HadrixTest::Test::TearDown();
	}

	// A null pszName gives a null Name, while an empty one is stored as an empty text. A dScore of
	// 0.0 stands for null, so a score of zero cannot be added this way. Born depends on the rows
	// present before the insert: the four rows of SetUp get 1950, 2000, 2050 and 2100, on both
	// sides of 1970.
	void Add(const tchar* pszName, const tchar* pszCode, double dScore, bool bFlag)
	{
		CRow* pRow = m_pTable->CreateRow();

		if (pszName != nullptr)
			(*pRow)[1].SetString(pszName);
		else
			(*pRow)[1].SetNull();

		(*pRow)[2].SetString(pszCode);
		(*pRow)[3].SetTimeStamp(Stamp(1950 + m_pTable->RowCount() * 50, 2, 3, 4, 5, 6));
		if (dScore != 0.0)
			(*pRow)[4].SetDouble(dScore);
		else
			(*pRow)[4].SetNull();
		(*pRow)[5].SetBool(bFlag);
		m_pTable->InsertRow(*pRow, true);
	}

	//! The table written to a buffer.
	CBuffer Written()
	{
		// Writing marks the rows clean, so calling this also changes m_pTable: it is no longer
		// modified afterwards.
		CBuffer oBuffer;
		CMemStream oStream(oBuffer);

		oStream.Create();
		m_pTable->Write(oStream);
		oStream.Close();

		return oBuffer;
	}

	//! Reads the bytes into the table; returns the message of the stream exception, or "".
	std::wstring ReadBack(const void* pData, size_t nSize)
	{
		CBuffer oBuffer(pData, nSize);
		CMemStream oStream(oBuffer);

		oStream.Open();

		// Only stream exceptions are turned into text; an exception of another type leaves this
		// method and fails the test. Read replaces the rows held before, so callers need not empty
		// the table first.
		try
		{
			m_pTable->Read(oStream);
		}
		catch (const CStreamException& e)
		{
			return e.Message();
		}

		return L"";
	}

	std::wstring ReadBack(const CBuffer& oBuffer)
	{
		return ReadBack(oBuffer.Buffer(), oBuffer.Size());
	}

	//! The table as the text each row shows.
	std::vector<std::wstring> Rows() const
	{
		std::vector<std::wstring> v;

		for (int r = 0; r < m_pTable->RowCount(); ++r)
		{
			std::wstring str;

			// Each cell ends in '|', so an empty text still leaves its mark and columns cannot run
			// together in the comparison.
			for (int c = 0; c < m_pTable->ColumnCount(); ++c)
				str += Str(m_pTable->Row(r)[c].DumpText()) + L"|";

			v.push_back(str);
		}

		return v;
	}

	//! The table must be empty yet take rows and answer its index as before.
	void ExpectEmptyAndUsable()
	{
		EXPECT_EQ(0, m_pTable->RowCount());
		EXPECT_FALSE(m_pTable->Modified());
		EXPECT_TRUE(m_pTable->CheckIndexes());
		EXPECT_EQ(nullptr, m_pTable->SelectRow(2, CValue(L"A1")));

		// This adds a row, so the check passes only once for a table; a second call would find
		// RowCount at 1.
		Add(L"New", L"A1", 1.0, true);
		EXPECT_EQ(1, m_pTable->RowCount());
		EXPECT_EQ(&m_pTable->Row(0), m_pTable->SelectRow(2, CValue(L"A1")));
		// The identity is 5 because the counter must still be 4 after a failed read. A read that
		// reset it would give out old identities again.
		EXPECT_EQ(5, m_pTable->Row(0)[0].GetInt());
	}

	std::unique_ptr<CTable>	m_pTable;
};

// Copies the four bytes out, so the offset need not be aligned.
int32_t Int32At(const CBuffer& oBuffer, size_t nOffset)
{
	int32_t n = 0;

	oBuffer.Get(&n, sizeof(n), nOffset);
	return n;
}

// Overwrites four bytes in place; nOffset + 4 must lie within the vector, as nothing is checked
// here.
void SetInt32At(std::vector<unsigned char>& vBytes, size_t nOffset, int32_t n)
{
	memcpy(&vBytes[nOffset], &n, sizeof(n));
}

// Returns a copy, so bytes can be damaged or cut without touching the buffer they came from.
std::vector<unsigned char> Bytes(const CBuffer& oBuffer)
{
	const unsigned char* p = static_cast<const unsigned char*>(oBuffer.Buffer());

	return std::vector<unsigned char>(p, p + oBuffer.Size());
}

} // namespace

TEST_F(StreamTest, WriteAndReadBackKeepTextsNullsAndTheIdentityCounter)
{
	const std::vector<std::wstring> vBefore = Rows();

	ASSERT_TRUE(m_pTable->Modified());

	const CBuffer oBuffer = Written();

	// Written rows are clean and the table unmodified.
	EXPECT_FALSE(m_pTable->Modified());
	EXPECT_EQ(CRow::CLEAN, m_pTable->Row(0).Status());

	// Column count, row count, then the rows; the identity counter last.
	EXPECT_EQ(6, Int32At(oBuffer, 0));
	EXPECT_EQ(3, Int32At(oBuffer, 4));
	// The counter is 4 though only three rows are written: it is stored on its own and cannot be
	// worked out from the row count.
	EXPECT_EQ(4, Int32At(oBuffer, oBuffer.Size() - 4));

	// Emptied first, so the rows compared below can only have come from the stream.
	m_pTable->Truncate();
	ASSERT_EQ(L"", ReadBack(oBuffer));

	EXPECT_EQ(vBefore, Rows());
	// Rows() compares what DumpText shows, so the stored text with its tab is checked through
	// GetString as well.
	EXPECT_EQ(L"Zoë, with a tab\t", std::wstring(m_pTable->Row(2)[1].GetString()));
	EXPECT_TRUE(m_pTable->Row(0)[4].GetDouble() == 1.5);
	EXPECT_EQ(4, m_pTable->IdentityCounter());
	// Both unique columns must be indexed again by the read. Row 1 is the one with code C3 and
	// identity 3, as the row with identity 2 was deleted.
	EXPECT_EQ(&m_pTable->Row(1), m_pTable->SelectRow(2, CValue(L"C3")));
	EXPECT_EQ(&m_pTable->Row(1), m_pTable->SelectRow(0, CValue(3)));
	EXPECT_FALSE(m_pTable->Modified());
	EXPECT_EQ(CRow::CLEAN, m_pTable->Row(2).Status());

	Add(L"Next", L"E5", 1.0, true);
	EXPECT_EQ(5, m_pTable->Row(3)[0].GetInt());
}

TEST_F(StreamTest, ATransientTableWritesAndReadsNothing)
{
	CTable oTransient(m_oDB, L"Scratch", CTable::TRANSIENT);

	oTransient.AddColumn(L"N", MDCT_INT, 0, 0);
	oTransient.InsertRow(*oTransient.CreateRow(), true);

	CBuffer oBuffer;
	CMemStream oOut(oBuffer);

	oOut.Create();
	oTransient.Write(oOut);
	EXPECT_EQ(0u, oOut.Size());
	oOut.Close();

	const CBuffer oOther = Written();
	// The cast is needed because CMemStream takes a non-const buffer; the stream is only opened
	// for reading.
	CMemStream oIn(const_cast<CBuffer&>(oOther));

	oIn.Open();
	oTransient.Read(oIn);
	// A transient table must leave the stream where it was, as whatever follows belongs to someone
	// else. The row inserted above is gone all the same: Read empties the table even when it reads
	// nothing.
	EXPECT_EQ(0u, oIn.Position());
	EXPECT_EQ(0, oTransient.RowCount());
}

TEST_F(StreamTest, EveryTruncationRaisesTheStreamErrorAndLeavesTheTableEmpty)
{
	const std::vector<unsigned char> vBytes = Bytes(Written());

	// Runs through each length from 0 to one byte short of the whole; the full length is left out
	// because it reads without error.
	for (size_t nSize = 0; nSize < vBytes.size(); ++nSize)
	{
		const std::wstring strError = ReadBack(vBytes.data(), nSize);

		ASSERT_FALSE(strError.empty()) << "cut at " << nSize;
		// Only the start of the message is compared, as the rest depends on where the cut falls:
		// too few bytes for the claimed rows, or an end in the middle of the data.
		EXPECT_EQ(0u, strError.find(L"The table data for 'People' is incomplete")) << nSize;
		ASSERT_EQ(0, m_pTable->RowCount()) << nSize;
		ASSERT_TRUE(m_pTable->CheckIndexes()) << nSize;
	}

	ExpectEmptyAndUsable();
}

TEST_F(StreamTest, DamagedStreamsNameWhatIsWrong)
{
	const std::vector<unsigned char> vGood = Bytes(Written());
	// Offsets in the first row: 6 null marks, then the value block (ID at 0, Code at 4).
	const size_t nMarks = 8;
	// The marks start at 8, after two 4-byte counts, and there is one byte for each of the 6
	// columns, so the value block starts at 14.
	const size_t nBlock = nMarks + 6;
	const size_t nBlockSize = static_cast<size_t>(m_pTable->Row(0).ValueBlockSize());
	// The variable text follows the value block: a 4-byte length, then the characters and a
	// terminator. Name is the only variable column, so its length comes straight after the block.
	const size_t nNameLength = nBlock + nBlockSize;

	struct Case
	{
		const char*		pszWhat;
		// A plain function pointer takes only lambdas without captures, so the offsets are passed
		// as arguments.
		void			(*pfnDamage)(std::vector<unsigned char>&, size_t nMarks, size_t nBlock, size_t nName);
		const tchar*	pszMessage;
	};

	// Damage is done in the first row, in the counts or in the final counter. Code has length 6
	// and thus (6 + 1) * 2 = 14 bytes; filling them leaves no terminator. Name is "Ann": its
	// terminator lies 4 + 6 bytes past the start of its length. Setting the first identity to 3
	// repeats that of the second row, and a counter of 2 is below the highest identity, 4.
	const Case aCases[] =
	{
		{ "column count", [](std::vector<unsigned char>& v, size_t, size_t, size_t) { SetInt32At(v, 0, 5); },
		  L"The table data for 'People' does not match the table: it holds 5 columns where the table has 6." },
		{ "row count", [](std::vector<unsigned char>& v, size_t, size_t, size_t) { SetInt32At(v, 4, 0x7FFFFFFF); },
		  L"The table data for 'People' is incomplete: it claims 2147483647 rows but the stream holds too few bytes for them." },
		{ "negative row count", [](std::vector<unsigned char>& v, size_t, size_t, size_t) { SetInt32At(v, 4, -1); },
		  L"The table data for 'People' is damaged: it claims -1 rows." },
		{ "null mark", [](std::vector<unsigned char>& v, size_t nMarks, size_t, size_t) { v[nMarks + 1] = 7; },
		  L"The table data for 'People' is damaged: a null mark is neither 0 nor 1 (column 'Name')." },
		{ "null in a required column", [](std::vector<unsigned char>& v, size_t nMarks, size_t, size_t) { v[nMarks + 2] = 1; },
		  L"The table data for 'People' is damaged: a null is held where the column allows none (column 'Code')." },
		{ "unterminated fixed text", [](std::vector<unsigned char>& v, size_t, size_t nBlock, size_t) { memset(&v[nBlock + 4], 'x', 14); },
		  L"The table data for 'People' is damaged: a text is longer than the column allows (column 'Code')." },
		{ "text length", [](std::vector<unsigned char>& v, size_t, size_t, size_t nName) { SetInt32At(v, nName, 0x3FFFFFFF); },
		  L"The table data for 'People' is damaged: a text length is out of the column's range (column 'Name')." },
		{ "unterminated text", [](std::vector<unsigned char>& v, size_t, size_t, size_t nName) { v[nName + 4 + 6] = 'x'; },
		  L"The table data for 'People' is damaged: a text is not terminated (column 'Name')." },
		{ "duplicate key", [](std::vector<unsigned char>& v, size_t, size_t nBlock, size_t) { SetInt32At(v, nBlock, 3); },
		  L"The table data for 'People' is damaged: the unique column 'ID' holds a value twice." },
		{ "identity counter", [](std::vector<unsigned char>& v, size_t, size_t, size_t) { SetInt32At(v, v.size() - 4, 2); },
		  L"The table data for 'People' is damaged: the identity counter 2 is below the identity 4 of a row." },
	};

	for (const Case& oCase : aCases)
	{
		// Each case starts from a fresh copy, so one kind of damage cannot hide another.
		std::vector<unsigned char> vBytes = vGood;

		oCase.pfnDamage(vBytes, nMarks, nBlock, nNameLength);
		EXPECT_EQ(oCase.pszMessage, ReadBack(vBytes.data(), vBytes.size())) << oCase.pszWhat;
		EXPECT_EQ(0, m_pTable->RowCount()) << oCase.pszWhat;
		EXPECT_TRUE(m_pTable->CheckIndexes()) << oCase.pszWhat;
	}

	// The good bytes still read.
	EXPECT_EQ(L"", ReadBack(vGood.data(), vGood.size()));
	EXPECT_EQ(3, m_pTable->RowCount());

	// A damaged stream read over a loaded table empties it as well.
	std::vector<unsigned char> vBad = vGood;

	// Here the table holds the three rows just read, so the failure must discard them along with
	// whatever was read from the damaged bytes.
	vBad[nMarks + 1] = 7;
	EXPECT_NE(L"", ReadBack(vBad.data(), vBad.size()));
	ExpectEmptyAndUsable();
}

namespace
{

//! A stream that cannot seek (a pipe, say): it cannot tell how many bytes it holds, and a read
//! past its end raises its own error.
class CPipeInput : public Tarvix::IInputStream
{
public:
	explicit CPipeInput(const std::vector<unsigned char>& vBytes) : m_vBytes(vBytes), m_nPos(0) {}

	void Read(void* pBuffer, size_t nBytes) override
	{
		// m_nPos never passes the end, so the subtraction cannot wrap, whereas m_nPos + nBytes
		// could overflow. A read that is too long takes nothing from the pipe.
		if (nBytes > m_vBytes.size() - m_nPos)
			ThrowError(CStreamException::READ_FAILED);

		memcpy(pBuffer, m_vBytes.data() + m_nPos, nBytes);
		m_nPos += nBytes;
	}

	bool IsEOF() override								{ return m_nPos == m_vBytes.size(); }
	int Format() const override							{ return 0; }
	void SetFormat(int) override						{}
	int Version() const override						{ return 0; }
	void SetVersion(int) override						{}
	// A table reading from the pipe must not let this exception out: the tests below expect the
	// read error, so a failed seek only means that the size is unknown.
	int64_t Seek(int64_t, unsigned) override			{ throw CStreamException(L"The pipe cannot seek."); }
	[[noreturn]] void ThrowError(int nError, DWORD = 0) override
	{
		// READ_FAILED has the value 4, which is why the expected text says "error 4".
		throw CStreamException(Core::Fmt(L"The pipe failed (error %d).", nError));
	}

private:
	std::vector<unsigned char>	m_vBytes;
	size_t						m_nPos;
};

} // namespace

TEST_F(StreamTest, RowsAreWrittenByteByByte)
{
	CTable oTable(m_oDB, L"Bytes", 0);

	oTable.AddColumn(L"ID", MDCT_IDENTITY, 0, 0);
	oTable.AddColumn(L"Note", MDCT_VARSTR, 10, CColumn::NULLABLE);
	oTable.AddColumn(L"Flag", MDCT_BOOL, 0, 0);
	oTable.AddColumn(L"Letter", MDCT_CHAR, 0, 0);

	CRow* pRow = oTable.CreateRow();

	(*pRow)[1].SetString(L"hi");
	(*pRow)[2].SetBool(true);
	(*pRow)[3].SetChar(L'Z');
	oTable.InsertRow(*pRow, true);
	// The pointer can be reused because the table owns the first row. Flag is left unset in this
	// row and is expected to be written as 0.
	pRow = oTable.CreateRow();
	(*pRow)[1].SetNull();
	(*pRow)[3].SetChar(L'a');
	oTable.InsertRow(*pRow, true);

	CBuffer oBuffer;
	CMemStream oOut(oBuffer);

	oOut.Create();
	oTable.Write(oOut);
	oOut.Close();

	// Numbers are little-endian and characters take two bytes. Note is column 1 but is not in the
	// value block; its text follows the block, and its length leaves out the terminator. The size
	// is 8 for the counts, 4 + 12 + 10 and 4 + 12 + 6 for the rows and 4 for the counter, 60 bytes
	// in all.
	const std::vector<unsigned char> vExpected =
	{
		4, 0, 0, 0,		2, 0, 0, 0,								// column count, row count
		0, 0, 0, 0,												// null marks
		1, 0, 0, 0,		1, 0, 0, 0,		'Z', 0, 0, 0,			// value block: ID, Flag, Letter
		2, 0, 0, 0,		'h', 0, 'i', 0, 0, 0,					// Note: length, text, terminator
		0, 1, 0, 0,
		2, 0, 0, 0,		0, 0, 0, 0,		'a', 0, 0, 0,
		0, 0, 0, 0,		0, 0,									// a null Note writes an empty text
		2, 0, 0, 0,												// identity counter
	};

	EXPECT_EQ(vExpected, Bytes(oBuffer));

	// And those bytes read back as the same rows.
	CMemStream oIn(oBuffer);

	oIn.Open();
	oTable.Read(oIn);
	// Two rows and not four, as the read replaces those still in the table.
	ASSERT_EQ(2, oTable.RowCount());
	EXPECT_EQ(L"hi", Str(oTable.Row(0)[1].Format()));
	// A null and an empty text have the same length and characters in the stream; only the null
	// mark tells them apart.
	EXPECT_TRUE(oTable.Row(1)[1].IsNull());
	EXPECT_EQ(L"Yes|a", Str(oTable.Row(0)[2].Format()) + L"|" + Str(oTable.Row(1)[3].Format()));
}

TEST_F(StreamTest, ClaimsBeyondTheBytesHeldRaiseTheStreamError)
{
	// A text length within a long column's range but beyond the bytes left.
	CTable oMemo(m_oDB, L"Memo", 0);

	oMemo.AddColumn(L"Text", MDCT_VARSTR, CColumn::MAX_LENGTH, 0);

	CRow* pRow = oMemo.CreateRow();

	(*pRow)[0].SetString(L"short");
	oMemo.InsertRow(*pRow, true);

	CBuffer oBuffer;
	CMemStream oOut(oBuffer);

	oOut.Create();
	oMemo.Write(oOut);
	oOut.Close();

	std::vector<unsigned char> vBytes = Bytes(oBuffer);

	// The only column is variable, so the value block takes no bytes and the length lies at 4 + 4
	// + 1 = 9. One below MAX_LENGTH passes the range check, so only the lack of bytes can stop the
	// read.
	SetInt32At(vBytes, 9, CColumn::MAX_LENGTH - 1);		// after the two counts and the null mark

	// The first pass uses a stream that knows its size, the second one that does not. Both are
	// made anew in the loop, so each starts at the first byte.
	for (int nPipe = 0; nPipe < 2; ++nPipe)
	{
		CBuffer oDamaged(vBytes.data(), vBytes.size());
		CMemStream oMem(oDamaged);
		CPipeInput oPipe(vBytes);

		oMem.Open();

		try
		{
			if (nPipe != 0)
				oMemo.Read(oPipe);
			else
				oMemo.Read(oMem);
			ADD_FAILURE() << "a damaged text length read without an error";
		}
		catch (const CStreamException& e)
		{
			// With a known size the table sees the shortfall and raises its own message; otherwise
			// the error of the stream comes through unchanged.
			EXPECT_EQ((nPipe != 0) ? L"The pipe failed (error 4)."
								   : L"The table data for 'Memo' is incomplete: the stream ends before the table does.",
					  std::wstring(e.Message()));
		}

		EXPECT_EQ(0, oMemo.RowCount());
	}

	// A stream that cannot tell its size and claims ever so many rows fails on its own error.
	std::vector<unsigned char> vRows = Bytes(Written());

	// A memory stream would be refused at once for this row count, but the pipe cannot be
	// measured. The read gets through the three real rows, and then the six null marks of a fourth
	// find only the four counter bytes left.
	SetInt32At(vRows, 4, 0x7FFFFFF0);

	CPipeInput oPipe(vRows);

	try
	{
		m_pTable->Read(oPipe);
		ADD_FAILURE() << "a damaged row count read without an error";
	}
	catch (const CStreamException& e)
	{
		EXPECT_EQ(L"The pipe failed (error 4).", std::wstring(e.Message()));
	}

	ExpectEmptyAndUsable();
}

TEST_F(StreamTest, ATruncatedFileRaisesTheStreamError)
{
	const char* pszTmp = getenv("ORVID_TEST_TMP_UNIX");

	ASSERT_NE(nullptr, pszTmp);

	std::wstring strPath = L"Z:";

	// Turns a Unix path into one on drive Z:, so "/tmp/x" becomes "Z:\tmp\x". Bytes are widened
	// one by one, so the path has to be plain ASCII.
	for (const char* p = pszTmp; *p != '\0'; ++p)
		strPath += (*p == '/') ? L'\\' : static_cast<tchar>(*p);

	strPath += L"\\people.tbl";

	std::vector<unsigned char> vBytes = Bytes(Written());

	// Takes away the 4-byte counter and the last 6 bytes of the last Name: its terminator and two
	// characters. The row count still looks possible for the file's size, so the error comes only
	// when the data runs out.
	vBytes.resize(vBytes.size() - 10);
	CFile::WriteFile(strPath.c_str(), vBytes);

	CFile oFile;

	oFile.Open(strPath.c_str(), GENERIC_READ);

	try
	{
		m_pTable->Read(oFile);
		ADD_FAILURE() << "a truncated file read without an error";
	}
	catch (const CStreamException& e)
	{
		EXPECT_EQ(L"The table data for 'People' is incomplete: the stream ends before the table does.",
				  std::wstring(e.Message()));
	}

	oFile.Close();
	ExpectEmptyAndUsable();
}

TEST_F(StreamTest, DumpShowsAHeaderARuleAndTheRows)
{
	CTable oTable(m_oDB, L"Dump", 0);

	oTable.AddColumn(L"N", MDCT_INT, 0, CColumn::NULLABLE);
	oTable.AddColumn(L"AVeryLongColumnNameIndeed", MDCT_VARSTR, 30, 0);
	oTable.AddColumn(L"B", MDCT_BOOL, 0, 0);

	CRow* pRow = oTable.CreateRow();

	(*pRow)[0].SetInt(42);
	(*pRow)[1].SetString(L"line\none");
	(*pRow)[2].SetBool(true);
	oTable.InsertRow(*pRow, false);
	pRow = oTable.CreateRow();
	(*pRow)[0].SetNull();
	(*pRow)[1].SetString(L"123456789012345678901234567890");
	// Flag column B is left unset in this row and is expected to show as N.
	oTable.InsertRow(*pRow, false);

	CBuffer oBuffer;
	CMemStream oStream(oBuffer);

	oStream.Create();
	oTable.Dump(oStream);
	oStream.Close();

	// Each cell is padded to its column's width and followed by a space. N is a nullable INT and
	// gets 10; the long column is cut to 20 in both header and text, although its length is 30.
	// The line break inside a value is shown as '.', which keeps each row on one line.
	const std::wstring strExpected =
		L"N          AVeryLongColumnNameI B \r\n"
		L"========== ==================== = \r\n"
		L"42         line.one             Y \r\n"
		L"(null)     12345678901234567890 N \r\n";

	// The dump is bare characters with no terminator, so the string is built from the byte count
	// divided by the character size.
	EXPECT_EQ(strExpected, std::wstring(static_cast<const tchar*>(oBuffer.Buffer()),
										 oBuffer.Size() / sizeof(tchar)));
}

TEST_F(TableTest, HugeFixedStringsNeverOverflowTheRowSizes)
{
	CTable oTable(m_oDB, L"Wide", 0);

	// A length beyond the limit is a programming error and is kept in range.
	ExpectAsserts(1);
	// The largest int would overflow as soon as room for a terminator was added, so the length has
	// to be limited before a size is worked out from it.
	oTable.AddColumn(L"A", MDCT_FXDSTR, 0x7FFFFFFF, CColumn::NULLABLE);
	EXPECT_EQ(1, Asserts());
	EXPECT_EQ(CColumn::MAX_LENGTH, oTable.Column(0).Length());
	EXPECT_GT(oTable.Column(0).AllocSize(), 0);

	// Two such columns cannot make a row: the allocation fails cleanly.
	oTable.AddColumn(L"B", MDCT_FXDSTR, CColumn::MAX_LENGTH, CColumn::NULLABLE);
	// The sum of the two sizes has to be caught as too large; if it wrapped round, a small block
	// would be allocated for huge fields. The delete frees the row if CreateRow should return one
	// after all.
	EXPECT_THROW(delete oTable.CreateRow(), std::bad_alloc);
	EXPECT_EQ(0, oTable.RowCount());
}
