#pragma once
// A GDI brush: a solid brush of one colour (owned) or a stock brush (not owned).

#include <windows.h>

class CBrush
{
public:
	// No brush yet.
	CBrush();
	explicit CBrush(COLORREF crColour);
	~CBrush();

	// A solid brush of the colour.
	void Create(COLORREF crColour);
	// A stock brush (WHITE_BRUSH, NULL_BRUSH, ...), not owned.
	void CreateStock(int iStockID);

	HBRUSH Handle() const { return m_hBrush; }
	bool Owner() const { return m_bOwner; }

private:
	HBRUSH m_hBrush;
	bool   m_bOwner;

	void Release();

	CBrush(const CBrush&) = delete;
	CBrush& operator=(const CBrush&) = delete;
};
