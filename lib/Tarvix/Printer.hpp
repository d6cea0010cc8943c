#pragma once
// A printer named by its device, driver and port: the default one from the profile, or one the
// user picks in the printer set-up dialog.

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>
#include <windows.h>

class CWnd;

class CPrinter
{
public:
	// The default printer: the profile's [Windows] Device entry "device,driver,port"; empty
	// names when there is none.
	CPrinter();
	CPrinter(const tchar* pszDevice, const tchar* pszDriver, const tchar* pszPort);

	// The printer set-up dialog over the parent; when confirmed the chosen printer's names are
	// taken. False when cancelled (the names stay as they were).
	bool Select(HWND hParent);
	bool Select(const CWnd& rParent);

	// Takes the names from a profile text "device,driver,port"; an empty text or ",,," gives
	// empty names.
	void SetFromProfile(const tchar* pszDevice);

	CString m_strDevice;
	CString m_strDriver;
	CString m_strPort;
};
