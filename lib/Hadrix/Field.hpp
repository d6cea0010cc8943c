#pragma once
// One cell of a row: typed getters and setters, comparison and conversion to text.

#include <Core/Types.hpp>
#include <Hadrix/ColumnTypes.hpp>
#include <Hadrix/Value.hpp>
#include <Tarvix/String.hpp>

class CRow;
class CRowSet;
class CColumn;
class CTable;
class CRowStore;

class CField
{
public:
	//! The row: its fields lie in one array, right after the row object of a row in a row
	//! store's slot, else after a word that names the row.
	CRow& Row() const
	{
		unsigned char* pFirst = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(this - m_nColumn));

		return m_bInSlot ? *reinterpret_cast<CRow*>(pFirst - ROW_OBJECT_BYTES) : **reinterpret_cast<CRow**>(pFirst - sizeof(CRow*));
	}
	//! The size of a row object (CRow).
	static const size_t ROW_OBJECT_BYTES = 3 * sizeof(void*) + 8;
	//! Its column: the column of its position in the row's table.
	CColumn& Column() const;
	int ColumnIndex() const				{ return m_nColumn; }

	bool IsNull() const					{ return m_bNull; }
	bool Modified() const				{ return m_bModified; }

	// Typed getters: the field is not null and the column's storage type is the one named (the
	// pointer getters check the column type).
	int GetInt() const;
	int64_t GetInt64() const;
	double GetDouble() const;
	tchar GetChar() const;
	const tchar* GetString() const;
	bool GetBool() const;
	MDTIME GetTimeT() const;
	const MDTIMESTAMP* GetTimeStamp() const;
	void* GetPtr() const;
	CRow* GetRowPtr() const;
	CRowSet* GetRowSetPtr() const;

	//! The value: null when the field is null; a timestamp yields its MDTIME (MDST_TIME_T).
	CValue GetValue() const;

	// Typed setters. Once the row is in a table, read-only and indexed fields are fixed, the
	// table's field-change hook runs before a change, and an effective change of a non-transient
	// column marks the field, the row and the table modified. Setting the value already held
	// does nothing.
	void SetNull();
	void SetInt(int nValue);
	void SetInt64(int64_t nValue);
	void SetDouble(double dValue);
	void SetChar(tchar cValue);
	void SetString(const tchar* pszValue);
	void SetBool(bool bValue);
	void SetTimeT(MDTIME tValue);
	void SetTimeStamp(const MDTIMESTAMP& oValue);
	void SetPtr(void* pValue);
	void SetRowPtr(CRow* pValue);
	void SetRowSetPtr(CRowSet* pValue);

	//! Copies another field of the same storage type, null included (not timestamps or pointers).
	void SetField(const CField& oField);

	//! Copies a value from a bound buffer and clears the null mark: no checks, hooks or marking.
	//! A fixed string is cut to the column's length in UTF-16 code units, never between the two
	//! halves of a surrogate pair; a variable string takes the whole text.
	void SetRaw(const void* pSource);
	//! Copies the value out (a variable string with its terminator; else AllocSize() bytes).
	void GetRaw(void* pDest) const;
	//! Marks the field null with no checks, hooks or marking (a loader's NULL; defined by the ODBC layer).
	void SetRawNull();

	//! Negative, zero or positive; nulls first. Requires the same storage type.
	int Compare(const CField& oField) const;
	int Compare(const CValue& oValue) const;

	//! Equality by value; two nulls are equal. Requires the same storage type (a timestamp field
	//! compares with an MDTIME value through its MDTIME).
	bool Equals(const CValue& oValue) const;
	//! Equality by value with another field of the same storage type (timestamps by all seven
	//! members, pointers by address); two nulls are equal.
	bool Equals(const CField& oField) const;

	//! The display text; null gives "". Without a format the column type's default is used, except
	//! that a double without a format shows every digit it needs (DoubleText(): the "%g" text when
	//! that reads back as the same double); a format given, "%g" included, is used as given.
	CString Format(const tchar* pszFormat = nullptr) const;

	//! Room for the display text of any field that holds no string, terminator included.
	static const size_t TEXT_SIZE = 64;

	//! The text Format() gives without a format, made without allocating: a string field's stored
	//! text, or the text written into szBuffer; nLength receives its length. A null field gives "".
	//! For everything that turns many fields into text (the grid, files, searches).
	const tchar* DisplayText(tchar (&szBuffer)[TEXT_SIZE], size_t& nLength) const;
	//! The diagnostic text used by the dumps; null gives "(null)".
	CString DumpText() const;

	//! The default display format of a column type.
	static const tchar* DefaultFormat(COLTYPE eColType);

	//! A timestamp as a local MDTIME, by _mktime64() with the fraction dropped. A date that has no
	//! MDTIME (before 1970, or beyond the run-time library's range) gives -1.
	static MDTIME TimeStampToTimeT(const MDTIMESTAMP& oTimeStamp);
	//! As above; false (and tValue untouched) when the date has no MDTIME.
	static bool TimeStampToTimeT(const MDTIMESTAMP& oTimeStamp, MDTIME& tValue);
	//! An MDTIME as a timestamp through local time, fraction 0; false (record zeroed) when the
	//! MDTIME has no local-time representation.
	static bool TimeTToTimeStamp(MDTIME tValue, MDTIMESTAMP& oTimeStamp);

private:
	friend class CRow;
	friend class CTable;

	CField(CRow& oRow, CColumn& oColumn, int nColumn, bool bNull, void* pValue, bool bInSlot);
	~CField() = default;
	CField(const CField&) = delete;
	CField& operator=(const CField&) = delete;

	bool InTable() const;
	void CheckChange() const;
	void Changing(const CValue& oNewValue);
	void MarkModified();
	//! A variable string's text goes into the row store given, or else into a heap block.
	void StoreString(const tchar* pszValue, size_t nLength, CRowStore* pStore = nullptr);
	void FreeVarStr();
	int CompareValue(STGTYPE eType, const void* pOther, bool bOtherNull) const;

	//! Where the value lies: its slot in the row's value block, or for a variable string and a
	//! pointer column the address that slot holds.
	void* Value() const
	{
		unsigned char* pSlot = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(this)) + m_nSlot;

		return (m_bVarStr || m_bPointer) ? *reinterpret_cast<void**>(pSlot) : pSlot;
	}
	//! The address a variable string's or a pointer column's slot holds.
	void SetHeld(void* pValue)
	{
		*reinterpret_cast<void**>(reinterpret_cast<unsigned char*>(this) + m_nSlot) = pValue;
	}

	// A field is eight bytes in both word sizes: a result of a million rows holds millions of
	// them. Its row is found from its position (Row()), its column through the row's table
	// (Column()), and its value at a distance from the field inside the row's allocation.
	int32_t		m_nSlot;			//!< Bytes from the field to its slot in the row's value block.
	uint16_t	m_nColumn;			//!< Position of the column in the table.
	bool		m_bModified : 1;	//!< Changed while the row is in a table.
	bool		m_bNull : 1;		//!< The value is null.
	bool		m_bStoredText : 1;	//!< A variable string's text lies in the row's row store.
	bool		m_bVarStr : 1;		//!< A variable string: the slot holds the text's own block.
	bool		m_bPointer : 1;		//!< A pointer column: the slot holds the pointer value.
	bool		m_bInSlot : 1;		//!< The row lives in a row store's slot, right before the fields.
};
