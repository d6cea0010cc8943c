/*
 * Implements a string as a single pointer to its characters, with the buffer's capacity stored
 * just in front of them. Empty strings share one static buffer of capacity 0, so the pointer is
 * not null, but code must check before it writes or frees. Copy() and operator+= reuse the buffer
 * when the text fits and otherwise allocate a new one; other edits build a second string and swap
 * it in. The length is not stored: it is found by looking for the terminator.
 */
#include <Tarvix/String.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <stdio.h>
#include <string.h>

namespace
{

// A buffer: the capacity in characters, then the characters.
struct EmptyBuffer
{
	uint32_t m_nCapacity;
	tchar    m_szData[1];
};

// The one shared empty buffer; it is never written.
EmptyBuffer s_oEmpty = { 0, { L'\0' } };

tchar* EmptyData()
{
	return s_oEmpty.m_szData;
}

const uint32_t* CapacityOf(const tchar* pszData)
{
	// Valid only for a pointer to the start of a buffer, since the capacity sits directly before
	// the first character.
	return reinterpret_cast<const uint32_t*>(pszData) - 1;
}

} // namespace

static_assert(offsetof(EmptyBuffer, m_szData) == sizeof(uint32_t), "The characters follow the capacity");

// nChars includes the terminator: 6 characters, enough for "hello", take 4 + 12 = 16 bytes. The
// result points behind the capacity, so it must be freed through Release().
tchar* CString::Allocate(size_t nChars)
{
	ASSERT(nChars > 0);

	// The limit keeps the byte count below 2 GB, so the size calculation cannot wrap and the
	// capacity fits in 32 bits.
	if (nChars > (0x7FFFFFF0u - sizeof(uint32_t)) / sizeof(tchar))
		throw std::bad_alloc();

	void*     pBlock     = ::operator new(sizeof(uint32_t) + (nChars * sizeof(tchar)));
	uint32_t* pnCapacity = static_cast<uint32_t*>(pBlock);
	tchar*    pszData    = reinterpret_cast<tchar*>(pnCapacity + 1);

	*pnCapacity = static_cast<uint32_t>(nChars);
	pszData[0]  = L'\0';

	return pszData;
}

void CString::Release(tchar* pszData)
{
	// The shared empty buffer is static and must not reach operator delete.
	if (pszData != EmptyData())
		::operator delete(reinterpret_cast<uint32_t*>(pszData) - 1);
}

void CString::Free()
{
	Release(m_pszData);
	m_pszData = EmptyData();
}

CString::CString()
	: m_pszData(EmptyData())
{
}

// The member points to the empty buffer before Copy() runs, because Copy() reads the capacity of
// the present buffer and releases it.
CString::CString(const tchar* pszText)
	: m_pszData(EmptyData())
{
	ASSERT(pszText != nullptr);

	if (pszText != nullptr)
		Copy(pszText, wcslen(pszText));
}

CString::CString(const tstring& strText)
	: m_pszData(EmptyData())
{
	Copy(strText.c_str(), strText.length());
}

CString::CString(const CString& strText)
	: m_pszData(EmptyData())
{
	Copy(strText.m_pszData, strText.Length());
}

CString::CString(CString&& strText) noexcept
	: m_pszData(strText.m_pszData)
{
	// The source gives up its buffer and becomes an empty string that can still be used; otherwise
	// both destructors would free the same block.
	strText.m_pszData = EmptyData();
}

CString::~CString()
{
	Free();
}

CString& CString::operator=(const tchar* pszText)
{
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		Free();
	else
		Copy(pszText, wcslen(pszText));

	return *this;
}

CString& CString::operator=(const tstring& strText)
{
	Copy(strText.c_str(), strText.length());
	return *this;
}

CString& CString::operator=(const CString& strText)
{
	if (&strText != this)
		Copy(strText.m_pszData, strText.Length());

	return *this;
}

CString& CString::operator=(CString&& strText) noexcept
{
	if (&strText != this)
	{
		Free();
		m_pszData = strText.m_pszData;
		strText.m_pszData = EmptyData();
	}

	return *this;
}

