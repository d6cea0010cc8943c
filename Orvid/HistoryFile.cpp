#include <Orvid/HistoryFile.hpp>
#include <Tarvix/FileException.hpp>
#include <Tarvix/StreamException.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <cstring>
#include <memory>
#include <windows.h>

const tchar* const CHistoryFile::CUT_MARK = L"\r\n-- (only the first megabyte of this statement was kept)";

namespace
{

const char   RECORD_MARK[4]    = { 'O', 'r', 'H', '1' };
const size_t HEADER_BYTES      = 12;
const size_t FIXED_BYTES       = 40;
// No record of ours is larger: the statement's megabyte, the mark, and short texts around it.
const size_t MAX_PAYLOAD_BYTES = 4 * 1024 * 1024;
// The connection name and the message are kept to this many bytes each.
const size_t MAX_TEXT_BYTES    = 64 * 1024;
const uint8_t CUT_FLAG         = 1;

void Put(std::string& strOut, uint64_t nValue, size_t nBytes);
uint64_t Get(const char* p, size_t nBytes);

// The lock file holds the history's size and entries as its last writer left them.
const char   STATE_MARK[4] = { 'O', 'r', 'H', 'L' };
const DWORD  STATE_BYTES   = 24;

// Owns one kernel handle.
class ScopedHandle
{
public:
	explicit ScopedHandle(HANDLE hHandle) : m_hHandle(hHandle) {}
	~ScopedHandle() { if (IsValid()) ::CloseHandle(m_hHandle); }

	bool   IsValid() const { return (m_hHandle != NULL) && (m_hHandle != INVALID_HANDLE_VALUE); }
	HANDLE Get() const { return m_hHandle; }

private:
	HANDLE m_hHandle;

	ScopedHandle(const ScopedHandle&) = delete;
	ScopedHandle& operator=(const ScopedHandle&) = delete;
};

// The lock on the history's lock file for as long as it lives. The system releases it if the
// process dies.
class HistoryLock
{
public:
	explicit HistoryLock(const tstring& strPath)
		: m_oFile(::CreateFileW(strPath.c_str(), GENERIC_READ | GENERIC_WRITE,
		                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
		                        FILE_ATTRIBUTE_NORMAL, NULL)),
		  m_bLocked(false)
	{
		if (!m_oFile.IsValid())
			throw CFileException(CStreamException::OPEN_FAILED, strPath.c_str(), ::GetLastError());

		OVERLAPPED oAt = {};
		m_bLocked = ::LockFileEx(m_oFile.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &oAt) != FALSE;

		if (!m_bLocked)
			throw CFileException(CStreamException::OPEN_FAILED, strPath.c_str(), ::GetLastError());
	}

	~HistoryLock()
	{
		OVERLAPPED oAt = {};

		if (m_bLocked)
			::UnlockFileEx(m_oFile.Get(), 0, 1, 0, &oAt);
	}

	// The entries of the history when it was the size given, as the last writer left them; npos
	// when the lock file does not say so for this size (a writer was stopped half-way, or the
	// history was changed by something else).
	size_t EntriesAt(uint64_t nSize) const
	{
		char aState[STATE_BYTES] = {};
		DWORD nRead = 0;
		OVERLAPPED oAt = {};

		if ( !::ReadFile(m_oFile.Get(), aState, STATE_BYTES, &nRead, &oAt) || (nRead != STATE_BYTES)
		  || (std::memcmp(aState, STATE_MARK, 4) != 0) || (Get(aState + 8, 8) != nSize) )
			return Core::npos;

		return static_cast<size_t>(Get(aState + 16, 8));
	}

