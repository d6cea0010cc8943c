#pragma once
// An in-memory table: columns, the rows it owns, unique indexes, an optional identity column,
// modification counters and the texts from which its SQL is built. Almost every operation is
// virtual; the On... hooks are empty and let a subclass observe inserts, deletes and changes.

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>
#include <Hadrix/ColumnSet.hpp>
#include <Hadrix/RowSet.hpp>
#include <Hadrix/ResultSet.hpp>
#include <Hadrix/RowStore.hpp>
#include <memory>
#include <vector>

class CMDB;
class CWhere;
class CSQLSource;
class CRowStore;

namespace Tarvix
{
class IInputStream;
class IOutputStream;
}

class CTable
{
public:
	//! Table flags.
	enum
	{
		TRANSIENT	= 0x1,	//!< Never loaded or saved; every column added is transient.
		READ_ONLY	= 0x2,	//!< Every column added is read-only.
	};

	CTable(CMDB& oDB, const tchar* pszName, int nFlags);

	//! Deletes the null row, the rows and the columns.
	virtual ~CTable();

	// Columns.
	virtual int ColumnCount() const;
	virtual CColumn& Column(int nColumn) const;
	//! Adds a foreign-key column referring to a unique, indexed column of another table.
	virtual int AddColumn(const tchar* pszName, CTable& oFKTable, int nFKColumn, int nFlags);
	//! Adds a column; an identity column is always unique, primary key and read-only.
	virtual int AddColumn(const tchar* pszName, COLTYPE eColType, int nLength, int nFlags);
	virtual void DropColumn(int nColumn);
	virtual void DropAllColumns();
	//! The index of the first column with exactly this name, or -1.
	virtual int FindColumn(const tchar* pszName) const;
	virtual void AddIndex(int nColumn);
	virtual void DropIndex(int nColumn);

	// Rows.
	virtual int RowCount() const;
	virtual const CRow& Row(int nRow) const;
	virtual CRow& Row(int nRow);
	//! A new row for this table (fields not null), owned by the caller until inserted.
	virtual CRow* CreateRow();
	//! Adds the row (the table takes it) and returns its index; bNew marks it inserted.
	virtual int InsertRow(CRow& oRow, bool bNew);
	virtual void DeleteRow(CRow& oRow);
	virtual void DeleteRow(int nRow);
	virtual void DeleteRows(const CResultSet& oRS);
	//! Deletes all rows; the deleted count is not changed.
	virtual void Truncate();
	//! Appends copies of another table's rows as new rows.
	virtual void CopyTable(const CTable& oTable);
	//! The shared row of all-null fields, created on first request.
	virtual CRow& NullRow();
	virtual bool IsNullRow(const CRow& oRow) const;

	// Selection.
	virtual CResultSet SelectAll() const;
	//! The row holding the value in unique, indexed column nColumn, or null.
	virtual CRow* SelectRow(int nColumn, const CValue& oValue) const;
	virtual CResultSet Select(const CWhere& oWhere) const;
	virtual bool Exists(const CWhere& oWhere) const;

	// Modification state.
	//! false: reset as after a save; true: raise all three counters by one.
	virtual void SetModified(bool bModified);
	virtual bool Modified() const;

	// Persistence.
	//! Loads the table through its SELECT text (defined with the SQL layer).
	virtual void Read(CSQLSource& rSource);
	//! Loads the table from the table stream format. A damaged or truncated stream raises
	//! CStreamException and leaves the table empty.
	virtual void Read(Tarvix::IInputStream& rStream);
	//! Writes inserted and updated rows as the flags ask (defined with the SQL layer).
	virtual void Write(CSQLSource& rSource, int nFlags);
	//! Saves the table in the table stream format; the rows become clean, the counts zero.
	virtual void Write(Tarvix::IOutputStream& rStream);
	//! Every row clean, every field unmarked, the counters zero.
	virtual void ResetModified();
	//! A text dump of the columns and rows.
	virtual void Dump(Tarvix::IOutputStream& rStream) const;

	// Hooks, empty here.
	virtual void OnBeforeInsert(CRow& oRow);
	virtual void OnAfterInsert(CRow& oRow);
	virtual void OnBeforeDelete(CRow& oRow);
	virtual void OnAfterDelete(CRow& oRow);

	//! The non-transient column names joined by "," (no spaces).
	virtual CString ColumnList() const;
	//! The SELECT text (defined with the SQL layer).
	virtual CString SelectSQL() const;
	//! Empties every column's index.
	virtual void TruncateIndexes();
	// Writing to a SQL source (defined with the SQL layer).
	virtual void WriteInserts(CSQLSource& rSource);
	virtual void WriteUpdates(CSQLSource& rSource);
	virtual void WriteDeletes(CSQLSource& rSource);
	//! Every index holds exactly RowCount() rows.
	virtual bool CheckIndexes() const;
	//! Validates a row about to enter the table (null marks, hook, foreign keys).
	virtual void CheckRow(CRow& oRow, bool bUpdate);
	//! Hook, empty here: a field of a row is about to take a new value.
	virtual void OnFieldChanging(CRow& oRow, int nColumn, const CValue& oNewValue, bool bUpdate);

