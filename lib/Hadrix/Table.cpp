/*
 * Keeps rows in memory under a set of typed columns, with optional unique indexes, foreign keys
 * and an identity counter, and moves them to and from a binary stream. Columns and indexes change
 * only while the table is empty, because rows are laid out for the columns they were made with. A
 * row is made by CreateRow(), filled by the caller and handed to InsertRow(), which runs the
 * hooks, numbers it, checks it, enters it in the indexes and takes ownership. Read() is a second
 * way in, with its own tests of the data. Row statuses and three counters record what has changed
 * since the last reset.
 */
#include <Hadrix/Table.hpp>
#include <Hadrix/ArrayGrowth.hpp>
#include <Hadrix/IntMapIndex.hpp>
#include <Hadrix/StrMapIndex.hpp>
#include <Hadrix/Where.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/Stream.hpp>
#include <Tarvix/StreamException.hpp>
#include <memory>
#include <typeinfo>

namespace
{

//! The value of a field for a notification: strings are lent, not copied.
CValue NotifyValue(const CField& oField)
{
	// The text still belongs to the field, so the value may be used only while the field is
	// unchanged; the callers here use it within a single call.
	if (!oField.IsNull() && (oField.Column().StgType() == MDST_STRING))
		return CValue::Borrowed(oField.GetString());

	return oField.GetValue();
}

const tchar* Text(const CString& str)
{
	return static_cast<const tchar*>(str);
}

//! Reads from another stream, never past the bytes it holds: a read beyond them raises
//! CStreamException instead of returning short or garbage data.
class CBoundedInput : public Tarvix::IInputStream
{
public:
	// Finds how many bytes are left by seeking to the end and back: at position 100 of 350 bytes,
	// 250 remain.
	CBoundedInput(Tarvix::IInputStream& rStream, const CString& strTable)
		: m_rStream(rStream), m_strTable(strTable), m_bBounded(false), m_nRemaining(0)
	{
		try
		{
			const int64_t nPos = rStream.Seek(0, FILE_CURRENT);
			const int64_t nEnd = rStream.Seek(0, FILE_END);

			rStream.Seek(nPos, FILE_BEGIN);

			if (nEnd >= nPos)
			{
				m_nRemaining = nEnd - nPos;
				m_bBounded = true;
			}
		}
		catch (const CStreamException&)
		{
			// A stream that cannot seek is read as it comes; its own errors stop a short read.
		}
	}

	bool Bounded() const			{ return m_bBounded; }
	int64_t Remaining() const		{ return m_nRemaining; }

	[[noreturn]] void ThrowIncomplete() const
	{
		throw CStreamException(Core::Fmt(L"The table data for '%s' is incomplete: the stream ends "
										 L"before the table does.", Text(m_strTable)));
	}

	void Read(void* pBuffer, size_t nBytes) override
	{
		if (m_bBounded)
		{
			// The remaining count cannot go below zero, since each read is compared with it before
			// it is reduced; comparing unsigned also keeps a huge nBytes from turning negative.
			if (static_cast<uint64_t>(nBytes) > static_cast<uint64_t>(m_nRemaining))
				ThrowIncomplete();

			m_nRemaining -= static_cast<int64_t>(nBytes);
		}

		m_rStream.Read(pBuffer, nBytes);
	}

	bool IsEOF() override							{ return m_rStream.IsEOF(); }
	int Format() const override						{ return m_rStream.Format(); }
	void SetFormat(int nFormat) override			{ m_rStream.SetFormat(nFormat); }
	int Version() const override					{ return m_rStream.Version(); }
	void SetVersion(int nVersion) override			{ m_rStream.SetVersion(nVersion); }
	// Moving the position would put the remaining count out of step with the stream, so a seek is
	// refused.
	int64_t Seek(int64_t, unsigned) override		{ ASSERT(false); ThrowIncomplete(); }
	[[noreturn]] void ThrowError(int nError, DWORD nOSError) override
	{
		m_rStream.ThrowError(nError, nOSError);
		ThrowIncomplete();		// not reached: the stream raises its own exception
	}

private:
	Tarvix::IInputStream&	m_rStream;
	// A reference to the caller's string, as is the stream above: both must outlive this object.
	const CString&			m_strTable;
	bool					m_bBounded;
	// Has a meaning only when m_bBounded is true; otherwise it stays 0 and is not compared.
	int64_t					m_nRemaining;
};

[[noreturn]] void ThrowDamaged(const CTable& oTable, const tstring& strWhat)
{
	throw CStreamException(Core::Fmt(L"The table data for '%s' is damaged: %s.", Text(oTable.Name()),
									 strWhat.c_str()));
}

} // namespace

