#pragma once
// CString: the library's owning wide (UTF-16) string.
//
// m_pszData never is null. Every string owns its buffer except the empty string, which points at
// one shared static empty buffer (capacity 0) that is never written or freed. A buffer is one heap
// block: a 32-bit capacity in characters (terminator included) followed by the characters.
// Copying a string copies its characters; nothing is shared between strings.
//
// Formatting follows the Microsoft run time's rules: in a wide format "%s" is a wide string, "%hs"
// a narrow one and "%I64d" a 64-bit integer.

#include <Core/Types.hpp>
#include <cstdarg>
#include <climits>
#include <cstdint>

class CString
{
public:
	CString();
	CString(const tchar* pszText);			// pszText non-null
	CString(const tstring& strText);
	CString(const CString& strText);
	CString(CString&& strText) noexcept;
	explicit CString(int iRscID);			// a string resource, see LoadRsc()
	~CString();

	CString& operator=(const tchar* pszText);	// pszText non-null; may point into this string
	CString& operator=(const tstring& strText);
	CString& operator=(const CString& strText);
	CString& operator=(CString&& strText) noexcept;
	CString& operator=(int iRscID);			// a string resource, see LoadRsc()

	// Loads the module's string resource (CModule::This()); false, and empty, when it is missing.
	// Defined with the module, in the window layer (StringRsc.cpp).
	bool LoadRsc(int iRscID);

	// Length up to the terminator, whether it is 0, and the allocated characters.
	size_t Length() const;
	bool   Empty() const;
	size_t Capacity() const;

	// The characters. The writable buffer may be written only within Capacity().
	tchar*       Buffer();
	const tchar* Buffer() const;
	const tchar* c_str() const { return m_pszData; }
	operator const tchar*() const { return m_pszData; }

	// Character n; n < Capacity() (reading the terminator of any string is allowed).
	tchar& operator[](size_t nChar);
	tchar  operator[](size_t nChar) const;
	tchar& operator[](int nChar);
	tchar  operator[](int nChar) const;
#if SIZE_MAX > UINT_MAX
	// Where size_t is wider, an unsigned index would otherwise match none of the above exactly.
	tchar& operator[](unsigned nChar) { return operator[](static_cast<size_t>(nChar)); }
	tchar  operator[](unsigned nChar) const { return operator[](static_cast<size_t>(nChar)); }
#endif

	// Ensures room for nChars characters, terminator included (nChars > 0). It only grows, and
	// growing discards the old contents (the string is then empty).
	void BufferSize(size_t nChars);

	// Copies nChars characters and terminates them; 0 characters frees to the empty buffer.
	void Copy(const tchar* pszBuffer, size_t nChars);

	// Appending.
	CString& operator+=(const tchar* pszText);
	CString& operator+=(const CString& strText);
	CString& operator+=(tchar cChar);

	// wcscmp() or _wcsicmp() result.
	int Compare(const tchar* pszText, bool bIgnoreCase = false) const;

	// printf-style formatting into this string; raises Core::BadLogicException on an invalid format.
	void Format(const tchar* pszFormat, ...);
	void FormatEx(const tchar* pszFormat, va_list args);
	// The same, returning a new string.
	static CString Fmt(const tchar* pszFormat, ...);

	// Index of the first occurrence at or after nStart (nStart <= Length()), or -1.
	int Find(tchar cChar, size_t nStart = 0) const;
	int Find(const tchar* pszText, size_t nStart = 0) const;

	// Occurrences in the whole string, or in [nStart, nEnd) (nStart <= nEnd <= Length()).
	size_t Count(tchar cChar) const;
	size_t Count(tchar cChar, size_t nStart, size_t nEnd) const;

	// Substrings (counts and positions within Length()).
	CString Left(size_t nCount) const;
	CString Right(size_t nCount) const;
	CString Mid(size_t nFirst, size_t nCount) const;

	// Inserts before nPos (nPos <= Length()).
	void Insert(size_t nPos, const tchar* pszText);
	// Removes nCount characters from nFirst (nFirst < Length(), nFirst + nCount <= Length()).
	void Delete(size_t nFirst, size_t nCount);

	// Every occurrence of a character by another, or by a text.
	void Replace(tchar cOld, tchar cNew);
	void Replace(tchar cOld, const tchar* pszNew);
	// Non-overlapping occurrences of a text (not empty), scanning left to right.
	void Replace(const tchar* pszOld, const tchar* pszNew, bool bIgnoreCase = false);

	// Tab, CR and LF become the two-character texts \t, \r and \n.
	void RepCtrlChars();

	// Removes leading and/or trailing white space (iswspace()).
	void Trim(bool bLeft = true, bool bRight = true);

	// Upper-cases in place (_wcsupr()).
	void ToUpper();

	// Exchanges the buffers of two strings.
	void Swap(CString& strOther) noexcept;

private:
	tchar* m_pszData;

	static tchar* Allocate(size_t nChars);
	static void   Release(tchar* pszData);
	void          Free();
};

// Case-sensitive comparisons.
bool operator==(const CString& strLHS, const CString& strRHS);
bool operator==(const CString& strLHS, const tchar* pszRHS);
bool operator==(const tchar* pszLHS, const CString& strRHS);
bool operator!=(const CString& strLHS, const CString& strRHS);
bool operator!=(const CString& strLHS, const tchar* pszRHS);
bool operator!=(const tchar* pszLHS, const CString& strRHS);
bool operator<(const CString& strLHS, const CString& strRHS);

// Concatenation.
CString operator+(const CString& strLHS, const CString& strRHS);
CString operator+(const CString& strLHS, const tchar* pszRHS);
CString operator+(const tchar* pszLHS, const CString& strRHS);
CString operator+(const CString& strLHS, tchar cRHS);
