/*
 * Wraps a GDI pen handle and records whether it must be deleted; both Create overloads release the
 * pen held before, so one object can be reused.
 */
#include <Tarvix/Pen.hpp>
#include <Core/Debug.hpp>

CPen::CPen()
	: m_hPen(NULL), m_bOwner(false)
{
}

CPen::CPen(int iStockID)
	: m_hPen(NULL), m_bOwner(false)
{
	Create(iStockID);
}

CPen::CPen(int nStyle, int nWidth, COLORREF crColour)
	: m_hPen(NULL), m_bOwner(false)
{
	Create(nStyle, nWidth, crColour);
}

CPen::~CPen()
{
	Release();
}

void CPen::Create(int iStockID)
{
	Release();
	m_hPen = static_cast<HPEN>(::GetStockObject(iStockID));
	m_bOwner = false;
	ASSERT(m_hPen != NULL);
}

void CPen::Create(int nStyle, int nWidth, COLORREF crColour)
{
	Release();
	m_hPen = ::CreatePen(nStyle, nWidth, crColour);
	m_bOwner = true;
	ASSERT(m_hPen != NULL);
}

void CPen::Release()
{
	// A stock pen is not passed to DeleteObject, as m_bOwner is false for it.
	if (m_bOwner && (m_hPen != NULL))
		::DeleteObject(m_hPen);

	m_hPen = NULL;
	m_bOwner = false;
}
