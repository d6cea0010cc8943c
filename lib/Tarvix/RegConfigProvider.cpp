#include <Tarvix/RegConfigProvider.hpp>
#include <Tarvix/RegKey.hpp>
#include <Core/StringUtils.hpp>

namespace Tarvix
{

RegistryCfgProvider::RegistryCfgProvider(const tstring& strPublisher, const tstring& strProduct)
	: m_strPublisher(strPublisher), m_strProduct(strProduct), m_hRootKey(HKEY_CURRENT_USER)
	, m_strKeyPath(Core::Fmt(L"Software\\%s\\%s", strPublisher.c_str(), strProduct.c_str()))
{
}

tstring RegistryCfgProvider::SectionKey(const tstring& strSection) const
{
	return strSection.empty() ? m_strKeyPath : (m_strKeyPath + L"\\" + strSection);
}

tstring RegistryCfgProvider::readString(const tstring& strSection, const tstring& strKey,
	const tstring& strDefault) const
{
	CString strValue = CRegKey::ReadKeyValue(m_hRootKey, SectionKey(strSection).c_str(), strKey.c_str(),
		strDefault.c_str());

	return tstring(static_cast<const tchar*>(strValue));
}

void RegistryCfgProvider::writeString(const tstring& strSection, const tstring& strKey, const tstring& strValue)
{
	CRegKey::WriteKeyValue(m_hRootKey, SectionKey(strSection).c_str(), strKey.c_str(), strValue.c_str());
}

void RegistryCfgProvider::deleteSection(const tstring& strSection)
{
	// An empty name is no section: "<key path>\" would name the whole settings key and delete
	// every section with it (the ini file deletes nothing for it either).
	if (strSection.empty())
		return;

	CRegKey::DeleteTree(m_hRootKey, (m_strKeyPath + L"\\" + strSection).c_str());
}

} // namespace Tarvix