size_t CString::Length() const
{
	// Counted on each call, so callers keep the result in a local. A null character inside the
	// buffer ends the string here.
	return wcslen(m_pszData);
}

bool CString::Empty() const
{
	return (m_pszData[0] == L'\0');
}

size_t CString::Capacity() const
{
	// Includes the place for the terminator; 0 means the shared empty buffer.
	return *CapacityOf(m_pszData);
}

tchar* CString::Buffer()
{
	// Before writing through this pointer, a caller needs BufferSize(), as an empty string may
	// still point to the shared buffer.
	return m_pszData;
}

const tchar* CString::Buffer() const
{
	return m_pszData;
}

tchar& CString::operator[](size_t nChar)
{
	ASSERT(nChar < Capacity());

	return m_pszData[nChar];
}

tchar CString::operator[](size_t nChar) const
{
	// The second test allows the terminator of an empty string, whose capacity is 0, to be read at
	// index 0.
	ASSERT((nChar < Capacity()) || (nChar <= Length()));

	return m_pszData[nChar];
}

tchar& CString::operator[](int nChar)
{
	ASSERT(nChar >= 0);

	return operator[](static_cast<size_t>(nChar));
}

tchar CString::operator[](int nChar) const
{
	ASSERT(nChar >= 0);

	return operator[](static_cast<size_t>(nChar));
}

// Growing discards the text and leaves an empty string; a buffer that is already large enough is
// kept with its contents. The buffer is not made smaller here.
void CString::BufferSize(size_t nChars)
{
	ASSERT(nChars > 0);

	if (nChars <= Capacity())
		return;

	tchar* pszNew = Allocate(nChars);

	Release(m_pszData);
	m_pszData = pszNew;
}

void CString::Copy(const tchar* pszBuffer, size_t nChars)
{
	ASSERT((pszBuffer != nullptr) || (nChars == 0));

	if ((pszBuffer == nullptr) || (nChars == 0))
	{
		Free();
		return;
	}

	// The terminator needs a place too: 5 characters fit only when the capacity is at least 6.
	if (nChars + 1 <= Capacity())
	{
		// The source may lie inside this buffer.
		wmemmove(m_pszData, pszBuffer, nChars);
		m_pszData[nChars] = L'\0';
		return;
	}

	// Allocate before freeing: the source may be this string's own text.
	tchar* pszNew = Allocate(nChars + 1);

	wmemcpy(pszNew, pszBuffer, nChars);
	pszNew[nChars] = L'\0';

	Release(m_pszData);
	m_pszData = pszNew;
}

CString& CString::operator+=(const tchar* pszText)
{
	ASSERT(pszText != nullptr);

	if ((pszText == nullptr) || (pszText[0] == L'\0'))
		return *this;

	const size_t nOldLen = Length();
	const size_t nAddLen = wcslen(pszText);
	const size_t nNewLen = nOldLen + nAddLen;

	// Appending "de" to "abc" needs a capacity of 3 + 2 + 1 = 6.
	if (nNewLen + 1 > Capacity())
	{
		// Exactly the room needed; the old buffer is freed after the copy (the text appended
		// may be this string's own).
		tchar* pszNew = Allocate(nNewLen + 1);

		wmemcpy(pszNew, m_pszData, nOldLen);
		wmemcpy(pszNew + nOldLen, pszText, nAddLen);
		pszNew[nNewLen] = L'\0';

		Release(m_pszData);
		m_pszData = pszNew;
	}
	else
	{
		wmemmove(m_pszData + nOldLen, pszText, nAddLen);
		// Written by index from lengths measured beforehand: when a string is appended to itself,
		// the move has already overwritten the old terminator.
		m_pszData[nNewLen] = L'\0';
	}

	return *this;
}

CString& CString::operator+=(const CString& strText)
{
	return operator+=(strText.m_pszData);
}

CString& CString::operator+=(tchar cChar)
{
	const tchar szChar[2] = { cChar, L'\0' };

	// Appending the terminator would change nothing.
	return operator+=(szChar);
}

