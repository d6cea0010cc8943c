#pragma once
// What the probe counts inside the program's process, written into a block of that process's memory
// that the driver reads back.

#include <windows.h>

struct SoakCounts
{
	DWORD m_nHandles;	// kernel handles (events, threads, files, keys, sections, ...)
	DWORD m_nGdi;		// GDI objects (DCs, fonts, pens, brushes, bitmaps, regions), stock ones too
	DWORD m_nWindows;	// USER objects: windows of the process,
	DWORD m_nMenus;		// menus,
	DWORD m_nAccels;	// accelerator tables,
	DWORD m_nIcons;		// icons and cursors
	DWORD m_nHeapBytes;	// bytes in use in the process's heaps (the blocks handed out, not their pages)

	DWORD UserObjects() const { return m_nWindows + m_nMenus + m_nAccels + m_nIcons; }
};

// The probe's entry, run as a thread of the program's process with the address of the block.
#define SOAK_PROBE_ENTRY "SoakCountObjects"
