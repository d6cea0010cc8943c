#pragma once
// Typed access to one ini file through the Windows private-profile functions. Every call goes to
// the file at once; nothing is cached. Profile-API failures are not reported: reads give the
// default, writes ignore their result. Section and entry arguments must be non-null.

#include <Core/Types.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/Rect.hpp>
#include <Tarvix/StrArray.hpp>
#include <Tarvix/String.hpp>

class CIniFile
{
public:
	// The running program's path with its extension replaced by ".ini"; raises
	// Tarvix::Win32Exception when the program's path cannot be had.
	CIniFile();
	explicit CIniFile(const tchar* pszPath);
	CIniFile(const tchar* pszDir, const tchar* pszFile);

	const CPath& FileName() const { return m_strPath; }

	// The ini path for a program path: the file part's extension (from its last '.') replaced by
	// ".ini", or ".ini" appended when the file part has no '.'.
	static CPath DefaultPath(const tchar* pszProgram);

	// At most 255 characters; a missing entry gives the default.
	CString ReadString(const tchar* pszSection, const tchar* pszEntry, const tchar* pszDefault) const;
	tstring ReadString(const tstring& strSection, const tstring& strEntry, const tstring& strDefault) const;
	// A value with white space at an end, or in a pair of quotes, is written in quotes of its own,
	// so that it reads back as it was.
	void WriteString(const tchar* pszSection, const tchar* pszEntry, const tchar* pszValue);
	void WriteString(const tstring& strSection, const tstring& strEntry, const tstring& strValue);
	// The text written to the file for a value.
	static CString StoredText(const tchar* pszValue);

	// The platform's integer reading of the value; a missing entry gives the default.
	int ReadInt(const tchar* pszSection, const tchar* pszEntry, int nDefault) const;
	// An empty or missing value gives the default; otherwise the text must be a whole number in
	// any base (0x hexadecimal, leading 0 octal, else decimal), or CStrCvtException is raised.
	unsigned ReadUInt(const tchar* pszSection, const tchar* pszEntry, unsigned nDefault) const;
	long ReadLong(const tchar* pszSection, const tchar* pszEntry, long nDefault) const;

	// Signed decimal, also for the unsigned form (above 2147483647 it reads as negative).
	void WriteInt(const tchar* pszSection, const tchar* pszEntry, int nValue);
	void WriteUInt(const tchar* pszSection, const tchar* pszEntry, unsigned nValue);
	void WriteLong(const tchar* pszSection, const tchar* pszEntry, long nValue);

	// An empty or missing value gives the default; 'T' or 't' first is true, anything else false.
	bool ReadBool(const tchar* pszSection, const tchar* pszEntry, bool bDefault) const;
	bool ReadBool(const tstring& strSection, const tstring& strEntry, bool bDefault) const;
	// "True" or "False".
	void WriteBool(const tchar* pszSection, const tchar* pszEntry, bool bValue);

	// "left,top,right,bottom"; anything but four pieces gives the default. Never fails.
	CRect ReadRect(const tchar* pszSection, const tchar* pszEntry, const CRect& rcDefault) const;
	void WriteRect(const tchar* pszSection, const tchar* pszEntry, const CRect& rcValue);

	// The value split at the separator (empty pieces kept; an empty value gives no items).
	CStrArray ReadStrings(const tchar* pszSection, const tchar* pszEntry, tchar cSep,
		const tchar* pszDefault) const;
	// The items joined by the separator, without quoting.
	void WriteStrings(const tchar* pszSection, const tchar* pszEntry, tchar cSep, const CStrArray& astrValues);

	void DeleteEntry(const tchar* pszSection, const tchar* pszEntry);
	void DeleteSection(const tchar* pszSection);

	// Appends every section name; returns the array's size.
	size_t ReadSectionNames(CStrArray& astrNames) const;
	// Appends every line of the section ("key=value"); returns the array's size.
	size_t ReadSection(const tchar* pszSection, CStrArray& astrLines) const;
	// Splits each line at its first '=' into the two arrays; lines without a key or a value are
	// skipped. Returns the number of keys.
	size_t ReadSection(const tchar* pszSection, CStrArray& astrKeys, CStrArray& astrValues) const;

private:
	CPath m_strPath;
};
