/*
 * Reads and writes settings through the Windows private-profile functions, with m_strPath as the
 * file for every call. Typed values go through text: except for ReadInt, the readers call
 * ReadString and convert, and the writers format and call WriteString, which quotes a value where
 * needed. Lists of names and lines are fetched with a growing buffer and split at their nulls.
 * Nothing is cached here, so each call goes to the system again.
 */
#include <Tarvix/IniFile.hpp>
#include <cwctype>
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrTok.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <cwchar>
#include <cstdlib>
#include <vector>
#include <windows.h>

namespace
{

// The read buffer of every value: at most 255 characters count.
const DWORD VALUE_BUFFER_CHARS = 256;

// Appends the strings of a double-null-terminated list, stopping at the empty one.
void AppendStrings(const tchar* pszList, CStrArray& astrStrings)
{
	// Each step passes the string and its null: "a", null, "b", null, null adds a and b.
	for (const tchar* psz = pszList; *psz != L'\0'; psz += wcslen(psz) + 1)
		astrStrings.Add(psz);
}

// Reads a list of strings with a buffer that doubles while the result may have been cut.
template<typename Reader>
void ReadList(Reader fnRead, CStrArray& astrStrings)
{
	DWORD nChars = 1024;

	for (;;)
	{
		std::vector<tchar> vBuffer(nChars + 1, L'\0');

		const DWORD nLength = fnRead(vBuffer.data(), nChars);

		// When the buffer is too small, these functions return its size less two. With 1024
		// characters a length up to 1021 is therefore complete, while 1022 leads to another try
		// with 2048. Strings are added only after a complete read, so a retry adds no duplicates.
		if (nLength < nChars - 2)
		{
			AppendStrings(vBuffer.data(), astrStrings);
			return;
		}

		nChars *= 2;
	}
}

} // namespace

CIniFile::CIniFile()
	: m_strPath(L"")
{
	tchar szPath[MAX_PATH + 1] = {};

	if (::GetModuleFileNameW(NULL, szPath, MAX_PATH) == 0)
		throw Tarvix::Win32Exception(::GetLastError(), L"Failed to retrieve the full path of the module");

	m_strPath = DefaultPath(szPath);
}

CIniFile::CIniFile(const tchar* pszPath)
	: m_strPath(pszPath)
{
	ASSERT(pszPath != nullptr);
}

CIniFile::CIniFile(const tchar* pszDir, const tchar* pszFile)
	: m_strPath(pszDir, pszFile)
{
	ASSERT(pszDir != nullptr);
	ASSERT(pszFile != nullptr);
}

CPath CIniFile::DefaultPath(const tchar* pszProgram)
{
	ASSERT(pszProgram != nullptr);

	tstring strPath(pszProgram);

	const size_t nSlash = strPath.rfind(L'\\');
	const size_t nFile  = (nSlash == tstring::npos) ? 0 : nSlash + 1;
	const size_t nDot   = strPath.rfind(L'.');

	// Only a dot within the file name starts an extension. C:\x\prog.exe gives C:\x\prog.ini,
	// while C:\a.b\prog has its last dot in the folder name and becomes C:\a.b\prog.ini.
	if ((nDot != tstring::npos) && (nDot >= nFile))
		strPath.erase(nDot);

	strPath += L".ini";

	return CPath(strPath.c_str());
}

CString CIniFile::ReadString(const tchar* pszSection, const tchar* pszEntry, const tchar* pszDefault) const
{
	ASSERT(pszSection != nullptr);
	ASSERT(pszEntry != nullptr);
	ASSERT(pszDefault != nullptr);

	// The terminating null takes one place of the 256, and a longer value arrives cut.
	tchar szValue[VALUE_BUFFER_CHARS] = {};

	::GetPrivateProfileStringW(pszSection, pszEntry, pszDefault, szValue, VALUE_BUFFER_CHARS, m_strPath);

	return CString(szValue);
}

tstring CIniFile::ReadString(const tstring& strSection, const tstring& strEntry, const tstring& strDefault) const
{
	return tstring(ReadString(strSection.c_str(), strEntry.c_str(), strDefault.c_str()));
}

void CIniFile::WriteString(const tchar* pszSection, const tchar* pszEntry, const tchar* pszValue)
{
	ASSERT(pszSection != nullptr);
	ASSERT(pszEntry != nullptr);
	ASSERT(pszValue != nullptr);

	::WritePrivateProfileStringW(pszSection, pszEntry, StoredText(pszValue), m_strPath);
}

