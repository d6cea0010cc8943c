#include <Hadrix/Row.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/RowStore.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/Stream.hpp>
#include <Tarvix/StreamException.hpp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

namespace
{

// The fields of a row lie in one array preceded by the row object in a slot of a row store, else
// by a word holding the row's address (CField::Row() finds the row so), and followed by the value
// block. The values are laid out in column order at multiples of 4 bytes; after them, aligned,
// a pointer for each variable string and pointer column.
const size_t ROW_WORD = sizeof(CRow*);
// A slot of a row store: the word naming the store, the row object, the fields and the value block.
const size_t OBJECT_OFFSET = sizeof(void*);
const size_t FIELDS_OFFSET = OBJECT_OFFSET + sizeof(CRow);
// A row made with new: its heap block starts with room for the word naming its store (none),
// keeping the row aligned.
const size_t HEAP_HEADER = 8;

static_assert(HEAP_HEADER >= sizeof(void*), "the word fits before a heap row");
static_assert(sizeof(CRow) == CField::ROW_OBJECT_BYTES, "a row object takes three words and its packed sizes");
static_assert((sizeof(CRow) % sizeof(void*)) == 0, "the fields after a row object are aligned");
static_assert((sizeof(CField) % sizeof(void*)) == 0, "the value block after the fields is aligned");

[[noreturn]] void ThrowDamaged(const CTable& oTable, const CColumn& oColumn, const tchar* pszWhat)
{
	throw CStreamException(Core::Fmt(L"The table data for '%s' is damaged: %s (column '%s').",
									 static_cast<const tchar*>(oTable.Name()), pszWhat,
									 static_cast<const tchar*>(oColumn.Name())));
}

CRowStore*& StoreWord(void* pRow)
{
	return *reinterpret_cast<CRowStore**>(static_cast<unsigned char*>(pRow) - sizeof(void*));
}

} // namespace

size_t CRow::FieldBytes(int nColumns)
{
	return static_cast<size_t>(nColumns) * sizeof(CField);
}

namespace
{

bool HeldByPointer(const CColumn& oColumn)
{
	return (oColumn.ColType() == MDCT_VARSTR) || (oColumn.StgType() == MDST_POINTER);
}

size_t PointerColumns(const CTable& oTable)
{
	size_t nPointers = 0;

	for (int i = 0; i < oTable.ColumnCount(); ++i)
		nPointers += HeldByPointer(oTable.Column(i)) ? 1 : 0;

	return nPointers;
}

} // namespace

size_t CRow::BlockBytes(const CTable& oTable)
{
	int64_t nBlockSize = 0;

	for (int i = 0; i < oTable.ColumnCount(); ++i)
		nBlockSize += oTable.Column(i).AllocSize();

	// Columns whose sizes add up beyond what a 32-bit process can allocate, or beyond the
	// distance a field keeps to its value.
	const int64_t nPointerBytes = static_cast<int64_t>((PointerColumns(oTable) + 1) * sizeof(void*));

	if (nBlockSize + nPointerBytes + static_cast<int64_t>(FieldBytes(oTable.ColumnCount()) + FIELDS_OFFSET) > INT32_MAX)
		throw std::bad_alloc();

	return static_cast<size_t>(nBlockSize);
}

size_t CRow::PointerArea(size_t nBlockBytes)
{
	return (nBlockBytes + sizeof(void*) - 1) & ~(sizeof(void*) - 1);
}

size_t CRow::ValueBytes(const CTable& oTable, size_t nBlockBytes)
{
	const size_t nPointers = PointerColumns(oTable);

	return (nPointers == 0) ? nBlockBytes : PointerArea(nBlockBytes) + nPointers * sizeof(void*);
}

CRow::CRow(CTable& oTable, bool bNull)
	: m_oTable(oTable)
	, m_pFields(nullptr)
	, m_nBlockSize(0)
	, m_nColumns(static_cast<uint16_t>(oTable.ColumnCount()))
	, m_nStatus(0)
{
	if (m_nColumns == 0)
		return;

	const CTable::RowLayout& rLayout = oTable.Layout();
	const size_t nFieldBytes = FieldBytes(m_nColumns);

	// One zeroed allocation: the row's word, the fields, then the value block and its pointers.
	unsigned char* pAlloc = static_cast<unsigned char*>(calloc(1, ROW_WORD + nFieldBytes + rLayout.m_nValueBytes));

	if (pAlloc == nullptr)
		throw std::bad_alloc();

	m_pFields = reinterpret_cast<CField*>(pAlloc + ROW_WORD);
	m_nBlockSize = static_cast<int>(rLayout.m_nBlockBytes);

	ConstructFields(bNull);
}

