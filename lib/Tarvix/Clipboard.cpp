/*
 * Moves data to and from the Windows clipboard in two ways. As a stream, Open sets up a private
 * memory buffer, Read, Write and Seek work on that, and Close hands written bytes over in one
 * piece. The static text functions skip the stream: they hold the clipboard through a scoped lock
 * and build the text directly in the global block the clipboard takes over. PromiseText delays
 * that work, and RenderText or RenderTextBeforeLeaving later supplies the promised text.
 */
#include <Tarvix/Clipboard.hpp>

#include <Core/Debug.hpp>
#include <Tarvix/MemStreamException.hpp>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace
{

struct StdFormat
{
	UINT         m_nFormat;
	const tchar* m_pszName;
};

// Searched by number in FormatName and by name in FormatHandle, so one entry serves both
// directions.
const StdFormat s_aStdFormats[] =
{
	{ CF_TEXT,         L"CF_TEXT"         },
	{ CF_BITMAP,       L"CF_BITMAP"       },
	{ CF_METAFILEPICT, L"CF_METAFILEPICT" },
	{ CF_SYLK,         L"CF_SYLK"         },
	{ CF_DIF,          L"CF_DIF"          },
	{ CF_TIFF,         L"CF_TIFF"         },
	{ CF_OEMTEXT,      L"CF_OEMTEXT"      },
	{ CF_DIB,          L"CF_DIB"          },
	{ CF_PALETTE,      L"CF_PALETTE"      },
	{ CF_PENDATA,      L"CF_PENDATA"      },
	{ CF_RIFF,         L"CF_RIFF"         },
	{ CF_WAVE,         L"CF_WAVE"         },
	{ CF_UNICODETEXT,  L"CF_UNICODETEXT"  },
	{ CF_ENHMETAFILE,  L"CF_ENHMETAFILE"  },
	{ CF_HDROP,        L"CF_HDROP"        },
	{ CF_LOCALE,       L"CF_LOCALE"       },
	{ CF_DIBV5,        L"CF_DIBV5"        },
};

// Keeps the clipboard open for the life of the object.
class ClipboardLock
{
public:
	// OpenClipboard fails while another window has the clipboard open; there is no retry, so
	// callers must check IsOpen().
	explicit ClipboardLock(HWND hOwner) : m_bOpen(::OpenClipboard(hOwner) != FALSE) {}
	// Closes only what this object opened, on every return path of the function holding it.
	~ClipboardLock() { if (m_bOpen) ::CloseClipboard(); }
	ClipboardLock(const ClipboardLock&) = delete;
	ClipboardLock& operator=(const ClipboardLock&) = delete;

	bool IsOpen() const { return m_bOpen; }

private:
	bool m_bOpen;
};

} // namespace

CClipboard::CClipboard()
	: m_nClipFormat(0)
{
}

CClipboard::~CClipboard()
{
	// m_nMode is 0 exactly while no Open is in effect. An exception must not leave a destructor,
	// hence the catch around Close().
	if (m_nMode != 0)
	{
		try
		{
			Close();
		}
		catch (...)
		{
			// Close() has already given the clipboard back; nothing more can be done here.
		}
	}
}

void CClipboard::Open(DWORD nMode, UINT nFormat)
{
	ASSERT(m_nMode == 0);
	ASSERT((nMode == GENERIC_READ) || (nMode == GENERIC_WRITE));

	if (!::OpenClipboard(NULL))
		ThrowError(CStreamException::OPEN_FAILED);

	try
	{
		if (nMode == GENERIC_READ)
		{
			HANDLE hData = ::GetClipboardData(nFormat);

			if (hData == NULL)
				ThrowError(CStreamException::OPEN_FAILED);

			// The handle from GetClipboardData stays the clipboard's, so its bytes are copied and
			// the handle is never freed here.
			m_pBuffer.reset(new CBuffer(static_cast<HGLOBAL>(hData)));
			m_pStream.reset(new CMemStream(*m_pBuffer));
			m_pStream->Open();
		}
		else
		{
			if (!::EmptyClipboard())
				ThrowError(CStreamException::CREATE_FAILED);

			m_pBuffer.reset(new CBuffer());
			m_pStream.reset(new CMemStream(*m_pBuffer));
			m_pStream->Create();
		}
	}
	catch (...)
	{
		// The stream was built on the buffer, so it is released first.
		m_pStream.reset(nullptr);
		m_pBuffer.reset(nullptr);
		::CloseClipboard();
		throw;
	}

	// Set only once everything has succeeded: a failed Open leaves the object closed, and the
	// destructor then has nothing to do.
	m_nMode       = nMode;
	m_nClipFormat = nFormat;
}

