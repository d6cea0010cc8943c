#pragma once
// The result of a join: one result set per table, aligned row by row.

#include <Hadrix/ResultSet.hpp>

class CJoinedSet
{
public:
	//! nTables empty result sets.
	explicit CJoinedSet(int nTables);
	CJoinedSet(const CJoinedSet& oSet);
	CJoinedSet(CJoinedSet&& oSet);
	CJoinedSet& operator=(const CJoinedSet& oSet);
	virtual ~CJoinedSet();

	int TableCount() const					{ return m_nTables; }
	//! Number of joined rows.
	int Count() const						{ return (m_nTables > 0) ? m_pResSets[0].Count() : 0; }
	//! The set of the k-th table of the join.
	CResultSet& Set(int nTable)				{ return m_pResSets[nTable]; }
	const CResultSet& Set(int nTable) const	{ return m_pResSets[nTable]; }
	//! Row nRow of the k-th table's set.
	CRow& Row(int nRow, int nTable) const	{ return m_pResSets[nTable].Row(nRow); }

private:
	int			m_nTables;	//!< Number of sets.
	CResultSet*	m_pResSets;	//!< m_nTables result sets, owned.
};