CRow::CRow(CTable& oTable, bool bNull, unsigned char* pFields, size_t nBlockBytes)
	: m_oTable(oTable)
	, m_pFields(reinterpret_cast<CField*>(pFields))
	, m_nBlockSize(static_cast<int>(nBlockBytes))
	, m_nColumns(static_cast<uint16_t>(oTable.ColumnCount()))
	, m_nStatus(0)
{
	ConstructFields(bNull);
}

size_t CRow::SlotBytes(int nColumns, size_t nValueBytes)
{
	const size_t nBytes = FIELDS_OFFSET + FieldBytes(nColumns) + nValueBytes;

	return (nBytes + sizeof(void*) - 1) & ~(sizeof(void*) - 1);
}

CRow* CRow::Create(CTable& oTable, bool bNull)
{
	CTable::RowLayout& rLayout = oTable.Layout();

	if (rLayout.m_pStore == nullptr)
		rLayout.m_pStore = &oTable.RowStore(rLayout.m_nSlotBytes);

	CRowStore& rStore = *rLayout.m_pStore;
	unsigned char* pSlot = static_cast<unsigned char*>(rStore.NewSlot());

	StoreWord(pSlot + OBJECT_OFFSET) = &rStore;

	return new (pSlot + OBJECT_OFFSET) CRow(oTable, bNull, pSlot + FIELDS_OFFSET, rLayout.m_nBlockBytes);
}

void CRow::ConstructFields(bool bNull)
{
	// A row in a slot lies right before its fields; another's fields follow a word naming it.
	const bool bInSlot = InSlot();

	if (!bInSlot)
		*(reinterpret_cast<CRow**>(m_pFields) - 1) = this;

	const CTable::RowLayout& rLayout = m_oTable.Layout();
	unsigned char* const pBlock = ValueBlock();

	for (int i = 0; i < m_nColumns; ++i)
	{
		const CTable::RowLayout::Field& rField = rLayout.m_vFields[static_cast<size_t>(i)];

		new (&m_pFields[i]) CField(*this, *rField.m_pColumn, i, bNull, pBlock + rField.m_nOffset, bInSlot);
	}
}

bool CRow::InSlot() const
{
	// The fields of a row of its own allocation lie in a block of their own, never right after it.
	return reinterpret_cast<const unsigned char*>(m_pFields)
		== reinterpret_cast<const unsigned char*>(this) - OBJECT_OFFSET + FIELDS_OFFSET;
}

CRowStore* CRow::SlotStore() const
{
	return InSlot() ? StoreWord(const_cast<CRow*>(this)) : nullptr;
}

void* CRow::operator new(size_t nSize)
{
	void* pBlock = malloc(HEAP_HEADER + nSize);

	if (pBlock == nullptr)
		throw std::bad_alloc();

	void* pRow = static_cast<unsigned char*>(pBlock) + HEAP_HEADER;

	StoreWord(pRow) = nullptr;
	return pRow;
}

void CRow::operator delete(void* pRow)
{
	if (pRow == nullptr)
		return;

	CRowStore* pStore = StoreWord(pRow);

	if (pStore != nullptr)
		pStore->FreeSlot(static_cast<unsigned char*>(pRow) - OBJECT_OFFSET);
	else
		free(static_cast<unsigned char*>(pRow) - HEAP_HEADER);
}

CRow::~CRow()
{
	for (int i = 0; i < m_nColumns; ++i)
	{
		m_pFields[i].FreeVarStr();
		m_pFields[i].~CField();
	}

	if (!InSlot() && (m_pFields != nullptr))
		free(reinterpret_cast<unsigned char*>(m_pFields) - ROW_WORD);
}

CField& CRow::operator[](int nColumn)
{
	ASSERT((nColumn >= 0) && (nColumn < m_nColumns));

	return m_pFields[nColumn];
}

const CField& CRow::operator[](int nColumn) const
{
	ASSERT((nColumn >= 0) && (nColumn < m_nColumns));

	return m_pFields[nColumn];
}

void CRow::ClearModified()
{
	for (int i = 0; i < m_nColumns; ++i)
		m_pFields[i].m_bModified = false;
}

