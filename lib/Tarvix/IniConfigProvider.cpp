/*
 * Passes settings calls on to a CIniFile built by its default constructor. Reading and writing
 * first map an empty section name to the product name through SectionName, while deletion does
 * not.
 */
#include <Tarvix/IniConfigProvider.hpp>

namespace Tarvix
{

IniFileCfgProvider::IniFileCfgProvider(const tstring& strPublisher, const tstring& strProduct)
	: m_strPublisher(strPublisher), m_strProduct(strProduct)
{
}

const tstring& IniFileCfgProvider::SectionName(const tstring& strSection) const
{
	// The result refers to either the member or the argument, so it must not outlive strSection.
	return strSection.empty() ? m_strProduct : strSection;
}

tstring IniFileCfgProvider::readString(const tstring& strSection, const tstring& strKey,
	const tstring& strDefault) const
{
	return m_oIniFile.ReadString(SectionName(strSection), strKey, strDefault);
}

void IniFileCfgProvider::writeString(const tstring& strSection, const tstring& strKey, const tstring& strValue)
{
	m_oIniFile.WriteString(SectionName(strSection), strKey, strValue);
}

void IniFileCfgProvider::deleteSection(const tstring& strSection)
{
	m_oIniFile.DeleteSection(strSection.c_str());
}

} // namespace Tarvix