CTable::CTable(CMDB& oDB, const tchar* pszName, int nFlags)
	: m_oDB(oDB)
	, m_strName((pszName != nullptr) ? pszName : L"")
	, m_nFlags(nFlags)
	, m_nInserted(0)
	, m_nUpdated(0)
	, m_nDeleted(0)
	, m_nIdentCol(-1)
	, m_nIdentVal(0)
	, m_pNullRow(nullptr)
	, m_oLayout{ {}, 0, 0, 0, nullptr, false, false }
{
	ASSERT(pszName != nullptr);
}

// The null row and the rows live in slots of the row stores, which are members of the table, so
// they are deleted here while those stores still exist.
CTable::~CTable()
{
	delete m_pNullRow;
	m_pNullRow = nullptr;
	m_vRows.DeleteAll();
}

////////////////////////////////////////////////////////////////////////////////
// Columns and indexes.

int CTable::ColumnCount() const
{
	return m_vColumns.Count();
}

CColumn& CTable::Column(int nColumn) const
{
	ASSERT((nColumn >= 0) && (nColumn < m_vColumns.Count()));

	return *m_vColumns[nColumn];
}

int CTable::AddColumn(const tchar* pszName, CTable& oFKTable, int nFKColumn, int nFlags)
{
	ASSERT(RowCount() == 0);
	ASSERT(ColumnCount() < 65535);
	ASSERT(pszName != nullptr);
	ASSERT(FindColumn(pszName) == -1);
	ASSERT((nFlags & CColumn::FOREIGN_KEY) != 0);

	const CColumn& oFKColumn = oFKTable.Column(nFKColumn);

	// Foreign values are looked up through SelectRow() on the referenced column, which needs its
	// unique index.
	ASSERT(oFKColumn.Unique() && (oFKColumn.Index() != nullptr));

	if (Transient())
		nFlags |= CColumn::TRANSIENT;
	if (ReadOnly())
		nFlags |= CColumn::READ_ONLY;

	// The null row has the old columns: it is made again on request.
	delete m_pNullRow;
	m_pNullRow = nullptr;

	const int nColumn = m_vColumns.Add(new CColumn(*this, pszName, &oFKTable, nFKColumn, oFKColumn, nFlags));

	ColumnsChanged();

	if ((nFlags & CColumn::UNIQUE) != 0)
		AddIndex(nColumn);

	return nColumn;
}

int CTable::AddColumn(const tchar* pszName, COLTYPE eColType, int nLength, int nFlags)
{
	ASSERT(RowCount() == 0);
	// A field keeps its column's position in 16 bits (ODBC results have at most 32,767 columns).
	ASSERT(ColumnCount() < 65535);
	ASSERT(pszName != nullptr);
	ASSERT((eColType != MDCT_IDENTITY) || (m_nIdentCol == -1));

	// Replaces the caller's flags instead of adding to them, so an identity column gets its index
	// below whatever was passed.
	if (eColType == MDCT_IDENTITY)
		nFlags = CColumn::UNIQUE | CColumn::PRIMARY_KEY | CColumn::READ_ONLY;

	// Only the two string types keep the caller's length: an MDCT_INT column given 20 ends up with
	// 0.
	if (eColType == MDCT_CHAR)
		nLength = 1;
	else if ((eColType != MDCT_FXDSTR) && (eColType != MDCT_VARSTR))
		nLength = 0;

	// A length beyond what a row can hold is a programming error; it is kept in range so that
	// no size computed from it overflows.
	ASSERT((nLength >= 0) && (nLength <= CColumn::MAX_LENGTH));

	if (nLength < 0)
		nLength = 0;
	else if (nLength > CColumn::MAX_LENGTH)
		nLength = CColumn::MAX_LENGTH;

	if (Transient())
		nFlags |= CColumn::TRANSIENT;
	if (ReadOnly())
		nFlags |= CColumn::READ_ONLY;

	delete m_pNullRow;
	m_pNullRow = nullptr;

	const int nAllocSize = CColumn::DefaultAllocSize(eColType, nLength);
	const int nColumn = m_vColumns.Add(new CColumn(*this, pszName, eColType, nLength, nAllocSize, nFlags));

	ColumnsChanged();

	if (eColType == MDCT_IDENTITY)
		m_nIdentCol = nColumn;

	// Comes after the column is in the list, because AddIndex() finds it by position. A unique
	// column must have an integer, identity or string type to get an index.
	if ((nFlags & CColumn::UNIQUE) != 0)
		AddIndex(nColumn);

	return nColumn;
}

