/*
 * Holds a single value in a union, with a type tag that says which member is valid and flags for
 * null and for text ownership. Text is normally a heap copy that the value frees, while Borrowed()
 * merely points at the caller's text. Copies go through CopyFrom(), which always duplicates text,
 * and Release() frees what is owned. The getters read the union directly and convert nothing, so
 * the caller must know the type.
 */
#include <Hadrix/Value.hpp>
#include <Core/Debug.hpp>
#include <cstring>
#include <cwchar>
#include <new>

namespace
{

// The extra character holds the terminator: "abc" takes four. The caller must free the result with
// delete[].
tchar* CopyText(const tchar* psz)
{
	const size_t nLength = wcslen(psz);
	tchar* pszCopy = new tchar[nLength + 1];

	wmemcpy(pszCopy, psz, nLength + 1);
	return pszCopy;
}

} // namespace

CValue::CValue()
	: m_eType(MDST_NULL), m_bNull(true), m_bOwned(false)
{
	m_oData.m_nInt64 = 0;
}

CValue::CValue(int nValue)
	: m_eType(MDST_INT), m_bNull(false), m_bOwned(false)
{
	// The 64-bit member is cleared first because an int may fill only part of the union, which is
	// later copied as a whole.
	m_oData.m_nInt64 = 0;
	m_oData.m_nInt = nValue;
}

CValue::CValue(int64_t nValue)
	: m_eType(MDST_INT64), m_bNull(false), m_bOwned(false)
{
	m_oData.m_nInt64 = nValue;
}

CValue::CValue(double dValue)
	: m_eType(MDST_DOUBLE), m_bNull(false), m_bOwned(false)
{
	m_oData.m_dDouble = dValue;
}

CValue::CValue(tchar cValue)
	: m_eType(MDST_CHAR), m_bNull(false), m_bOwned(false)
{
	m_oData.m_nInt64 = 0;
	m_oData.m_cChar = cValue;
}

CValue::CValue(const tchar* pszValue)
	: m_eType(MDST_STRING), m_bNull(false), m_bOwned(true)
{
	ASSERT(pszValue != nullptr);

	m_oData.m_nInt64 = 0;
	// A null pointer that gets past the check becomes empty text, not the null value.
	m_oData.m_pszString = CopyText((pszValue != nullptr) ? pszValue : L"");
}

CValue::CValue(bool bValue)
	: m_eType(MDST_BOOL), m_bNull(false), m_bOwned(false)
{
	m_oData.m_nInt64 = 0;
	m_oData.m_bBool = bValue;
}

CValue::CValue(void* pValue)
	: m_eType(MDST_POINTER), m_bNull(false), m_bOwned(false)
{
	m_oData.m_nInt64 = 0;
	m_oData.m_pPtr = pValue;
}

CValue::CValue(int64_t nValue, STGTYPE eType)
	: m_eType(eType), m_bNull(false), m_bOwned(false)
{
	ASSERT((eType == MDST_INT64) || (eType == MDST_TIME_T));

	m_oData.m_nInt64 = nValue;
}

CValue CValue::TimeT(MDTIME tValue)
{
	static_assert(sizeof(MDTIME) == sizeof(int64_t), "MDTIME is expected to be 64 bits wide");

	// The type is passed explicitly because the plain int64_t constructor would tag the value
	// MDST_INT64, and it would then never equal a stored time.
	return CValue(static_cast<int64_t>(tValue), MDST_TIME_T);
}

CValue CValue::Borrowed(const tchar* pszValue)
{
	ASSERT(pszValue != nullptr);

	CValue oValue;

	oValue.m_eType = MDST_STRING;
	oValue.m_bNull = false;
	oValue.m_bOwned = false;
	oValue.m_oData.m_pszString = pszValue;

	// If the return is carried out as a copy, the result owns its own text; otherwise it still
	// refers to the caller's.
	return oValue;
}

CValue::CValue(const CValue& oValue)
	: m_eType(MDST_NULL), m_bNull(true), m_bOwned(false)
{
	m_oData.m_nInt64 = 0;
	CopyFrom(oValue);
}