CString CIniFile::StoredText(const tchar* pszValue)
{
	const size_t nLength = wcslen(pszValue);

	// The first and last characters are read below, so an empty value has to leave here.
	if (nLength == 0)
		return CString(pszValue);

	const tchar cFirst = pszValue[0];
	const tchar cLast  = pszValue[nLength - 1];
	// A lone quote character is not a pair, hence the minimum length of two. The value 'abc' with
	// its single quotes is stored as "'abc'", so that the reader removes only the outer pair.
	const bool  bQuoted = (nLength >= 2) && (cFirst == cLast) && ((cFirst == L'"') || (cFirst == L'\''));

	// The reader trims the value and takes a pair of quotes around it away: a value that would
	// lose something goes in quotes of its own.
	if (iswspace(cFirst) || iswspace(cLast) || bQuoted)
		return CString(L"\"") + pszValue + L"\"";

	return CString(pszValue);
}

void CIniFile::WriteString(const tstring& strSection, const tstring& strEntry, const tstring& strValue)
{
	WriteString(strSection.c_str(), strEntry.c_str(), strValue.c_str());
}

int CIniFile::ReadInt(const tchar* pszSection, const tchar* pszEntry, int nDefault) const
{
	ASSERT(pszSection != nullptr);
	ASSERT(pszEntry != nullptr);

	// The system function returns an unsigned number, and the cast brings negative values back: a
	// default of -1 comes back as -1.
	return static_cast<int>(::GetPrivateProfileIntW(pszSection, pszEntry, nDefault, m_strPath));
}

unsigned CIniFile::ReadUInt(const tchar* pszSection, const tchar* pszEntry, unsigned nDefault) const
{
	// An empty default makes a missing entry and a blank one look alike, and both give nDefault.
	CString strValue = ReadString(pszSection, pszEntry, L"");

	if (strValue.Empty())
		return nDefault;

	return CStrCvt::ParseUInt(strValue, CStrCvt::PARSE_ANY_FORMAT);
}

long CIniFile::ReadLong(const tchar* pszSection, const tchar* pszEntry, long nDefault) const
{
	CString strValue = ReadString(pszSection, pszEntry, L"");

	if (strValue.Empty())
		return nDefault;

	return CStrCvt::ParseLong(strValue, CStrCvt::PARSE_ANY_FORMAT);
}

void CIniFile::WriteInt(const tchar* pszSection, const tchar* pszEntry, int nValue)
{
	WriteString(pszSection, pszEntry, CStrCvt::FormatInt(nValue));
}

void CIniFile::WriteUInt(const tchar* pszSection, const tchar* pszEntry, unsigned nValue)
{
	WriteString(pszSection, pszEntry, CStrCvt::FormatUInt(nValue));
}

void CIniFile::WriteLong(const tchar* pszSection, const tchar* pszEntry, long nValue)
{
	WriteString(pszSection, pszEntry, CStrCvt::FormatLong(nValue));
}

bool CIniFile::ReadBool(const tchar* pszSection, const tchar* pszEntry, bool bDefault) const
{
	CString strValue = ReadString(pszSection, pszEntry, L"");

	if (strValue.Empty())
		return bDefault;

	const tchar cFirst = static_cast<const tchar*>(strValue)[0];

	// Only the first letter counts: "True" and "t" are true, while "False", "1" and "yes" are
	// false.
	return (cFirst == L'T') || (cFirst == L't');
}

bool CIniFile::ReadBool(const tstring& strSection, const tstring& strEntry, bool bDefault) const
{
	return ReadBool(strSection.c_str(), strEntry.c_str(), bDefault);
}

void CIniFile::WriteBool(const tchar* pszSection, const tchar* pszEntry, bool bValue)
{
	WriteString(pszSection, pszEntry, bValue ? L"True" : L"False");
}

CRect CIniFile::ReadRect(const tchar* pszSection, const tchar* pszEntry, const CRect& rcDefault) const
{
	CString strValue = ReadString(pszSection, pszEntry, L"");

	if (strValue.Empty())
		return rcDefault;

	CStrArray astrPieces;

	CStrTok::Split(strValue, L',', astrPieces, 0);

	// A value that does not split into exactly four pieces is dropped as a whole in favour of the
	// default.
	if (astrPieces.Size() != 4)
		return rcDefault;

	// _wtoi gives 0 for a piece that is not a number, so "10,x,30,40" has a top of 0 and does not
	// fall back to the default.
	return CRect(_wtoi(astrPieces[0]), _wtoi(astrPieces[1]), _wtoi(astrPieces[2]), _wtoi(astrPieces[3]));
}

