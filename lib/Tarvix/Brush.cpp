/*
 * Keeps one GDI brush and a flag saying whether to delete it. Both create methods drop the earlier
 * brush first, and Release spares stock brushes, which belong to the system.
 */
#include <Tarvix/Brush.hpp>
#include <Core/Debug.hpp>

CBrush::CBrush()
	: m_hBrush(NULL), m_bOwner(false)
{
}

// The members need their null values before Create, which starts by calling Release.
CBrush::CBrush(COLORREF crColour)
	: m_hBrush(NULL), m_bOwner(false)
{
	Create(crColour);
}

CBrush::~CBrush()
{
	Release();
}

void CBrush::Create(COLORREF crColour)
{
	Release();
	m_hBrush = ::CreateSolidBrush(crColour);
	m_bOwner = true;
	ASSERT(m_hBrush != NULL);
}

void CBrush::CreateStock(int iStockID)
{
	Release();
	m_hBrush = static_cast<HBRUSH>(::GetStockObject(iStockID));
	m_bOwner = false;
	ASSERT(m_hBrush != NULL);
}

void CBrush::Release()
{
	if (m_bOwner && (m_hBrush != NULL))
		::DeleteObject(m_hBrush);

	m_hBrush = NULL;
	m_bOwner = false;
}