void CTable::DropColumn(int nColumn)
{
	ASSERT(RowCount() == 0);
	ASSERT((nColumn >= 0) && (nColumn < ColumnCount()));

	delete m_pNullRow;
	m_pNullRow = nullptr;

	// Keeps the identity position on the same column: with the identity at 3, dropping column 1
	// makes it 2, while dropping column 5 leaves it. Without an identity (-1) neither branch
	// applies.
	if (nColumn == m_nIdentCol)
		m_nIdentCol = -1;
	else if (nColumn < m_nIdentCol)
		--m_nIdentCol;

	delete m_vColumns[nColumn];
	m_vColumns.Delete(nColumn);
	ColumnsChanged();

	// The indexes of the columns after it know their column by position: make them again.
	for (int i = nColumn; i < ColumnCount(); ++i)
	{
		if (Column(i).Index() != nullptr)
		{
			// AddIndex() expects a column without an index, so the old one is taken off first. The
			// table has no rows, so the new index has nothing to catch up on.
			Column(i).SetIndex(nullptr);
			AddIndex(i);
		}
	}
}

void CTable::DropAllColumns()
{
	ASSERT(RowCount() == 0);

	delete m_pNullRow;
	m_pNullRow = nullptr;

	m_vColumns.DeleteAll();
	m_nIdentCol = -1;
}

int CTable::FindColumn(const tchar* pszName) const
{
	ASSERT(pszName != nullptr);

	return m_vColumns.Find(pszName);
}

void CTable::AddIndex(int nColumn)
{
	// The new index starts empty and is not filled from existing rows; with rows present it would
	// miss them.
	ASSERT(RowCount() == 0);

	CColumn& oColumn = Column(nColumn);

	ASSERT(oColumn.Index() == nullptr);
	ASSERT(oColumn.Unique());

	switch (oColumn.ColType())
	{
		case MDCT_INT:
		case MDCT_IDENTITY:
			oColumn.SetIndex(new CIntMapIndex(*this, nColumn));
			break;

		case MDCT_FXDSTR:
		case MDCT_VARSTR:
			oColumn.SetIndex(new CStrMapIndex(*this, nColumn));
			break;

		default:
			// Only unique integer and string columns can be indexed.
			ASSERT(false);
			break;
	}

}

void CTable::DropIndex(int nColumn)
{
	// The identity column keeps its index for as long as it exists.
	ASSERT(nColumn != m_nIdentCol);

	Column(nColumn).SetIndex(nullptr);
}

////////////////////////////////////////////////////////////////////////////////
// Rows.

int CTable::RowCount() const
{
	return m_vRows.Count();
}

const CRow& CTable::Row(int nRow) const
{
	ASSERT((nRow >= 0) && (nRow < m_vRows.Count()));

	return *m_vRows[nRow];
}

CRow& CTable::Row(int nRow)
{
	ASSERT((nRow >= 0) && (nRow < m_vRows.Count()));

	return *m_vRows[nRow];
}

CRow* CTable::CreateRow()
{
	return CRow::Create(*this, false);
}

