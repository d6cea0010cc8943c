// The probe: a DLL loaded into the program's process that counts what the process holds, from
// inside it. The system's own counts do not work here: GetProcessHandleCount and GetGuiResources
// answer 0 under Wine whatever the process holds.
//
// - Kernel handles: every handle value (a multiple of four) asked after with GetHandleInformation;
//   the range doubles while its top quarter has any in use.
// - GDI objects: the entries in use of the process's GDI handle table (the one the process
//   environment block points to).
// - USER objects: every USER handle slot asked after by its 16-bit form (which names the slot's
//   object whatever its generation) as a window of this process, a menu, an accelerator table or
//   an icon or cursor.
#include "SoakCounts.hpp"
#include <winternl.h>
#include <algorithm>

namespace
{

DWORD CountHandles()
{
	DWORD nCount = 0;
	size_t nFrom = 4;
	size_t nLimit = 0x4000;
	bool bTopInUse = true;

	while (bTopInUse)
	{
		bTopInUse = false;

		for (size_t nValue = nFrom; nValue < nLimit; nValue += 4)
		{
			DWORD dwFlags = 0;

			if (!::GetHandleInformation(reinterpret_cast<HANDLE>(nValue), &dwFlags))
				continue;

			++nCount;
			bTopInUse = bTopInUse || (nValue >= nLimit - nLimit / 4);
		}

		nFrom = nLimit;
		nLimit *= 2;
	}

	return nCount;
}

// An entry of the GDI handle table (Wine's layout, the same in 32 and 64 bits).
struct GdiEntry
{
	UINT64 m_nObject;
	ULONG  m_nOwner;
	USHORT m_nUnique;
	UCHAR  m_nType;		// 0: free
	UCHAR  m_nFlags;
	UINT64 m_nUserPointer;
};

const size_t GDI_TABLE_ENTRIES = 0x10000;
// PEB::GdiSharedHandleTable in the process environment block.
#ifdef _WIN64
const size_t PEB_GDI_TABLE = 0xF8;
#else
const size_t PEB_GDI_TABLE = 0x94;
#endif

// The process environment block.
const BYTE* Peb()
{
	typedef LONG (NTAPI* QueryProcess)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
	const QueryProcess fnQuery = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
		::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
	PROCESS_BASIC_INFORMATION oInfo = {};

	if ( (fnQuery == nullptr) || (fnQuery(::GetCurrentProcess(), ProcessBasicInformation, &oInfo, sizeof(oInfo), nullptr) < 0) )
		return nullptr;

	return reinterpret_cast<const BYTE*>(oInfo.PebBaseAddress);
}

DWORD CountGdiObjects()
{
	const BYTE* pPeb = Peb();

	if (pPeb == nullptr)
		return 0;

	const GdiEntry* pTable = *reinterpret_cast<const GdiEntry* const*>(pPeb + PEB_GDI_TABLE);

	if (pTable == nullptr)
		return 0;

	DWORD nCount = 0;

	for (size_t i = 0; i < GDI_TABLE_ENTRIES; ++i)
		if (pTable[i].m_nType != 0)
			++nCount;

	return nCount;
}

// USER handles: slot i is the handle 0x20 + 2 i, up to 0xFFEF.
const UINT FIRST_USER_HANDLE = 0x0020;
const UINT LAST_USER_HANDLE  = 0xFFEF;

typedef BOOL (WINAPI* CursorFrameInfo)(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);

void CountUserObjects(SoakCounts& rCounts)
{
	const DWORD nProcess = ::GetCurrentProcessId();
	const CursorFrameInfo fnFrameInfo = reinterpret_cast<CursorFrameInfo>(reinterpret_cast<void*>(
		::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetCursorFrameInfo")));

	for (UINT nValue = FIRST_USER_HANDLE; nValue <= LAST_USER_HANDLE; nValue += 2)
	{
		const HANDLE hObject = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(nValue));
		DWORD nOwner = 0;
		DWORD nRate = 0;
		DWORD nSteps = 0;

		if (::IsMenu(static_cast<HMENU>(hObject)))
			++rCounts.m_nMenus;
		else if (::CopyAcceleratorTableW(static_cast<HACCEL>(hObject), nullptr, 0) > 0)
			++rCounts.m_nAccels;
		else if ( (fnFrameInfo != nullptr) && fnFrameInfo(static_cast<HCURSOR>(hObject), 0, 0, &nRate, &nSteps) )
			++rCounts.m_nIcons;
		else if ( ::IsWindow(static_cast<HWND>(hObject))
		       && ::GetWindowThreadProcessId(static_cast<HWND>(hObject), &nOwner) && (nOwner == nProcess) )
			++rCounts.m_nWindows;
	}
}

// The bytes of every block in use in every heap of the process: finer than its committed pages,
// which grow 64 KB at a time.
DWORD CountHeapBytes()
{
	HANDLE ahHeaps[256];
	const DWORD nHeaps = std::min<DWORD>(::GetProcessHeaps(256, ahHeaps), 256);
	ULONGLONG nBytes = 0;

	for (DWORD i = 0; i < nHeaps; ++i)
	{
		PROCESS_HEAP_ENTRY oEntry = {};

		if (!::HeapLock(ahHeaps[i]))
			continue;

		while (::HeapWalk(ahHeaps[i], &oEntry))
			if ((oEntry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
				nBytes += oEntry.cbData;

		::HeapUnlock(ahHeaps[i]);
	}

	return static_cast<DWORD>(nBytes);
}

} // namespace

extern "C" __declspec(dllexport) DWORD WINAPI SoakCountObjects(void* pBlock)
{
	SoakCounts oCounts = {};

	oCounts.m_nHandles = CountHandles();
	oCounts.m_nGdi     = CountGdiObjects();
	CountUserObjects(oCounts);
	oCounts.m_nHeapBytes = CountHeapBytes();

	*static_cast<SoakCounts*>(pBlock) = oCounts;
	return 0;
}
