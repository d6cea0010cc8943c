/*
 * Loads a file's version resource into one buffer and answers queries from it. Open must succeed
 * before the instance queries; they look up values inside the buffer and return copies, so results
 * stay valid after Close. The first translation is looked up on demand and remembered until Close.
 * The static functions need no open reader.
 */
#include <Tarvix/VerInfoReader.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <cstring>

namespace Tarvix
{

VerInfoReader::VerInfoReader()
	: m_bOpen(false)
	, m_nSize(0)
	, m_pTranslation(nullptr)
	, m_bNoTranslation(false)
{
}

VerInfoReader::~VerInfoReader()
{
	Close();
}

void VerInfoReader::Open(const tstring& strPath)
{
	ASSERT(!m_bOpen);

	Close();

	DWORD       dwHandle = 0;
	const DWORD nSize    = ::GetFileVersionInfoSizeW(strPath.c_str(), &dwHandle);

	if (nSize == 0)
		throw Win32Exception(::GetLastError(), L"Failed to open the file for reading");

	// The block is read into a local buffer and the members are set only after both calls succeed,
	// so an exception leaves the reader closed.
	std::unique_ptr<BYTE[]> pBuffer(new BYTE[nSize]);

	if (!::GetFileVersionInfoW(strPath.c_str(), 0, nSize, pBuffer.get()))
		throw Win32Exception(::GetLastError(), L"Failed to open the file for reading");

	m_strPath = strPath;
	m_nSize   = nSize;
	m_pBuffer = std::move(pBuffer);
	m_bOpen   = true;
}

void VerInfoReader::Close()
{
	m_bOpen = false;
	m_strPath.clear();
	m_nSize = 0;
	m_pBuffer.reset();
	// This points into the buffer released above, so it must be forgotten together with it.
	m_pTranslation   = nullptr;
	m_bNoTranslation = false;
}

VS_FIXEDFILEINFO VerInfoReader::FixedInfo() const
{
	ASSERT(m_bOpen);
	ASSERT(m_pBuffer != nullptr);

	void* pValue = nullptr;
	UINT  nBytes = 0;

	// The root query "\" yields the fixed block; a missing or too short one raises the exception
	// with code 0.
	if (!m_bOpen || (m_pBuffer == nullptr)
	 || !::VerQueryValueW(m_pBuffer.get(), L"\\", &pValue, &nBytes)
	 || (pValue == nullptr) || (nBytes < sizeof(VS_FIXEDFILEINFO)))
	{
		throw Win32Exception(0, L"Failed to read the file information block");
	}

	VS_FIXEDFILEINFO oInfo;
	memcpy(&oInfo, pValue, sizeof(oInfo));
	return oInfo;
}

std::vector<VerInfoReader::Translation> VerInfoReader::Translations() const
{
	ASSERT(m_bOpen);

	std::vector<Translation> vTranslations;
	void*                    pValue = nullptr;
	UINT                     nBytes = 0;

	if (m_bOpen && (m_pBuffer != nullptr)
	 && ::VerQueryValueW(m_pBuffer.get(), L"\\VarFileInfo\\Translation", &pValue, &nBytes)
	 && (pValue != nullptr))
	{
		// A translation is two WORDs, 4 bytes, so 8 bytes give two entries. A missing table gives
		// an empty list.
		const size_t nCount = nBytes / sizeof(Translation);
		const Translation* pTranslations = static_cast<const Translation*>(pValue);

		vTranslations.assign(pTranslations, pTranslations + nCount);
	}

	return vTranslations;
}

tstring VerInfoReader::StringValue(const Translation& oTranslation, const tchar* pszName) const
{
	ASSERT(m_bOpen);
	ASSERT(pszName != nullptr);

	if (!m_bOpen || (m_pBuffer == nullptr) || (pszName == nullptr))
		return tstring();

	// Language 0x0409 and code page 0x04B0 with the name "FileVersion" give
	// "\StringFileInfo\040904B0\FileVersion". The four-digit padding matters, as the table's name
	// has eight hex digits.
	const tstring strQuery = Core::Fmt(L"\\StringFileInfo\\%04hX%04hX\\%s",
		oTranslation.m_wLanguage, oTranslation.m_wCodePage, pszName);

	void* pValue = nullptr;
	UINT  nChars = 0;

	if (!::VerQueryValueW(m_pBuffer.get(), strQuery.c_str(), &pValue, &nChars) || (pValue == nullptr))
		return tstring();

	// The value is the characters up to the first terminator (the count may include it).
	const tchar* pszValue = static_cast<const tchar*>(pValue);
	size_t       nLength  = 0;

	while ((nLength < nChars) && (pszValue[nLength] != L'\0'))
		++nLength;

	return tstring(pszValue, nLength);
}

tstring VerInfoReader::StringValue(const tchar* pszName) const
{
	ASSERT(m_bOpen);
	ASSERT(pszName != nullptr);

	if (!m_bOpen || (m_pBuffer == nullptr))
		return tstring();

	// The lookup runs once per opened file: either the pointer is kept or the flag records that
	// there is no translation, so later calls skip the query.
	if ((m_pTranslation == nullptr) && !m_bNoTranslation)
	{
		void* pValue = nullptr;
		UINT  nBytes = 0;

		if (::VerQueryValueW(m_pBuffer.get(), L"\\VarFileInfo\\Translation", &pValue, &nBytes)
		 && (pValue != nullptr) && (nBytes >= sizeof(Translation)))
			m_pTranslation = static_cast<const Translation*>(pValue);
		else
			m_bNoTranslation = true;
	}

	if (m_pTranslation == nullptr)
		return tstring();

	// A null name is passed on here and gives "" in the other overload.
	return StringValue(*m_pTranslation, pszName);
}

bool VerInfoReader::HasVersionInfo(const tstring& strPath)
{
	DWORD dwHandle = 0;

	return (::GetFileVersionInfoSizeW(strPath.c_str(), &dwHandle) != 0);
}

tstring VerInfoReader::StringValue(const tstring& strPath, const tchar* pszName)
{
	// Open raises an exception for a file without version information, so this check turns that
	// case into "". A failure in Open after the check still reaches the caller.
	if (!HasVersionInfo(strPath))
		return tstring();

	VerInfoReader oReader;

	oReader.Open(strPath);

	return oReader.StringValue(pszName);
}

} // namespace Tarvix
