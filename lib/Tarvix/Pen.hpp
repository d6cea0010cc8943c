#pragma once
// A GDI pen: a stock pen (not owned) or one made from a style, width and colour (owned).

#include <windows.h>

class CPen
{
public:
	// No pen yet.
	CPen();
	// A stock pen (WHITE_PEN, BLACK_PEN, NULL_PEN).
	explicit CPen(int iStockID);
	CPen(int nStyle, int nWidth, COLORREF crColour);
	~CPen();

	void Create(int iStockID);
	void Create(int nStyle, int nWidth, COLORREF crColour);

	HPEN Handle() const { return m_hPen; }
	bool Owner() const { return m_bOwner; }

private:
	HPEN m_hPen;
	bool m_bOwner;

	void Release();

	CPen(const CPen&) = delete;
	CPen& operator=(const CPen&) = delete;
};
