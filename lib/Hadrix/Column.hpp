#pragma once
// A column definition of an in-memory table.

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>
#include <Hadrix/ColumnTypes.hpp>

class CTable;
class CIndex;

class CColumn
{
public:
	//! Column flags.
	enum
	{
		NULLABLE		= 0x001,	//!< The field may be null.
		UNIQUE			= 0x002,	//!< Values are unique; the table indexes the column.
		FOREIGN_KEY		= 0x004,	//!< The value must exist in a unique column of another table.
		PRIMARY_KEY		= 0x008,	//!< The column is (part of) the primary key.
		READ_ONLY		= 0x010,	//!< The field may not change once its row is in a table.
		TRANSIENT		= 0x020,	//!< Not persisted; changes do not mark the row modified.
		CASE_SENSITIVE	= 0x100,	//!< Strings compare case-sensitively.
	};

	//! An ordinary column. The allocation size is raised to a multiple of 4.
	CColumn(CTable& oTable, const tchar* pszName, COLTYPE eColType, int nLength, int nAllocSize,
			int nFlags);

	//! A foreign-key column taking its type, length and allocation size from the foreign column
	//! (an identity column yields an MDCT_INT column).
	CColumn(CTable& oTable, const tchar* pszName, CTable* pFKTable, int nFKColumn,
			const CColumn& oFKColumn, int nFlags);

	//! Deletes the index.
	virtual ~CColumn();

	CTable& Table() const				{ return m_oTable; }
	const CString& Name() const			{ return m_strName; }
	COLTYPE ColType() const				{ return m_eColType; }
	STGTYPE StgType() const				{ return m_eStgType; }
	int Length() const					{ return m_nLength; }
	int AllocSize() const				{ return m_nAllocSize; }
	int Flags() const					{ return m_nFlags; }
	CTable* FKTable() const				{ return m_pFKTable; }
	int FKColumn() const				{ return m_nFKColumn; }
	CIndex* Index() const				{ return m_pIndex; }

	bool Nullable() const				{ return (m_nFlags & NULLABLE) != 0; }
	bool Unique() const					{ return (m_nFlags & UNIQUE) != 0; }
	bool ForeignKey() const				{ return (m_nFlags & FOREIGN_KEY) != 0; }
	bool PrimaryKey() const				{ return (m_nFlags & PRIMARY_KEY) != 0; }
	bool ReadOnly() const				{ return (m_nFlags & READ_ONLY) != 0; }
	bool Transient() const				{ return (m_nFlags & TRANSIENT) != 0; }
	bool CaseSensitive() const			{ return (m_nFlags & CASE_SENSITIVE) != 0; }

	//! Sets the index (owned), deleting the one held before; null removes it.
	void SetIndex(CIndex* pIndex);

	//! The width in characters of a value's text, by column type or (bByStgType) by storage
	//! type; at least 5 for a nullable column.
	int DisplayWidth(bool bByStgType = false) const;

	//! The bytes a value of the column type reserves in a row (the caller's length for strings).
	static int DefaultAllocSize(COLTYPE eColType, int nLength);

	//! The longest string a column can declare: its fixed slot still fits a 32-bit size.
	static constexpr int MAX_LENGTH = 0x3FFFFFFC;

private:
	CColumn(const CColumn&) = delete;
	CColumn& operator=(const CColumn&) = delete;

	CTable&		m_oTable;		//!< Owning table.
	CString		m_strName;		//!< Column name.
	COLTYPE		m_eColType;		//!< Column type.
	STGTYPE		m_eStgType;		//!< Storage type, from the column type.
	int			m_nLength;		//!< Maximum length in characters of a string column.
	int			m_nAllocSize;	//!< Bytes reserved in each row, a multiple of 4.
	int			m_nFlags;		//!< Column flags.
	CTable*		m_pFKTable;		//!< Referenced table, null unless FOREIGN_KEY.
	int			m_nFKColumn;	//!< Referenced column in that table.
	CIndex*		m_pIndex;		//!< Index on this column, owned; null when none.
};
