/*
 * Wraps the system's find-first and find-next calls in an iterator that owns the search handle.
 * The handle is the state: while it is valid the iterator stands on an entry, and End makes it
 * invalid. The constructor and the increment both finish with SkipUnwanted, which calls MoveOn
 * until IsWanted accepts an entry or the search ends.
 */
#include "FolderIterator.hpp"
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <cstring>
#include <cwchar>

FolderIterator::FolderIterator()
	: m_nFlags(0), m_hFind(INVALID_HANDLE_VALUE)
{
	memset(&m_oFindData, UNUSED_FILL, sizeof(m_oFindData));
}

FolderIterator::FolderIterator(const tchar* pszFolder, const tchar* pszMask, int nFlags)
	: m_strFolder(pszFolder), m_strMask(pszMask), m_nFlags(nFlags), m_hFind(INVALID_HANDLE_VALUE)
{
	memset(&m_oFindData, UNUSED_FILL, sizeof(m_oFindData));

	CString strQuery = m_strFolder;

	// "C:\App" and "C:\App\" both give "C:\App\*.*" for the mask "*.*". An empty folder gets no
	// backslash, as that would search the root instead of the current folder.
	if ( !strQuery.Empty() && (strQuery[strQuery.Length() - 1] != L'\\') )
		strQuery += L'\\';

	strQuery += m_strMask;

	m_hFind = ::FindFirstFileW(strQuery, &m_oFindData);

	if (m_hFind == INVALID_HANDLE_VALUE)
	{
		// Read before End, whose calls could change the last error.
		const DWORD dwError = ::GetLastError();

		End();

		if ( (dwError == ERROR_FILE_NOT_FOUND) || (dwError == ERROR_NO_MORE_FILES) )
			return;

		throw Tarvix::Win32Exception(dwError,
			Core::Fmt(L"Failed to find files with query '%s'", strQuery.c_str()));
	}

	SkipUnwanted();
}

FolderIterator::~FolderIterator()
{
	if (m_hFind != INVALID_HANDLE_VALUE)
		::FindClose(m_hFind);
}

bool FolderIterator::IsValid() const
{
	return m_hFind != INVALID_HANDLE_VALUE;
}

const tchar* FolderIterator::operator*() const
{
	if (!IsValid())
		throw Core::BadLogicException(L"Attempt to dereference an invalid iterator");

	return m_oFindData.cFileName;
}

FolderIterator& FolderIterator::operator++()
{
	if (!IsValid())
		throw Core::BadLogicException(L"Attempt to advance an invalid iterator");

	MoveOn();
	SkipUnwanted();

	return *this;
}

bool FolderIterator::operator==(const FolderIterator& oOther) const
{
	// Ended iterators are equal whatever folder they searched, which is what lets a loop compare
	// with a default-constructed one.
	if (!IsValid() || !oOther.IsValid())
		return !IsValid() && !oOther.IsValid();

	if (m_hFind != oOther.m_hFind)
		return false;

	ASSERT(HoldsEntry() && oOther.HoldsEntry());

	return _wcsicmp(m_oFindData.cFileName, oOther.m_oFindData.cFileName) == 0;
}

bool FolderIterator::operator!=(const FolderIterator& oOther) const
{
	return !operator==(oOther);
}

void FolderIterator::MoveOn()
{
	if (::FindNextFileW(m_hFind, &m_oFindData))
		return;

	const DWORD dwError = ::GetLastError();

	// The search is closed before the throw. When the constructor is the caller, an exception
	// means the destructor does not run, and the handle would stay open.
	End();

	if (dwError != ERROR_NO_MORE_FILES)
		throw Tarvix::Win32Exception(dwError,
			Core::Fmt(L"Failed to continue enumerating folder '%s'", m_strFolder.c_str()));
}

void FolderIterator::SkipUnwanted()
{
	while (IsValid() && !IsWanted())
		MoveOn();
}

bool FolderIterator::IsWanted() const
{
	const tchar* pszName = m_oFindData.cFileName;

	if ( (wcscmp(pszName, L".") == 0) || (wcscmp(pszName, L"..") == 0) )
		return false;

	const bool bFolder = (m_oFindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;

	// With INCLUDE_FILES alone a folder gives 2 & 1 = 0 and is skipped; with both flags, 3 & 1 = 1
	// keeps it.
	return (m_nFlags & (bFolder ? INCLUDE_FOLDERS : INCLUDE_FILES)) != 0;
}

void FolderIterator::End()
{
	if (m_hFind != INVALID_HANDLE_VALUE)
		::FindClose(m_hFind);

	// Also keeps the destructor from closing the same handle again.
	m_hFind = INVALID_HANDLE_VALUE;

	memset(&m_oFindData, ENDED_FILL, sizeof(m_oFindData));
}

bool FolderIterator::HoldsEntry() const
{
	const BYTE* pRecord = reinterpret_cast<const BYTE*>(&m_oFindData);

	for (BYTE nFill : { static_cast<BYTE>(UNUSED_FILL), static_cast<BYTE>(ENDED_FILL) })
	{
		size_t nByte = 0;

		while ( (nByte < sizeof(m_oFindData)) && (pRecord[nByte] == nFill) )
			++nByte;

		// The count reaches the full size only when every byte equals the fill value, so one
		// differing byte is enough to pass this pattern.
		if (nByte == sizeof(m_oFindData))
			return false;
	}

	return true;
}
