/*
 * Loads the common-controls library and calls two of its exports through pointers looked up by
 * name at each call. A library that isn't loaded or lacks the export gives false, so callers can
 * carry on without it.
 */
#include <Tarvix/ComCtl32.hpp>
#include <Core/Debug.hpp>
#include <cstring>

namespace
{

// The version record of DllGetVersion (20 bytes) and the class record of InitCommonControlsEx
// (8 bytes), declared here as the library exports them by name.
struct DllVersionInfo
{
	DWORD cbSize;
	DWORD dwMajorVersion;
	DWORD dwMinorVersion;
	DWORD dwBuildNumber;
	DWORD dwPlatformID;
};

struct InitCtrlsEx
{
	DWORD dwSize;
	DWORD dwICC;
};

// The library reads and writes these records by its own layout, so a change of size here would
// corrupt the call.
static_assert(sizeof(DllVersionInfo) == 20, "DLLVERSIONINFO is 20 bytes");
static_assert(sizeof(InitCtrlsEx) == 8, "INITCOMMONCONTROLSEX is 8 bytes");

typedef HRESULT (CALLBACK* PFNDLLGETVERSION)(DllVersionInfo*);
typedef BOOL (WINAPI* PFNINITCOMMONCONTROLSEX)(const InitCtrlsEx*);

} // namespace

CComCtl32::CComCtl32()
	: CLibrary(CPath(L"COMCTL32.DLL"))
{
	Load();
}

CComCtl32::~CComCtl32()
{
}

bool CComCtl32::GetVersion(DWORD& nMajor, DWORD& nMinor)
{
	ASSERT(IsLoaded());

	if (!IsLoaded())
		return false;

	PFNDLLGETVERSION pfnGetVersion = reinterpret_cast<PFNDLLGETVERSION>(
		reinterpret_cast<void*>(Function("DllGetVersion")));

	if (pfnGetVersion == nullptr)
		return false;

	DllVersionInfo oInfo;

	// DllGetVersion tells from cbSize which form of the record it was given, so it must be set
	// before the call.
	memset(&oInfo, 0, sizeof(oInfo));
	oInfo.cbSize = sizeof(oInfo);

	// On each false return nMajor and nMinor keep the values the caller put in them.
	if (FAILED(pfnGetVersion(&oInfo)))
		return false;

	nMajor = oInfo.dwMajorVersion;
	nMinor = oInfo.dwMinorVersion;

	return true;
}

bool CComCtl32::Initialise(DWORD nFlags)
{
	ASSERT(IsLoaded());

	if (!IsLoaded())
		return false;

	PFNINITCOMMONCONTROLSEX pfnInitialise = reinterpret_cast<PFNINITCOMMONCONTROLSEX>(
		reinterpret_cast<void*>(Function("InitCommonControlsEx")));

	if (pfnInitialise == nullptr)
		return false;

	InitCtrlsEx oInit = { sizeof(InitCtrlsEx), nFlags };

	return pfnInitialise(&oInit) != FALSE;
}
