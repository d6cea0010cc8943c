/*
 * Runs a print job on a device context that is created from a CPrinter's names and deleted by the
 * destructor. The job calls test for a missing handle, pass straight to GDI and turn its result
 * into a bool. Start resets the page count that StartPage advances, so each document counts from
 * zero.
 */
#include <Tarvix/PrinterDC.hpp>
#include <Tarvix/Printer.hpp>
#include <Core/Debug.hpp>

CPrinterDC::CPrinterDC(const CPrinter& oPrinter)
	: CDC(::CreateDCW(oPrinter.m_strDriver, oPrinter.m_strDevice, oPrinter.m_strPort, nullptr), true)
	, m_nPage(0)
{
}

CPrinterDC::~CPrinterDC()
{
	// Must come before DeleteDC, while the handle is still valid.
	RestoreState();

	if (m_hDC != NULL)
		::DeleteDC(m_hDC);

	m_hDC = NULL;
}

bool CPrinterDC::IsPrinter() const
{
	return true;
}

bool CPrinterDC::Start(const tchar* pszTitle)
{
	ASSERT(pszTitle != nullptr);

	if (m_hDC == NULL)
		return false;

	DOCINFOW oInfo = {};

	oInfo.cbSize      = sizeof(oInfo);
	oInfo.lpszDocName = pszTitle;
	oInfo.lpszOutput  = nullptr;

	m_nPage = 0;

	// GDI reports failure as zero or a negative number, so only a positive result means success.
	return (::StartDocW(m_hDC, &oInfo) > 0);
}

void CPrinterDC::Abort()
{
	if (m_hDC != NULL)
		::AbortDoc(m_hDC);
}

bool CPrinterDC::End()
{
	if (m_hDC == NULL)
		return false;

	return (::EndDoc(m_hDC) > 0);
}

bool CPrinterDC::StartPage()
{
	if (m_hDC == NULL)
		return false;

	++m_nPage;

	return (::StartPage(m_hDC) > 0);
}

bool CPrinterDC::EndPage()
{
	if (m_hDC == NULL)
		return false;

	return (::EndPage(m_hDC) > 0);
}

CRect CPrinterDC::PageArea() const
{
	if (m_hDC == NULL)
		return CRect();

	return CRect(0, 0, ::GetDeviceCaps(m_hDC, HORZRES), ::GetDeviceCaps(m_hDC, VERTRES));
}

CRect CPrinterDC::PrintableArea() const
{
	CRect rcArea = PageArea();
	POINT ptOffset = {};

	if ((m_hDC != NULL) && (::Escape(m_hDC, GETPRINTINGOFFSET, 0, nullptr, &ptOffset) > 0))
	{
		rcArea.left   += ptOffset.x;
		rcArea.top    += ptOffset.y;
		rcArea.right  -= ptOffset.x;
		rcArea.bottom -= ptOffset.y;
	}

	return rcArea;
}
