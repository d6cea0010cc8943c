/*
 * Works on selections of rows that stay owned elsewhere: sorting, totals, extremes, grouping,
 * filtering and a text dump. Copies and results hold pointers to the same rows, so a change to a
 * row shows in each set that holds it, and the rows must outlive the sets. Distinct() and
 * GroupBy() sort a copy through OrderBy() and then scan it for places where the value changes,
 * which leaves the order of the set itself alone. OrderBy() hands its columns to the comparison
 * through one file-wide pointer, so two sorts must never overlap, on one thread or on several.
 */
#include <Hadrix/ResultSet.hpp>
#include <Hadrix/ArrayGrowth.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Where.hpp>
#include <Hadrix/ValueSet.hpp>
#include <Hadrix/GroupSet.hpp>
#include <Core/Debug.hpp>
#include <Tarvix/Stream.hpp>

namespace
{

//! The sort order of the sort that is running; null when none is. Sorting goes through qsort(),
//! whose comparison function reaches the order only through this pointer.
const CSortColumns* g_pSortOrder = nullptr;

// The first column that differs decides, and a descending column negates its result. With column A
// ascending and B descending, rows (2, 3) and (2, 5) tie on A; B then compares negative, is
// negated, and the row with 5 comes first.
int __cdecl CompareRows(CRow* const* ppLhs, CRow* const* ppRhs)
{
	const CSortColumns& oOrder = *g_pSortOrder;

	for (int i = 0; i < oOrder.Count(); ++i)
	{
		const int nColumn = static_cast<int>(oOrder.Column(i));
		const int nResult = (**ppLhs)[nColumn].Compare((**ppRhs)[nColumn]);

		if (nResult != 0)
			return (oOrder.Dir(i) == CSortColumns::ASC) ? nResult : -nResult;
	}

	return 0;
}

//! The text cut or padded with spaces to the width.
void AppendCell(tstring& str, const tchar* pszText, int nWidth)
{
	// The closing space comes on top of the width: at width 5, "abc" takes two padding spaces and
	// the separator, six characters in all, and "abcdefg" becomes "abcde" and the separator. The
	// width must not be negative, as it is cast to size_t.
	const size_t nLength = wcslen(pszText);
	const size_t nWanted = static_cast<size_t>(nWidth);

	if (nLength >= nWanted)
	{
		str.append(pszText, nWanted);
	}
	else
	{
		str.append(pszText, nLength);
		str.append(nWanted - nLength, L' ');
	}

	str += L' ';
}

// Write() takes a size in bytes, hence the factor. The buffer is emptied so that the caller can
// build the next line in it.
void WriteLine(Tarvix::IOutputStream& rStream, tstring& str)
{
	str += L"\r\n";
	rStream.Write(str.data(), str.size() * sizeof(tchar));
	str.clear();
}

} // namespace

CResultSet::CResultSet()
	: m_pTable(nullptr)
{
}

// The const is cast away because Table() hands out a plain pointer. Only the address is kept, so
// the table must outlive the set.
CResultSet::CResultSet(const CTable& oTable)
	: m_pTable(const_cast<CTable*>(&oTable))
{
}

CResultSet::CResultSet(const CTable& oTable, CRow& oRow)
	: m_pTable(const_cast<CTable*>(&oTable))
{
	Add(&oRow);
}

CResultSet::CResultSet(const CTable& oTable, const TPtrArray<CRow>& vRows)
	: m_pTable(const_cast<CTable*>(&oTable))
{
	Reserve(vRows.Size());

	for (int i = 0; i < vRows.Size(); ++i)
		Add(vRows[i]);
}

CResultSet::CResultSet(const CResultSet& oRS)
	: TPtrArray<CRow>()		// The rows are shared, never copied.
	, m_pTable(oRS.m_pTable)
{
	Reserve(oRS.Size());

	for (int i = 0; i < oRS.Size(); ++i)
		Add(oRS[i]);
}

CResultSet& CResultSet::operator=(const CResultSet& oRS)
{
	ASSERT(&oRS != this);

	if (&oRS != this)
	{
		CArray::operator=(oRS);
		// The table must follow the rows, since Sum() and Dump() take column types and widths from
		// it.
		m_pTable = oRS.m_pTable;
	}

	return *this;
}

CResultSet::~CResultSet()
{
}

void CResultSet::OrderBy(const CSortColumns& oColumns)
{
	ASSERT(g_pSortOrder == nullptr);

	// A call made while another sort is running returns with the rows in their present order.
	if ((Count() == 0) || (g_pSortOrder != nullptr))
		return;

	g_pSortOrder = &oColumns;

	try
	{
		Sort(&CompareRows);
	}
	catch (...)
	{
		// Left set, the pointer would make later sorts return early and would dangle once the
		// caller's columns are gone.
		g_pSortOrder = nullptr;
		throw;
	}

	g_pSortOrder = nullptr;
}

void CResultSet::OrderBy(unsigned int nColumn, enum CSortColumns::Dir eDir)
{
	// The temporary lives until the call returns, so the shared pointer stays valid throughout the
	// sort.
	OrderBy(CSortColumns(nColumn, eDir));
}

