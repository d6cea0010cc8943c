/*
 * Wraps one Win32 file handle as a stream and adds static helpers for whole files, folders and
 * shell shortcuts. Create() or Open() sets the handle, the access mode and the end position;
 * reading, writing and seeking then share the system's file pointer until Close() resets all
 * three. Stream operations report failure by throwing through ThrowError(), with the path and the
 * system's error code. The helpers that read or write a whole file are built on the stream and
 * throw as well, while the other path helpers return false or 0.
 */
#include <Tarvix/File.hpp>

#include <Core/AnsiWide.hpp>
#include <Core/Debug.hpp>
#include <Tarvix/FileException.hpp>
#include <climits>
#include <cstring>
#include <objbase.h>
#include <shlobj.h>
#include <string>

CFile::CFile()
	: m_hFile(INVALID_HANDLE_VALUE)
	, m_strPath(L"")
	, m_lEOF(0)
{
}

CFile::~CFile()
{
	// Does not go through Close(), which asserts an open handle; an object that is already closed
	// is normal here. This also frees the handle when an exception leaves ReadFile() or
	// WriteFile().
	if (m_hFile != INVALID_HANDLE_VALUE)
		::CloseHandle(m_hFile);
}

void CFile::Create(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);
	ASSERT(m_hFile == INVALID_HANDLE_VALUE);

	if (m_hFile != INVALID_HANDLE_VALUE)
		Close();

	m_strPath = CPath(pszPath);

	// Checked first as well: where the system lets a privileged user write through the read-only
	// attribute, replacing the file would still destroy what the user protected.
	if (m_strPath.Exists() && m_strPath.ReadOnly())
		ThrowError(CStreamException::READ_ONLY, ERROR_ACCESS_DENIED);

	// The share mode 0 keeps others from opening the file while it is open here. CREATE_ALWAYS
	// empties an existing file at once.
	m_hFile = ::CreateFileW(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
							NULL);

	if (m_hFile == INVALID_HANDLE_VALUE)
	{
		// Saved first, because the path queries below may change the thread's last error.
		const DWORD nError = ::GetLastError();

		if (m_strPath.Exists() && m_strPath.ReadOnly())
			ThrowError(CStreamException::READ_ONLY, ERROR_ACCESS_DENIED);

		ThrowError(CStreamException::CREATE_FAILED, nError);
	}

	m_nMode = GENERIC_WRITE;
	m_lEOF  = 0;
}

void CFile::Open(const tchar* pszPath, DWORD nMode)
{
	ASSERT(pszPath != nullptr);
	ASSERT(m_hFile == INVALID_HANDLE_VALUE);
	ASSERT((nMode & (GENERIC_READ | GENERIC_WRITE)) != 0);

	if (m_hFile != INVALID_HANDLE_VALUE)
		Close();

	m_strPath = CPath(pszPath);

	// Checked first as well, for the same reason as in Create().
	if ((nMode & GENERIC_WRITE) && m_strPath.Exists() && m_strPath.ReadOnly())
		ThrowError(CStreamException::READ_ONLY, ERROR_ACCESS_DENIED);

	// OPEN_EXISTING keeps the contents and never makes a new file, even for writing.
	m_hFile = ::CreateFileW(pszPath, nMode, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);

	if (m_hFile == INVALID_HANDLE_VALUE)
	{
		const DWORD nError = ::GetLastError();

		// The more telling causes are tried first: a missing file, then a read-only one, and only
		// then the system's own code.
		if (!m_strPath.Exists())
			ThrowError(CStreamException::MISSING_ON_OPEN, ERROR_FILE_NOT_FOUND);

		if ((nMode & GENERIC_WRITE) && m_strPath.ReadOnly())
			ThrowError(CStreamException::READ_ONLY, ERROR_ACCESS_DENIED);

		ThrowError(CStreamException::OPEN_FAILED, nError);
	}

	m_nMode = nMode;

	LARGE_INTEGER lSize;

	if (!::GetFileSizeEx(m_hFile, &lSize))
	{
		const DWORD nError = ::GetLastError();

		// Closed before throwing, so a failed Open() does not leave the object holding a file; the
		// error was saved because closing may change it.
		Close();
		ThrowError(CStreamException::OPEN_FAILED, nError);
	}

	// The size at the moment of opening, which IsEOF() compares with.
	m_lEOF = lSize.QuadPart;
}

void CFile::Close()
{
	ASSERT(m_hFile != INVALID_HANDLE_VALUE);

	if (m_hFile != INVALID_HANDLE_VALUE)
		::CloseHandle(m_hFile);

	// The path is kept, so Path() still names the file after closing.
	m_hFile = INVALID_HANDLE_VALUE;
	m_nMode = 0;
	m_lEOF  = 0;
}

