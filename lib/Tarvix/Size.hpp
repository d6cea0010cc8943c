// A size of signed 32-bit extents; the same layout as the Win32 SIZE.
#pragma once

#include <windows.h>

class CSize : public tagSIZE
{
public:
	CSize() { cx = 0; cy = 0; }
	CSize(int nWidth, int nHeight) { cx = nWidth; cy = nHeight; }
	CSize(const SIZE& sz) { cx = sz.cx; cy = sz.cy; }

	bool operator==(const CSize& rhs) const { return (cx == rhs.cx) && (cy == rhs.cy); }
	bool operator!=(const CSize& rhs) const { return !(*this == rhs); }
};