CValue CResultSet::Sum(int nColumn) const
{
	ASSERT(m_pTable != nullptr);

	const STGTYPE eType = m_pTable->Column(nColumn).StgType();

	ASSERT((eType == MDST_INT) || (eType == MDST_INT64) || (eType == MDST_DOUBLE));

	// Integer sums wrap on overflow (unsigned arithmetic keeps that defined).
	uint32_t nSum = 0;
	uint64_t nSum64 = 0;
	double dSum = 0.0;

	for (int i = 0; i < Count(); ++i)
	{
		const CField& oField = Row(i)[nColumn];

		if (oField.IsNull())
			continue;

		switch (eType)
		{
			case MDST_INT:		nSum += static_cast<uint32_t>(oField.GetInt());		break;
			case MDST_INT64:	nSum64 += static_cast<uint64_t>(oField.GetInt64());	break;
			case MDST_DOUBLE:	dSum += oField.GetDouble();							break;
			default:																break;
		}
	}

	switch (eType)
	{
		// The total keeps the column's own width: 2147483647 and 1 add up to -2147483648.
		case MDST_INT:		return CValue(static_cast<int>(nSum));
		case MDST_INT64:	return CValue(static_cast<int64_t>(nSum64));
		case MDST_DOUBLE:	return CValue(dSum);
		default:			return CValue();
	}
}

CValue CResultSet::Min(int nColumn) const
{
	const CField* pBest = nullptr;

	for (int i = 0; i < Count(); ++i)
	{
		const CField& oField = Row(i)[nColumn];

		// Nulls sort before other values, so without this test a null would win as the smallest.
		if (oField.IsNull())
			continue;

		if ((pBest == nullptr) || (oField.Compare(*pBest) < 0))
			pBest = &oField;
	}

	return (pBest != nullptr) ? pBest->GetValue() : CValue();
}

CValue CResultSet::Max(int nColumn) const
{
	const CField* pBest = nullptr;

	for (int i = 0; i < Count(); ++i)
	{
		const CField& oField = Row(i)[nColumn];

		if (oField.IsNull())
			continue;

		// The strict comparison keeps the earliest of equal values.
		if ((pBest == nullptr) || (oField.Compare(*pBest) > 0))
			pBest = &oField;
	}

	return (pBest != nullptr) ? pBest->GetValue() : CValue();
}

CValueSet CResultSet::Distinct(int nColumn) const
{
	CValueSet oValues;

	if (Count() == 0)
		return oValues;

	CResultSet oSorted(*this);

	oSorted.OrderBy(static_cast<unsigned int>(nColumn), CSortColumns::ASC);

	for (int i = 0; i < oSorted.Count(); ++i)
	{
		const CField& oField = oSorted.Row(i)[nColumn];

		// Sorting has put equal values side by side, so comparing with the row before is enough:
		// 3, 1, 3 becomes 1, 3, 3 and yields 1 and 3. The first row has no predecessor and is
		// taken untested.
		if ((i == 0) || !oField.Equals(oSorted.Row(i - 1)[nColumn]))
			Hadrix::AppendGrowing(oValues, new CValue(oField.GetValue()));
	}

	return oValues;
}

CGroupSet CResultSet::GroupBy(int nColumn) const
{
	CGroupSet oGroups;

	if (Count() == 0)
		return oGroups;

	if (Count() == 1)
	{
		oGroups.Add(new CResultSet(*this));
		return oGroups;
	}

	CResultSet oSorted(*this);

	oSorted.OrderBy(static_cast<unsigned int>(nColumn), CSortColumns::ASC);

	CResultSet* pGroup = new CResultSet(*m_pTable);

	oGroups.Add(pGroup);
	// A group must hold a row before the loop compares with it, because its first row stands for
	// the group's value. Values 2, 1, 2 are sorted to 1, 2, 2 and give one group of one row and
	// one of two.
	pGroup->Add(&oSorted.Row(0));

	for (int i = 1; i < oSorted.Count(); ++i)
	{
		CRow& oRow = oSorted.Row(i);

		if (!oRow[nColumn].Equals(pGroup->Row(0)[nColumn]))
		{
			pGroup = new CResultSet(*m_pTable);
			Hadrix::AppendGrowing(oGroups, pGroup);
		}

		Hadrix::AppendGrowing(*pGroup, &oRow);
	}

	return oGroups;
}

CResultSet CResultSet::Select(const CWhere& oWhere) const
{
	CResultSet oRS;

	// Set apart from the rows, so that a result without rows still knows its table.
	oRS.m_pTable = m_pTable;

	for (int i = 0; i < Count(); ++i)
	{
		if (oWhere.Accept(Row(i)))
			Hadrix::AppendGrowing(oRS, &Row(i));
	}

	return oRS;
}

bool CResultSet::Exists(const CWhere& oWhere) const
{
	for (int i = 0; i < Count(); ++i)
	{
		if (oWhere.Accept(Row(i)))
			return true;
	}

	return false;
}

void CResultSet::Dump(Tarvix::IOutputStream& rStream) const
{
	ASSERT(m_pTable != nullptr);

	if (m_pTable == nullptr)
		return;

	const CTable& oTable = *m_pTable;
	const int nColumns = oTable.ColumnCount();
	TArray<int> vWidths;
	tstring str;

	// The header: each name cut or padded to its column's width.
	for (int c = 0; c < nColumns; ++c)
	{
		const CColumn& oColumn = oTable.Column(c);
		// Columns are capped at 20 characters; a longer name or value is cut in the dump.
		const int nWidth = (oColumn.DisplayWidth(true) < 20) ? oColumn.DisplayWidth(true) : 20;

		vWidths.Add(nWidth);
		AppendCell(str, static_cast<const tchar*>(oColumn.Name()), nWidth);
	}

	WriteLine(rStream, str);

	// The rule under it.
	for (int c = 0; c < nColumns; ++c)
	{
		str.append(static_cast<size_t>(vWidths[c]), L'=');
		str += L' ';
	}

	WriteLine(rStream, str);

	for (int r = 0; r < Count(); ++r)
	{
		const CRow& oRow = Row(r);

		for (int c = 0; c < nColumns; ++c)
			AppendCell(str, static_cast<const tchar*>(oRow[c].DumpText()), vWidths[c]);

		WriteLine(rStream, str);
	}
}
