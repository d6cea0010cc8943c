#pragma once
// The columns and directions of a sort.

#include <Legacy/Array.hpp>

class CSortColumns
{
public:
	//! Directions: ASC sorts ascending, every other value descending.
	enum Dir
	{
		ASC		= 1,
		DESC	= 2,
	};

	CSortColumns();
	//! A one-column sort.
	CSortColumns(unsigned int nColumn, enum Dir eDir);

	void Add(unsigned int nColumn, enum Dir eDir);

	int Count() const							{ return m_vColumns.Size(); }
	unsigned int Column(int n) const			{ return m_vColumns[n]; }
	//! The direction of sort column n (the type is named enum CSortColumns::Dir beside it).
	enum Dir Dir(int n) const					{ return m_vDirs[n]; }

private:
	TArray<unsigned int>		m_vColumns;	//!< Column indexes.
	TArray<enum Dir>			m_vDirs;	//!< Directions, parallel to the columns.
};
