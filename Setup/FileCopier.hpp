#pragma once
// Copies the files of the installation, asking the user what to do about an existing file that
// differs from the one in the set (same size and modification time count as the same file).
// "Yes All" and "No All" hold for the rest of the copier's life, which is the whole installation.

#include <Tarvix/Path.hpp>
#include <Tarvix/String.hpp>
#include <Tarvix/Wnd.hpp>
#include <sys/stat.h>

class CFileCopier
{
public:
	// The conflict dialog runs over rOwner.
	explicit CFileCopier(CWnd& rOwner);

	// Copies S to D by the conflict rule. False, with the message to show, when the installation
	// must stop (a file that cannot be examined or copied, or Cancel).
	bool Copy(const CPath& strSource, const CPath& strDest, CString& strError);

	bool ReplacesAll() const { return m_bReplaceAll; }
	bool SkipsAll() const { return m_bSkipAll; }

	// "<local date and time> - <size> Bytes" of a file's status.
	static CString Describe(const struct _stat& oInfo);

private:
	CWnd& m_rOwner;
	bool  m_bReplaceAll;
	bool  m_bSkipAll;

	// The user's answer about replacing D by S (the conflict dialog's result).
	int  Ask(const CPath& strSource, const struct _stat& oSource, const CPath& strDest,
	         const struct _stat& oDest);
	// The file's status; false with the message when it cannot be had.
	static bool QueryInfo(const CPath& strPath, struct _stat& oInfo, CString& strError);
	// CopyFileW over an existing file.
	static bool CopyNow(const CPath& strSource, const CPath& strDest, CString& strError);
};