CValue& CValue::operator=(const CValue& oValue)
{
	if (this != &oValue)
	{
		// Copy first so that a failed allocation leaves this value as it was.
		CValue oCopy(oValue);

		Release();
		m_eType = oCopy.m_eType;
		m_bNull = oCopy.m_bNull;
		m_bOwned = oCopy.m_bOwned;
		m_oData = oCopy.m_oData;
		// The text now belongs to this value, so the copy must not free it when it goes out of
		// scope.
		oCopy.m_bOwned = false;
	}

	return *this;
}

CValue::~CValue()
{
	Release();
}

// Leaves the type and null flag as they were, so a caller that keeps the value must set them
// afterwards.
void CValue::Release()
{
	if (m_bOwned)
		delete[] m_oData.m_pszString;

	m_bOwned = false;
	m_oData.m_nInt64 = 0;
}

// Overwrites the union without freeing anything, so this value must own no text on entry.
void CValue::CopyFrom(const CValue& oValue)
{
	m_oData = oValue.m_oData;

	if ((oValue.m_eType == MDST_STRING) && !oValue.m_bNull)
		m_oData.m_pszString = CopyText(oValue.m_oData.m_pszString);

	m_eType = oValue.m_eType;
	m_bNull = oValue.m_bNull;
	// Ownership follows from the type, not from the source's flag, so a copy of a borrowed value
	// owns its text.
	m_bOwned = (m_eType == MDST_STRING) && !m_bNull;
}

int CValue::GetInt() const
{
	ASSERT(!m_bNull && (m_eType == MDST_INT));

	return m_oData.m_nInt;
}

int64_t CValue::GetInt64() const
{
	ASSERT(!m_bNull && (m_eType == MDST_INT64));

	return m_oData.m_nInt64;
}

double CValue::GetDouble() const
{
	ASSERT(!m_bNull && (m_eType == MDST_DOUBLE));

	return m_oData.m_dDouble;
}

tchar CValue::GetChar() const
{
	ASSERT(!m_bNull && (m_eType == MDST_CHAR));

	return m_oData.m_cChar;
}

const tchar* CValue::GetString() const
{
	ASSERT(!m_bNull && (m_eType == MDST_STRING));

	// Any other type yields empty text instead of union bytes read as a pointer.
	return (m_eType == MDST_STRING) ? m_oData.m_pszString : L"";
}

bool CValue::GetBool() const
{
	ASSERT(!m_bNull && (m_eType == MDST_BOOL));

	return m_oData.m_bBool;
}

MDTIME CValue::GetTimeT() const
{
	ASSERT(!m_bNull && (m_eType == MDST_TIME_T));

	return m_oData.m_tTime;
}

void* CValue::GetPtr() const
{
	ASSERT(!m_bNull && (m_eType == MDST_POINTER));

	return m_oData.m_pPtr;
}

bool CValue::operator==(const CValue& oValue) const
{
	// Nulls are settled before the types: two nulls are equal, and null differs from 0 or empty
	// text.
	if (m_bNull || oValue.m_bNull)
		return m_bNull == oValue.m_bNull;

	// Nothing is converted, so an int 5 and an int64_t 5 are unequal.
	if (m_eType != oValue.m_eType)
		return false;

	switch (m_eType)
	{
		case MDST_INT:		return m_oData.m_nInt == oValue.m_oData.m_nInt;
		case MDST_INT64:	return m_oData.m_nInt64 == oValue.m_oData.m_nInt64;
		case MDST_DOUBLE:	return m_oData.m_dDouble == oValue.m_oData.m_dDouble;
		case MDST_CHAR:		return m_oData.m_cChar == oValue.m_oData.m_cChar;
		case MDST_STRING:	return wcscmp(m_oData.m_pszString, oValue.m_oData.m_pszString) == 0;
		case MDST_BOOL:		return m_oData.m_bBool == oValue.m_oData.m_bBool;
		case MDST_TIME_T:	return m_oData.m_tTime == oValue.m_oData.m_tTime;
		case MDST_POINTER:	return m_oData.m_pPtr == oValue.m_oData.m_pPtr;
		default:			return false;
	}
}
