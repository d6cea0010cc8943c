/*
 * Replaces a file by way of Create, Write and Commit, in that order. A non-empty m_strTemp marks a
 * temporary file still to be moved or deleted, and Discard relies on that.
 */
#include <Tarvix/SafeFile.hpp>
#include <Tarvix/FileException.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>

CSafeFile::CSafeFile()
{
}

CSafeFile::~CSafeFile()
{
	Discard();
}

void CSafeFile::Create(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);
	ASSERT(m_strTemp.Empty());

	m_strTarget = pszPath;

	if (m_strTarget.Exists() && m_strTarget.ReadOnly())
		ThrowError(CStreamException::READ_ONLY, ERROR_ACCESS_DENIED);

	m_strTemp = Core::Fmt(L"%s.%lu.tmp", m_strTarget.c_str(), ::GetCurrentProcessId()).c_str();

	try
	{
		CFile::Create(m_strTemp);
	}
	catch (...)
	{
		// Keeps Discard from deleting a file this object failed to create.
		m_strTemp = L"";
		throw;
	}
}

void CSafeFile::Commit()
{
	ASSERT(!m_strTemp.Empty());

	// The handle must be closed first, as it could block the move.
	Close();

	if (!::MoveFileExW(m_strTemp, m_strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
	{
		// Saved before Discard, whose own API calls could overwrite the last error.
		const DWORD nError = ::GetLastError();

		Discard();
		ThrowError(CStreamException::WRITE_FAILED, nError);
	}

	m_strTemp = L"";
}

void CSafeFile::Discard()
{
	if (IsOpen())
		Close();

	if (!m_strTemp.Empty())
		::DeleteFileW(m_strTemp);

	m_strTemp = L"";
}

void CSafeFile::ThrowError(int nError, DWORD nOSError)
{
	throw CFileException(nError, m_strTarget, nOSError);
}

void CSafeFile::WriteFile(const tchar* pszPath, const std::vector<unsigned char>& vBytes)
{
	CSafeFile oFile;

	oFile.Create(pszPath);

	if (!vBytes.empty())
		oFile.Write(vBytes.data(), vBytes.size());

	oFile.Commit();
}