// Works out once, for the current columns, where each field's value lies in a row, and keeps the
// result until the columns change. The entries hold column addresses, so a layout must not be used
// after one of its columns is deleted.
CTable::RowLayout& CTable::Layout()
{
	RowLayout& rLayout = m_oLayout;

	// A table of a class of its own may change its columns in other ways than this class's.
	if ( rLayout.m_bValid && (rLayout.m_vFields.size() == static_cast<size_t>(ColumnCount())) )
		return rLayout;

	rLayout.m_vFields.clear();
	rLayout.m_bIndexed    = false;
	rLayout.m_nBlockBytes = CRow::BlockBytes(*this);
	rLayout.m_nValueBytes = CRow::ValueBytes(*this, rLayout.m_nBlockBytes);
	rLayout.m_nSlotBytes  = CRow::SlotBytes(ColumnCount(), rLayout.m_nValueBytes);
	// The slot size may have changed with the columns, so a store chosen for the earlier layout no
	// longer applies.
	rLayout.m_pStore      = nullptr;

	// Two offsets advance side by side: plain values are packed from 0 in column order, while
	// variable strings and pointers take pointer slots in an area after the value block. For a
	// 4-byte column, a variable string and an 8-byte column, the offsets are 0, the start of the
	// pointer area, and 4.
	int nOffset = 0;
	int nPointer = static_cast<int>(CRow::PointerArea(rLayout.m_nBlockBytes));

	for (int i = 0; i < ColumnCount(); ++i)
	{
		CColumn& oColumn = Column(i);
		const bool bPointer = (oColumn.ColType() == MDCT_VARSTR) || (oColumn.StgType() == MDST_POINTER);

		rLayout.m_vFields.push_back({ &oColumn, bPointer ? nPointer : nOffset });
		rLayout.m_bIndexed = rLayout.m_bIndexed || (oColumn.Index() != nullptr);

		if (bPointer)
			nPointer += static_cast<int>(sizeof(void*));
		else
			nOffset += oColumn.AllocSize();
	}

	rLayout.m_bValid = true;
	return rLayout;
}

// Keeps one store per slot size. A store for an earlier size stays in the list, since rows made
// before a column change may still occupy its slots, and it serves again if that size returns.
CRowStore& CTable::RowStore(size_t nSlotSize)
{
	for (const std::unique_ptr<CRowStore>& pStore : m_vRowStores)
		if (pStore->SlotSize() == nSlotSize)
			return *pStore;

	// Room is made before the store is created, so adding it cannot fail and leave the new store
	// without an owner.
	m_vRowStores.reserve(m_vRowStores.size() + 1);
	m_vRowStores.emplace_back(new CRowStore(nSlotSize));
	return *m_vRowStores.back();
}

// Takes ownership of the row once it is appended and returns its position. If a step before that
// throws, the row still belongs to the caller, though an identity number already drawn is not
// given back.
int CTable::InsertRow(CRow& oRow, bool bNew)
{
	ASSERT(&oRow.Table() == this);
	ASSERT(!oRow.InTable());
	ASSERT(oRow.ColumnCount() == ColumnCount());

	// Runs ahead of the numbering and the checks, so values that the hook fills in are checked and
	// indexed too.
	OnBeforeInsert(oRow);

	// Overwrites whatever identity the row carried, also when bNew is false. The counter holds the
	// last number given: from 0, the first row gets 1.
	if (m_nIdentCol != -1)
		oRow[m_nIdentCol].SetInt(++m_nIdentVal);

	CheckRow(oRow, false);
	ASSERT(CheckIndexes());

	// Counts the columns whose index step is complete, so the handler undoes exactly those: if the
	// index of column 2 throws, only columns 0 and 1 are visited. If the append throws, all of
	// them are.
	int nAdded = 0;
	// Without an index nothing is added to one.
	const int nIndexed = Layout().m_bIndexed ? ColumnCount() : 0;

	try
	{
		for (; nAdded < nIndexed; ++nAdded)
		{
			CIndex* pIndex = Column(nAdded).Index();

			if (pIndex != nullptr)
				pIndex->AddRow(oRow);
		}

		Hadrix::AppendGrowing(m_vRows, &oRow);
	}
	catch (...)
	{
		for (int i = 0; i < nAdded; ++i)
		{
			CIndex* pIndex = Column(i).Index();

			if (pIndex != nullptr)
				pIndex->RemoveRow(oRow);
		}
		throw;
	}

	if (bNew)
	{
		// The status is set only after the row is in the list and the indexes; until then
		// InTable() is false.
		oRow.SetStatus(CRow::INSERTED);
		++m_nInserted;
	}
	else
	{
		oRow.SetStatus(CRow::CLEAN);
	}

	// Taken before the hook runs, because a hook that inserts further rows would move the end of
	// the list.
	const int nRow = m_vRows.Count() - 1;

	OnAfterInsert(oRow);

	return nRow;
}

