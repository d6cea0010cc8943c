/*
 * Turns the script's file lines into two structures that Load fills together. The vector keeps the
 * order and the duplicates for Verify and for the callers of Names; the map answers the lookups by
 * name. Load adds to both without clearing them, and the lookups depend on it having run.
 */
#include "FileList.hpp"
#include "ScriptList.hpp"
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/StringUtils.hpp>
#include <Tarvix/StrTok.hpp>

namespace
{

enum Field
{
	FIELD_NAME        = 0,
	FIELD_FOLDER      = 1,
	FIELD_SHORTCUT    = 2,
	FIELD_DESCRIPTION = 3,
};

CString FieldOf(const CStrArray& astrFields, size_t nField)
{
	// A line may hold fewer than four fields: "a.exe" alone gives only a name, so its folder,
	// shortcut and description read as empty.
	return (nField < astrFields.Size()) ? astrFields[nField] : CString();
}

} // namespace

void CFileList::Load(const CIniFile& rScript, const CPath& strInstallDir)
{
	const CStrArray astrItems = ReadScriptList(rScript, L"File");

	for (size_t i = 0; i < astrItems.Size(); ++i)
	{
		CStrArray astrFields;
		CStrTok::Split(astrItems[i], L',', astrFields);

		const CString strName = FieldOf(astrFields, FIELD_NAME);

		m_vNames.push_back(strName);

		// insert() keeps the entry a name already has: the first one counts.
		Entry oEntry = { ResolveFolder(FieldOf(astrFields, FIELD_FOLDER), strInstallDir),
			FieldOf(astrFields, FIELD_SHORTCUT), FieldOf(astrFields, FIELD_DESCRIPTION) };

		m_mapEntries.insert(std::make_pair(tstring(strName.c_str()), oEntry));
	}
}

CString CFileList::Verify(const CPath& strSourceDir) const
{
	for (size_t j = 0; j < m_vNames.size(); ++j)
	{
		// ReadScriptList ends at the first empty item but keeps it, so a gap shows up here: with a
		// count of 3 and item 1 missing, two entries are loaded and the message names entry [1].
		if (m_vNames[j].Empty())
			return CString(Core::Fmt(L"Failed to verify the File List.\nFile entry [%d] is empty",
				static_cast<int>(j)));

		const CPath strSource(strSourceDir, m_vNames[j]);

		// A folder of that name is no file to copy either.
		if (!strSource.Exists() || strSource.IsFolder())
			return CString(Core::Fmt(L"Failed to verify the File List.\nThe following file is missing:-\n\n%s",
				strSource.c_str()));
	}

	return CString();
}

bool CFileList::Contains(const CString& strName) const
{
	return m_mapEntries.find(tstring(strName.c_str())) != m_mapEntries.end();
}

const CFileList::Entry& CFileList::Find(const CString& strName) const
{
	const auto it = m_mapEntries.find(tstring(strName.c_str()));

	// The throw below does not depend on ASSERT: an unlisted name must not reach the dereference
	// of the end iterator.
	ASSERT(it != m_mapEntries.end());

	if (it == m_mapEntries.end())
		throw Core::BadLogicException(Core::Fmt(L"The file '%s' is not in the file list", strName.c_str()));

	return it->second;
}

CPath CFileList::DestFolder(const CString& strName) const
{
	return Find(strName).m_strDestFolder;
}

CPath CFileList::InstalledPath(const CString& strName) const
{
	return CPath(DestFolder(strName), strName);
}

CString CFileList::ShortcutName(const CString& strName) const
{
	return Find(strName).m_strShortcutName;
}

CString CFileList::Description(const CString& strName) const
{
	return Find(strName).m_strDescription;
}

CPath CFileList::ResolveFolder(const CString& strField, const CPath& strInstallDir)
{
	if (strField.Empty())
		return strInstallDir;

	CString strFolder(strField);

	// Replaced before the other variables are expanded: with C:\App as installation folder,
	// "%TargetDir%\Help" becomes "C:\App\Help".
	if (strFolder.Find(L'%') != -1)
		strFolder.Replace(L"%TargetDir%", strInstallDir, true);

	CPath strResult(strFolder);

	strResult.ExpandVars();

	return strResult;
}
