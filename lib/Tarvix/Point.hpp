// A point of signed 32-bit coordinates; the same layout as the Win32 POINT.
#pragma once

#include <windows.h>

class CPoint : public tagPOINT
{
public:
	CPoint() { x = 0; y = 0; }
	CPoint(int nX, int nY) { x = nX; y = nY; }
	CPoint(const POINT& pt) { x = pt.x; y = pt.y; }

	bool operator==(const CPoint& rhs) const { return (x == rhs.x) && (y == rhs.y); }
	bool operator!=(const CPoint& rhs) const { return !(*this == rhs); }
};
