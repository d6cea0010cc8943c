// A rectangle of signed 32-bit edges (left, top, right, bottom); the same layout as the Win32 RECT,
// so it passes straight to the API.
#pragma once

#include <windows.h>
#include <Tarvix/Point.hpp>
#include <Tarvix/Size.hpp>

// The right and bottom edges lie just outside the rectangle, so width is simply right - left.
// Edges are stored as given and never swapped into order.
class CRect : public tagRECT
{
public:
	CRect() { Set(0, 0, 0, 0); }
	CRect(int nLeft, int nTop, int nRight, int nBottom) { Set(nLeft, nTop, nRight, nBottom); }
	CRect(const RECT& rc) { Set(rc.left, rc.top, rc.right, rc.bottom); }
	CRect(const CPoint& ptTopLeft, const CSize& size)
		{ Set(ptTopLeft.x, ptTopLeft.y, ptTopLeft.x + size.cx, ptTopLeft.y + size.cy); }

	void Set(int nLeft, int nTop, int nRight, int nBottom)
		{ left = nLeft; top = nTop; right = nRight; bottom = nBottom; }

	int Width() const { return right - left; }
	int Height() const { return bottom - top; }
	CSize Size() const { return CSize(Width(), Height()); }
	CPoint TopLeft() const { return CPoint(left, top); }
	CPoint BottomRight() const { return CPoint(right, bottom); }
	// Halves are cut off: edges 10 and 15 give 10 + 5 / 2 = 12.
	CPoint Centre() const { return CPoint(left + Width() / 2, top + Height() / 2); }

	// Reversed edges count as empty too, since they give a negative width or height.
	bool IsEmpty() const { return (Width() <= 0) || (Height() <= 0); }
	bool IsPtInRect(const CPoint& pt) const
		{ return (pt.x >= left) && (pt.x < right) && (pt.y >= top) && (pt.y < bottom); }

	void Offset(int nX, int nY) { left += nX; right += nX; top += nY; bottom += nY; }
	// Each side moves, so the size grows by twice the amount: edges 10 and 20 inflated by 2 become
	// 8 and 22, width 14.
	void Inflate(int nX, int nY) { left -= nX; right += nX; top -= nY; bottom += nY; }
	void Deflate(int nX, int nY) { Inflate(-nX, -nY); }

	bool operator==(const CRect& rhs) const
		{ return (left == rhs.left) && (top == rhs.top) && (right == rhs.right) && (bottom == rhs.bottom); }
	bool operator!=(const CRect& rhs) const { return !(*this == rhs); }
};