	// Records what the history holds now; a failure only costs a count later.
	void Record(uint64_t nSize, size_t nEntries) const
	{
		std::string strState(STATE_MARK, 4);
		Put(strState, 0, 4);
		Put(strState, nSize, 8);
		Put(strState, nEntries, 8);

		DWORD nWritten = 0;
		OVERLAPPED oAt = {};
		::WriteFile(m_oFile.Get(), strState.data(), STATE_BYTES, &nWritten, &oAt);
	}

private:
	ScopedHandle m_oFile;
	bool         m_bLocked;
};

// CRC-32 eight bytes at a time (the tables of the "slicing-by-8" method).
uint32_t Crc32(const char* pBytes, size_t nBytes)
{
	static uint32_t s_aTables[8][256];
	static bool s_bTables = false;

	if (!s_bTables)
	{
		for (uint32_t n = 0; n < 256; ++n)
		{
			uint32_t c = n;

			for (int k = 0; k < 8; ++k)
				c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);

			s_aTables[0][n] = c;
		}

		for (uint32_t n = 0; n < 256; ++n)
			for (int t = 1; t < 8; ++t)
				s_aTables[t][n] = (s_aTables[t - 1][n] >> 8) ^ s_aTables[0][s_aTables[t - 1][n] & 0xFF];

		s_bTables = true;
	}

	const uint8_t* p = reinterpret_cast<const uint8_t*>(pBytes);
	uint32_t nCrc = 0xFFFFFFFFu;

	for (; nBytes >= 8; nBytes -= 8, p += 8)
	{
		const uint32_t nLow  = nCrc ^ (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
		const uint32_t nHigh = p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<uint32_t>(p[7]) << 24);

		nCrc = s_aTables[7][nLow & 0xFF] ^ s_aTables[6][(nLow >> 8) & 0xFF] ^ s_aTables[5][(nLow >> 16) & 0xFF]
		     ^ s_aTables[4][nLow >> 24] ^ s_aTables[3][nHigh & 0xFF] ^ s_aTables[2][(nHigh >> 8) & 0xFF]
		     ^ s_aTables[1][(nHigh >> 16) & 0xFF] ^ s_aTables[0][nHigh >> 24];
	}

	for (; nBytes > 0; --nBytes, ++p)
		nCrc = s_aTables[0][(nCrc ^ *p) & 0xFF] ^ (nCrc >> 8);

	return nCrc ^ 0xFFFFFFFFu;
}

std::string Utf8(const tstring& strText)
{
	if (strText.empty())
		return std::string();

	const int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, strText.data(), static_cast<int>(strText.size()),
	                                         nullptr, 0, nullptr, nullptr);
	std::string strBytes(static_cast<size_t>(nBytes), '\0');

	::WideCharToMultiByte(CP_UTF8, 0, strText.data(), static_cast<int>(strText.size()), &strBytes[0], nBytes,
	                      nullptr, nullptr);

	return strBytes;
}

tstring Wide(const char* pBytes, size_t nBytes)
{
	tstring strText(nBytes, L'\0');
	size_t i = 0;

	// Text that is all ASCII (most SQL) widens one byte to one character.
	for (; (i < nBytes) && (static_cast<uint8_t>(pBytes[i]) < 0x80); ++i)
		strText[i] = static_cast<tchar>(pBytes[i]);

	if (i == nBytes)
		return strText;

	// UTF-8 never has fewer bytes than UTF-16 has characters.
	const int nChars = ::MultiByteToWideChar(CP_UTF8, 0, pBytes, static_cast<int>(nBytes), &strText[0],
	                                         static_cast<int>(nBytes));
	strText.resize(static_cast<size_t>(std::max(nChars, 0)));

	return strText;
}

// The first bytes of UTF-8 text, cut before a character that would not fit.
std::string CutUtf8(const std::string& strBytes, size_t nMax)
{
	if (strBytes.size() <= nMax)
		return strBytes;

	size_t nEnd = nMax;

	while ( (nEnd > 0) && ((static_cast<uint8_t>(strBytes[nEnd]) & 0xC0) == 0x80) )
		--nEnd;

	return strBytes.substr(0, nEnd);
}

void Put(std::string& strOut, uint64_t nValue, size_t nBytes)
{
	for (size_t i = 0; i < nBytes; ++i)
		strOut += static_cast<char>((nValue >> (8 * i)) & 0xFF);
}

uint64_t Get(const char* p, size_t nBytes)
{
	uint64_t nValue = 0;

	for (size_t i = 0; i < nBytes; ++i)
		nValue |= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (8 * i);

	return nValue;
}

