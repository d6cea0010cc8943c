#pragma once
// A memory device context compatible with another context. The objects it starts with are put
// back before it is deleted, so whatever was selected into it is free again afterwards.

#include <Tarvix/DC.hpp>

class CMemDC : public CDC
{
public:
	explicit CMemDC(const CDC& rSource);
	~CMemDC() override;

	// The source's answer: a memory context made from a printer context belongs to the printer.
	bool IsPrinter() const override;

private:
	bool    m_bPrinter;
	HGDIOBJ m_hOrigBitmap;
	HGDIOBJ m_hOrigBrush;
	HGDIOBJ m_hOrigFont;
	HGDIOBJ m_hOrigPalette;
	HGDIOBJ m_hOrigPen;
};
