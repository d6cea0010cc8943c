/*
 * Describes one column of a table: its type, storage type, sizes, flags and index. An ordinary
 * column derives its storage type from the column type, while a foreign key column copies type and
 * sizes from the column it refers to. The constructors check by assertion which flags may go
 * together. The column owns its index, and tells the table when the index changes.
 */
#include <Hadrix/Column.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Index.hpp>
#include <Core/Debug.hpp>

// Several column types share a storage type: an identity is stored as an int, and date, time and
// both together as MDST_TIME_T. MDST_NULL marks an unknown type, which the constructor asserts
// against.
STGTYPE StgTypeOf(COLTYPE eColType)
{
	switch (eColType)
	{
		case MDCT_INT:			return MDST_INT;
		case MDCT_INT64:		return MDST_INT64;
		case MDCT_DOUBLE:		return MDST_DOUBLE;
		case MDCT_CHAR:			return MDST_CHAR;
		case MDCT_FXDSTR:		return MDST_STRING;
		case MDCT_VARSTR:		return MDST_STRING;
		case MDCT_BOOL:			return MDST_BOOL;
		case MDCT_IDENTITY:		return MDST_INT;
		case MDCT_DATETIME:		return MDST_TIME_T;
		case MDCT_DATE:			return MDST_TIME_T;
		case MDCT_TIME:			return MDST_TIME_T;
		case MDCT_TIMESTAMP:	return MDST_TIMESTAMP;
		case MDCT_VOIDPTR:		return MDST_POINTER;
		case MDCT_ROWPTR:		return MDST_POINTER;
		case MDCT_ROWSETPTR:	return MDST_POINTER;
	}

	return MDST_NULL;
}

namespace
{

// Adds 3 and clears the two low bits: 2 becomes 5, then 4; 4 becomes 7, then 4 again; 0 stays 0.
int RoundUp4(int n)
{
	return (n + 3) & ~3;
}

} // namespace

int CColumn::DefaultAllocSize(COLTYPE eColType, int nLength)
{
	switch (eColType)
	{
		case MDCT_INT:			return sizeof(int);
		case MDCT_INT64:		return sizeof(int64_t);
		case MDCT_DOUBLE:		return sizeof(double);
		case MDCT_CHAR:			return RoundUp4(sizeof(tchar));
		case MDCT_FXDSTR:
			// After the assertion a length out of range, negative ones included, is replaced by
			// MAX_LENGTH.
			ASSERT((nLength >= 0) && (nLength <= MAX_LENGTH));
			if ((nLength < 0) || (nLength > MAX_LENGTH))
				nLength = MAX_LENGTH;
			// One more character for the terminator: with two-byte characters a length of 10 needs
			// 22 bytes, rounded up to 24.
			return RoundUp4((nLength + 1) * static_cast<int>(sizeof(tchar)));
		case MDCT_VARSTR:		return 0;
		case MDCT_BOOL:			return RoundUp4(sizeof(bool));
		case MDCT_IDENTITY:		return sizeof(int);
		// MDTIME is 64 bits wide here, so dates after 2038 survive.
		case MDCT_DATETIME:		return RoundUp4(sizeof(MDTIME));
		case MDCT_DATE:			return RoundUp4(sizeof(MDTIME));
		case MDCT_TIME:			return RoundUp4(sizeof(MDTIME));
		case MDCT_TIMESTAMP:	return RoundUp4(sizeof(MDTIMESTAMP));
		case MDCT_VOIDPTR:		return 0;
		case MDCT_ROWPTR:		return 0;
		case MDCT_ROWSETPTR:	return 0;
	}

	// An unknown type gives 0 as well, so the result does not tell it apart from MDCT_VARSTR or
	// the pointer types.
	return 0;
}

CColumn::CColumn(CTable& oTable, const tchar* pszName, COLTYPE eColType, int nLength,
				 int nAllocSize, int nFlags)
	: m_oTable(oTable)
	, m_strName((pszName != nullptr) ? pszName : L"")
	, m_eColType(eColType)
	, m_eStgType(StgTypeOf(eColType))
	, m_nLength(nLength)
	, m_nAllocSize(RoundUp4(nAllocSize))
	, m_nFlags(nFlags)
	, m_pFKTable(nullptr)
	, m_nFKColumn(-1)
	, m_pIndex(nullptr)
{
	// The initialisers have already turned a null name into an empty one, since a string must not
	// be built from a null pointer.
	ASSERT(pszName != nullptr);
	ASSERT(m_eStgType != MDST_NULL);
	ASSERT(!(Nullable() && Unique()));
	ASSERT(!(Nullable() && PrimaryKey()));
	// A foreign key needs a table and a column to refer to, which only the other constructor
	// takes.
	ASSERT(!ForeignKey());
	ASSERT((m_eStgType != MDST_POINTER) || Transient());
}

