#pragma once
// A stand-alone typed value, used for lookups, comparisons and change notifications.

#include <Core/Types.hpp>
#include <Hadrix/ColumnTypes.hpp>

class CValue
{
public:
	//! The null value.
	CValue();
	explicit CValue(int nValue);
	explicit CValue(int64_t nValue);
	explicit CValue(double dValue);
	explicit CValue(tchar cValue);
	//! A copy of the text is held (psz non-null).
	explicit CValue(const tchar* pszValue);
	explicit CValue(bool bValue);
	explicit CValue(void* pValue);
	//! A 64-bit value of type MDST_INT64 or MDST_TIME_T (MDTIME and int64_t are the same type).
	CValue(int64_t nValue, STGTYPE eType);

	//! An MDTIME value (MDST_TIME_T).
	static CValue TimeT(MDTIME tValue);

	CValue(const CValue& oValue);
	CValue& operator=(const CValue& oValue);
	~CValue();

	STGTYPE Type() const		{ return m_eType; }
	bool IsNull() const			{ return m_bNull; }

	// Typed getters; each requires a non-null value of the storage type named.
	int GetInt() const;
	int64_t GetInt64() const;
	double GetDouble() const;
	tchar GetChar() const;
	const tchar* GetString() const;
	bool GetBool() const;
	MDTIME GetTimeT() const;
	void* GetPtr() const;

	//! Same type and value (strings compared exactly); two nulls are equal.
	bool operator==(const CValue& oValue) const;
	bool operator!=(const CValue& oValue) const		{ return !(*this == oValue); }

	//! A value that refers to text it does not own; for short-lived notifications only, where the
	//! text outlives the value. Copies of it own their text.
	static CValue Borrowed(const tchar* pszValue);

private:
	union Data
	{
		int				m_nInt;
		int64_t			m_nInt64;
		double			m_dDouble;
		tchar			m_cChar;
		const tchar*	m_pszString;
		bool			m_bBool;
		MDTIME			m_tTime;
		void*			m_pPtr;
	};

	void Release();
	void CopyFrom(const CValue& oValue);

	STGTYPE	m_eType;	//!< MDST_NULL for the null value.
	bool	m_bNull;	//!< True only for the null value.
	bool	m_bOwned;	//!< A string value owns its text.
	Data	m_oData;
};