void CIniFile::WriteRect(const tchar* pszSection, const tchar* pszEntry, const CRect& rcValue)
{
	// The order left, top, right, bottom must match the one ReadRect passes to the CRect
	// constructor.
	const tstring strValue = Core::Fmt(L"%d,%d,%d,%d", static_cast<int>(rcValue.left),
		static_cast<int>(rcValue.top), static_cast<int>(rcValue.right), static_cast<int>(rcValue.bottom));

	WriteString(pszSection, pszEntry, strValue.c_str());
}

CStrArray CIniFile::ReadStrings(const tchar* pszSection, const tchar* pszEntry, tchar cSep,
	const tchar* pszDefault) const
{
	// The default is one text that is split like a stored value. The limit of 255 characters
	// applies to the whole joined list, not to each piece.
	CString   strValue = ReadString(pszSection, pszEntry, pszDefault);
	CStrArray astrValues;

	CStrTok::Split(strValue, cSep, astrValues, 0);

	return astrValues;
}

void CIniFile::WriteStrings(const tchar* pszSection, const tchar* pszEntry, tchar cSep,
	const CStrArray& astrValues)
{
	tstring strValue;

	for (size_t i = 0; i < astrValues.Size(); ++i)
	{
		// Separators go only between values, and one inside a value is not marked in any way.
		// Values must therefore not contain cSep if ReadStrings is to return the same list.
		if (i > 0)
			strValue += cSep;

		strValue += static_cast<const tchar*>(astrValues[i]);
	}

	WriteString(pszSection, pszEntry, strValue.c_str());
}

// Passing a null value makes the system function remove the entry, whereas an empty string would
// keep it with no text.
void CIniFile::DeleteEntry(const tchar* pszSection, const tchar* pszEntry)
{
	ASSERT(pszSection != nullptr);
	ASSERT(pszEntry != nullptr);

	::WritePrivateProfileStringW(pszSection, pszEntry, nullptr, m_strPath);
}

// With a null entry name the system function removes the section together with all its entries.
void CIniFile::DeleteSection(const tchar* pszSection)
{
	ASSERT(pszSection != nullptr);

	::WritePrivateProfileStringW(pszSection, nullptr, nullptr, m_strPath);
}

size_t CIniFile::ReadSectionNames(CStrArray& astrNames) const
{
	const tchar* pszPath = m_strPath;

	ReadList([pszPath](tchar* pszBuffer, DWORD nChars)
		{ return ::GetPrivateProfileSectionNamesW(pszBuffer, nChars, pszPath); }, astrNames);

	// Names are appended, so the count includes what the array held before the call.
	return astrNames.Size();
}

size_t CIniFile::ReadSection(const tchar* pszSection, CStrArray& astrLines) const
{
	ASSERT(pszSection != nullptr);

	const tchar* pszPath = m_strPath;

	ReadList([pszSection, pszPath](tchar* pszBuffer, DWORD nChars)
		{ return ::GetPrivateProfileSectionW(pszSection, pszBuffer, nChars, pszPath); }, astrLines);

	return astrLines.Size();
}

size_t CIniFile::ReadSection(const tchar* pszSection, CStrArray& astrKeys, CStrArray& astrValues) const
{
	CStrArray astrLines;

	ReadSection(pszSection, astrLines);

	for (size_t i = 0; i < astrLines.Size(); ++i)
	{
		const tstring strLine(static_cast<const tchar*>(astrLines[i]));
		const size_t  nEquals = strLine.find(L'=');

		// Lines without an equals sign, without a key or without a value are left out, so "key="
		// does not appear in the result.
		if ((nEquals == tstring::npos) || (nEquals == 0) || (nEquals == strLine.length() - 1))
			continue;

		// The first equals sign divides the line: "a=b=c" gives the key a and the value b=c. Each
		// accepted line adds to both arrays, so their indexes match if they had the same size at
		// the start.
		astrKeys.Add(strLine.substr(0, nEquals).c_str());
		astrValues.Add(strLine.substr(nEquals + 1).c_str());
	}

	return astrKeys.Size();
}