void CRow::Write(Tarvix::IOutputStream& rStream) const
{
	if (m_nColumns == 0)
		return;

	// The null marks, one byte per field.
	unsigned char abMarks[64];
	unsigned char* pMarks = (m_nColumns <= 64) ? abMarks : new unsigned char[m_nColumns];

	for (int i = 0; i < m_nColumns; ++i)
		pMarks[i] = m_pFields[i].m_bNull ? 1 : 0;

	try
	{
		rStream.Write(pMarks, static_cast<size_t>(m_nColumns));
	}
	catch (...)
	{
		if (pMarks != abMarks)
			delete[] pMarks;
		throw;
	}

	if (pMarks != abMarks)
		delete[] pMarks;

	// The value block.
	if (m_nBlockSize > 0)
		rStream.Write(ValueBlock(), static_cast<size_t>(m_nBlockSize));

	// The variable strings: a length in characters, then the text and its terminator.
	for (int i = 0; i < m_nColumns; ++i)
	{
		const CField& oField = m_pFields[i];

		if (oField.Column().ColType() != MDCT_VARSTR)
			continue;

		const tchar* pszText = static_cast<const tchar*>(oField.Value());
		const int32_t nLength = static_cast<int32_t>(wcslen(pszText));

		rStream.Write(&nLength, sizeof(nLength));
		rStream.Write(pszText, (static_cast<size_t>(nLength) + 1) * sizeof(tchar));
	}
}

void CRow::Read(Tarvix::IInputStream& rStream)
{
	if (m_nColumns == 0)
		return;

	// The null marks.
	unsigned char abMarks[64];
	unsigned char* pMarks = (m_nColumns <= 64) ? abMarks : new unsigned char[m_nColumns];

	try
	{
		rStream.Read(pMarks, static_cast<size_t>(m_nColumns));

		for (int i = 0; i < m_nColumns; ++i)
		{
			const CColumn& oColumn = m_pFields[i].Column();

			if (pMarks[i] > 1)
				ThrowDamaged(m_oTable, oColumn, L"a null mark is neither 0 nor 1");

			if ((pMarks[i] == 1) && !oColumn.Nullable())
				ThrowDamaged(m_oTable, oColumn, L"a null is held where the column allows none");
		}
	}
	catch (...)
	{
		if (pMarks != abMarks)
			delete[] pMarks;
		throw;
	}

	for (int i = 0; i < m_nColumns; ++i)
		m_pFields[i].m_bNull = (pMarks[i] == 1);

	if (pMarks != abMarks)
		delete[] pMarks;

	// The value block; a fixed string must end inside its slot.
	if (m_nBlockSize > 0)
		rStream.Read(ValueBlock(), static_cast<size_t>(m_nBlockSize));

	for (int i = 0; i < m_nColumns; ++i)
	{
		CField& oField = m_pFields[i];
		const CColumn& oColumn = oField.Column();

		if (oColumn.ColType() == MDCT_FXDSTR)
		{
			const tchar* pszText = static_cast<const tchar*>(oField.Value());
			const size_t nSlot = static_cast<size_t>(oColumn.Length()) + 1;

			if (wmemchr(pszText, L'\0', nSlot) == nullptr)
				ThrowDamaged(m_oTable, oColumn, L"a text is longer than the column allows");
		}
		else if (oColumn.ColType() == MDCT_BOOL)
		{
			unsigned char* pValue = static_cast<unsigned char*>(oField.Value());

			*pValue = (*pValue != 0) ? 1 : 0;
		}
	}

	// The variable strings.
	for (int i = 0; i < m_nColumns; ++i)
	{
		if (m_pFields[i].Column().ColType() == MDCT_VARSTR)
			ReadText(rStream, m_pFields[i]);
	}
}

void CRow::ReadText(Tarvix::IInputStream& rStream, CField& oField)
{
	const CColumn& oColumn = oField.Column();
	int32_t nLength = 0;

	rStream.Read(&nLength, sizeof(nLength));

	if ((nLength < 0) || (nLength > oColumn.Length()))
		ThrowDamaged(m_oTable, oColumn, L"a text length is out of the column's range");

	const size_t nChars = static_cast<size_t>(nLength) + 1;
	tchar* pszText = nullptr;
	size_t nRead = 0;

	try
	{
		// The text is read in steps that at most double what has arrived, so that a damaged
		// length never claims more memory than the stream holds before its read fails.
		while (nRead < nChars)
		{
			const size_t nWanted = (nRead < 4096) ? 4096 : nRead;
			const size_t nStep = (nChars - nRead < nWanted) ? (nChars - nRead) : nWanted;
			tchar* pszGrown = static_cast<tchar*>(realloc(pszText, (nRead + nStep) * sizeof(tchar)));

			if (pszGrown == nullptr)
				throw std::bad_alloc();

			pszText = pszGrown;
			rStream.Read(pszText + nRead, nStep * sizeof(tchar));
			nRead += nStep;
		}

		if (pszText[nLength] != L'\0')
			ThrowDamaged(m_oTable, oColumn, L"a text is not terminated");
	}
	catch (...)
	{
		free(pszText);
		throw;
	}

	oField.FreeVarStr();
	oField.SetHeld(pszText);
}
