#pragma once
// A disk file as a stream, whole-file and text-file reading and writing, and file-system functions.

#include <Core/Types.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/Stream.hpp>
#include <Tarvix/String.hpp>
#include <cstdint>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

class CFile : public CStream
{
public:
	CFile();
	// Closes the file if it is open.
	~CFile() override;

	// Opens for writing, replacing any existing file.
	void Create(const tchar* pszPath);
	// Opens an existing file with the access given (GENERIC_READ and/or GENERIC_WRITE).
	void Open(const tchar* pszPath, DWORD nMode);
	void Close();

	const CPath& Path() const;

	// A short read at the end of the file is not an error.
	void Read(void* pBuffer, size_t nBytes) override;
	void Write(const void* pBuffer, size_t nBytes) override;
	int64_t Seek(int64_t lOffset, unsigned nFrom) override;
	// True once the position has reached the size the file had when it was opened.
	bool IsEOF() override;
	[[noreturn]] void ThrowError(int nError, DWORD nOSError = 0) override;

	// The current size (the position is kept).
	int64_t Size();
	// Ends the file at the current position.
	void SetEOF();

	// File-system functions: each returns whether it succeeded and leaves the reason in the
	// thread's last error.
	static bool QueryInfo(const tchar* pszPath, struct _stat& oInfo);
	static uint64_t Size(const tchar* pszPath);
	static bool Copy(const tchar* pszSrc, const tchar* pszDst, bool bOverwrite);
	static bool Move(const tchar* pszSrc, const tchar* pszDst);
	static bool Delete(const tchar* pszPath);
	static bool CreateFolder(const tchar* pszPath, bool bCreateParents);
	static bool DeleteFolder(const tchar* pszPath);
	// A shell link at pszLink to pszTarget (working folder: the target's folder).
	static bool CreateShortcut(const tchar* pszLink, const tchar* pszTarget, const tchar* pszDesc);

	// The whole file as bytes; returns the size.
	static size_t ReadFile(const tchar* pszPath, std::vector<unsigned char>& vBytes);
	// Replaces the file with the bytes.
	static void WriteFile(const tchar* pszPath, const std::vector<unsigned char>& vBytes);

	// The whole file as text: UTF-16 LE after a leading FF FE (bUnicode becomes true), otherwise
	// single bytes widened one per character, a leading EF BB BF skipped (bUnicode false).
	// Returns the text's length.
	static size_t ReadTextFile(const tchar* pszPath, CString& strText, bool& bUnicode);
	static size_t ReadTextFile(const tchar* pszPath, tstring& strText, bool& bUnicode);
	static tstring ReadTextFile(const tchar* pszPath, bool& bUnicode);
	// Replaces the file with the text: FF FE and UTF-16 LE, or single bytes without a mark.
	static void WriteTextFile(const tchar* pszPath, const CString& strText, bool bUnicode);
	static void WriteTextFile(const tchar* pszPath, const tstring& strText, bool bUnicode);

private:
	HANDLE  m_hFile;
	CPath   m_strPath;
	int64_t m_lEOF;
};