// An identity column is referred to by a plain MDCT_INT column; the storage type is the same for
// both. The allocation size is copied as it is, since the other column has already rounded it.
CColumn::CColumn(CTable& oTable, const tchar* pszName, CTable* pFKTable, int nFKColumn,
				 const CColumn& oFKColumn, int nFlags)
	: m_oTable(oTable)
	, m_strName((pszName != nullptr) ? pszName : L"")
	, m_eColType((oFKColumn.ColType() == MDCT_IDENTITY) ? MDCT_INT : oFKColumn.ColType())
	, m_eStgType(oFKColumn.StgType())
	, m_nLength(oFKColumn.Length())
	, m_nAllocSize(oFKColumn.AllocSize())
	, m_nFlags(nFlags)
	, m_pFKTable(pFKTable)
	, m_nFKColumn(nFKColumn)
	, m_pIndex(nullptr)
{
	ASSERT(pszName != nullptr);
	ASSERT(pFKTable != nullptr);
	// Rules out referring to a column that has no allocation size.
	ASSERT(m_nAllocSize > 0);
	ASSERT(!(Nullable() && Unique()));
	ASSERT(ForeignKey());
	ASSERT(m_eStgType != MDST_POINTER);
}

CColumn::~CColumn()
{
	delete m_pIndex;
}

// Takes ownership of the new index and deletes the old one; null just removes it.
void CColumn::SetIndex(CIndex* pIndex)
{
	// Without this test, setting the same index again would delete the one being kept.
	if (pIndex == m_pIndex)
		return;

	delete m_pIndex;
	m_pIndex = pIndex;

	// The table's rows are added to the indexes there are.
	m_oTable.ColumnsChanged();
}

// The two ways differ where the storage type loses detail: an MDCT_DATE column is 8 wide by column
// type but 17 by storage type, and a pointer 8 against 10.
int CColumn::DisplayWidth(bool bByStgType) const
{
	int nWidth = 0;

	if (bByStgType)
	{
		switch (m_eStgType)
		{
			case MDST_INT:			nWidth = 10;		break;
			case MDST_INT64:		nWidth = 19;		break;
			case MDST_DOUBLE:		nWidth = 15;		break;
			case MDST_CHAR:			nWidth = 1;			break;
			case MDST_STRING:		nWidth = m_nLength;	break;
			case MDST_BOOL:			nWidth = 1;			break;
			case MDST_TIME_T:		nWidth = 17;		break;
			case MDST_TIMESTAMP:	nWidth = 17;		break;
			case MDST_POINTER:		nWidth = 10;		break;
			case MDST_NULL:			nWidth = 0;			break;
		}
	}
	else
	{
		switch (m_eColType)
		{
			case MDCT_INT:			nWidth = 10;		break;
			case MDCT_IDENTITY:		nWidth = 10;		break;
			case MDCT_INT64:		nWidth = 19;		break;
			case MDCT_DOUBLE:		nWidth = 15;		break;
			case MDCT_CHAR:			nWidth = 1;			break;
			case MDCT_BOOL:			nWidth = 1;			break;
			case MDCT_FXDSTR:		nWidth = m_nLength;	break;
			case MDCT_VARSTR:		nWidth = m_nLength;	break;
			case MDCT_DATETIME:		nWidth = 17;		break;
			case MDCT_TIMESTAMP:	nWidth = 17;		break;
			case MDCT_DATE:			nWidth = 8;			break;
			case MDCT_TIME:			nWidth = 8;			break;
			case MDCT_VOIDPTR:		nWidth = 8;			break;
			case MDCT_ROWPTR:		nWidth = 8;			break;
			case MDCT_ROWSETPTR:	nWidth = 8;			break;
		}
	}

	// Applies to both ways: a nullable boolean grows from 1 to 5, while a nullable int stays at
	// 10.
	if (Nullable() && (nWidth < 5))
		nWidth = 5;

	return nWidth;
}