// The entry in a record's payload; false when the payload is not one of ours.
bool DecodePayload(const char* p, size_t nBytes, CHistoryEntry& oEntry)
{
	if (nBytes < FIXED_BYTES)
		return false;

	const uint64_t nConnection = Get(p + 28, 4);
	const uint64_t nStatement  = Get(p + 32, 4);
	const uint64_t nMessage    = Get(p + 36, 4);
	const unsigned eOutcome    = static_cast<uint8_t>(p[24]);

	if ( (FIXED_BYTES + nConnection + nStatement + nMessage != nBytes) || (eOutcome > CHistoryEntry::CANCELLED) )
		return false;

	const char* pText = p + FIXED_BYTES;

	oEntry.m_tStarted      = static_cast<int64_t>(Get(p, 8));
	oEntry.m_nMicroseconds = static_cast<int64_t>(Get(p + 8, 8));
	oEntry.m_nRows         = static_cast<int64_t>(Get(p + 16, 8));
	oEntry.m_eOutcome      = static_cast<CHistoryEntry::Outcome>(eOutcome);
	oEntry.m_bCut          = (static_cast<uint8_t>(p[25]) & CUT_FLAG) != 0;
	oEntry.m_strConnection = Wide(pText, nConnection);
	oEntry.m_strStatement  = Wide(pText + nConnection, nStatement);
	oEntry.m_strMessage    = Wide(pText + nConnection + nStatement, nMessage);

	return true;
}

// The length of the whole record at the position, or 0 when there is none there.
size_t RecordAt(const char* pBytes, size_t nBytes, size_t nAt, CHistoryEntry& oEntry)
{
	if ( (nBytes - nAt < HEADER_BYTES) || (std::memcmp(pBytes + nAt, RECORD_MARK, 4) != 0) )
		return 0;

	const char*    p        = pBytes + nAt;
	const uint64_t nPayload = Get(p + 4, 4);

	if ( (nPayload > MAX_PAYLOAD_BYTES) || (nPayload > nBytes - nAt - HEADER_BYTES) )
		return 0;

	if ( (Crc32(p + HEADER_BYTES, nPayload) != Get(p + 8, 4)) || !DecodePayload(p + HEADER_BYTES, nPayload, oEntry) )
		return 0;

	return HEADER_BYTES + nPayload;
}

// The position of the next record mark at or after nFrom, or nBytes.
size_t NextMark(const char* pBytes, size_t nBytes, size_t nFrom)
{
	for (size_t nAt = nFrom; nAt + 4 <= nBytes; ++nAt)
	{
		const void* pFound = std::memchr(pBytes + nAt, RECORD_MARK[0], nBytes - nAt);

		if (pFound == nullptr)
			break;

		nAt = static_cast<size_t>(static_cast<const char*>(pFound) - pBytes);

		if ( (nAt + 4 <= nBytes) && (std::memcmp(pBytes + nAt, RECORD_MARK, 4) == 0) )
			return nAt;
	}

	return nBytes;
}

// A view of a file's bytes for as long as it lives (none for an empty file).
class MappedFile
{
public:
	MappedFile(HANDLE hFile, uint64_t nOffset, size_t nBytes)
		: m_oMapping(nullptr), m_pView(nullptr), m_pBytes(nullptr)
	{
		if (nBytes == 0)
			return;

		SYSTEM_INFO oSystem = {};
		::GetSystemInfo(&oSystem);

		// A view starts on the allocation granularity.
		const uint64_t nStart = nOffset - nOffset % oSystem.dwAllocationGranularity;

		m_oMapping.reset(::CreateFileMappingW(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr));

		if (m_oMapping.get() == NULL)
			return;

		m_pView = ::MapViewOfFile(m_oMapping.get(), FILE_MAP_READ, static_cast<DWORD>(nStart >> 32),
		                          static_cast<DWORD>(nStart & 0xFFFFFFFF), static_cast<SIZE_T>(nOffset - nStart + nBytes));

		if (m_pView != nullptr)
			m_pBytes = static_cast<const char*>(m_pView) + (nOffset - nStart);
	}

