#pragma once
// The application's settings by section and key, kept either in the ini file beside the program
// (when that file exists) or under HKEY_CURRENT_USER\Software\<publisher>\<product>.
// Stored settings are outside input: typed reads of bad text raise Core::ParseException.

#include <Core/SharedPtr.hpp>
#include <Core/StringUtils.hpp>
#include <Core/Types.hpp>
#include <Tarvix/ConfigProvider.hpp>
#include <Tarvix/Rect.hpp>
#include <vector>

namespace Tarvix
{

class AppConfig
{
public:
	enum StorageType
	{
		AUTOMATIC = -1,	// Not decided yet: the ini file if it exists, else the registry.
		REGISTRY  = 1,
		INI_FILE  = 2,
	};

	AppConfig(const tstring& strPublisher, const tstring& strProduct);

	// The storage in use, deciding it now if it is still AUTOMATIC.
	StorageType getStorage();
	// Changes the storage and deletes the other store (nothing is carried over). AUTOMATIC is
	// resolved by detection first; no change means nothing is deleted.
	void setStorage(StorageType eStorage);

	// The storage that detection picks: INI_FILE when the program's ini file exists, else REGISTRY.
	static StorageType detectStorage();

	tstring readString(const tstring& strSection, const tstring& strKey, const tstring& strDefault);
	void writeString(const tstring& strSection, const tstring& strKey, const tstring& strValue);
	void deleteSection(const tstring& strSection);

	// Appends the value's pieces between commas (empty pieces kept) to the list.
	void readList(const tstring& strSection, const tstring& strKey, const tstring& strDefault,
		std::vector<tstring>& vList);
	// The items joined by commas.
	void writeList(const tstring& strSection, const tstring& strKey, const std::vector<tstring>& vList);

	// An empty or missing value gives the default; otherwise the core parse for T
	// (Core::ParseException on bad text). Defined for int, unsigned, bool and CRect.
	template<typename T>
	T readValue(const tstring& strSection, const tstring& strKey, const T& oDefault);
	template<typename T>
	void writeValue(const tstring& strSection, const tstring& strKey, const T& oValue);

private:
	StorageType                     m_storage;
	Core::SharedPtr<IConfigProvider> m_provider;
	tstring                         m_strPublisher;
	tstring                         m_strProduct;

	// The provider for the storage, made on first use.
	Core::SharedPtr<IConfigProvider> getProvider();
	tstring KeyPath() const;
};

template<typename T>
T AppConfig::readValue(const tstring& strSection, const tstring& strKey, const T& oDefault)
{
	const tstring strValue = readString(strSection, strKey, L"");

	if (strValue.empty())
		return oDefault;

	return Core::parse<T>(strValue);
}

template<typename T>
void AppConfig::writeValue(const tstring& strSection, const tstring& strKey, const T& oValue)
{
	writeString(strSection, strKey, Core::format<T>(oValue));
}

// "left,top,right,bottom": anything but four pieces raises "Failed to parse the rectangle: '%s'",
// a piece that is no number "Invalid number: '%s'".
template<>
CRect AppConfig::readValue<CRect>(const tstring& strSection, const tstring& strKey, const CRect& rcDefault);
template<>
void AppConfig::writeValue<CRect>(const tstring& strSection, const tstring& strKey, const CRect& rcValue);

} // namespace Tarvix
