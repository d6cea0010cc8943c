/*
 * Creates the context, notes the objects it starts with and selects them back before deleting it,
 * so that a bitmap, pen or font selected in the meantime can be deleted by its owner.
 */
#include <Tarvix/MemDC.hpp>
#include <Core/Debug.hpp>

CMemDC::CMemDC(const CDC& rSource)
	: CDC(::CreateCompatibleDC(rSource.Handle()), true)
	, m_bPrinter(rSource.IsPrinter())
	, m_hOrigBitmap(NULL), m_hOrigBrush(NULL), m_hOrigFont(NULL), m_hOrigPalette(NULL), m_hOrigPen(NULL)
{
	ASSERT(m_hDC != NULL);

	if (m_hDC != NULL)
	{
		m_hOrigBitmap  = ::GetCurrentObject(m_hDC, OBJ_BITMAP);
		m_hOrigBrush   = ::GetCurrentObject(m_hDC, OBJ_BRUSH);
		m_hOrigFont    = ::GetCurrentObject(m_hDC, OBJ_FONT);
		m_hOrigPalette = ::GetCurrentObject(m_hDC, OBJ_PAL);
		m_hOrigPen     = ::GetCurrentObject(m_hDC, OBJ_PEN);
	}
}

CMemDC::~CMemDC()
{
	RestoreState();

	if (m_hDC != NULL)
	{
		if (m_hOrigBitmap != NULL)
			::SelectObject(m_hDC, m_hOrigBitmap);
		if (m_hOrigBrush != NULL)
			::SelectObject(m_hDC, m_hOrigBrush);
		if (m_hOrigFont != NULL)
			::SelectObject(m_hDC, m_hOrigFont);
		// A palette can only be selected with SelectPalette; SelectObject does not accept one.
		if (m_hOrigPalette != NULL)
			::SelectPalette(m_hDC, static_cast<HPALETTE>(m_hOrigPalette), FALSE);
		if (m_hOrigPen != NULL)
			::SelectObject(m_hDC, m_hOrigPen);

		::DeleteDC(m_hDC);
	}

	// Cleared so that the base destructor, which runs next, finds no handle to the deleted
	// context.
	m_hDC = NULL;
}

bool CMemDC::IsPrinter() const
{
	return m_bPrinter;
}
