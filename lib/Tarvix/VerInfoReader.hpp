#pragma once
// Reads a file's version resource.

#include <Core/Types.hpp>
#include <windows.h>
#include <memory>
#include <vector>

namespace Tarvix
{

class VerInfoReader
{
public:
	// A (language, code page) pair of the string tables.
	struct Translation
	{
		WORD m_wLanguage;
		WORD m_wCodePage;
	};

	VerInfoReader();
	~VerInfoReader();

	VerInfoReader(const VerInfoReader&) = delete;
	VerInfoReader& operator=(const VerInfoReader&) = delete;

	// Reads the version block; raises Win32Exception "Failed to open the file for reading".
	void Open(const tstring& strPath);
	void Close();
	bool IsOpen() const { return m_bOpen; }
	const tstring& Path() const { return m_strPath; }

	// The fixed block; raises Win32Exception "Failed to read the file information block".
	VS_FIXEDFILEINFO FixedInfo() const;
	// The string tables' translations.
	std::vector<Translation> Translations() const;
	// A string value; "" when missing. The one-argument form uses the first translation.
	tstring StringValue(const Translation& oTranslation, const tchar* pszName) const;
	tstring StringValue(const tchar* pszName) const;

	static bool    HasVersionInfo(const tstring& strPath);
	// "" when the file has no version information.
	static tstring StringValue(const tstring& strPath, const tchar* pszName);

private:
	bool                       m_bOpen;
	tstring                    m_strPath;
	DWORD                      m_nSize;
	std::unique_ptr<BYTE[]>    m_pBuffer;
	mutable const Translation* m_pTranslation;	// The first translation; null until looked up.
	mutable bool               m_bNoTranslation;	// Looked up and there is none.
};

} // namespace Tarvix