void CTable::DeleteRow(CRow& oRow)
{
	// Searches the list by address, so the cost grows with the number of rows; a row that is not
	// in this table is left alone.
	for (int i = 0; i < m_vRows.Count(); ++i)
	{
		if (m_vRows[i] == &oRow)
		{
			DeleteRow(i);
			return;
		}
	}
}

void CTable::DeleteRow(int nRow)
{
	ASSERT((nRow >= 0) && (nRow < m_vRows.Count()));

	CRow* pRow = m_vRows[nRow];

	// The hook sees the row while it is still in the list and in the indexes.
	OnBeforeDelete(*pRow);

	for (int i = 0; i < ColumnCount(); ++i)
	{
		CIndex* pIndex = Column(i).Index();

		if (pIndex != nullptr)
			pIndex->RemoveRow(*pRow);
	}

	// Later rows move down by one, so positions above nRow held by a caller now name the next row.
	m_vRows.Delete(nRow);
	++m_nDeleted;

	// Out of the table now: the after-delete hook sees a row that is no longer in it.
	std::unique_ptr<CRow> pDeleted(pRow);

	pRow->SetStatus(0);

	// The row is destroyed when this function ends, even if the hook throws, so the hook must not
	// keep a reference to it.
	OnAfterDelete(*pRow);
}

void CTable::DeleteRows(const CResultSet& oRS)
{
	// Each row is searched for from the start of the table. Afterwards the result set still refers
	// to the deleted rows and must not be used to reach them.
	for (int i = 0; i < oRS.Count(); ++i)
		DeleteRow(oRS.Row(i));
}

void CTable::Truncate()
{
	if (RowCount() > 0)
		DeleteAllRows();
}

void CTable::DeleteAllRows()
{
	// Unlike DeleteRow(), this calls no delete hooks and leaves the deleted counter as it is.
	m_vRows.DeleteAll();
	TruncateIndexes();
}

// Appends copies of the other table's rows to those already here, matching columns by position.
// The copies count as newly inserted and, with an identity column, get new numbers from this
// table's counter.
void CTable::CopyTable(const CTable& oTable)
{
	ASSERT(oTable.ColumnCount() == ColumnCount());

	const int nColumns = (ColumnCount() < oTable.ColumnCount()) ? ColumnCount() : oTable.ColumnCount();

	for (int r = 0; r < oTable.RowCount(); ++r)
	{
		const CRow& oSource = oTable.Row(r);
		std::unique_ptr<CRow> pRow(CreateRow());

		for (int c = 0; c < nColumns; ++c)
		{
			CField& oField = (*pRow)[c];
			const CField& oFrom = oSource[c];

			// Timestamps and pointers are copied by their own setters.
			if (!oFrom.IsNull() && (oFrom.Column().StgType() == MDST_TIMESTAMP))
				oField.SetTimeStamp(*oFrom.GetTimeStamp());
			else if (!oFrom.IsNull() && (oFrom.Column().StgType() == MDST_POINTER))
				oField.SetPtr(oFrom.GetValue().GetPtr());
			else if (oFrom.IsNull() && (oFrom.Column().StgType() >= MDST_TIMESTAMP))
				oField.SetNull();
			else
				oField.SetField(oFrom);
		}

		InsertRow(*pRow, true);
		// The pointer lets go only after InsertRow() has taken the row; an earlier exception
		// deletes the unfinished copy.
		pRow.release();
	}
}

