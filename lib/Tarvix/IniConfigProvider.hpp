#pragma once
// Settings in the ini file beside the program; the default (empty) section is the product's.

#include <Tarvix/ConfigProvider.hpp>
#include <Tarvix/IniFile.hpp>

namespace Tarvix
{

class IniFileCfgProvider : public IConfigProvider
{
public:
	IniFileCfgProvider(const tstring& strPublisher, const tstring& strProduct);

	// At most 255 characters of a value count.
	tstring readString(const tstring& strSection, const tstring& strKey,
		const tstring& strDefault) const override;
	void writeString(const tstring& strSection, const tstring& strKey, const tstring& strValue) override;
	// The section name is used as given (an empty one is not the product's).
	void deleteSection(const tstring& strSection) override;

private:
	tstring  m_strPublisher;
	tstring  m_strProduct;
	CIniFile m_oIniFile;

	const tstring& SectionName(const tstring& strSection) const;
};

} // namespace Tarvix
