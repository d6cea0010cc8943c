// Row stores: slots handed out zeroed and used again, texts that keep their characters, and the
// rows of a table living in its store through every way a row is made and deleted, the heap sound
// after each (a row's memory given back to the wrong place would break it).

#include "HadrixTest.hpp"
#include <Hadrix/Field.hpp>
#include <Hadrix/RowStore.hpp>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <windows.h>

namespace
{

bool HeapSound()
{
	return ::HeapValidate(reinterpret_cast<HANDLE>(_get_heap_handle()), 0, nullptr) != FALSE;
}

bool AllZero(const void* p, size_t n)
{
	const unsigned char* pBytes = static_cast<const unsigned char*>(p);

	for (size_t i = 0; i < n; ++i)
		if (pBytes[i] != 0)
			return false;

	return true;
}

} // namespace

TEST(RowStoreTest, SlotsAreZeroedUsedAgainAndTheMemoryGoesWithTheLastSlot)
{
	CRowStore oStore(40);
	std::vector<void*> vSlots;

	// Enough for several blocks.
	for (int i = 0; i < 100000; ++i)
	{
		void* pSlot = oStore.NewSlot();

		ASSERT_TRUE(AllZero(pSlot, 40));
		ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(pSlot) % 8);
		memset(pSlot, 0xAB, 40);
		vSlots.push_back(pSlot);
	}

	EXPECT_EQ(100000u, oStore.SlotsInUse());

	oStore.FreeSlot(vSlots[500]);
	void* pAgain = oStore.NewSlot();

	EXPECT_EQ(vSlots[500], pAgain);
	EXPECT_TRUE(AllZero(pAgain, 40));

	for (void* pSlot : vSlots)
		oStore.FreeSlot(pSlot);

	EXPECT_EQ(0u, oStore.SlotsInUse());
	EXPECT_TRUE(HeapSound());

	// A store emptied works as a new one.
	void* pSlot = oStore.NewSlot();
	EXPECT_TRUE(AllZero(pSlot, 40));
	oStore.FreeSlot(pSlot);
}

TEST(RowStoreTest, TextsKeepTheirCharactersWhateverTheirLength)
{
	CRowStore oStore(16);
	void* pSlot = oStore.NewSlot();
	std::mt19937 oRandom(5);
	std::vector<std::pair<tchar*, size_t>> vTexts;

	// Short ones sharing blocks, ones near the limit of sharing, and ones larger than a block.
	for (int i = 0; i < 20000; ++i)
	{
		const size_t nChars = (i % 1000 == 0) ? 200000 : (i % 97 == 0) ? 2000 + oRandom() % 200 : 1 + oRandom() % 80;
		tchar* pszText = oStore.NewText(nChars);

		ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(pszText) % sizeof(tchar));
		for (size_t k = 0; k < nChars; ++k)
			pszText[k] = static_cast<tchar>(i + k);
		vTexts.emplace_back(pszText, nChars);
	}

	int nDamaged = 0;

	for (size_t i = 0; i < vTexts.size(); ++i)
		for (size_t k = 0; k < vTexts[i].second; ++k)
			if (vTexts[i].first[k] != static_cast<tchar>(i + k))
				++nDamaged;

	EXPECT_EQ(0, nDamaged);

	oStore.FreeSlot(pSlot);
	EXPECT_TRUE(HeapSound());
}

