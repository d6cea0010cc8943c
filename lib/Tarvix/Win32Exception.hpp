#pragma once
// An exception carrying a Win32 error code.

#include <Core/Exception.hpp>
#include <windows.h>

namespace Tarvix
{

class Win32Exception : public Core::Exception
{
public:
	// "<operation> [0x<code> - <the system's text for the code>]".
	Win32Exception(DWORD dwCode, const tchar* pszOperation);
	Win32Exception(DWORD dwCode, const tstring& strOperation);
	// The message unchanged, code 0.
	explicit Win32Exception(const tstring& strMessage);
	Win32Exception(const Win32Exception& oSource);

	DWORD Code() const { return m_nCode; }

	DWORD m_nCode;	// The Win32 error code, 0 when none.

	// The message form used for an operation text and a code.
	static tstring Compose(DWORD dwCode, const tchar* pszOperation);
};

} // namespace Tarvix
