/*
 * Composes the full message of a file error before the base exception is constructed. FileMessage
 * works in two stages: codes that already say what went wrong return at once with only the path,
 * while the five codes for a failed operation pick a format that also carries the system's text
 * for the Win32 error. The constructor hands the finished text to CStreamException and keeps
 * nothing of its own.
 */
#include <Tarvix/FileException.hpp>

#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/StrCvt.hpp>

namespace
{

tstring FileMessage(int nError, const tchar* pszPath, DWORD nOSError)
{
	ASSERT(pszPath != nullptr);

	// Past the assertion, a null path becomes an empty string, since %s needs a valid pointer.
	const tchar* pszFile = (pszPath != nullptr) ? pszPath : L"";

	switch (nError)
	{
		case CStreamException::FILE_NOT_FOUND:
			return Core::Fmt(L"The file does not exist:\n\n%s", pszFile);
		case CStreamException::FOLDER_NOT_FOUND:
			return Core::Fmt(L"The folder does not exist:\n\n%s", pszFile);
		case CStreamException::BAD_FORMAT:
			return Core::Fmt(L"The file format is incorrect for:\n\n%s", pszFile);
		case CStreamException::BAD_VERSION:
			return Core::Fmt(L"The file version is unsupported for:\n\n%s", pszFile);
		case CStreamException::READ_ONLY:
			return Core::Fmt(L"Failed to open file:\n\n%s\n\nThe file is read-only", pszFile);
		case CStreamException::MISSING_ON_OPEN:
			return Core::Fmt(L"Failed to open file:\n\n%s\n\nThe file does not exist", pszFile);
		default:
			break;
	}

	// Each format below takes the path first and the reason second, matching the final Fmt call; a
	// new one must do the same.
	const tchar* pszFormat = nullptr;

	switch (nError)
	{
		case CStreamException::OPEN_FAILED:   pszFormat = L"Failed to open file:\n\n%s\n\n%s";            break;
		case CStreamException::CREATE_FAILED: pszFormat = L"Failed to create file:\n\n%s\n\n%s";          break;
		case CStreamException::READ_FAILED:   pszFormat = L"An error occured reading from:\n\n%s\n\n%s";  break;
		case CStreamException::WRITE_FAILED:  pszFormat = L"An error occured writing to:\n\n%s\n\n%s";    break;
		case CStreamException::SEEK_FAILED:   pszFormat = L"An error occured seeking in:\n\n%s\n\n%s";    break;
		default:
			// Any other code is a programming error; still say which file was involved.
			ASSERT(false);
			return Core::Fmt(L"An unknown file error (%d) occured with:\n\n%s", nError, pszFile);
	}

	const CString strReason = CStrCvt::FormatError(nOSError);

	return Core::Fmt(pszFormat, pszFile, static_cast<const tchar*>(strReason));
}

} // namespace

CFileException::CFileException(int nError, const tchar* pszPath, DWORD nOSError)
	: CStreamException(FileMessage(nError, pszPath, nOSError))
{
}

CFileException::CFileException(const CFileException& oSrc)
	: CStreamException(oSrc)
{
}

CFileException::~CFileException()
{
}
