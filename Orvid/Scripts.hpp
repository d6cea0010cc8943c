#pragma once
// The script files of the open connection's scripts folder: one row per file, with the command that
// runs it, the folder and the file's name.

#include <Hadrix/Table.hpp>

class CMDB;

class CScripts : public CTable
{
public:
	// Column indexes.
	enum
	{
		ID   = 0,	// the command identifier (unique, indexed)
		PATH = 1,	// the scripts folder
		NAME = 2,	// the file name with its extension
	};

	explicit CScripts(CMDB& oDB);
	virtual ~CScripts();

	// Inserts a row for the file.
	void Add(int nID, const tchar* pszPath, const tchar* pszName);
};
