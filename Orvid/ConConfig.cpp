#include "ConConfig.hpp"

#include <Core/Debug.hpp>

#include <cwchar>

CConConfig::CConConfig()
	: m_eSecurity(SECURITY_NONE)
{
}

CString CConConfig::QuoteValue(const tchar* pszValue)
{
	ASSERT(pszValue != nullptr);

	// A ";" would end the entry early and a leading "{" opens a braced value: either way the
	// driver would read something else than what was typed.
	if ( (wcschr(pszValue, L';') == nullptr) && (pszValue[0] != L'{') )
		return CString(pszValue);

	CString strQuoted(L"{");

	for (const tchar* psz = pszValue; *psz != L'\0'; ++psz)
	{
		strQuoted += *psz;

		if (*psz == L'}')
			strQuoted += L'}';
	}

	strQuoted += L'}';

	return strQuoted;
}

namespace
{

// Whether the text is one value in braces from its first character to its last ("}}" being a
// brace inside it), as the driver manager reads a braced value.
bool IsBracedWhole(const tchar* pszText)
{
	if (pszText[0] != L'{')
		return false;

	for (const tchar* psz = pszText + 1; *psz != L'\0'; ++psz)
	{
		if (*psz != L'}')
			continue;

		if (psz[1] != L'}')
			return (psz[1] == L'\0');

		++psz;
	}

	return false;
}

} // namespace

CString CConConfig::QuoteName(const tchar* pszName)
{
	ASSERT(pszName != nullptr);

	return IsBracedWhole(pszName) ? CString(pszName) : QuoteValue(pszName);
}

CString CConConfig::ConnectionString(const tchar* pszLogin, const tchar* pszPassword) const
{
	ASSERT(pszLogin != nullptr);
	ASSERT(pszPassword != nullptr);

	CString strConnection;

	// A driver is often written in braces already: such a name goes in as typed.
	if (!m_strDSN.Empty())
	{
		strConnection += L"DSN=";
		strConnection += QuoteName(m_strDSN);
		strConnection += L";";
	}

	if (!m_strDriver.Empty())
	{
		strConnection += L"DRIVER=";
		strConnection += QuoteName(m_strDriver);
		strConnection += L";";
	}

	if (!m_strServer.Empty())
	{
		strConnection += L"SERVER=";
		strConnection += QuoteValue(m_strServer);
		strConnection += L";";
	}

	if (!m_strDatabase.Empty())
	{
		strConnection += L"DATABASE=";
		strConnection += QuoteValue(m_strDatabase);
		strConnection += L";";
	}

	if (!m_strFile.Empty())
	{
		strConnection += L"FILE=";
		strConnection += QuoteValue(m_strFile);
		strConnection += L";";
	}

	if (m_eSecurity == SECURITY_LOGIN)
	{
		strConnection += L"UID=";
		strConnection += QuoteValue(pszLogin);
		strConnection += L";";
		strConnection += L"PWD=";
		strConnection += QuoteValue(pszPassword);
		strConnection += L";";
	}
	else if (m_eSecurity == SECURITY_TRUSTED)
	{
		strConnection += L"Trusted_Connection=yes;";
	}

	return strConnection;
}

bool CConConfig::Validate(CString& strMessage) const
{
	if (m_strName.Empty())
	{
		strMessage = L"You must supply a name for the connection.";
		return false;
	}

	if (m_strDSN.Empty() && m_strDriver.Empty())
	{
		strMessage = L"You must supply either a DSN or a Driver name.";
		return false;
	}

	if (!m_strDriver.Empty() && m_strServer.Empty() && m_strFile.Empty())
	{
		strMessage = L"You must supply either a Server or File.";
		return false;
	}

	return true;
}
