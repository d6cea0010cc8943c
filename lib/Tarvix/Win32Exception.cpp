/*
 * Builds an exception message from an operation text and a Win32 error code, and keeps the code
 * beside it for callers that need to test it.
 */
#include <Tarvix/Win32Exception.hpp>
#include <Tarvix/StrCvt.hpp>
#include <Core/StringUtils.hpp>

namespace Tarvix
{

Win32Exception::Win32Exception(DWORD dwCode, const tchar* pszOperation)
	: Core::Exception(Compose(dwCode, pszOperation))
	, m_nCode(dwCode)
{
}

Win32Exception::Win32Exception(DWORD dwCode, const tstring& strOperation)
	: Core::Exception(Compose(dwCode, strOperation.c_str()))
	, m_nCode(dwCode)
{
}

Win32Exception::Win32Exception(const tstring& strMessage)
	: Core::Exception(strMessage)
	, m_nCode(0)
{
}

Win32Exception::Win32Exception(const Win32Exception& oSource)
	: Core::Exception(oSource)
	, m_nCode(oSource.m_nCode)
{
}

// Static because the constructors call it for the base class, before the object exists. Code 5
// with "Open" gives "Open [0x00000005 - ...]", ending in the system's text; a null operation
// counts as empty.
tstring Win32Exception::Compose(DWORD dwCode, const tchar* pszOperation)
{
	const CString strReason = CStrCvt::FormatError(dwCode);

	return Core::Fmt(L"%s [0x%08X - %s]", (pszOperation != nullptr) ? pszOperation : L"",
		static_cast<unsigned int>(dwCode), strReason.c_str());
}

} // namespace Tarvix
