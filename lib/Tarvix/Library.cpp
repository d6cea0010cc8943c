/*
 * Loads a module on request and releases it once; the null handle marks the unloaded state, so a
 * repeated Load() or Free() does nothing more.
 */
#include <Tarvix/Library.hpp>
#include <Core/Debug.hpp>

CLibrary::CLibrary(const CPath& strPath)
	: m_strPath(strPath), m_hInstance(NULL)
{
}

CLibrary::~CLibrary()
{
	Free();
}

bool CLibrary::Load()
{
	if (m_hInstance == NULL)
		m_hInstance = LoadLibraryW(m_strPath);

	return IsLoaded();
}

void CLibrary::Free()
{
	if (m_hInstance != NULL)
	{
		FreeLibrary(m_hInstance);
		m_hInstance = NULL;
	}
}

FARPROC CLibrary::Function(const char* pszName) const
{
	ASSERT(IsLoaded());

	if (!IsLoaded())
		return nullptr;

	return GetProcAddress(m_hInstance, pszName);
}
