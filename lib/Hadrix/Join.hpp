#pragma once
// The description of a join: one entry per table taking part, in join order.

#include <Legacy/Array.hpp>

class CJoin
{
public:
	//! Join types.
	enum
	{
		INNER	= 0,
		OUTER	= 1,	//!< Any other value is an inner join.
	};

	//! One table of the join. The first entry's columns and type are not used.
	struct Entry
	{
		int	m_nTable;		//!< Table index in the database.
		int	m_nPrevColumn;	//!< Column in the previous entry's table.
		int	m_nType;		//!< OUTER, or inner.
		int	m_nColumn;		//!< Column in this entry's table.
	};

	CJoin();

	//! Adds the first table.
	void Add(int nTable);
	//! Adds a table joined on its column nColumn to column nPrevColumn of the previous table.
	void Add(int nTable, int nPrevColumn, int nType, int nColumn);

	int Count() const						{ return m_vEntries.Size(); }
	const Entry& At(int n) const			{ return m_vEntries[n]; }

private:
	TArray<Entry>	m_vEntries;	//!< The entries, in join order.
};
