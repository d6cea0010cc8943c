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

CString CConConfig::ConnectionString(const tchar* pszLogin, const tchar* pszPassword) const
{
    ASSERT(pszLogin != nullptr);
    ASSERT(pszPassword != nullptr);

    CString strConnection;

    // The DSN and driver names go in as typed: a driver is often written in braces already.
    if (!m_strDSN.Empty())
    {
        strConnection += L"DSN=";
        strConnection += m_strDSN;
        strConnection += L";";
    }

    if (!m_strDriver.Empty())
    {
        strConnection += L"DRIVER=";
        strConnection += m_strDriver;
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
