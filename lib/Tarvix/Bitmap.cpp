/*
 * Holds one GDI bitmap handle together with its pixel size. Loading and creating both drop the
 * previous handle through Release, take the new one, set the ownership flag and then let ReadSize
 * ask GDI for the dimensions. Size() therefore reports what the bitmap really has, not what a
 * caller requested.
 */
#include <Tarvix/Bitmap.hpp>
#include <Tarvix/DC.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

namespace
{

// Resources come from the application's module; before there is one, from the program itself.
HINSTANCE ResourceModule()
{
	return CModule::Exists() ? CModule::This().Handle() : ::GetModuleHandleW(nullptr);
}

} // namespace

CBitmap::CBitmap()
	: m_hBitmap(NULL), m_bOwner(false)
{
}

CBitmap::~CBitmap()
{
	Release();
}

void CBitmap::LoadRsc(UINT iRscID)
{
	ASSERT(m_hBitmap == NULL);

	Release();
	m_hBitmap = ::LoadBitmapW(ResourceModule(), MAKEINTRESOURCEW(iRscID));
	m_bOwner = false;
	ASSERT(m_hBitmap != NULL);

	ReadSize();
}

void CBitmap::Create(const CSize& size)
{
	Release();
	m_hBitmap = ::CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
	m_bOwner = true;
	ASSERT(m_hBitmap != NULL);

	ReadSize();
}

void CBitmap::Create(const CSize& size, const CDC& rDC)
{
	ASSERT(rDC.Handle() != NULL);

	Release();
	m_hBitmap = ::CreateCompatibleBitmap(rDC.Handle(), size.cx, size.cy);
	m_bOwner = true;
	ASSERT(m_hBitmap != NULL);

	ReadSize();
}

const CSize& CBitmap::Size() const
{
	ASSERT(m_hBitmap != NULL);

	return m_size;
}

// Must run after each change of m_hBitmap; with no handle, or when GDI cannot describe it, the
// size falls back to a default CSize.
void CBitmap::ReadSize()
{
	BITMAP oInfo = {};

	if ((m_hBitmap != NULL) && (::GetObjectW(m_hBitmap, sizeof(oInfo), &oInfo) != 0))
		m_size = CSize(oInfo.bmWidth, oInfo.bmHeight);
	else
		m_size = CSize();
}

void CBitmap::Release()
{
	if (m_bOwner && (m_hBitmap != NULL))
		::DeleteObject(m_hBitmap);

	m_hBitmap = NULL;
	m_bOwner = false;
	m_size = CSize();
}
