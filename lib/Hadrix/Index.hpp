#pragma once
// An index on one column of a table.

#include <Hadrix/ResultSet.hpp>

class CTable;
class CRow;
class CValue;

class CIndex
{
public:
	//! An index on column nColumn of the table (the column must be unique).
	CIndex(CTable& oTable, int nColumn);

	CTable& Table() const		{ return m_oTable; }
	int ColumnIndex() const		{ return m_nColumn; }

	//! Number of entries.
	virtual int RowCount() const = 0;
	//! Enters the row under its field's value.
	virtual void AddRow(const CRow& oRow) = 0;
	//! Removes the entry for the row's field value.
	virtual void RemoveRow(const CRow& oRow) = 0;
	//! Removes all entries.
	virtual void Truncate() = 0;
	//! A result set of the index's table holding the row with the value, or empty.
	virtual CResultSet Select(const CValue& oValue) const = 0;
	//! Prepares for n entries (before a bulk load of an empty index).
	virtual void Reserve(int nRows) = 0;
	virtual ~CIndex();

protected:
	CTable&	m_oTable;	//!< The indexed table.
	int		m_nColumn;	//!< The indexed column.

private:
	CIndex(const CIndex&) = delete;
	CIndex& operator=(const CIndex&) = delete;
};