CRow& CTable::NullRow()
{
	// Made on first use and kept until the columns change, so a reference to it must not be held
	// across AddColumn() or a drop.
	if (m_pNullRow == nullptr)
		m_pNullRow = CRow::Create(*this, true);

	return *m_pNullRow;
}

bool CTable::IsNullRow(const CRow& oRow) const
{
	// Compares addresses, not contents: a row whose fields are all null is not the null row, and
	// before the first NullRow() call the answer is false for every row.
	return &oRow == m_pNullRow;
}

////////////////////////////////////////////////////////////////////////////////
// Selection.

CResultSet CTable::SelectAll() const
{
	return CResultSet(*this, m_vRows);
}

CRow* CTable::SelectRow(int nColumn, const CValue& oValue) const
{
	ASSERT(!oValue.IsNull());

	const CColumn& oColumn = Column(nColumn);

	ASSERT(oColumn.Unique() && (oColumn.Index() != nullptr));

	// The cast relies on AddIndex(), which gives indexes to unique columns only.
	const CUniqIndex* pIndex = static_cast<const CUniqIndex*>(oColumn.Index());

	if ((pIndex == nullptr) || oValue.IsNull())
		return nullptr;

	return pIndex->FindRow(oValue);
}

CResultSet CTable::Select(const CWhere& oWhere) const
{
	CResultSet oRS(*this);

	// Tests every row without using an index, and the result follows the order of the table. It
	// refers to the table's own rows, so it is valid only while they exist.
	for (int i = 0; i < m_vRows.Count(); ++i)
	{
		if (oWhere.Accept(*m_vRows[i]))
			Hadrix::AppendGrowing(oRS, m_vRows[i]);
	}

	return oRS;
}

bool CTable::Exists(const CWhere& oWhere) const
{
	for (int i = 0; i < m_vRows.Count(); ++i)
	{
		if (oWhere.Accept(*m_vRows[i]))
			return true;
	}

	return false;
}

////////////////////////////////////////////////////////////////////////////////
// Modification state.

void CTable::SetModified(bool bModified)
{
	if (bModified)
	{
		// Marks the table as a whole without touching any row's status, so the counters tell
		// whether something changed and are not exact row counts.
		++m_nInserted;
		++m_nUpdated;
		++m_nDeleted;
	}
	else
	{
		ResetModified();
	}
}

bool CTable::Modified() const
{
	// Such tables report no changes even when their counters are not zero.
	if (Transient() || ReadOnly())
		return false;

	return (m_nInserted != 0) || (m_nUpdated != 0) || (m_nDeleted != 0);
}

void CTable::ResetModified()
{
	for (int i = 0; i < m_vRows.Count(); ++i)
	{
		m_vRows[i]->SetStatus(CRow::CLEAN);
		m_vRows[i]->ClearModified();
	}

	m_nInserted = 0;
	m_nUpdated = 0;
	m_nDeleted = 0;
}

////////////////////////////////////////////////////////////////////////////////
// The table stream format.

void CTable::Write(Tarvix::IOutputStream& rStream)
{
	// Read() stops at the same test, so a transient table takes up no bytes on either side.
	if (Transient())
		return;

	const int32_t nColumns = ColumnCount();
	const int32_t nRows = RowCount();

	// The order is column count, row count, rows, identity counter, with 32-bit numbers; Read()
	// depends on exactly this sequence.
	rStream.Write(&nColumns, sizeof(nColumns));
	rStream.Write(&nRows, sizeof(nRows));

	for (int i = 0; i < nRows; ++i)
		m_vRows[i]->Write(rStream);

	const int32_t nIdentVal = m_nIdentVal;

	rStream.Write(&nIdentVal, sizeof(nIdentVal));

	// Once written, the rows are clean and the counters zero, which is why this method is not
	// const.
	ResetModified();
}

