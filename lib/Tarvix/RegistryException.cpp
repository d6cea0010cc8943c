/*
 * Only forwards to Win32Exception; the separate type lets callers catch registry failures apart
 * from others. CRegKey uses the message form for a wrong value type.
 */
#include <Tarvix/RegistryException.hpp>

namespace Tarvix
{

RegistryException::RegistryException(DWORD dwCode, const tchar* pszOperation)
	: Win32Exception(dwCode, pszOperation)
{
}

RegistryException::RegistryException(DWORD dwCode, const tstring& strOperation)
	: Win32Exception(dwCode, strOperation)
{
}

RegistryException::RegistryException(const tstring& strMessage)
	: Win32Exception(strMessage)
{
}

RegistryException::RegistryException(const RegistryException& oSource)
	: Win32Exception(oSource)
{
}

} // namespace Tarvix
