#pragma once
// The common-controls library, loaded by name ("COMCTL32.DLL") when constructed.

#include <Tarvix/Library.hpp>

class CComCtl32 : public CLibrary
{
public:
	CComCtl32();
	virtual ~CComCtl32();

	// The library's "DllGetVersion"; false when the export is missing or fails. Requires
	// IsLoaded().
	virtual bool GetVersion(DWORD& nMajor, DWORD& nMinor);
	// The library's "InitCommonControlsEx" with the class flags. Requires IsLoaded().
	virtual bool Initialise(DWORD nFlags);
};