void CTable::Read(Tarvix::IInputStream& rStream)
{
	// The old rows go before anything is read, so a failed read does not bring them back.
	DeleteAllRows();

	if (Transient())
		return;

	try
	{
		CBoundedInput oInput(rStream, m_strName);
		int32_t nColumns = 0;
		int32_t nRows = 0;

		oInput.Read(&nColumns, sizeof(nColumns));

		if (nColumns != ColumnCount())
		{
			throw CStreamException(Core::Fmt(L"The table data for '%s' does not match the table: it "
											 L"holds %d columns where the table has %d.",
											 Text(m_strName), nColumns, ColumnCount()));
		}

		oInput.Read(&nRows, sizeof(nRows));

		// The least a row takes: its null marks, its value block and an empty text per variable
		// string; with the identity counter at the end, the rows must fit the bytes left.
		int64_t nMinRowBytes = ColumnCount();

		for (int i = 0; i < ColumnCount(); ++i)
		{
			nMinRowBytes += Column(i).AllocSize();

			if (Column(i).ColType() == MDCT_VARSTR)
				nMinRowBytes += sizeof(int32_t) + sizeof(tchar);
		}

		// A table without columns has rows of no bytes, so the size test below could not limit
		// their number; any such claim above zero is rejected.
		if ((nRows < 0) || ((nRows > 0) && (nMinRowBytes == 0)))
			ThrowDamaged(*this, Core::Fmt(L"it claims %d rows", nRows));

		// Two 4-byte columns need 2 null marks and 8 value bytes, 10 per row, so a claim of 1000
		// rows needs at least 10,004 bytes with the counter. Testing this first keeps a false
		// count from reserving memory for rows that cannot follow.
		if (oInput.Bounded()
			&& ((static_cast<int64_t>(nRows) * nMinRowBytes + 4) > oInput.Remaining()))
		{
			throw CStreamException(Core::Fmt(L"The table data for '%s' is incomplete: it claims %d rows "
											 L"but the stream holds too few bytes for them.",
											 Text(m_strName), nRows));
		}

		const int nReserve = (nRows < CUniqIndex::MAX_RESERVE) ? nRows : CUniqIndex::MAX_RESERVE;
		// Starting at 0 means that a negative identity counter is also rejected in a table with an
		// identity column.
		int nMaxIdent = 0;

		for (int i = 0; i < ColumnCount(); ++i)
		{
			if (Column(i).Index() != nullptr)
				Column(i).Index()->Reserve(nReserve);
		}

		// A stream that cannot tell its size may claim rows it does not hold: the rows then grow
		// as they come, and the stream's own error ends a short read.
		m_vRows.Reserve(oInput.Bounded() ? nRows : nReserve);

		for (int r = 0; r < nRows; ++r)
		{
			// Owns the row until it is in the list, so an exception from reading or checking
			// deletes it.
			std::unique_ptr<CRow> pRow(CRow::Create(*this, false));

			pRow->Read(oInput);
			pRow->SetStatus(CRow::CLEAN);

			// Data from outside must satisfy what the table asserts of its own rows.
			for (int c = 0; c < ColumnCount(); ++c)
			{
				const CColumn& oColumn = Column(c);
				const CField& oField = (*pRow)[c];

				if (oField.IsNull())
					continue;

				if (oColumn.Index() != nullptr)
				{
					const CUniqIndex* pIndex = static_cast<const CUniqIndex*>(oColumn.Index());

					// The row is not in the index yet, so any hit is another row with the same
					// value.
					if (pIndex->FindRow(NotifyValue(oField)) != nullptr)
						ThrowDamaged(*this, Core::Fmt(L"the unique column '%s' holds a value twice",
													  Text(oColumn.Name())));
				}

				// The referenced table must already be loaded; a column that refers to its own
				// table can only find rows read earlier.
				if (oColumn.ForeignKey()
					&& (oColumn.FKTable()->SelectRow(oColumn.FKColumn(), NotifyValue(oField)) == nullptr))
				{
					ThrowDamaged(*this, Core::Fmt(L"a value of column '%s' is missing from table '%s'",
												  Text(oColumn.Name()), Text(oColumn.FKTable()->Name())));
				}

				if ((c == m_nIdentCol) && (oField.GetInt() > nMaxIdent))
					nMaxIdent = oField.GetInt();
			}

			CheckRow(*pRow, false);

			Hadrix::AppendGrowing(m_vRows, pRow.get());
			// Given up only after the append succeeded. From here the list owns the row, and the
			// handler's DeleteAllRows() removes it if an index throws.
			CRow& oRow = *pRow.release();

			for (int c = 0; c < ColumnCount(); ++c)
			{
				if (Column(c).Index() != nullptr)
					Column(c).Index()->AddRow(oRow);
			}
		}

		ASSERT(CheckIndexes());

		int32_t nIdentVal = 0;

		oInput.Read(&nIdentVal, sizeof(nIdentVal));

		// The next insert takes the counter plus one, so a counter of 5 beside a row numbered 8
		// would hand out 8 again on the third insert.
		if ((m_nIdentCol != -1) && (nIdentVal < nMaxIdent))
			ThrowDamaged(*this, Core::Fmt(L"the identity counter %d is below the identity %d of a row",
										  nIdentVal, nMaxIdent));

		// Set only after all tests have passed, so a failed read leaves the previous counter in
		// place.
		m_nIdentVal = nIdentVal;
		m_nInserted = 0;
		m_nUpdated = 0;
		m_nDeleted = 0;
	}
	catch (...)
	{
		// Whatever was read is dropped: the table is left empty and usable.
		DeleteAllRows();
		m_nInserted = 0;
		m_nUpdated = 0;
		m_nDeleted = 0;
		throw;
	}
}