void CClipboard::Close()
{
	ASSERT(m_nMode != 0);

	if (m_nMode == 0)
		return;

	// Copies, because the members are cleared before the outcome is reported.
	const DWORD nMode   = m_nMode;
	const UINT  nFormat = m_nClipFormat;
	bool        bFailed = false;

	m_pStream->Close();

	if (nMode == GENERIC_WRITE)
	{
		HGLOBAL hData = m_pBuffer->ToGlobal();

		// On success SetClipboardData returns the same handle and the system owns the block from
		// then on; freeing it here would then be wrong.
		if ((hData == NULL) || (::SetClipboardData(nFormat, hData) != hData))
		{
			// The clipboard did not take the block, so it is still ours to free.
			if (hData != NULL)
				::GlobalFree(hData);

			bFailed = true;
		}
	}

	::CloseClipboard();

	// The object is back in its closed state before the throw below, so the destructor will not
	// call Close() a second time.
	m_pStream.reset(nullptr);
	m_pBuffer.reset(nullptr);
	m_nMode       = 0;
	m_nClipFormat = 0;

	if (bFailed)
		ThrowError(CStreamException::CREATE_FAILED);
}

void CClipboard::Read(void* pBuffer, size_t nBytes)
{
	ASSERT(m_nMode == GENERIC_READ);

	if (m_pStream.get() == nullptr)
		ThrowError(CStreamException::READ_FAILED);

	m_pStream->Read(pBuffer, nBytes);
}

void CClipboard::Write(const void* pBuffer, size_t nBytes)
{
	ASSERT(m_nMode == GENERIC_WRITE);

	if (m_pStream.get() == nullptr)
		ThrowError(CStreamException::WRITE_FAILED);

	m_pStream->Write(pBuffer, nBytes);
}

int64_t CClipboard::Seek(int64_t lOffset, unsigned nFrom)
{
	ASSERT(m_nMode != 0);

	if (m_pStream.get() == nullptr)
		ThrowError(CStreamException::SEEK_FAILED);

	return m_pStream->Seek(lOffset, nFrom);
}

bool CClipboard::IsEOF()
{
	ASSERT(m_nMode != 0);

	// Without a stream there is nothing to read, which counts as the end.
	return (m_pStream.get() == nullptr) || m_pStream->IsEOF();
}

// Every failure surfaces as a CMemStreamException; the system error code is ignored.
void CClipboard::ThrowError(int nError, DWORD /*nOSError*/)
{
	throw CMemStreamException(nError);
}

UINT CClipboard::ClipFormat() const
{
	return m_nClipFormat;
}

namespace
{

// Replaces the clipboard's contents with nChars characters (and a terminator) that fnFill writes
// into the clipboard's block.
template<typename Fill>
bool SetUnicode(size_t nChars, Fill fnFill)
{
	// Keeps the byte count below from wrapping round. For "abc", nChars is 3 and, with two-byte
	// characters, 8 bytes are allocated, the terminator going to index 3.
	if (nChars >= (SIZE_MAX / sizeof(wchar_t)) - 1)
		return false;

	HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, (nChars + 1) * sizeof(wchar_t));

	if (hData == NULL)
		return false;

	wchar_t* pData = static_cast<wchar_t*>(::GlobalLock(hData));

	if (pData == nullptr)
	{
		::GlobalFree(hData);
		return false;
	}

	fnFill(pData);
	pData[nChars] = L'\0';
	::GlobalUnlock(hData);

	if (::SetClipboardData(CF_UNICODETEXT, hData) != hData)
	{
		::GlobalFree(hData);
		return false;
	}

	return true;
}

// EmptyClipboard must come between opening and setting: it drops the old formats and makes hOwner
// the clipboard's owner.
template<typename Fill>
bool CopyUnicode(HWND hOwner, size_t nChars, Fill fnFill)
{
	ClipboardLock oLock(hOwner);

	if (!oLock.IsOpen() || !::EmptyClipboard())
		return false;

	return SetUnicode(nChars, fnFill);
}

} // namespace

bool CClipboard::CopyText(HWND hOwner, const tchar* pszText)
{
	ASSERT(hOwner != NULL);
	ASSERT(pszText != nullptr);

	if (pszText == nullptr)
		return false;

	const size_t nChars = std::wcslen(pszText);

	return CopyUnicode(hOwner, nChars, [pszText, nChars](wchar_t* pData)
	{
		std::memcpy(pData, pszText, nChars * sizeof(wchar_t));
	});
}

bool CClipboard::CopyText(HWND hOwner, const std::vector<std::wstring>& vBlocks)
{
	ASSERT(hOwner != NULL);

	// The total is needed first because the block is allocated once: "ab" and "c" give 3
	// characters, copied to offsets 0 and 2.
	size_t nChars = 0;

	for (const std::wstring& strBlock : vBlocks)
		nChars += strBlock.size();

	return CopyUnicode(hOwner, nChars, [&vBlocks](wchar_t* pData)
	{
		for (const std::wstring& strBlock : vBlocks)
		{
			std::memcpy(pData, strBlock.data(), strBlock.size() * sizeof(wchar_t));
			pData += strBlock.size();
		}
	});
}

