#pragma once
// Settings under HKEY_CURRENT_USER\Software\<publisher>\<product>: the default (empty) section is
// that key itself, every other section a subkey of it. Values are REG_SZ.

#include <Tarvix/ConfigProvider.hpp>
#include <windows.h>

namespace Tarvix
{

class RegistryCfgProvider : public IConfigProvider
{
public:
	RegistryCfgProvider(const tstring& strPublisher, const tstring& strProduct);

	// A missing key or value gives the default; a value that is not a string raises
	// Tarvix::RegistryException.
	tstring readString(const tstring& strSection, const tstring& strKey,
		const tstring& strDefault) const override;
	// Creates the key when needed.
	void writeString(const tstring& strSection, const tstring& strKey, const tstring& strValue) override;
	// Deletes the section's key tree; failure is ignored.
	void deleteSection(const tstring& strSection) override;

	// "Software\<publisher>\<product>".
	const tstring& KeyPath() const { return m_strKeyPath; }

private:
	tstring m_strPublisher;
	tstring m_strProduct;
	HKEY    m_hRootKey;
	tstring m_strKeyPath;

	tstring SectionKey(const tstring& strSection) const;
};

} // namespace Tarvix
