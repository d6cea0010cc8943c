#pragma once
// A file operation failed: the message names the file and, where there is one, the system's reason.

#include <Tarvix/StreamException.hpp>
#include <windows.h>

class CFileException : public CStreamException
{
public:
	// nError is one of the CStreamException codes; nOSError the Win32 error behind it.
	CFileException(int nError, const tchar* pszPath, DWORD nOSError = 0);
	CFileException(const CFileException& oSrc);
	~CFileException() override;
};