bool CClipboard::CopyText(HWND hOwner, size_t nChars, const std::function<void(wchar_t*)>& fnFill)
{
	ASSERT(hOwner != NULL);

	return CopyUnicode(hOwner, nChars, fnFill);
}

bool CClipboard::PromiseText(HWND hOwner)
{
	ASSERT(hOwner != NULL);

	ClipboardLock oLock(hOwner);

	if (!oLock.IsOpen() || !::EmptyClipboard())
		return false;

	::SetClipboardData(CF_UNICODETEXT, NULL);

	// SetClipboardData gives null for a promise whether it took it or not: ask.
	return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

// Takes no lock and empties nothing: while WM_RENDERFORMAT is handled, the program asking for the
// data holds the clipboard open.
bool CClipboard::RenderText(size_t nChars, const std::function<void(wchar_t*)>& fnFill)
{
	return SetUnicode(nChars, fnFill);
}

// Unlike RenderText this must open the clipboard itself. It does not empty it; the ownership check
// keeps it from adding to another program's contents.
bool CClipboard::RenderTextBeforeLeaving(HWND hOwner, size_t nChars, const std::function<void(wchar_t*)>& fnFill)
{
	ASSERT(hOwner != NULL);

	ClipboardLock oLock(hOwner);

	// Another program may have taken the clipboard since the promise.
	if (!oLock.IsOpen() || (::GetClipboardOwner() != hOwner))
		return false;

	return SetUnicode(nChars, fnFill);
}

bool CClipboard::PasteText(CString& strText)
{
	ClipboardLock oLock(NULL);

	if (!oLock.IsOpen())
		return false;

	HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);

	if (hData == NULL)
		return false;

	const wchar_t* pszData = static_cast<const wchar_t*>(::GlobalLock(hData));

	if (pszData == nullptr)
		return false;

	// Never read past the block, even when the text in it is not terminated.
	const size_t nMaxChars = ::GlobalSize(hData) / sizeof(wchar_t);
	// A 10-byte block yields at most 5 characters, fewer if a terminator comes earlier.
	const size_t nChars    = ::wcsnlen(pszData, nMaxChars);

	// Copy may throw, and the block must be unlocked before oLock closes the clipboard.
	try
	{
		strText.Copy(pszData, nChars);
	}
	catch (...)
	{
		::GlobalUnlock(hData);
		throw;
	}

	::GlobalUnlock(hData);

	return true;
}

bool CClipboard::IsEmpty()
{
	return ::CountClipboardFormats() == 0;
}

bool CClipboard::IsFormatAvailable(UINT nFormat)
{
	return ::IsClipboardFormatAvailable(nFormat) != FALSE;
}

bool CClipboard::IsStdFormat(UINT nFormat)
{
	// RegisterClipboardFormat hands out ids from 0xC000 to 0xFFFF; everything below counts as
	// standard here, private formats included.
	return nFormat < 0xC000;
}

UINT CClipboard::RegisterFormat(const tchar* pszFormat)
{
	ASSERT(pszFormat != nullptr);

	return ::RegisterClipboardFormatW(pszFormat);
}

CString CClipboard::FormatName(UINT nFormat)
{
	CString strName;

	if (IsStdFormat(nFormat))
	{
		for (const StdFormat& oFormat : s_aStdFormats)
		{
			if (oFormat.m_nFormat == nFormat)
			{
				strName = oFormat.m_pszName;
				return strName;
			}
		}

		// Reached by ids below 0xC000 that the table lacks, such as CF_PRIVATEFIRST.
		ASSERT(false);
		strName = L"CF_UNKNOWN";
		return strName;
	}

	tchar szName[MAX_PATH + 1] = { 0 };

	// Returns 0 for an id that is not registered, which leaves the name empty.
	const int nLength = ::GetClipboardFormatNameW(nFormat, szName, MAX_PATH + 1);

	if (nLength > 0)
		strName.Copy(szName, static_cast<size_t>(nLength));

	return strName;
}

// Looks only in the table: "cf_text" gives CF_TEXT, while a name registered through RegisterFormat
// gives 0.
UINT CClipboard::FormatHandle(const tchar* pszFormat)
{
	ASSERT(pszFormat != nullptr);

	if (pszFormat == nullptr)
		return 0;

	for (const StdFormat& oFormat : s_aStdFormats)
	{
		if (::_wcsicmp(oFormat.m_pszName, pszFormat) == 0)
			return oFormat.m_nFormat;
	}

	return 0;
}
