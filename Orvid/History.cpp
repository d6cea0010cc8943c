#include <Orvid/History.hpp>
#include <Tarvix/FileException.hpp>
#include <Tarvix/Path.hpp>
#include <Core/Debug.hpp>
#include <shlobj.h>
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
	m_vFolded.clear();
}

tstring CHistory::Folded(const tstring& strText)
{
	tstring strFolded(strText);

	if (!strFolded.empty())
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
	m_vFolded.clear();
	m_vFolded.reserve(m_vEntries.size());

	for (const CHistoryEntry& rEntry : m_vEntries)
		m_vFolded.push_back(Folded(rEntry.m_strStatement + L"\n" + rEntry.m_strConnection + L"\n" + rEntry.m_strMessage));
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
			bAll = m_vFolded[i].find(vWords[w]) != tstring::npos;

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
	m_vFolded.clear();
}