const CPath& CFile::Path() const
{
	return m_strPath;
}

void CFile::Read(void* pBuffer, size_t nBytes)
{
	ASSERT(m_hFile != INVALID_HANDLE_VALUE);
	ASSERT(m_nMode & GENERIC_READ);
	ASSERT((pBuffer != nullptr) || (nBytes == 0));
	// The system call takes a 32-bit count; a larger size would be cut by the cast.
	ASSERT(nBytes <= MAXDWORD);

	DWORD nRead = 0;

	if (!::ReadFile(m_hFile, pBuffer, static_cast<DWORD>(nBytes), &nRead, nullptr))
		ThrowError(CStreamException::READ_FAILED, ::GetLastError());
}

void CFile::Write(const void* pBuffer, size_t nBytes)
{
	ASSERT(m_hFile != INVALID_HANDLE_VALUE);
	ASSERT(m_nMode & GENERIC_WRITE);
	ASSERT((pBuffer != nullptr) || (nBytes == 0));
	ASSERT(nBytes <= MAXDWORD);

	DWORD nWritten = 0;

	if (!::WriteFile(m_hFile, pBuffer, static_cast<DWORD>(nBytes), &nWritten, nullptr))
		ThrowError(CStreamException::WRITE_FAILED, ::GetLastError());

	// A short write without an error (a full disk, for instance) still loses data.
	if (nWritten != nBytes)
		ThrowError(CStreamException::WRITE_FAILED, ERROR_HANDLE_DISK_FULL);
}

int64_t CFile::Seek(int64_t lOffset, unsigned nFrom)
{
	ASSERT(m_hFile != INVALID_HANDLE_VALUE);
	// Without a high part, SetFilePointer() takes the offset as a signed 32-bit number.
	ASSERT((lOffset >= LONG_MIN) && (lOffset <= LONG_MAX));

	::SetLastError(NO_ERROR);

	const DWORD nPos = ::SetFilePointer(m_hFile, static_cast<LONG>(lOffset), nullptr, nFrom);
	const DWORD nError = ::GetLastError();

	// The failure value is also a possible position, so only an error set since the clearing above
	// tells the two apart.
	if ((nPos == INVALID_SET_FILE_POINTER) && (nError != NO_ERROR))
		ThrowError(CStreamException::SEEK_FAILED, nError);

	return nPos;
}

bool CFile::IsEOF()
{
	ASSERT(m_hFile != INVALID_HANDLE_VALUE);
	ASSERT(m_nMode & GENERIC_READ);

	// Moving by 0 from the current position just reports it. A 10-byte file is at its end at
	// position 10, an empty one at once.
	return Seek(0, FILE_CURRENT) >= m_lEOF;
}

void CFile::ThrowError(int nError, DWORD nOSError)
{
	throw CFileException(nError, m_strPath, nOSError);
}

int64_t CFile::Size()
{
	ASSERT(m_hFile != INVALID_HANDLE_VALUE);

	const int64_t lPos  = Seek(0, FILE_CURRENT);
	const int64_t lSize = Seek(0, FILE_END);

	// Measuring moved the pointer to the end; this puts it back, so the caller's next read or
	// write is not displaced.
	Seek(lPos, FILE_BEGIN);

	return lSize;
}

void CFile::SetEOF()
{
	ASSERT(m_hFile != INVALID_HANDLE_VALUE);
	ASSERT(m_nMode & GENERIC_WRITE);

	// The file is cut or extended at the current position, so the caller seeks there first.
	if (!::SetEndOfFile(m_hFile))
		ThrowError(CStreamException::WRITE_FAILED, ::GetLastError());
}

bool CFile::QueryInfo(const tchar* pszPath, struct _stat& oInfo)
{
	ASSERT(pszPath != nullptr);

	return ::_wstat(pszPath, &oInfo) == 0;
}

uint64_t CFile::Size(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);

	WIN32_FILE_ATTRIBUTE_DATA oData;

	// Needs no open handle. A result of 0 means either an empty file or a failed query.
	if (!::GetFileAttributesExW(pszPath, GetFileExInfoStandard, &oData))
		return 0;

	// Widened before the shift, which would not be defined on a 32-bit value. High 1 and low 5
	// give 4294967301.
	return (static_cast<uint64_t>(oData.nFileSizeHigh) << 32) | oData.nFileSizeLow;
}

