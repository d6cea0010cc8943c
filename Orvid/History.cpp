#include <Orvid/History.hpp>
#include <Tarvix/FileException.hpp>
#include <Tarvix/Path.hpp>
#include <Core/Debug.hpp>
#include <shlobj.h>
#include <cwchar>
#include <windows.h>

namespace
{

const tchar* const FILE_NAME = L"Orvid.history";

// The words of the search text, folded.
std::vector<tstring> WordsOf(const tstring& strWords)
{
	std::vector<tstring> vWords;
	const tstring strFolded = CHistory::Folded(strWords);
	size_t nAt = 0;

	while (nAt < strFolded.size())
	{
		const size_t nStart = strFolded.find_first_not_of(L" \t\r\n", nAt);

		if (nStart == tstring::npos)
			break;

		size_t nEnd = strFolded.find_first_of(L" \t\r\n", nStart);

		if (nEnd == tstring::npos)
			nEnd = strFolded.size();

		vWords.push_back(strFolded.substr(nStart, nEnd - nStart));
		nAt = nEnd;
	}

	return vWords;
}

} // namespace

CHistory::CHistory()
	: m_oFile(L"")
{
}

tstring CHistory::DefaultPath(bool bIniSettings, const tstring& strIniFile, const tstring& strPublisher)
{
	if (bIniSettings)
	{
		const size_t nSlash = strIniFile.find_last_of(L"\\/");
		const tstring strFolder = (nSlash == tstring::npos) ? tstring() : strIniFile.substr(0, nSlash + 1);

		return strFolder + FILE_NAME;
	}

	return tstring(CPath::SpecialDir(CSIDL_APPDATA).c_str()) + L"\\" + strPublisher + L"\\" + FILE_NAME;
}

void CHistory::SetPath(const tstring& strPath)
{
	m_oFile = CHistoryFile(strPath);
	m_vEntries.clear();
	m_strFolded.clear();
	m_vFoldedAt.clear();
}

tstring CHistory::Folded(const tstring& strText)
{
	tstring strFolded(strText);
	bool bOther = false;

	// ASCII here, the system's lower case for the rest.
	for (tchar& c : strFolded)
	{
		if ( (c >= L'A') && (c <= L'Z') )
			c = static_cast<tchar>(c + (L'a' - L'A'));
		else if (c >= 0x80)
			bOther = true;
	}

	if (bOther)
		::CharLowerBuffW(&strFolded[0], static_cast<DWORD>(strFolded.size()));

	return strFolded;
}

bool CHistory::Add(const CHistoryEntry& oEntry, tstring& strError)
{
	ASSERT(!Path().empty());

	try
	{
		const CHistoryFile::Appended oAppended = m_oFile.Append(oEntry);

		if ( (oAppended.m_nEntries > CHistoryFile::MAX_ENTRIES) || (oAppended.m_nBytes > CHistoryFile::MAX_BYTES) )
			m_oFile.Trim();
	}
	catch (const CFileException& e)
	{
		strError = e.Message();
		return false;
	}

	return true;
}

void CHistory::Load()
{
	std::vector<CHistoryEntry> vEntries;
	m_oFile.Read(vEntries);

	// About the bytes of the records (the characters of their texts stand for their UTF-8).
	uint64_t nBytes = 0;

	for (const CHistoryEntry& rEntry : vEntries)
		nBytes += 52 + rEntry.m_strConnection.size() + rEntry.m_strStatement.size() + rEntry.m_strMessage.size();

	// Over a limit: the file is trimmed, and the list is what it keeps. A file that cannot be
	// trimmed (a read-only folder) is still listed, its newest entries within the limits.
	if ( (vEntries.size() > CHistoryFile::MAX_ENTRIES) || (nBytes > CHistoryFile::MAX_BYTES) )
	{
		try
		{
			vEntries = m_oFile.Trim();
		}
		catch (const CFileException&)
		{
			if (vEntries.size() > CHistoryFile::MAX_ENTRIES)
				vEntries.erase(vEntries.begin(), vEntries.end() - CHistoryFile::MAX_ENTRIES);
		}
	}

	TakeEntries(std::move(vEntries));
}

void CHistory::TakeEntries(std::vector<CHistoryEntry>&& vOldestFirst)
{
	m_vEntries.assign(std::make_move_iterator(vOldestFirst.rbegin()), std::make_move_iterator(vOldestFirst.rend()));
	size_t nChars = 0;

	for (const CHistoryEntry& rEntry : m_vEntries)
		nChars += rEntry.m_strStatement.size() + rEntry.m_strConnection.size() + rEntry.m_strMessage.size() + 3;

	m_strFolded.clear();
	m_strFolded.reserve(nChars);
	m_vFoldedAt.clear();
	m_vFoldedAt.reserve(m_vEntries.size());

	for (const CHistoryEntry& rEntry : m_vEntries)
	{
		m_vFoldedAt.push_back(m_strFolded.size());
		AppendFolded(rEntry.m_strStatement);
		m_strFolded += L'\n';
		AppendFolded(rEntry.m_strConnection);
		m_strFolded += L'\n';
		AppendFolded(rEntry.m_strMessage);
		m_strFolded += L'\0';
	}
}

void CHistory::AppendFolded(const tstring& strText)
{
	const size_t nFrom = m_strFolded.size();
	bool bOther = false;

	m_strFolded.append(strText);

	// ASCII here, the system's lower case for the rest.
	for (size_t i = nFrom; i < m_strFolded.size(); ++i)
	{
		tchar& c = m_strFolded[i];

		if ( (c >= L'A') && (c <= L'Z') )
			c = static_cast<tchar>(c + (L'a' - L'A'));
		else if (c >= 0x80)
			bOther = true;
	}

	if (bOther)
		::CharLowerBuffW(&m_strFolded[nFrom], static_cast<DWORD>(strText.size()));
}

void CHistory::Filter(const tstring& strWords, const tchar* pszConnection, std::vector<size_t>& vMatches) const
{
	const std::vector<tstring> vWords = WordsOf(strWords);

	vMatches.clear();
	vMatches.reserve(m_vEntries.size());

	for (size_t i = 0; i < m_vEntries.size(); ++i)
	{
		if ( (pszConnection != nullptr) && (m_vEntries[i].m_strConnection != pszConnection) )
			continue;

		bool bAll = true;

		for (size_t w = 0; bAll && (w < vWords.size()); ++w)
			bAll = ::wcsstr(m_strFolded.c_str() + m_vFoldedAt[i], vWords[w].c_str()) != nullptr;

		if (bAll)
			vMatches.push_back(i);
	}
}

void CHistory::Remove(size_t nEntry)
{
	ASSERT(nEntry < m_vEntries.size());

	const CHistoryEntry oGone = m_vEntries[nEntry];
	bool bFound = false;

	// The first record equal to the entry goes; entries other processes added meanwhile stay.
	std::vector<CHistoryEntry> vKept = m_oFile.Rewrite([&oGone, &bFound](const CHistoryEntry& rEntry)
	{
		// Rewrite walks from the newest: the newest equal record is the one listed.
		if (bFound || !(rEntry == oGone))
			return true;

		bFound = true;
		return false;
	}, CHistoryFile::MAX_ENTRIES, CHistoryFile::MAX_BYTES);

	TakeEntries(std::move(vKept));
}

void CHistory::Clear()
{
	m_oFile.Rewrite([](const CHistoryEntry&) { return false; }, 0, 0);
	m_vEntries.clear();
	m_strFolded.clear();
	m_vFoldedAt.clear();
}