int CString::Compare(const tchar* pszText, bool bIgnoreCase) const
{
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		pszText = L"";

	// Both functions compare character by character, not by the sorting rules of a language; null
	// was replaced by an empty text above.
	return bIgnoreCase ? _wcsicmp(m_pszData, pszText) : wcscmp(m_pszData, pszText);
}

void CString::Format(const tchar* pszFormat, ...)
{
	va_list args;

	va_start(args, pszFormat);

	try
	{
		FormatEx(pszFormat, args);
	}
	catch (...)
	{
		va_end(args);
		throw;
	}

	va_end(args);
}

void CString::FormatEx(const tchar* pszFormat, va_list args)
{
	ASSERT(pszFormat != nullptr);

	if (pszFormat == nullptr)
		throw Core::BadLogicException(
			Core::Fmt(L"Insufficient buffer size calculated in CString::FormatEx(). Result: %d", -1));

	// Count first (on a copy of the list: it is read twice).
	va_list argsCount;
	va_copy(argsCount, args);
	const int nLength = _vscwprintf(pszFormat, argsCount);
	va_end(argsCount);

	if (nLength < 0)
		throw Core::BadLogicException(
			Core::Fmt(L"Insufficient buffer size calculated in CString::FormatEx(). Result: %d", nLength));

	// Print into a new buffer: an argument may be this string's own text.
	CString strResult;

	strResult.BufferSize(static_cast<size_t>(nLength) + 1);

	va_list argsPrint;
	va_copy(argsPrint, args);
	// The count leaves out the terminator, so the function fills exactly nLength characters and
	// adds none. For "%d" with 42, nLength is 2, the capacity is 3, and the terminator goes to
	// index 2 below.
	const int nResult = _vsnwprintf(strResult.m_pszData, static_cast<size_t>(nLength), pszFormat, argsPrint);
	va_end(argsPrint);

	ASSERT(nResult == nLength);

	if (nResult < 0)
		throw Core::BadLogicException(
			Core::Fmt(L"Insufficient buffer size calculated in CString::FormatEx(). Result: %d", nResult));

	strResult.m_pszData[nResult] = L'\0';

	// An empty result goes back to the shared buffer instead of keeping an allocated one.
	if (nResult == 0)
		strResult.Free();

	// The old text moves into strResult and is freed when that goes out of scope, so a failure
	// before this point leaves the string unchanged.
	Swap(strResult);
}

CString CString::Fmt(const tchar* pszFormat, ...)
{
	CString str;
	va_list args;

	va_start(args, pszFormat);

	try
	{
		str.FormatEx(pszFormat, args);
	}
	catch (...)
	{
		va_end(args);
		throw;
	}

	va_end(args);

	return str;
}

// The index returned counts from the start of the string, not from nStart: 'a' in "banana" from 2
// is found at 3. The terminator is not searchable.
int CString::Find(tchar cChar, size_t nStart) const
{
	const size_t nLength = Length();

	ASSERT(nStart <= nLength);

	if ((nStart > nLength) || (cChar == L'\0'))
		return -1;

	const tchar* pszFound = wcschr(m_pszData + nStart, cChar);

	return (pszFound == nullptr) ? -1 : static_cast<int>(pszFound - m_pszData);
}

int CString::Find(const tchar* pszText, size_t nStart) const
{
	const size_t nLength = Length();

	ASSERT(pszText != nullptr);
	ASSERT(nStart <= nLength);

	if ((pszText == nullptr) || (nStart > nLength))
		return -1;

	// An empty pszText matches at once, so the result is then nStart.
	const tchar* pszFound = wcsstr(m_pszData + nStart, pszText);

	return (pszFound == nullptr) ? -1 : static_cast<int>(pszFound - m_pszData);
}

size_t CString::Count(tchar cChar) const
{
	size_t nCount = 0;

	for (const tchar* psz = m_pszData; *psz != L'\0'; ++psz)
	{
		if (*psz == cChar)
			++nCount;
	}

	return nCount;
}

size_t CString::Count(tchar cChar, size_t nStart, size_t nEnd) const
{
	const size_t nLength = Length();

	ASSERT(nStart <= nEnd);
	ASSERT(nEnd <= nLength);

	if (nEnd > nLength)
		nEnd = nLength;

	size_t nCount = 0;

	// nEnd is exclusive: counting 'a' in "banana" from 1 to 4 looks at indexes 1, 2 and 3 and
	// gives 2.
	for (size_t i = nStart; i < nEnd; ++i)
	{
		if (m_pszData[i] == cChar)
			++nCount;
	}

	return nCount;
}

