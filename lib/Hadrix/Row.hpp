#pragma once
// One row of an in-memory table: a block of fields with a status.

#include <Core/Types.hpp>
#include <Hadrix/Field.hpp>

class CTable;
class CRowStore;

namespace Tarvix
{
class IInputStream;
class IOutputStream;
}

class CRow
{
public:
	//! Status bits; a row that is not in a table has status 0.
	enum
	{
		CLEAN		= 1,	//!< In the table, unchanged since load or reset.
		INSERTED	= 2,	//!< Added as new.
		UPDATED		= 4,	//!< A field changed while in the table.
	};

	//! A row for the table's current columns; every field starts null when bNull is true.
	//! The fields and the value block live in one zeroed allocation, after a word naming the row.
	CRow(CTable& oTable, bool bNull);

	//! A row as above that lives in one slot of the table's row store: the row, its fields and its
	//! value block together, with no allocation of their own (what the table's CreateRow() makes).
	//! Deleting it gives the slot back.
	static CRow* Create(CTable& oTable, bool bNull);

	//! Releases the variable-string blocks, then the allocation.
	virtual ~CRow();

	// A row made with new carries one word before it telling where its memory came from (none: a
	// heap block of its own; else the row store of its slot), so that delete gives it back there.
	static void* operator new(size_t nSize);
	static void operator delete(void* pRow);

	//! The row store whose slot the row lives in, or null.
	CRowStore* SlotStore() const;

	CField& operator[](int nColumn);
	const CField& operator[](int nColumn) const;

	CTable& Table() const				{ return m_oTable; }
	int ColumnCount() const				{ return m_nColumns; }

	int Status() const					{ return m_nStatus; }
	bool InTable() const				{ return m_nStatus != 0; }
	bool Inserted() const				{ return (m_nStatus & INSERTED) != 0; }
	bool Updated() const				{ return (m_nStatus & UPDATED) != 0; }

	//! Sets the status bits (used by the table).
	void SetStatus(int nStatus)			{ m_nStatus = static_cast<uint8_t>(nStatus); }
	//! A field changed while the row is in a table: no longer clean, updated.
	void MarkUpdated()					{ m_nStatus = static_cast<uint8_t>((m_nStatus & ~CLEAN) | UPDATED); }
	//! Clears every field's modified mark.
	void ClearModified();

	//! Reads the row in the table stream format: a null mark per field, the value block, then the
	//! text of each variable-string column. Damaged data raises CStreamException (the caller
	//! discards the row).
	void Read(Tarvix::IInputStream& rStream);
	//! Writes the row in the table stream format.
	void Write(Tarvix::IOutputStream& rStream) const;

	//! The row's value block (the values of all columns in column order).
	unsigned char* ValueBlock() const
	{
		return (m_pFields == nullptr) ? nullptr : reinterpret_cast<unsigned char*>(m_pFields + m_nColumns);
	}
	//! The size of the value block in bytes.
	int ValueBlockSize() const			{ return m_nBlockSize; }

private:
	friend class CTable;

	CRow(const CRow&) = delete;
	CRow& operator=(const CRow&) = delete;

	// A row in a slot: the slot's memory after the row object holds the fields and the values.
	CRow(CTable& oTable, bool bNull, unsigned char* pFields, size_t nBlockBytes);
	static void* operator new(size_t nSize, void* pPlace)	{ return pPlace; }
	static void operator delete(void*, void*)				{}

	//! Bytes of the fields and of the value block, for the table's current columns, and of a slot
	//! in a row store for a row of them. A variable string's text and a pointer column's value are
	//! reached through a pointer slot of their own after the value block (ValueBytes()); the block
	//! itself, as the table stream holds it, has none.
	static size_t FieldBytes(int nColumns);
	static size_t BlockBytes(const CTable& oTable);
	static size_t PointerArea(size_t nBlockBytes);
	static size_t ValueBytes(const CTable& oTable, size_t nBlockBytes);
	static size_t SlotBytes(int nColumns, size_t nValueBytes);
	void ConstructFields(bool bNull);
	bool InSlot() const;
	void ReadText(Tarvix::IInputStream& rStream, CField& oField);

	// The row object is three words (its class's, the table's, the fields') and eight bytes of
	// sizes and status: 32 bytes in 64 bits, 20 in 32.
	CTable&			m_oTable;		//!< The table the row was created for.
	CField*			m_pFields;		//!< The allocation: m_nColumns fields, then the value block
									//!< (ValueBlock()) and the slots of its pointers.
	int				m_nBlockSize;	//!< The value block's size in bytes.
	uint16_t		m_nColumns;		//!< Number of fields.
	uint8_t			m_nStatus;		//!< Status bits.
};