	~MappedFile()
	{
		if (m_pView != nullptr)
			::UnmapViewOfFile(m_pView);
	}

	// Null when the file could not be mapped.
	const char* Bytes() const { return m_pBytes; }

private:
	struct CloseMapping
	{
		void operator()(HANDLE hMapping) const { if (hMapping != NULL) ::CloseHandle(hMapping); }
	};

	std::unique_ptr<void, CloseMapping> m_oMapping;
	void*                               m_pView;
	const char*                         m_pBytes;

	MappedFile(const MappedFile&) = delete;
	MappedFile& operator=(const MappedFile&) = delete;
};

// The folder of the file, made if it is missing (with the folders above it).
void MakeFolderOf(const tstring& strPath)
{
	const size_t nSlash = strPath.find_last_of(L"\\/");

	if ( (nSlash == tstring::npos) || (nSlash == 0) )
		return;

	const tstring strFolder = strPath.substr(0, nSlash);

	if (::GetFileAttributesW(strFolder.c_str()) != INVALID_FILE_ATTRIBUTES)
		return;

	MakeFolderOf(strFolder);
	::CreateDirectoryW(strFolder.c_str(), nullptr);
}

// Checked first: where the system lets a privileged user write through the read-only attribute,
// the history the user protected would still change.
void RefuseReadOnly(const tstring& strPath)
{
	const DWORD nAttributes = ::GetFileAttributesW(strPath.c_str());

	if ( (nAttributes != INVALID_FILE_ATTRIBUTES) && ((nAttributes & FILE_ATTRIBUTE_READONLY) != 0) )
		throw CFileException(CStreamException::READ_ONLY, strPath.c_str(), ERROR_ACCESS_DENIED);
}

void WriteAll(HANDLE hFile, const std::string& strBytes, const tstring& strPath)
{
	DWORD nWritten = 0;

	if ( !strBytes.empty()
	  && ( !::WriteFile(hFile, strBytes.data(), static_cast<DWORD>(strBytes.size()), &nWritten, nullptr)
	    || (nWritten != strBytes.size()) ) )
	{
		const DWORD nError = ::GetLastError();
		throw CFileException(CStreamException::WRITE_FAILED, strPath.c_str(), (nError != 0) ? nError : ERROR_DISK_FULL);
	}
}

} // namespace

bool CHistoryEntry::operator==(const CHistoryEntry& rOther) const
{
	return (m_tStarted == rOther.m_tStarted) && (m_strConnection == rOther.m_strConnection)
	    && (m_strStatement == rOther.m_strStatement) && (m_bCut == rOther.m_bCut)
	    && (m_nMicroseconds == rOther.m_nMicroseconds) && (m_nRows == rOther.m_nRows)
	    && (m_eOutcome == rOther.m_eOutcome) && (m_strMessage == rOther.m_strMessage);
}

CHistoryFile::CHistoryFile(const tstring& strPath)
	: m_strPath(strPath)
{
}

std::string CHistoryFile::Encode(const CHistoryEntry& oEntry)
{
	std::string strStatement = Utf8(oEntry.m_strStatement);
	bool bCut = oEntry.m_bCut;

	if (strStatement.size() > MAX_STATEMENT_BYTES)
	{
		strStatement = CutUtf8(strStatement, MAX_STATEMENT_BYTES) + Utf8(CUT_MARK);
		bCut = true;
	}

	const std::string strConnection = CutUtf8(Utf8(oEntry.m_strConnection), MAX_TEXT_BYTES);
	const std::string strMessage    = CutUtf8(Utf8(oEntry.m_strMessage), MAX_TEXT_BYTES);

	std::string strPayload;
	strPayload.reserve(FIXED_BYTES + strConnection.size() + strStatement.size() + strMessage.size());

	Put(strPayload, static_cast<uint64_t>(oEntry.m_tStarted), 8);
	Put(strPayload, static_cast<uint64_t>(oEntry.m_nMicroseconds), 8);
	Put(strPayload, static_cast<uint64_t>(oEntry.m_nRows), 8);
	Put(strPayload, static_cast<uint64_t>(oEntry.m_eOutcome), 1);
	Put(strPayload, bCut ? CUT_FLAG : 0, 1);
	Put(strPayload, 0, 2);
	Put(strPayload, strConnection.size(), 4);
	Put(strPayload, strStatement.size(), 4);
	Put(strPayload, strMessage.size(), 4);
	strPayload += strConnection;
	strPayload += strStatement;
	strPayload += strMessage;

	std::string strRecord(RECORD_MARK, 4);
	strRecord.reserve(HEADER_BYTES + strPayload.size());
	Put(strRecord, strPayload.size(), 4);
	Put(strRecord, Crc32(strPayload.data(), strPayload.size()), 4);
	strRecord += strPayload;

	return strRecord;
}

