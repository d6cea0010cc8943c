#pragma once
// The in-memory database: a list of tables it does not own, operations over all of them, a
// factory for new tables, joins, and the bridge to a SQL data source.

#include <Core/Types.hpp>
#include <Hadrix/TableSet.hpp>
#include <Hadrix/JoinedSet.hpp>

class CTable;
class CJoin;
class CSQLCursor;
class CSQLSource;
class IFetchObserver;

namespace Tarvix
{
class IInputStream;
class IOutputStream;
}

class CMDB
{
public:
	//! Write flags, for Write(CSQLSource&, flags) here and in CTable.
	enum
	{
		WRITE_INSERTS	= 1,
		WRITE_UPDATES	= 2,
		WRITE_DELETES	= 4,
	};

	CMDB();
	//! Releases the list only.
	virtual ~CMDB();

	virtual int TableCount() const;
	virtual const CTable& Table(int nTable) const;
	virtual CTable& Table(int nTable);
	//! Runs the query into a new table named pszName, owned by the caller; with no query text
	//! "SELECT * FROM <name>" (defined with the SQL layer).
	virtual CTable* Query(const tchar* pszName, CSQLSource& rSource, const tchar* pszQuery = nullptr);
	//! The same, with an observer told of each row fetched: when it stops the fetch, the rows
	//! fetched so far are freed and the result is null.
	virtual CTable* Query(const tchar* pszName, CSQLSource& rSource, const tchar* pszQuery,
		IFetchObserver* pObserver);
	//! The rows of an open cursor in a new table named pszName, owned by the caller, loaded as
	//! Query loads its result (the observer, if any, told of each row and able to stop it).
	virtual CTable* Load(const tchar* pszName, CSQLCursor& rCursor, IFetchObserver* pObserver = nullptr);
	//! A new empty table of this database with no flags, owned by the caller, not in the list.
	virtual CTable* CreateTable(const tchar* pszName);
	//! Appends the table to the list (its name must not be there yet).
	virtual void AddTable(CTable& oTable);
	//! The index of the first table with exactly this name, or -1.
	virtual int FindTable(const tchar* pszName) const;
	//! The joined rows of a join of more than one table.
	virtual CJoinedSet Select(const CJoin& oQuery);
	virtual bool Modified() const;
	//! Every table reads itself from the source (defined with the SQL layer).
	virtual void Read(CSQLSource& rSource);
	//! Every table, in list order, reads itself from the stream.
	virtual void Read(Tarvix::IInputStream& rStream);
	//! Writes inserts, then updates, then deletes of all tables (defined with the SQL layer).
	virtual void Write(CSQLSource& rSource, int nFlags);
	//! Every table, in list order, writes itself to the stream.
	virtual void Write(Tarvix::IOutputStream& rStream);
	virtual void ResetModified();
	//! Every table, in list order, dumps itself.
	virtual void Dump(Tarvix::IOutputStream& rStream);

protected:
	CTableSet	m_vTables;	//!< The tables added, in order; not owned.

private:
	CMDB(const CMDB&) = delete;
	CMDB& operator=(const CMDB&) = delete;
};
