#pragma once
// The statement history of the program: where its file is, adding an entry as each execution ends
// (keeping the file within its limits), and the entries as the History dialog lists and filters
// them, newest first.

#include <Orvid/HistoryFile.hpp>
#include <Core/Types.hpp>
#include <string>
#include <vector>

class CHistory
{
public:
	CHistory();

	// The history's file: beside the ini file when the settings are kept in one, otherwise in the
	// user's application data folder under the publisher's name.
	static tstring DefaultPath(bool bIniSettings, const tstring& strIniFile, const tstring& strPublisher);

	void SetPath(const tstring& strPath);
	const tstring& Path() const { return m_oFile.Path(); }

	// Appends the entry, trimming the file when it is over its limits. False when it could not be
	// written; strError then holds why.
	bool Add(const CHistoryEntry& oEntry, tstring& strError);

	// Reads the file (trimming it when it is over its limits): the entries, newest first. Raises
	// CFileException when an existing file cannot be read.
	void Load();
	const std::vector<CHistoryEntry>& Entries() const { return m_vEntries; }

	// The indexes of the entries in which every word of strWords appears (case ignored) in the
	// statement, the connection's name or the message, and, when pszConnection is given, whose
	// connection it is; in list order.
	void Filter(const tstring& strWords, const tchar* pszConnection, std::vector<size_t>& vMatches) const;

	// Remove one loaded entry, or every entry, from the file and the list. Raise CFileException.
	void Remove(size_t nEntry);
	void Clear();

	// Lower case, as the filter compares.
	static tstring Folded(const tstring& strText);

private:
	CHistoryFile               m_oFile;
	std::vector<CHistoryEntry> m_vEntries;	// newest first
	// What the words are looked for in: each entry's statement, connection and message folded,
	// one after another in one buffer, each ended by a NUL; m_vFoldedAt[n] is where entry n's is.
	tstring                    m_strFolded;
	std::vector<size_t>        m_vFoldedAt;

	void TakeEntries(std::vector<CHistoryEntry>&& vOldestFirst);
	// Appends the text folded to m_strFolded.
	void AppendFolded(const tstring& strText);
};
