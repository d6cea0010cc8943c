#pragma once
// Walks the entries of one folder that match a file-name pattern: its sub-folders, its files or
// both, in the order the system returns them, without "." and "..". The default-constructed
// iterator is the end iterator; a loop runs while the iterator differs from it:
//
//     for (FolderIterator it(strFolder, L"*.*", FolderIterator::INCLUDE_FOLDERS); it != FolderIterator(); ++it)
//         Use(*it);
//
// The iterator owns its search; it cannot be copied.

#include <Tarvix/String.hpp>
#include <windows.h>

class FolderIterator
{
public:
	enum Flags
	{
		INCLUDE_FOLDERS = 1,
		INCLUDE_FILES   = 2,
	};

	// The end iterator.
	FolderIterator();
	// Searches at once and stands on the first matching entry, or becomes the end iterator when
	// nothing matches. Any other failure raises Tarvix::Win32Exception.
	FolderIterator(const tchar* pszFolder, const tchar* pszMask, int nFlags);
	~FolderIterator();

	// Whether the iterator stands on an entry.
	bool IsValid() const;

	// The current entry's name (without folder); raises Core::BadLogicException at the end.
	const tchar* operator*() const;
	// Moves to the next matching entry or to the end; raises Core::BadLogicException at the end
	// and Tarvix::Win32Exception when the system cannot go on.
	FolderIterator& operator++();

	// Both at the end, or on the same search with the same current name (ignoring case).
	bool operator==(const FolderIterator& oOther) const;
	bool operator!=(const FolderIterator& oOther) const;

	// The system's record of the current entry. Before the first search it is filled with 0xCC
	// bytes and after the end with 0xDD bytes.
	WIN32_FIND_DATAW m_oFindData;

private:
	enum
	{
		UNUSED_FILL = 0xCC,
		ENDED_FILL  = 0xDD,
	};

	CString m_strFolder;
	CString m_strMask;
	int     m_nFlags;
	HANDLE  m_hFind;

	// Find-next, once; at the end of the entries the search is closed.
	void MoveOn();
	// Moves on while the current entry is "." or ".." or does not match the flags.
	void SkipUnwanted();
	bool IsWanted() const;
	// Closes the search and marks the record.
	void End();
	// Whether the record holds an entry (not one of the fill patterns).
	bool HoldsEntry() const;

	FolderIterator(const FolderIterator&) = delete;
	FolderIterator& operator=(const FolderIterator&) = delete;
};