size_t CHistoryFile::Decode(const char* pBytes, size_t nBytes, std::vector<CHistoryEntry>& vEntries)
{
	size_t nSkipped = 0;
	size_t nAt = 0;

	while (nAt < nBytes)
	{
		CHistoryEntry oEntry;
		const size_t nRecord = RecordAt(pBytes, nBytes, nAt, oEntry);

		if (nRecord != 0)
		{
			vEntries.push_back(std::move(oEntry));
			nAt += nRecord;
			continue;
		}

		// Not a whole record here: the next one may start at the next mark.
		const size_t nNext = NextMark(pBytes, nBytes, nAt + 1);

		nSkipped += nNext - nAt;
		nAt = nNext;
	}

	return nSkipped;
}

CHistoryFile::Appended CHistoryFile::Append(const CHistoryEntry& oEntry) const
{
	const std::string strRecord = Encode(oEntry);

	MakeFolderOf(m_strPath);
	RefuseReadOnly(m_strPath);

	// Every writer holds the lock: the end found is the end written at, and a write cut short by a
	// full disk is taken back whole.
	HistoryLock oLock(LockPath());
	ScopedHandle oFile(::CreateFileW(m_strPath.c_str(), GENERIC_WRITE,
	                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
	                                 FILE_ATTRIBUTE_NORMAL, NULL));

	if (!oFile.IsValid())
	{
		const DWORD nError = ::GetLastError();
		throw CFileException((nError == ERROR_ACCESS_DENIED) ? CStreamException::READ_ONLY : CStreamException::OPEN_FAILED,
			m_strPath.c_str(), nError);
	}

	LARGE_INTEGER nBefore = {};
	::GetFileSizeEx(oFile.Get(), &nBefore);

	size_t nEntries = oLock.EntriesAt(static_cast<uint64_t>(nBefore.QuadPart));

	// Counted once after anything the lock file does not know of.
	if (nEntries == Core::npos)
	{
		std::vector<CHistoryEntry> vEntries;
		Read(vEntries);
		nEntries = vEntries.size();
	}

	::SetFilePointerEx(oFile.Get(), nBefore, nullptr, FILE_BEGIN);

	try
	{
		WriteAll(oFile.Get(), strRecord, m_strPath);
	}
	catch (const CFileException&)
	{
		::SetFilePointerEx(oFile.Get(), nBefore, nullptr, FILE_BEGIN);
		::SetEndOfFile(oFile.Get());
		throw;
	}

	LARGE_INTEGER nAfter = {};
	::GetFileSizeEx(oFile.Get(), &nAfter);

	Appended oAppended;
	oAppended.m_nBytes   = static_cast<uint64_t>(nAfter.QuadPart);
	oAppended.m_nEntries = nEntries + 1;
	oLock.Record(oAppended.m_nBytes, oAppended.m_nEntries);

	return oAppended;
}

