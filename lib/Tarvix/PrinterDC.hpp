#pragma once
// A device context of a printer, with the print job's document and page calls.
// A job: Start -> for each page StartPage ... drawing ... EndPage -> End (or Abort on failure).

#include <Core/Types.hpp>
#include <Tarvix/DC.hpp>

class CPrinter;

class CPrinterDC : public CDC
{
public:
	// A context for the printer. A printer that cannot be reached gives a context without a
	// handle (Handle() is NULL); its job calls then return false.
	explicit CPrinterDC(const CPrinter& oPrinter);
	~CPrinterDC() override;

	bool IsPrinter() const override;

	// StartDocW with the title as the document name and no output file; false on failure.
	bool Start(const tchar* pszTitle);
	void Abort();
	bool End();
	// Counts the page and starts it.
	bool StartPage();
	bool EndPage();

	// The number of pages started.
	int Pages() const { return m_nPage; }

	// The whole page: (0, 0, HORZRES, VERTRES).
	CRect PageArea() const;
	// The page less the printing offset on each side, when the printer reports one.
	CRect PrintableArea() const;

private:
	int m_nPage;
};
