/*
 * Wraps the Win32 registry calls in an object that owns one open key, with static helpers that
 * carry out a whole operation on a path. Create or Open must come first; the member reads and
 * writes then use the handle, and the destructor closes it even when an exception leaves a helper.
 * The registry API returns its error code directly: Create, Open and the writes throw it, while
 * DeleteKey and DeleteTree pass it on through SetLastError and return false.
 */
#include <Tarvix/RegKey.hpp>
#include <Tarvix/RegistryException.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <shlwapi.h>
#include <cwchar>
#include <vector>

CRegKey::CRegKey()
	: m_hKey(NULL)
{
}

CRegKey::~CRegKey()
{
	Close();
}

void CRegKey::Create(HKEY hParentKey, const tchar* pszSubKey)
{
	ASSERT(m_hKey == NULL);
	ASSERT(pszSubKey != nullptr);

	const LONG lResult = ::RegCreateKeyW(hParentKey, pszSubKey, &m_hKey);

	if (lResult != ERROR_SUCCESS)
	{
		// Leaves the object closed, so the destructor has nothing to close and Create may be
		// called again.
		m_hKey = NULL;
		throw Tarvix::RegistryException(lResult, L"Failed to create a registry key");
	}
}

void CRegKey::Open(HKEY hParentKey, const tchar* pszSubKey, REGSAM dwAccess)
{
	ASSERT(m_hKey == NULL);
	ASSERT(pszSubKey != nullptr);

	const LONG lResult = ::RegOpenKeyExW(hParentKey, pszSubKey, 0, dwAccess, &m_hKey);

	if (lResult != ERROR_SUCCESS)
	{
		m_hKey = NULL;
		throw Tarvix::RegistryException(lResult, L"Failed to open a registry key");
	}
}

void CRegKey::Close()
{
	if (m_hKey != NULL)
		::RegCloseKey(m_hKey);

	m_hKey = NULL;
}

CString CRegKey::ReadDefaultValue() const
{
	ASSERT(m_hKey != NULL);

	LONG nBytes = 0;
	// Without a buffer the call gives only the size in bytes; the second call fetches the text.
	LONG lResult = ::RegQueryValueW(m_hKey, nullptr, nullptr, &nBytes);

	if (lResult != ERROR_SUCCESS)
		throw Tarvix::RegistryException(lResult, L"Failed to read the default key value size");

	// Two bytes more than reported, all zero, so the text always ends.
	std::vector<tchar> vBuffer(static_cast<size_t>(nBytes) / sizeof(tchar) + 2, L'\0');
	LONG nSize = nBytes;

	lResult = ::RegQueryValueW(m_hKey, nullptr, vBuffer.data(), &nSize);

	if (lResult != ERROR_SUCCESS)
		throw Tarvix::RegistryException(lResult, L"Failed to read the default key value");

	return CString(vBuffer.data());
}

CString CRegKey::ReadStringValue(const tchar* pszName, const tchar* pszDefault) const
{
	ASSERT(m_hKey != NULL);
	ASSERT(pszDefault != nullptr);

	DWORD dwType = REG_NONE;
	DWORD nBytes = 0;

	// Asks for the type and size only. Any failure here gives the default, not just a missing
	// name.
	if (::RegQueryValueExW(m_hKey, pszName, nullptr, &dwType, nullptr, &nBytes) != ERROR_SUCCESS)
		return CString(pszDefault);

	if (dwType != REG_SZ)
	{
		CString strType = TypeName(dwType);

		throw Tarvix::RegistryException(Core::Fmt(L"Failed to read a string registry key because its type is %s",
			static_cast<const tchar*>(strType)).c_str());
	}

	// Two bytes more than reported, all zero: stored text need not end with a terminator.
	std::vector<tchar> vBuffer(static_cast<size_t>(nBytes) / sizeof(tchar) + 2, L'\0');
	// Eight bytes reported make a buffer of 4 + 2 = 6 characters, of which the API may fill four.
	// If the value has grown since the first call, the read fails and the default is returned.
	DWORD nSize = nBytes;

	if (::RegQueryValueExW(m_hKey, pszName, nullptr, nullptr, reinterpret_cast<BYTE*>(vBuffer.data()), &nSize)
	    != ERROR_SUCCESS)
		return CString(pszDefault);

	return CString(vBuffer.data());
}

void CRegKey::WriteDefaultValue(const tchar* pszValue)
{
	ASSERT(m_hKey != NULL);
	ASSERT(pszValue != nullptr);

	const LONG lResult = ::RegSetValueW(m_hKey, nullptr, REG_SZ, pszValue,
		static_cast<DWORD>(wcslen(pszValue) * sizeof(tchar)));

	if (lResult != ERROR_SUCCESS)
		throw Tarvix::RegistryException(lResult, L"Failed to write the default key value");
}

