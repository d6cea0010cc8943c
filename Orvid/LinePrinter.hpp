#pragma once
// Prints lines of plain text as one print job: as many lines per page as the printable height holds
// in the printer's own font (at least one), each line left-aligned and clipped at the page's edge.

#include <Tarvix/String.hpp>
#include <functional>

class CPrinter;

class CLinePrinter
{
public:
	// Gives the text of line n (0 ... count - 1).
	typedef std::function<CString(size_t)> LineSource;

	// Prints nLines lines as the document pszDocument; false when the printer refused the job.
	static bool Print(const CPrinter& oPrinter, const tchar* pszDocument, size_t nLines,
		const LineSource& fnLine);

	// Lines per page: the printable height over the line height, never less than one.
	static size_t LinesPerPage(int nPrintableHeight, int nLineHeight);
	// Pages for the lines: every full page and a last part-filled one.
	static size_t PageCount(size_t nLines, size_t nPerPage);
};