bool CFile::Copy(const tchar* pszSrc, const tchar* pszDst, bool bOverwrite)
{
	ASSERT((pszSrc != nullptr) && (pszDst != nullptr));

	// The system's flag means "fail if the target exists", hence the negation.
	return ::CopyFileW(pszSrc, pszDst, !bOverwrite) != FALSE;
}

bool CFile::Move(const tchar* pszSrc, const tchar* pszDst)
{
	ASSERT((pszSrc != nullptr) && (pszDst != nullptr));

	// Fails when the destination already exists.
	return ::MoveFileW(pszSrc, pszDst) != FALSE;
}

bool CFile::Delete(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);

	return ::DeleteFileW(pszPath) != FALSE;
}

// Tries the full path first and goes up only when a parent is missing. For a\b\c with only a
// present, c fails, the nested call makes a\b, and c is then tried again.
bool CFile::CreateFolder(const tchar* pszPath, bool bCreateParents)
{
	ASSERT(pszPath != nullptr);

	if (::CreateDirectoryW(pszPath, nullptr))
		return true;

	// Any other error ends the attempt, so a folder that already exists gives false.
	if (!bCreateParents || (::GetLastError() != ERROR_PATH_NOT_FOUND))
		return false;

	const CPath strParent = CPath(pszPath).Directory();

	// A root (or a path without a parent) cannot be created.
	if (strParent.Empty() || (strParent.Compare(pszPath, true) == 0))
		return false;

	if (!CreateFolder(strParent, true))
		return false;

	return ::CreateDirectoryW(pszPath, nullptr) != FALSE;
}

bool CFile::DeleteFolder(const tchar* pszPath)
{
	ASSERT(pszPath != nullptr);

	// The system removes only an empty folder.
	return ::RemoveDirectoryW(pszPath) != FALSE;
}

namespace
{

// Owns one COM interface pointer.
template<typename T>
class ComPtr
{
public:
	ComPtr() : m_p(nullptr) {}
	~ComPtr() { if (m_p != nullptr) m_p->Release(); }
	ComPtr(const ComPtr&) = delete;
	ComPtr& operator=(const ComPtr&) = delete;

	T*    operator->() const { return m_p; }
	// Must be empty, since overwriting a held pointer would lose its reference.
	T**   Out()              { ASSERT(m_p == nullptr); return &m_p; }
	void** OutVoid()         { return reinterpret_cast<void**>(Out()); }

private:
	T* m_p;
};

// Initialises COM for the thread and undoes it, when it was this object that initialised it.
class ComInit
{
public:
	ComInit() : m_hResult(::CoInitialize(nullptr)) {}
	// Each successful CoInitialize(), including one that finds COM already initialised, needs its
	// own CoUninitialize(). RPC_E_CHANGED_MODE is a failure code and must not be balanced,
	// although COM is usable then.
	~ComInit() { if (SUCCEEDED(m_hResult)) ::CoUninitialize(); }
	ComInit(const ComInit&) = delete;
	ComInit& operator=(const ComInit&) = delete;

	// COM is usable when this call initialised it or it already was (in another mode).
	bool Usable() const { return SUCCEEDED(m_hResult) || (m_hResult == RPC_E_CHANGED_MODE); }
	HRESULT Result() const { return m_hResult; }

private:
	HRESULT m_hResult;
};

// Stores the failed HRESULT as the thread's last error, since CreateShortcut() itself returns only
// a bool.
bool Failed(HRESULT hResult)
{
	if (SUCCEEDED(hResult))
		return false;

	::SetLastError(static_cast<DWORD>(hResult));
	return true;
}

} // namespace

bool CFile::CreateShortcut(const tchar* pszLink, const tchar* pszTarget, const tchar* pszDesc)
{
	ASSERT((pszLink != nullptr) && (pszTarget != nullptr));

	ComInit oCom;

	if (!oCom.Usable())
	{
		::SetLastError(static_cast<DWORD>(oCom.Result()));
		return false;
	}

	// The interfaces are released before COM is uninitialised (declared after oCom).
	ComPtr<IShellLinkW>  pLink;
	ComPtr<IPersistFile> pFile;

	if (Failed(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
								  pLink.OutVoid())))
		return false;

	if (Failed(pLink->SetPath(pszTarget)))
		return false;

	// The shortcut starts its target in the target's own folder.
	const CPath strFolder = CPath(pszTarget).Directory();

	if (Failed(pLink->SetWorkingDirectory(strFolder)))
		return false;

	if ((pszDesc != nullptr) && (*pszDesc != L'\0') && Failed(pLink->SetDescription(pszDesc)))
		return false;

	// The link object also implements IPersistFile, the interface that writes it to disk.
	if (Failed(pLink->QueryInterface(IID_IPersistFile, pFile.OutVoid())))
		return false;

	if (Failed(pFile->Save(pszLink, TRUE)))
		return false;

	return true;
}

