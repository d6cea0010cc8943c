#pragma once
// A dynamically loaded module, by path.

#include <Tarvix/Path.hpp>
#include <windows.h>

class CLibrary
{
public:
	explicit CLibrary(const CPath& strPath);
	// Frees the library when loaded.
	virtual ~CLibrary();

	// LoadLibraryW; true when the library is loaded afterwards.
	bool Load();
	void Free();

	bool IsLoaded() const { return m_hInstance != NULL; }

	// GetProcAddress (requires IsLoaded()); null when the library has no such export.
	FARPROC Function(const char* pszName) const;

	const CPath& Path() const { return m_strPath; }
	HINSTANCE Handle() const { return m_hInstance; }

protected:
	CPath     m_strPath;
	HINSTANCE m_hInstance;

private:
	CLibrary(const CLibrary&) = delete;
	CLibrary& operator=(const CLibrary&) = delete;
};