void CHistoryFile::Read(std::vector<CHistoryEntry>& vEntries) const
{
	ScopedHandle oFile(::CreateFileW(m_strPath.c_str(), GENERIC_READ,
	                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
	                                 FILE_FLAG_SEQUENTIAL_SCAN, NULL));

	if (!oFile.IsValid())
	{
		const DWORD nError = ::GetLastError();

		if ( (nError == ERROR_FILE_NOT_FOUND) || (nError == ERROR_PATH_NOT_FOUND) )
			return;

		throw CFileException(CStreamException::OPEN_FAILED, m_strPath.c_str(), nError);
	}

	LARGE_INTEGER nSize = {};
	::GetFileSizeEx(oFile.Get(), &nSize);

	// A file far beyond the limit is read from where its newest entries are.
	const uint64_t nLimit = 2 * MAX_BYTES;
	LONGLONG nFrom = 0;

	if (static_cast<uint64_t>(nSize.QuadPart) > nLimit)
	{
		nFrom = nSize.QuadPart - static_cast<LONGLONG>(nLimit);
		nSize.QuadPart = static_cast<LONGLONG>(nLimit);
	}

	const MappedFile oMapped(oFile.Get(), static_cast<uint64_t>(nFrom), static_cast<size_t>(nSize.QuadPart));

	if ( (nSize.QuadPart > 0) && (oMapped.Bytes() == nullptr) )
		throw CFileException(CStreamException::READ_FAILED, m_strPath.c_str(), ::GetLastError());

	Decode(oMapped.Bytes(), static_cast<size_t>(nSize.QuadPart), vEntries);
}

std::vector<CHistoryEntry> CHistoryFile::Rewrite(const std::function<bool(const CHistoryEntry&)>& fnKeep,
	size_t nMaxEntries, uint64_t nMaxBytes) const
{
	MakeFolderOf(m_strPath);
	RefuseReadOnly(m_strPath);

	HistoryLock oLock(LockPath());
	std::vector<CHistoryEntry> vAll;

	Read(vAll);

	// The newest that fit, oldest first again.
	std::vector<std::string> vRecords;
	std::vector<CHistoryEntry> vKept;
	uint64_t nBytes = 0;

	for (auto it = vAll.rbegin(); (it != vAll.rend()) && (vKept.size() < nMaxEntries); ++it)
	{
		if (!fnKeep(*it))
			continue;

		std::string strRecord = Encode(*it);

		if (nBytes + strRecord.size() > nMaxBytes)
			break;

		nBytes += strRecord.size();
		vRecords.push_back(std::move(strRecord));
		vKept.push_back(std::move(*it));
	}

	std::reverse(vRecords.begin(), vRecords.end());
	std::reverse(vKept.begin(), vKept.end());

	const tstring strTemp = m_strPath + L".new";
	std::string strAll;
	strAll.reserve(static_cast<size_t>(nBytes));

	for (const std::string& strRecord : vRecords)
		strAll += strRecord;

	DWORD nError = 0;

	{
		ScopedHandle oTemp(::CreateFileW(strTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
		                                 FILE_ATTRIBUTE_NORMAL, NULL));

		if (!oTemp.IsValid())
			throw CFileException(CStreamException::CREATE_FAILED, m_strPath.c_str(), ::GetLastError());

		DWORD nWritten = 0;

		if ( !strAll.empty()
		  && (!::WriteFile(oTemp.Get(), strAll.data(), static_cast<DWORD>(strAll.size()), &nWritten, nullptr)
		      || (nWritten != strAll.size())) )
			nError = (::GetLastError() != 0) ? ::GetLastError() : ERROR_DISK_FULL;
	}

	// A rewrite that did not fit leaves the history as it was.
	if (nError != 0)
	{
		::DeleteFileW(strTemp.c_str());
		throw CFileException(CStreamException::WRITE_FAILED, m_strPath.c_str(), nError);
	}

	if (!::MoveFileExW(strTemp.c_str(), m_strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
	{
		const DWORD nError = ::GetLastError();
		::DeleteFileW(strTemp.c_str());
		throw CFileException(CStreamException::WRITE_FAILED, m_strPath.c_str(), nError);
	}

	oLock.Record(strAll.size(), vKept.size());

	return vKept;
}

std::vector<CHistoryEntry> CHistoryFile::Trim() const
{
	return Rewrite([](const CHistoryEntry&) { return true; }, MAX_ENTRIES * TRIM_PERCENT / 100,
		MAX_BYTES * TRIM_PERCENT / 100);
}