CString CString::Left(size_t nCount) const
{
	const size_t nLength = Length();

	ASSERT(nCount <= nLength);

	if (nCount > nLength)
		nCount = nLength;

	CString str;
	str.Copy(m_pszData, nCount);
	return str;
}

CString CString::Right(size_t nCount) const
{
	const size_t nLength = Length();

	ASSERT(nCount <= nLength);

	if (nCount > nLength)
		nCount = nLength;

	CString str;
	str.Copy(m_pszData + nLength - nCount, nCount);
	return str;
}

CString CString::Mid(size_t nFirst, size_t nCount) const
{
	const size_t nLength = Length();

	ASSERT(nFirst <= nLength);
	ASSERT(nCount <= nLength);
	ASSERT(nFirst + nCount <= nLength);

	if (nFirst > nLength)
		nFirst = nLength;

	// nFirst is limited before this subtraction, so it cannot wrap. For "hello", 3 and 10 the
	// count becomes 2 and the result is "lo".
	if (nCount > nLength - nFirst)
		nCount = nLength - nFirst;

	CString str;
	str.Copy(m_pszData + nFirst, nCount);
	return str;
}

void CString::Insert(size_t nPos, const tchar* pszText)
{
	const size_t nLength = Length();

	ASSERT(nPos <= nLength);
	ASSERT(pszText != nullptr);

	if ((pszText == nullptr) || (pszText[0] == L'\0'))
		return;

	if (nPos > nLength)
		nPos = nLength;

	const size_t nAddLen = wcslen(pszText);
	// The result is built in a separate string, so pszText may point into this one. Inserting "ea"
	// at 1 into "hd" needs a capacity of 5 and gives "head".
	CString      str;

	str.BufferSize(nLength + nAddLen + 1);
	wmemcpy(str.m_pszData, m_pszData, nPos);
	wmemcpy(str.m_pszData + nPos, pszText, nAddLen);
	wmemcpy(str.m_pszData + nPos + nAddLen, m_pszData + nPos, nLength - nPos);
	str.m_pszData[nLength + nAddLen] = L'\0';

	Swap(str);
}

void CString::Delete(size_t nFirst, size_t nCount)
{
	const size_t nLength = Length();

	ASSERT(nFirst < nLength);
	ASSERT(nFirst + nCount <= nLength);

	if (nFirst >= nLength)
		return;

	if (nCount > nLength - nFirst)
		nCount = nLength - nFirst;

	if (nCount == nLength)
	{
		Free();
		return;
	}

	// The extra 1 moves the terminator along. Deleting 2 characters at 1 from "abcdef" moves "def"
	// and its terminator, 4 characters, to index 1 and gives "adef".
	wmemmove(m_pszData + nFirst, m_pszData + nFirst + nCount, nLength - nFirst - nCount + 1);
}

void CString::Replace(tchar cOld, tchar cNew)
{
	ASSERT(cOld != L'\0');

	if (cOld == L'\0')
		return;

	// Works in place because the length does not grow; for an empty string the loop ends at once,
	// so the shared buffer is not written.
	for (tchar* psz = m_pszData; *psz != L'\0'; ++psz)
	{
		if (*psz == cOld)
			*psz = cNew;
	}
}

void CString::Replace(tchar cOld, const tchar* pszNew)
{
	ASSERT(pszNew != nullptr);

	// Without an occurrence the string is left alone, which saves building a copy.
	if ((pszNew == nullptr) || (cOld == L'\0') || (Find(cOld) == -1))
		return;

	tstring str;

	for (const tchar* psz = m_pszData; *psz != L'\0'; ++psz)
	{
		if (*psz == cOld)
			str += pszNew;
		else
			str += *psz;
	}

	operator=(str);
}