size_t CFile::ReadFile(const tchar* pszPath, std::vector<unsigned char>& vBytes)
{
	ASSERT(pszPath != nullptr);

	CFile oFile;

	oFile.Open(pszPath, GENERIC_READ);

	const int64_t lSize = oFile.m_lEOF;

	ASSERT(lSize <= MAXDWORD);

	vBytes.resize(static_cast<size_t>(lSize));

	if (!vBytes.empty())
	{
		DWORD nRead = 0;

		// Calls the system directly because the count actually read is needed afterwards.
		if (!::ReadFile(oFile.m_hFile, vBytes.data(), static_cast<DWORD>(vBytes.size()), &nRead, nullptr))
			oFile.ThrowError(CStreamException::READ_FAILED, ::GetLastError());

		// The file may have shrunk since it was opened.
		vBytes.resize(nRead);
	}

	oFile.Close();

	return vBytes.size();
}

void CFile::WriteFile(const tchar* pszPath, const std::vector<unsigned char>& vBytes)
{
	ASSERT(pszPath != nullptr);

	CFile oFile;

	oFile.Create(pszPath);

	// With no bytes the file is still created, or emptied if it existed.
	if (!vBytes.empty())
		oFile.Write(vBytes.data(), vBytes.size());

	oFile.Close();
}

size_t CFile::ReadTextFile(const tchar* pszPath, tstring& strText, bool& bUnicode)
{
	std::vector<unsigned char> vBytes;

	const size_t nSize = ReadFile(pszPath, vBytes);
	const char*  pBytes = reinterpret_cast<const char*>(vBytes.data());

	// FF FE is the byte order mark of little-endian UTF-16; the text after it is copied
	// unconverted.
	if ((nSize >= 2) && (vBytes[0] == 0xFF) && (vBytes[1] == 0xFE))
	{
		// The division drops an odd last byte: 7 bytes give (7 - 2) / 2 = 2 characters.
		const size_t nChars = (nSize - 2) / sizeof(wchar_t);

		bUnicode = true;
		strText.assign(nChars, L'\0');

		if (nChars != 0)
			std::memcpy(&strText[0], pBytes + 2, nChars * sizeof(wchar_t));
	}
	else if ((nSize >= 3) && (vBytes[0] == 0xEF) && (vBytes[1] == 0xBB) && (vBytes[2] == 0xBF))
	{
		bUnicode = false;
		strText  = Core::ansiRangeToWide(pBytes + 3, pBytes + nSize);
	}
	else
	{
		bUnicode = false;
		strText  = Core::ansiRangeToWide(pBytes, pBytes + nSize);
	}

	return strText.length();
}

tstring CFile::ReadTextFile(const tchar* pszPath, bool& bUnicode)
{
	tstring strText;

	ReadTextFile(pszPath, strText, bUnicode);

	return strText;
}

size_t CFile::ReadTextFile(const tchar* pszPath, CString& strText, bool& bUnicode)
{
	tstring strWide;

	ReadTextFile(pszPath, strWide, bUnicode);

	// The text ends at its first NUL character, if it has one.
	strText.Copy(strWide.c_str(), std::wcslen(strWide.c_str()));

	// May be less than the wide text's length: five characters with a NUL in third place give 2.
	return strText.Length();
}

void CFile::WriteTextFile(const tchar* pszPath, const tstring& strText, bool bUnicode)
{
	std::vector<unsigned char> vBytes;

	if (bUnicode)
	{
		// Two bytes for the mark, then two for each character: "ab" takes 6 bytes, FF FE 61 00 62
		// 00.
		vBytes.resize(2 + strText.length() * sizeof(wchar_t));
		vBytes[0] = 0xFF;
		vBytes[1] = 0xFE;

		if (!strText.empty())
			std::memcpy(&vBytes[2], strText.data(), strText.length() * sizeof(wchar_t));
	}
	else
	{
		// Written without a mark, so ReadTextFile() normally reports such a file as not Unicode.
		const std::string strBytes = Core::wideRangeToAnsi(strText.data(), strText.data() + strText.length());

		vBytes.assign(strBytes.begin(), strBytes.end());
	}

	WriteFile(pszPath, vBytes);
}

void CFile::WriteTextFile(const tchar* pszPath, const CString& strText, bool bUnicode)
{
	const tchar* psz = strText;

	WriteTextFile(pszPath, tstring(psz, psz + strText.Length()), bUnicode);
}