	// Plain accessors.
	CMDB& Database() const					{ return m_oDB; }
	const CString& Name() const				{ return m_strName; }
	int Flags() const						{ return m_nFlags; }
	bool Transient() const					{ return (m_nFlags & TRANSIENT) != 0; }
	bool ReadOnly() const					{ return (m_nFlags & READ_ONLY) != 0; }
	int IdentityColumn() const				{ return m_nIdentCol; }
	int IdentityCounter() const				{ return m_nIdentVal; }
	int InsertedCount() const				{ return m_nInserted; }
	int UpdatedCount() const				{ return m_nUpdated; }
	int DeletedCount() const				{ return m_nDeleted; }

	// The texts SQL is built from.
	const CString& SQLTable() const			{ return m_strSQLTable; }
	const CString& SQLWhere() const			{ return m_strSQLWhere; }
	const CString& SQLGroupBy() const		{ return m_strSQLGroupBy; }
	const CString& SQLOrderBy() const		{ return m_strSQLOrderBy; }
	void SetSQLTable(const tchar* psz)		{ m_strSQLTable = psz; }
	void SetSQLWhere(const tchar* psz)		{ m_strSQLWhere = psz; }
	void SetSQLGroupBy(const tchar* psz)	{ m_strSQLGroupBy = psz; }
	void SetSQLOrderBy(const tchar* psz)	{ m_strSQLOrderBy = psz; }

protected:
	friend class CField;
	friend class CRow;
	friend class CColumn;

	//! The store of the rows of nSlotSize bytes (CRow::Create()); made on first use. Rows made
	//! after a change of the columns have another size and their own store.
	CRowStore& RowStore(size_t nSlotSize);

	//! Where a row of the current columns holds each value, worked out once for the rows that
	//! follow (a query makes a row for each row it loads).
	struct RowLayout
	{
		struct Field
		{
			CColumn*	m_pColumn;
			int			m_nOffset;		//!< Of its slot after the value block's start; a
										//!< variable string's or pointer column's slot holds
										//!< a pointer and lies after the block.
		};

		std::vector<Field>	m_vFields;
		size_t				m_nBlockBytes;	//!< Bytes of the value block.
		size_t				m_nValueBytes;	//!< Bytes of the value block and of its pointers.
		size_t				m_nSlotBytes;	//!< Bytes of a row in a slot of the row store.
		CRowStore*			m_pStore;		//!< The store of such slots; null until asked for.
		bool				m_bIndexed;		//!< Some column has an index.
		bool				m_bValid;
	};

	//! The layout of a row of the current columns.
	RowLayout& Layout();
	//! The columns or their indexes changed: the layout is worked out again.
	void ColumnsChanged()					{ m_oLayout.m_bValid = false; }

	//! An effective change of a field of a row in the table.
	void OnFieldModified()					{ ++m_nUpdated; }
	//! Deletes all rows and empties the indexes (counts untouched).
	void DeleteAllRows();

	CMDB&		m_oDB;				//!< Owning database.
	CString		m_strName;			//!< Table name.
	int			m_nFlags;			//!< Table flags.
	CColumnSet	m_vColumns;			//!< Columns, owned.
	CRowSet		m_vRows;			//!< Rows in insertion order, owned.
	int			m_nInserted;		//!< Rows inserted as new since the last reset.
	int			m_nUpdated;			//!< Field changes since the last reset.
	int			m_nDeleted;			//!< Rows deleted since the last reset.
	int			m_nIdentCol;		//!< Index of the identity column, -1 when none.
	int			m_nIdentVal;		//!< Last identity value handed out.
	CRow*		m_pNullRow;			//!< The all-null row, owned; null until requested.
	CString		m_strSQLTable;		//!< Name used in SQL when not empty.
	CString		m_strSQLWhere;		//!< WHERE condition for loading.
	CString		m_strSQLGroupBy;	//!< GROUP BY list for loading.
	CString		m_strSQLOrderBy;	//!< ORDER BY list for loading.
	std::vector<std::unique_ptr<CRowStore>>	m_vRowStores;	//!< The memory of the rows, owned.
	RowLayout	m_oLayout;			//!< Where the current columns' values lie in a row.

private:
	CTable(const CTable&) = delete;
	CTable& operator=(const CTable&) = delete;
};