void CString::Replace(const tchar* pszOld, const tchar* pszNew, bool bIgnoreCase)
{
	ASSERT(pszOld != nullptr);
	ASSERT(pszNew != nullptr);

	// An empty text would match everywhere without advancing.
	if ((pszOld == nullptr) || (pszNew == nullptr) || (pszOld[0] == L'\0'))
		return;

	const size_t nOldLen = wcslen(pszOld);
	tstring      str;

	for (const tchar* psz = m_pszData; *psz != L'\0'; )
	{
		const int nCmp = bIgnoreCase ? _wcsnicmp(psz, pszOld, nOldLen) : wcsncmp(psz, pszOld, nOldLen);

		if (nCmp == 0)
		{
			str += pszNew;
			// The scan goes on behind the match and does not look at the replacement, so a pszNew
			// that contains pszOld cannot loop. Replacing "aa" by "b" in "aaa" gives "ba".
			psz += nOldLen;
		}
		else
		{
			str += *psz;
			++psz;
		}
	}

	operator=(str);
}

void CString::RepCtrlChars()
{
	// Each control character becomes two visible ones, a backslash and a letter. Backslashes
	// already in the text are not doubled, so the change cannot be reversed reliably.
	Replace(L'\t', L"\\t");
	Replace(L'\r', L"\\r");
	Replace(L'\n', L"\\n");
}

void CString::Trim(bool bLeft, bool bRight)
{
	const size_t nLength = Length();
	size_t       nFirst  = 0;
	size_t       nEnd    = nLength;

	if (bLeft)
	{
		while ((nFirst < nEnd) && iswspace(m_pszData[nFirst]))
			++nFirst;
	}

	if (bRight)
	{
		while ((nEnd > nFirst) && iswspace(m_pszData[nEnd - 1]))
			--nEnd;
	}

	if ((nFirst == 0) && (nEnd == nLength))
		return;

	// The source lies inside this buffer, which Copy() allows for. For "  ab " nFirst is 2 and
	// nEnd is 4, so 2 characters move to the front; a blank text gives a count of 0 and frees the
	// buffer.
	Copy(m_pszData + nFirst, nEnd - nFirst);
}

void CString::ToUpper()
{
	// _wcsupr() works in place, and the shared empty buffer must not be passed to a function that
	// writes.
	if (m_pszData != EmptyData())
		_wcsupr(m_pszData);
}

// Exchanges only the pointers; the capacity travels with each buffer, and nothing is allocated
// that could fail.
void CString::Swap(CString& strOther) noexcept
{
	tchar* pszData = m_pszData;

	m_pszData          = strOther.m_pszData;
	strOther.m_pszData = pszData;
}

bool operator==(const CString& strLHS, const CString& strRHS)
{
	return (strLHS.Compare(strRHS) == 0);
}

bool operator==(const CString& strLHS, const tchar* pszRHS)
{
	return (strLHS.Compare(pszRHS) == 0);
}

bool operator==(const tchar* pszLHS, const CString& strRHS)
{
	return (strRHS.Compare(pszLHS) == 0);
}

bool operator!=(const CString& strLHS, const CString& strRHS)
{
	return !(strLHS == strRHS);
}

bool operator!=(const CString& strLHS, const tchar* pszRHS)
{
	return !(strLHS == pszRHS);
}

bool operator!=(const tchar* pszLHS, const CString& strRHS)
{
	return !(pszLHS == strRHS);
}

bool operator<(const CString& strLHS, const CString& strRHS)
{
	// The order follows character codes and respects case, so "Z" comes before "a".
	return (strLHS.Compare(strRHS) < 0);
}

CString operator+(const CString& strLHS, const CString& strRHS)
{
	// The left text is copied and the right one appended to the copy, so neither operand changes.
	CString str(strLHS);
	str += strRHS;
	return str;
}

CString operator+(const CString& strLHS, const tchar* pszRHS)
{
	CString str(strLHS);
	str += pszRHS;
	return str;
}

CString operator+(const tchar* pszLHS, const CString& strRHS)
{
	CString str(pszLHS);
	str += strRHS;
	return str;
}

CString operator+(const CString& strLHS, tchar cRHS)
{
	CString str(strLHS);
	str += cRHS;
	return str;
}
