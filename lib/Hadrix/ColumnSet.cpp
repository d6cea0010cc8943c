/*
 * Linear scans over the owned columns: a lookup by exact, case-sensitive name, and the total bytes
 * reserved in each row.
 */
#include <Hadrix/ColumnSet.hpp>
#include <cwchar>

CColumnSet::CColumnSet()
{
}

CColumnSet::~CColumnSet()
{
	DeleteAll();
}

int CColumnSet::Find(const tchar* pszName) const
{
	for (int i = 0; i < Size(); ++i)
	{
		if (wcscmp(static_cast<const tchar*>(At(i)->Name()), pszName) == 0)
			return i;
	}

	return -1;
}

int CColumnSet::AllocSize() const
{
	int nSize = 0;

	for (int i = 0; i < Size(); ++i)
		nSize += At(i)->AllocSize();

	return nSize;
}
