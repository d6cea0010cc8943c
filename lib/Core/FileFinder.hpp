// Finds the folders and files under a path and records them in a tree, one node per folder.
#pragma once

#include <Core/Types.hpp>
#include <Legacy/Tree.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/StrArray.hpp>

//! The entries found in one folder: names without the folder, in the order the system returned them.
class CDirFiles
{
public:
	CDirFiles()
	{ }

	explicit CDirFiles(const CPath& oPath)
		: m_oPath(oPath)
	{ }

	CPath		m_oPath;		//!< The folder searched.
	CStrArray	m_astrDirs;		//!< The names of its sub-folders.
	CStrArray	m_astrFiles;	//!< The names of its files.
};

class CFileFinder
{
public:
	//! Clears the tree, then makes the root node for pszPath and fills it with the entries of that
	//! folder whose long names match pszMask (folders and files alike; '*' and '?', ignoring case). With bRecurse every sub-folder found
	//! becomes a child node and is searched the same way, depth first. A folder that cannot be
	//! searched gives a node with empty lists, and so does a linked folder (reparse point) that
	//! leads back to a folder higher up the same branch, which would make the search endless.
	//! pszPath and pszMask must be non-null.
	static void Find(const tchar* pszPath, const tchar* pszMask, bool bRecurse, TTree<CDirFiles>& oTree);

private:
	//! Fills the node's lists and, with bRecurse, its children.
	static void Search(TTreeNode<CDirFiles>& oNode, const tchar* pszMask, bool bRecurse);
};