TEST(RowStoreTest, RowsOfATableLiveInItsStoreThroughEveryWayTheyComeAndGo)
{
	CMDB oDB;
	std::unique_ptr<CTable> pTable(oDB.CreateTable(L"T"));
	pTable->AddColumn(L"n", MDCT_INT, 0, CColumn::NULLABLE);
	pTable->AddColumn(L"t", MDCT_VARSTR, 100000, CColumn::NULLABLE);
	pTable->AddColumn(L"d", MDCT_DOUBLE, 0, 0);

	const std::wstring strLong(50000, L'x');

	for (int i = 0; i < 5000; ++i)
	{
		std::unique_ptr<CRow> pRow(pTable->CreateRow());
		const std::wstring strText = L"text " + std::to_wstring(i);

		(*pRow)[0].SetInt(i);
		// Loaded as a cursor loads it, then, in some rows, set again as a program sets it.
		(*pRow)[1].SetRaw((i % 100 == 0) ? strLong.c_str() : strText.c_str());
		if (i % 3 == 0)
			(*pRow)[1].SetString((L"set " + std::to_wstring(i)).c_str());
		(*pRow)[2].SetDouble(i * 0.5);
		pTable->InsertRow(*pRow.release(), false);
	}

	CRowStore* pStore = pTable->Row(0).SlotStore();

	ASSERT_NE(nullptr, pStore);
	EXPECT_EQ(pStore, pTable->Row(4999).SlotStore());
	EXPECT_EQ(pStore, pTable->NullRow().SlotStore());
	EXPECT_EQ(5001u, pStore->SlotsInUse());

	// A row made directly has its own memory.
	{
		CRow oOwn(*pTable, false);
		std::unique_ptr<CRow> pOwn(new CRow(*pTable, true));

		EXPECT_EQ(nullptr, oOwn.SlotStore());
		EXPECT_EQ(nullptr, pOwn->SlotStore());
		oOwn[1].SetRaw(L"own text");
		(*pOwn)[1].SetRaw(L"own text");
	}

	EXPECT_EQ(L"text 4999", std::wstring(pTable->Row(4999)[1].GetString()));
	EXPECT_EQ(L"set 3", std::wstring(pTable->Row(3)[1].GetString()));
	EXPECT_EQ(strLong, pTable->Row(100)[1].GetString());
	EXPECT_TRUE(HeapSound());

	// Deleted one at a time, a row made and never inserted, the rest at once.
	for (int i = 0; i < 1000; ++i)
		pTable->DeleteRow(0);

	delete pTable->CreateRow();
	EXPECT_EQ(4001u, pStore->SlotsInUse());
	EXPECT_TRUE(HeapSound());

	pTable->Truncate();
	EXPECT_EQ(1u, pStore->SlotsInUse());
	EXPECT_TRUE(HeapSound());

	// Other columns, other rows: they get a store of their size.
	pTable->AddColumn(L"more", MDCT_VARSTR, 100, 0);
	std::unique_ptr<CRow> pRow(pTable->CreateRow());

	(*pRow)[3].SetRaw(L"more text");
	EXPECT_NE(pStore, pRow->SlotStore());
	pTable->InsertRow(*pRow.release(), false);
	EXPECT_EQ(L"more text", std::wstring(pTable->Row(0)[3].GetString()));

	pTable.reset();
	EXPECT_TRUE(HeapSound());
}

namespace
{

// A column of every storage kind, variable strings and pointers between values, so that a value
// written over its neighbour, or a pointer kept in the value block, shows in another column.
void AddEveryKindOfColumn(CTable& oTable)
{
	oTable.AddColumn(L"v1", MDCT_VARSTR, 1000, CColumn::NULLABLE);
	oTable.AddColumn(L"i", MDCT_INT, 0, CColumn::NULLABLE);
	oTable.AddColumn(L"p", MDCT_VOIDPTR, 0, CColumn::NULLABLE);
	oTable.AddColumn(L"c", MDCT_CHAR, 0, 0);
	oTable.AddColumn(L"r", MDCT_ROWPTR, 0, CColumn::NULLABLE);
	oTable.AddColumn(L"f", MDCT_FXDSTR, 3, 0);
	oTable.AddColumn(L"b", MDCT_BOOL, 0, 0);
	oTable.AddColumn(L"v2", MDCT_VARSTR, 1000, 0);
	oTable.AddColumn(L"i64", MDCT_INT64, 0, 0);
	oTable.AddColumn(L"ts", MDCT_TIMESTAMP, 0, 0);
	oTable.AddColumn(L"d", MDCT_DOUBLE, 0, 0);
	oTable.AddColumn(L"dt", MDCT_DATETIME, 0, 0);
	oTable.AddColumn(L"rs", MDCT_ROWSETPTR, 0, CColumn::NULLABLE);
}

// Every field set to a value of its own, distinct for each seed.
void FillEveryKind(CRow& oRow, int nSeed, CRow* pOther, CRowSet* pSet)
{
	oRow[0].SetRaw((L"first \u00e9\u4e2d " + std::to_wstring(nSeed)).c_str());
	oRow[1].SetInt(-nSeed);
	oRow[2].SetPtr(&oRow);
	oRow[3].SetChar(static_cast<tchar>(L'A' + nSeed % 26));
	oRow[4].SetRowPtr(pOther);
	oRow[5].SetString(L"abc");
	oRow[6].SetBool(nSeed % 2 == 1);
	oRow[7].SetString((std::wstring(300, L'z') + std::to_wstring(nSeed)).c_str());
	oRow[8].SetInt64(INT64_C(0x123456789) * nSeed);
	oRow[9].SetTimeStamp(HadrixTest::Stamp(2024, 2, 29, 23, 59, 58, 999999999));
	oRow[10].SetDouble(nSeed + 0.125);
	oRow[11].SetTimeT(static_cast<MDTIME>(4102444800LL + nSeed));
	oRow[12].SetRowSetPtr(pSet);
}

void ExpectEveryKind(const CRow& oRow, int nSeed, CRow* pOther, CRowSet* pSet)
{
	EXPECT_EQ(L"first \u00e9\u4e2d " + std::to_wstring(nSeed), oRow[0].GetString());
	EXPECT_EQ(-nSeed, oRow[1].GetInt());
	EXPECT_EQ(&oRow, oRow[2].GetPtr());
	EXPECT_EQ(static_cast<tchar>(L'A' + nSeed % 26), oRow[3].GetChar());
	EXPECT_EQ(pOther, oRow[4].GetRowPtr());
	EXPECT_EQ(std::wstring(L"abc"), oRow[5].GetString());
	EXPECT_EQ(nSeed % 2 == 1, oRow[6].GetBool());
	EXPECT_EQ(std::wstring(300, L'z') + std::to_wstring(nSeed), oRow[7].GetString());
	EXPECT_EQ(INT64_C(0x123456789) * nSeed, oRow[8].GetInt64());
	EXPECT_EQ(999999999u, oRow[9].GetTimeStamp()->fraction);
	EXPECT_EQ(58, oRow[9].GetTimeStamp()->second);
	EXPECT_EQ(nSeed + 0.125, oRow[10].GetDouble());
	EXPECT_EQ(static_cast<MDTIME>(4102444800LL + nSeed), oRow[11].GetTimeT());
	EXPECT_EQ(pSet, oRow[12].GetRowSetPtr());

	for (int i = 0; i < oRow.ColumnCount(); ++i)
	{
		EXPECT_EQ(&oRow, &oRow[i].Row()) << "column " << i;
		EXPECT_EQ(&oRow.Table().Column(i), &oRow[i].Column()) << "column " << i;
	}
}

} // namespace

