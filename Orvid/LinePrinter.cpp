/*
 * Splits the lines into pages by the height of the printer's font and draws them top to bottom,
 * fetching each text from the callback as it is needed. Once the job has started, a page that
 * fails to start or end aborts it.
 */
#include <Orvid/LinePrinter.hpp>
#include <Tarvix/Printer.hpp>
#include <Tarvix/PrinterDC.hpp>
#include <algorithm>

size_t CLinePrinter::LinesPerPage(int nPrintableHeight, int nLineHeight)
{
	// At least one line, even for an unusable height, as PageCount() divides by the result.
	if ( (nLineHeight <= 0) || (nPrintableHeight < nLineHeight) )
		return 1;

	return static_cast<size_t>(nPrintableHeight / nLineHeight);
}

size_t CLinePrinter::PageCount(size_t nLines, size_t nPerPage)
{
	// With 50 lines per page, 100 lines take 2 pages, 120 take 3 and none take 0.
	return (nLines / nPerPage) + (((nLines % nPerPage) != 0) ? 1 : 0);
}

bool CLinePrinter::Print(const CPrinter& oPrinter, const tchar* pszDocument, size_t nLines,
	const LineSource& fnLine)
{
	CPrinterDC oDC(oPrinter);

	if (oDC.Handle() == NULL)
		return false;

	const CRect  rcArea   = oDC.PrintableArea();
	const int    nHeight  = oDC.TextExtent(L"Wy").cy;
	const size_t nPerPage = LinesPerPage(rcArea.Height(), nHeight);
	const size_t nPages   = PageCount(nLines, nPerPage);

	if (!oDC.Start(pszDocument))
		return false;

	for (size_t nPage = 0; nPage < nPages; ++nPage)
	{
		if (!oDC.StartPage())
		{
			oDC.Abort();
			return false;
		}

		CRect rcLine(rcArea.left, rcArea.top, rcArea.right, rcArea.top + nHeight);
		const size_t nLast = std::min((nPage + 1) * nPerPage, nLines);

		for (size_t nLine = nPage * nPerPage; nLine < nLast; ++nLine)
		{
			// No prefix processing: an '&' in the data is printed, not turned into an underline.
			oDC.DrawText(rcLine, fnLine(nLine),
				DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
			::OffsetRect(&rcLine, 0, nHeight);
		}

		if (!oDC.EndPage())
		{
			oDC.Abort();
			return false;
		}
	}

	return oDC.End();
}
