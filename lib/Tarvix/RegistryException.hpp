#pragma once
// A registry failure; the same two forms as Win32Exception.

#include <Tarvix/Win32Exception.hpp>

namespace Tarvix
{

class RegistryException : public Win32Exception
{
public:
	RegistryException(DWORD dwCode, const tchar* pszOperation);
	RegistryException(DWORD dwCode, const tstring& strOperation);
	explicit RegistryException(const tstring& strMessage);
	RegistryException(const RegistryException& oSource);
};

} // namespace Tarvix
