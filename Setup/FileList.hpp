#pragma once
// The script's file list. Each item is a line of up to four comma-separated fields (empty fields
// kept, nothing trimmed): the file's name (relative to the installation set, and its name at the
// destination), the folder it is copied into, the name of its shortcuts and their description.
// The names keep the script's order, duplicates included; a name listed twice takes the values
// of its first entry. Names are compared exactly (case-sensitive).

#include <Tarvix/IniFile.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/String.hpp>
#include <map>
#include <vector>

class CFileList
{
public:
	// Reads the "File" list; destination folders are resolved against the installation folder.
	void Load(const CIniFile& rScript, const CPath& strInstallDir);

	// The message of the first entry that is empty or whose file is missing from the source
	// folder, in list order; empty when every entry passes.
	CString Verify(const CPath& strSourceDir) const;

	const std::vector<CString>& Names() const { return m_vNames; }
	bool Contains(const CString& strName) const;

	// Of a listed name: the folder it goes into, where it is installed, the shortcut name (empty:
	// none given) and the description (empty: none).
	CPath   DestFolder(const CString& strName) const;
	CPath   InstalledPath(const CString& strName) const;
	CString ShortcutName(const CString& strName) const;
	CString Description(const CString& strName) const;

	// A destination-folder field: empty means the installation folder; "%TargetDir%" (any case)
	// stands for it, and "%ProgramFiles%", "%SystemRoot%" and "%Temp%" are expanded.
	static CPath ResolveFolder(const CString& strField, const CPath& strInstallDir);

private:
	struct Entry
	{
		CPath   m_strDestFolder;
		CString m_strShortcutName;
		CString m_strDescription;
	};

	std::vector<CString>     m_vNames;
	std::map<tstring, Entry> m_mapEntries;

	// The entry of a listed name (it must be listed).
	const Entry& Find(const CString& strName) const;
};
