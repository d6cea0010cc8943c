#pragma once
// A GDI bitmap with its size: loaded from the module's resources (not owned) or created (owned).

#include <Tarvix/Size.hpp>
#include <windows.h>

class CDC;

class CBitmap
{
public:
	// No bitmap yet.
	CBitmap();
	~CBitmap();

	// Loads the bitmap resource from the module; there must be no bitmap yet.
	void LoadRsc(UINT iRscID);
	// A monochrome bitmap (1 plane, 1 bit per pixel).
	void Create(const CSize& size);
	// A bitmap compatible with the device context.
	void Create(const CSize& size, const CDC& rDC);

	HBITMAP Handle() const { return m_hBitmap; }
	bool Owner() const { return m_bOwner; }
	// The size in pixels; requires a bitmap.
	const CSize& Size() const;

private:
	HBITMAP m_hBitmap;
	bool    m_bOwner;
	CSize   m_size;

	void Release();
	void ReadSize();

	CBitmap(const CBitmap&) = delete;
	CBitmap& operator=(const CBitmap&) = delete;
};