void CTable::Dump(Tarvix::IOutputStream& rStream) const
{
	SelectAll().Dump(rStream);
}

////////////////////////////////////////////////////////////////////////////////
// Hooks.

void CTable::OnBeforeInsert(CRow& /*oRow*/)
{
}

void CTable::OnAfterInsert(CRow& /*oRow*/)
{
}

void CTable::OnBeforeDelete(CRow& /*oRow*/)
{
}

void CTable::OnAfterDelete(CRow& /*oRow*/)
{
}

// Called from CheckRow() for each field, nulls included, when the table is of a derived class. The
// text in the new value may be lent, so an override that keeps it must copy it.
void CTable::OnFieldChanging(CRow& /*oRow*/, int /*nColumn*/, const CValue& /*oNewValue*/, bool /*bUpdate*/)
{
}

////////////////////////////////////////////////////////////////////////////////
// Helpers.

CString CTable::ColumnList() const
{
	tstring str;

	for (int i = 0; i < ColumnCount(); ++i)
	{
		const CColumn& oColumn = Column(i);

		if (oColumn.Transient())
			continue;

		// Tests the text and not the position, so a skipped first column leaves no leading comma:
		// with columns A (transient), B and C the result is "B,C".
		if (!str.empty())
			str += L',';

		str += Text(oColumn.Name());
	}

	return CString(str.c_str());
}

void CTable::TruncateIndexes()
{
	for (int i = 0; i < ColumnCount(); ++i)
	{
		CIndex* pIndex = Column(i).Index();

		if (pIndex != nullptr)
			pIndex->Truncate();
	}
}

bool CTable::CheckIndexes() const
{
	for (int i = 0; i < ColumnCount(); ++i)
	{
		const CIndex* pIndex = Column(i).Index();

		// Compares counts only: an index with the right number of wrong entries passes. It holds
		// only between changes, not while a row is in some of the indexes.
		if ((pIndex != nullptr) && (pIndex->RowCount() != RowCount()))
			return false;
	}

	return true;
}

void CTable::CheckRow(CRow& oRow, bool bUpdate)
{
	// The hook of this very class is empty: a table of it is not told the values (a timestamp's
	// takes the run time's mktime, for every row a query loads).
	const bool bHook = (typeid(*this) != typeid(CTable));
	const int nColumns = ColumnCount();

	for (int i = 0; i < nColumns; ++i)
	{
		const CField& oField = oRow[i];

		ASSERT(!(oField.IsNull() && !Column(i).Nullable()));

		// The hook gets the value before the foreign key check, and bUpdate passes through
		// unchanged; both callers here pass false.
		if (bHook)
			OnFieldChanging(oRow, i, NotifyValue(oField), bUpdate);

		ASSERT(oField.IsNull() || !Column(i).ForeignKey()
			|| (Column(i).FKTable()->SelectRow(Column(i).FKColumn(), NotifyValue(oField)) != nullptr));
	}
}
