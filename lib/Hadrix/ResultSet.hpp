#pragma once
// An ordered selection of rows of one table; it points at the rows and never owns them.

#include <Legacy/Array.hpp>
#include <Hadrix/Value.hpp>
#include <Hadrix/SortColumns.hpp>

class CTable;
class CRow;
class CWhere;
class CValueSet;
class CGroupSet;

namespace Tarvix
{
class IOutputStream;
}

class CResultSet : public TPtrArray<CRow>
{
public:
	//! An empty set of no table.
	CResultSet();
	//! An empty set of the table.
	explicit CResultSet(const CTable& oTable);
	//! A set of the table holding one row.
	CResultSet(const CTable& oTable, CRow& oRow);
	//! The rows given, for the table (the pointers are copied).
	CResultSet(const CTable& oTable, const TPtrArray<CRow>& vRows);
	//! The same table and rows.
	CResultSet(const CResultSet& oRS);
	CResultSet& operator=(const CResultSet& oRS);
	virtual ~CResultSet();

	int Count() const				{ return Size(); }
	CRow& Row(int nRow) const		{ return *At(nRow); }
	CTable* Table() const			{ return m_pTable; }

	//! Sorts by the columns in order (nulls first; strings by the column's case rule). The sort
	//! is not stable and not re-entrant.
	void OrderBy(const CSortColumns& oColumns);
	void OrderBy(unsigned int nColumn, enum CSortColumns::Dir eDir);

	//! The total of an integer, 64-bit integer or double column, nulls skipped (0 when empty).
	CValue Sum(int nColumn) const;
	//! The smallest / largest value, nulls skipped; null when there is none.
	CValue Min(int nColumn) const;
	CValue Max(int nColumn) const;
	//! The distinct values of the column, ascending, nulls first.
	CValueSet Distinct(int nColumn) const;
	//! The rows grouped by the column's value, groups ascending.
	CGroupSet GroupBy(int nColumn) const;

	//! The rows the condition accepts, in set order.
	CResultSet Select(const CWhere& oWhere) const;
	bool Exists(const CWhere& oWhere) const;

	//! A text dump in the layout of the table dump, over the set's rows.
	void Dump(Tarvix::IOutputStream& rStream) const;

protected:
	CTable*	m_pTable;	//!< The table the rows belong to; null only for an empty set.
};
