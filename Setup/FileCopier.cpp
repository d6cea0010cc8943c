/*
 * Decides for one file at a time whether it is copied, left alone or made the reason to stop. Copy
 * goes through its checks in order: a missing destination, an earlier "No All", equal size and
 * time, an earlier "Yes All", and only then the dialog. The two "All" answers are kept in members,
 * so one call's answer settles the conflicts of later calls.
 */
#include "FileCopier.hpp"
#include "ConflictDlg.hpp"
#include "DateTime.hpp"
#include "SetupRsc.hpp"
#include <Core/StringUtils.hpp>
#include <Tarvix/File.hpp>
#include <Tarvix/StrCvt.hpp>
#include <cstdint>

CFileCopier::CFileCopier(CWnd& rOwner)
	: m_rOwner(rOwner), m_bReplaceAll(false), m_bSkipAll(false)
{
}

bool CFileCopier::Copy(const CPath& strSource, const CPath& strDest, CString& strError)
{
	if (!strDest.Exists())
		return CopyNow(strSource, strDest, strError);

	// Tested before the status queries, so after "No All" an existing file counts as success
	// without being examined.
	if (m_bSkipAll)
		return true;

	struct _stat oSource = {};
	struct _stat oDest   = {};

	if (!QueryInfo(strSource, oSource, strError) || !QueryInfo(strDest, oDest, strError))
		return false;

	// No version information is compared: the same size and time mean the file is installed.
	if ( (static_cast<uint32_t>(oSource.st_size) == static_cast<uint32_t>(oDest.st_size))
	  && (oSource.st_mtime == oDest.st_mtime) )
		return true;

	// Comes after the comparison, so even "Yes All" does not copy a file that is already
	// installed.
	if (m_bReplaceAll)
		return CopyNow(strSource, strDest, strError);

	switch (Ask(strSource, oSource, strDest, oDest))
	{
		case IDYES:
			return CopyNow(strSource, strDest, strError);

		case IDC_YES_ALL:
			m_bReplaceAll = true;
			return CopyNow(strSource, strDest, strError);

		case IDNO:
			return true;

		case IDC_NO_ALL:
			m_bSkipAll = true;
			return true;

		// Anything but the four answers above, Cancel included, ends here and returns false.
		default:
			strError = L"Installation aborted";
			return false;
	}
}

int CFileCopier::Ask(const CPath& strSource, const struct _stat& oSource, const CPath& strDest,
                     const struct _stat& oDest)
{
	CConflictDlg oDlg;

	oDlg.m_strExistingFile = strDest;
	oDlg.m_strExistingInfo = Describe(oDest);
	oDlg.m_strSourceFile   = strSource;
	oDlg.m_strSourceInfo   = Describe(oSource);

	return oDlg.RunModal(m_rOwner);
}

bool CFileCopier::QueryInfo(const CPath& strPath, struct _stat& oInfo, CString& strError)
{
	if (CFile::QueryInfo(strPath, oInfo))
		return true;

	strError = Core::Fmt(L"Failed to query file properties:\n\n%s", strPath.c_str());

	return false;
}

CString CFileCopier::Describe(const struct _stat& oInfo)
{
	const CString strTime = CDateTime::FromUTC(oInfo.st_mtime).ToString(FMT_WIN_SHORT, FMT_WIN_LONG);

	return CString(Core::Fmt(L"%s - %u Bytes", strTime.c_str(), static_cast<uint32_t>(oInfo.st_size)));
}

bool CFileCopier::CopyNow(const CPath& strSource, const CPath& strDest, CString& strError)
{
	// The system refuses to replace a read-only file; Wine running as root would replace it.
	const bool bReadOnly = strDest.Exists() && strDest.ReadOnly();

	if (!bReadOnly && CFile::Copy(strSource, strDest, true))
		return true;

	// For a read-only destination no copy was tried, so there is no system error to read and
	// access denied is reported instead.
	const DWORD dwError = bReadOnly ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : ::GetLastError();

	strError = Core::Fmt(L"Failed to copy file:\n\n%s to\n%s\n\n%s", strSource.c_str(), strDest.c_str(),
		CStrCvt::FormatError(dwError).c_str());

	return false;
}
