#pragma once
// One open registry key, and static helpers that open, read, write and delete keys and string
// values under a parent key. Failures raise Tarvix::RegistryException.

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>
#include <windows.h>

class CRegKey
{
public:
	CRegKey();
	// Closes the key if open.
	~CRegKey();

	// RegCreateKeyW; the key must be closed.
	void Create(HKEY hParentKey, const tchar* pszSubKey);
	// RegOpenKeyExW with the access mask; the key must be closed.
	void Open(HKEY hParentKey, const tchar* pszSubKey, REGSAM dwAccess);
	void Close();

	HKEY Handle() const { return m_hKey; }
	bool IsOpen() const { return (m_hKey != NULL); }

	// The key's unnamed value.
	CString ReadDefaultValue() const;
	// A REG_SZ value; an absent value gives the default, a value of another type raises.
	CString ReadStringValue(const tchar* pszName, const tchar* pszDefault) const;
	void WriteDefaultValue(const tchar* pszValue);
	void WriteStringValue(const tchar* pszName, const tchar* pszValue);

	// Whether the key can be opened for reading.
	static bool Exists(HKEY hParentKey, const tchar* pszSubKey);
	// RegDeleteKeyW; false with the thread's last error set on failure.
	static bool DeleteKey(HKEY hParentKey, const tchar* pszSubKey);
	// The key with all its subkeys and values; false with the last error set on failure.
	static bool DeleteTree(HKEY hParentKey, const tchar* pszSubKey);

	static CString ReadKeyDefaultValue(HKEY hParentKey, const tchar* pszSubKey);
	// Opens the key if it exists, else creates it.
	static void WriteKeyDefaultValue(HKEY hParentKey, const tchar* pszSubKey, const tchar* pszValue);
	// The default when the key does not exist.
	static CString ReadKeyValue(HKEY hParentKey, const tchar* pszSubKey, const tchar* pszName,
		const tchar* pszDefault);
	// Opens the key if it exists, else creates it.
	static void WriteKeyValue(HKEY hParentKey, const tchar* pszSubKey, const tchar* pszName,
		const tchar* pszValue);

	// "REG_SZ", "REG_DWORD", ...; an unknown type gives its number in decimal.
	static CString TypeName(DWORD dwType);

private:
	HKEY m_hKey;

	CRegKey(const CRegKey&) = delete;
	CRegKey& operator=(const CRegKey&) = delete;
};