void CRegKey::WriteStringValue(const tchar* pszName, const tchar* pszValue)
{
	ASSERT(m_hKey != NULL);
	ASSERT(pszValue != nullptr);

	// RegSetValueExW wants the terminator counted, unlike RegSetValueW in WriteDefaultValue: "abc"
	// is 3 * 2 + 2 = 8 bytes.
	const DWORD nBytes = static_cast<DWORD>(wcslen(pszValue) * sizeof(tchar) + sizeof(tchar));
	const LONG  lResult = ::RegSetValueExW(m_hKey, pszName, 0, REG_SZ,
		reinterpret_cast<const BYTE*>(pszValue), nBytes);

	if (lResult != ERROR_SUCCESS)
		throw Tarvix::RegistryException(lResult, L"Failed to write a regsitry value");
}

bool CRegKey::Exists(HKEY hParentKey, const tchar* pszSubKey)
{
	ASSERT(pszSubKey != nullptr);

	HKEY hKey = NULL;

	// A key that denies read access counts as missing too.
	if (::RegOpenKeyExW(hParentKey, pszSubKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
		return false;

	::RegCloseKey(hKey);

	return true;
}

bool CRegKey::DeleteKey(HKEY hParentKey, const tchar* pszSubKey)
{
	ASSERT(pszSubKey != nullptr);

	// RegDeleteKeyW refuses a key that still has subkeys; DeleteTree removes those as well.
	const LONG lResult = ::RegDeleteKeyW(hParentKey, pszSubKey);

	if (lResult != ERROR_SUCCESS)
	{
		::SetLastError(static_cast<DWORD>(lResult));
		return false;
	}

	return true;
}

bool CRegKey::DeleteTree(HKEY hParentKey, const tchar* pszSubKey)
{
	ASSERT(pszSubKey != nullptr);

	const LSTATUS lResult = ::SHDeleteKeyW(hParentKey, pszSubKey);

	if (lResult != ERROR_SUCCESS)
	{
		::SetLastError(static_cast<DWORD>(lResult));
		return false;
	}

	return true;
}

CString CRegKey::ReadKeyDefaultValue(HKEY hParentKey, const tchar* pszSubKey)
{
	CRegKey oKey;

	// A missing key throws here, whereas ReadKeyValue falls back to its default.
	oKey.Open(hParentKey, pszSubKey, KEY_READ);

	return oKey.ReadDefaultValue();
}

void CRegKey::WriteKeyDefaultValue(HKEY hParentKey, const tchar* pszSubKey, const tchar* pszValue)
{
	CRegKey oKey;

	if (Exists(hParentKey, pszSubKey))
		oKey.Open(hParentKey, pszSubKey, KEY_WRITE);
	else
		oKey.Create(hParentKey, pszSubKey);

	oKey.WriteDefaultValue(pszValue);
}

CString CRegKey::ReadKeyValue(HKEY hParentKey, const tchar* pszSubKey, const tchar* pszName,
	const tchar* pszDefault)
{
	if (!Exists(hParentKey, pszSubKey))
		return CString(pszDefault);

	CRegKey oKey;

	oKey.Open(hParentKey, pszSubKey, KEY_READ);

	return oKey.ReadStringValue(pszName, pszDefault);
}

void CRegKey::WriteKeyValue(HKEY hParentKey, const tchar* pszSubKey, const tchar* pszName,
	const tchar* pszValue)
{
	CRegKey oKey;

	// RegCreateKeyW also opens a key that is already there, so one that appears after this test is
	// still written to.
	if (Exists(hParentKey, pszSubKey))
		oKey.Open(hParentKey, pszSubKey, KEY_WRITE);
	else
		oKey.Create(hParentKey, pszSubKey);

	oKey.WriteStringValue(pszName, pszValue);
}

CString CRegKey::TypeName(DWORD dwType)
{
	// Indexed by the type value, so the order must follow the REG_ constants from REG_NONE = 0 to
	// REG_QWORD = 11. Type 4 gives "REG_DWORD"; type 12 is past the end and gives "12".
	static const tchar* const s_apszNames[] =
	{
		L"REG_NONE",
		L"REG_SZ",
		L"REG_EXPAND_SZ",
		L"REG_BINARY",
		L"REG_DWORD",
		L"REG_DWORD_BIG_ENDIAN",
		L"REG_LINK",
		L"REG_MULTI_SZ",
		L"REG_RESOURCE_LIST",
		L"REG_FULL_RESOURCE_DESCRIPTOR",
		L"REG_RESOURCE_REQUIREMENTS_LIST",
		L"REG_QWORD",
	};

	const DWORD nNames = sizeof(s_apszNames) / sizeof(s_apszNames[0]);

	if (dwType < nNames)
		return CString(s_apszNames[dwType]);

	return CString(Core::Fmt(L"%u", static_cast<unsigned>(dwType)).c_str());
}