TEST(RowStoreTest, EveryKindOfValueKeepsItsOwnPlaceInEveryKindOfRow)
{
	CMDB oDB;
	std::unique_ptr<CTable> pTable(oDB.CreateTable(L"T"));
	CRowSet oSet;

	AddEveryKindOfColumn(*pTable);

	// The stream's value block holds the values only: no pointer of a variable string or of a
	// pointer column.
	int nValueBytes = 0;

	for (int i = 0; i < pTable->ColumnCount(); ++i)
		nValueBytes += pTable->Column(i).AllocSize();

	// Rows in the store, past the first few blocks of slots, each holding the one before.
	CRow* pPrevious = nullptr;

	for (int i = 0; i < 3000; ++i)
	{
		std::unique_ptr<CRow> pRow(pTable->CreateRow());

		FillEveryKind(*pRow, i, pPrevious, &oSet);
		pPrevious = pRow.get();
		pTable->InsertRow(*pRow.release(), false);
	}

	for (int i = 0; i < 3000; ++i)
	{
		const CRow& oRow = pTable->Row(i);

		ASSERT_NE(nullptr, oRow.SlotStore());
		EXPECT_EQ(nValueBytes, oRow.ValueBlockSize());
		ExpectEveryKind(oRow, i, (i == 0) ? nullptr : &pTable->Row(i - 1), &oSet);
	}

	// Rows of their own memory, on the heap and on the stack.
	std::unique_ptr<CRow> pOwn(new CRow(*pTable, false));
	CRow oOnStack(*pTable, false);

	FillEveryKind(*pOwn, 7, &pTable->Row(5), &oSet);
	FillEveryKind(oOnStack, 8, pOwn.get(), nullptr);
	ExpectEveryKind(*pOwn, 7, &pTable->Row(5), &oSet);
	ExpectEveryKind(oOnStack, 8, pOwn.get(), nullptr);
	EXPECT_EQ(nValueBytes, pOwn->ValueBlockSize());

	// The null row, in the store as well: every field null and its own.
	const CRow& oNull = pTable->NullRow();

	EXPECT_NE(nullptr, oNull.SlotStore());

	for (int i = 0; i < oNull.ColumnCount(); ++i)
	{
		EXPECT_TRUE(oNull[i].IsNull()) << "column " << i;
		EXPECT_EQ(&oNull, &oNull[i].Row()) << "column " << i;
	}

	pOwn.reset();
	pTable.reset();
	EXPECT_TRUE(HeapSound());
}
