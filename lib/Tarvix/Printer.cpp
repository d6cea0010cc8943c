/*
 * Holds the names that identify a printer and fills them from either of two sources. The default
 * constructor reads the profile entry and hands it to SetFromProfile, which clears the names
 * before splitting the text. Select copies them out of the set-up dialog's result instead.
 * CPrinterDC later passes them to CreateDCW.
 */
#include <Tarvix/Printer.hpp>
#include <Tarvix/Wnd.hpp>
#include <Core/Debug.hpp>
#include <Core/Tokeniser.hpp>
#include <commdlg.h>
#include <vector>

CPrinter::CPrinter()
{
	tchar szDevice[1024] = {};

	::GetProfileStringW(L"Windows", L"Device", L"", szDevice, 1024);

	SetFromProfile(szDevice);
}

CPrinter::CPrinter(const tchar* pszDevice, const tchar* pszDriver, const tchar* pszPort)
	: m_strDevice(pszDevice), m_strDriver(pszDriver), m_strPort(pszPort)
{
}

void CPrinter::SetFromProfile(const tchar* pszDevice)
{
	ASSERT(pszDevice != nullptr);

	m_strDevice = L"";
	m_strDriver = L"";
	m_strPort   = L"";

	const tstring strDevice(pszDevice);

	if (strDevice.empty() || (strDevice == L",,,"))
		return;

	std::vector<tstring> vFields;

	Core::Tokeniser::Split(strDevice, L",", 0, vFields);

	// Each field is tested on its own, so a short text leaves the later names empty:
	// "Office,winspool" sets device and driver but no port.
	if (vFields.size() > 0)
		m_strDevice = vFields[0].c_str();
	if (vFields.size() > 1)
		m_strDriver = vFields[1].c_str();
	if (vFields.size() > 2)
		m_strPort = vFields[2].c_str();
}

bool CPrinter::Select(HWND hParent)
{
	PRINTDLGW oDlg = {};

	oDlg.lStructSize = sizeof(oDlg);
	oDlg.hwndOwner   = hParent;
	oDlg.Flags       = PD_PRINTSETUP;

	const bool bOK = (::PrintDlgW(&oDlg) != FALSE);

	if (bOK)
	{
		ASSERT(oDlg.hDevNames != NULL);

		const DEVNAMES* pNames = (oDlg.hDevNames != NULL)
		                       ? static_cast<const DEVNAMES*>(::GlobalLock(oDlg.hDevNames)) : nullptr;

		if (pNames != nullptr)
		{
			// The offsets count characters, not bytes, from the start of the structure, hence the
			// cast before adding.
			const tchar* pszBase = reinterpret_cast<const tchar*>(pNames);

			m_strDriver = pszBase + pNames->wDriverOffset;
			m_strDevice = pszBase + pNames->wDeviceOffset;
			m_strPort   = pszBase + pNames->wOutputOffset;

			::GlobalUnlock(oDlg.hDevNames);
		}
	}

	// The dialog allocates both blocks and leaves the caller to free them.
	if (oDlg.hDevMode != NULL)
		::GlobalFree(oDlg.hDevMode);
	if (oDlg.hDevNames != NULL)
		::GlobalFree(oDlg.hDevNames);

	return bOK && (oDlg.hDevNames != NULL);
}

bool CPrinter::Select(const CWnd& rParent)
{
	return Select(rParent.Handle());
}
