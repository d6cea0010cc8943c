#pragma once
// CStrArray: an ordered array of strings that owns copies of them.

#include <Tarvix/String.hpp>
#include <vector>

class CStrArray
{
public:
	CStrArray();
	CStrArray(const CStrArray& oArray);			// copies every string
	CStrArray(CStrArray&& oArray) noexcept;
	~CStrArray();

	CStrArray& operator=(const CStrArray& oArray);
	CStrArray& operator=(CStrArray&& oArray) noexcept;

	size_t Size() const;

	// Element access; nIndex < Size().
	CString&       operator[](size_t nIndex);
	const CString& operator[](size_t nIndex) const;
	CString&       operator[](int nIndex);
	const CString& operator[](int nIndex) const;

	// Appends a copy; returns its index.
	size_t Add(const CString& strString);
	// Inserts a copy before nIndex (nIndex <= Size()).
	void Insert(size_t nIndex, const CString& strString);
	// Removes and destroys the string at nIndex (nIndex < Size()).
	void Delete(size_t nIndex);
	// Removes and destroys every string.
	void DeleteAll();

	// The first index whose text compares equal (CString::Compare), or -1. pszString non-null.
	int Find(const tchar* pszString, bool bIgnoreCase = false) const;

private:
	std::vector<CString*> m_vpStrings;
};
