/*
 * Routes reads and writes of settings to one provider, for an ini file or the registry, chosen
 * when first needed. Access by section and key goes through getProvider, which settles an
 * undecided m_storage by detection and creates the provider that serves later calls too. Lists and
 * rectangles are layered on the plain string calls as comma-separated text. Changing the storage
 * drops the provider, so the next access builds one for the new place.
 */
#include <Tarvix/AppConfig.hpp>
#include <Tarvix/IniConfigProvider.hpp>
#include <Tarvix/IniFile.hpp>
#include <Tarvix/RegConfigProvider.hpp>
#include <Tarvix/RegKey.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <Core/Tokeniser.hpp>
#include <windows.h>

namespace Tarvix
{

AppConfig::AppConfig(const tstring& strPublisher, const tstring& strProduct)
	: m_storage(AUTOMATIC), m_strPublisher(strPublisher), m_strProduct(strProduct)
{
}

AppConfig::StorageType AppConfig::detectStorage()
{
	return CIniFile().FileName().Exists() ? INI_FILE : REGISTRY;
}

AppConfig::StorageType AppConfig::getStorage()
{
	// Fetching the provider settles m_storage as a side effect, so AUTOMATIC is never returned.
	getProvider();

	return m_storage;
}

void AppConfig::setStorage(StorageType eStorage)
{
	if (eStorage == m_storage)
		return;

	if (eStorage == AUTOMATIC)
		eStorage = detectStorage();

	// Settles which store is current, so that asking for the one already in use (INI_FILE while
	// the ini file exists) returns below without deleting anything.
	if (m_storage == AUTOMATIC)
		m_storage = detectStorage();

	if (eStorage == m_storage)
		return;

	// The target now differs from the current store, so the branch deletes the one being left: a
	// move to INI_FILE removes the registry tree.
	if (eStorage == INI_FILE)
		CRegKey::DeleteTree(HKEY_CURRENT_USER, KeyPath().c_str());
	else
		::DeleteFileW(CIniFile().FileName());

	m_storage = eStorage;
	m_provider.reset(nullptr);
}

tstring AppConfig::KeyPath() const
{
	return Core::Fmt(L"Software\\%s\\%s", m_strPublisher.c_str(), m_strProduct.c_str());
}

Core::SharedPtr<IConfigProvider> AppConfig::getProvider()
{
	if (m_provider.get() == nullptr)
	{
		if (m_storage == AUTOMATIC)
			m_storage = detectStorage();

		if (m_storage == INI_FILE)
			m_provider.reset(new IniFileCfgProvider(m_strPublisher, m_strProduct));
		else
			m_provider.reset(new RegistryCfgProvider(m_strPublisher, m_strProduct));
	}

	return m_provider;
}

tstring AppConfig::readString(const tstring& strSection, const tstring& strKey, const tstring& strDefault)
{
	return getProvider()->readString(strSection, strKey, strDefault);
}

void AppConfig::writeString(const tstring& strSection, const tstring& strKey, const tstring& strValue)
{
	getProvider()->writeString(strSection, strKey, strValue);
}

void AppConfig::deleteSection(const tstring& strSection)
{
	getProvider()->deleteSection(strSection);
}

void AppConfig::readList(const tstring& strSection, const tstring& strKey, const tstring& strDefault,
	std::vector<tstring>& vList)
{
	const tstring strValue = readString(strSection, strKey, strDefault);

	// The default takes the same path as a stored value, so it must be comma-separated text as
	// well.
	Core::Tokeniser::Split(strValue, L",", 0, vList);
}

void AppConfig::writeList(const tstring& strSection, const tstring& strKey, const std::vector<tstring>& vList)
{
	tstring strValue;

	for (size_t i = 0; i < vList.size(); ++i)
	{
		// The comma goes before each item but the first; a trailing one would come back from
		// readList as an extra empty piece.
		if (i > 0)
			strValue += L',';

		strValue += vList[i];
	}

	writeString(strSection, strKey, strValue);
}

template<>
CRect AppConfig::readValue<CRect>(const tstring& strSection, const tstring& strKey, const CRect& rcDefault)
{
	const tstring strValue = readString(strSection, strKey, L"");

	if (strValue.empty())
		return rcDefault;

	std::vector<tstring> vPieces;

	Core::Tokeniser::Split(strValue, L",", 0, vPieces);

	// "10,20,300,200" gives four pieces and passes, while "10,20,300" gives three and throws.
	if (vPieces.size() != 4)
		throw Core::ParseException(Core::Fmt(L"Failed to parse the rectangle: '%s'", strValue.c_str()));

	// One piece after the other, so the first bad piece is the one reported.
	const int nLeft   = Core::parse<int>(vPieces[0]);
	const int nTop    = Core::parse<int>(vPieces[1]);
	const int nRight  = Core::parse<int>(vPieces[2]);
	const int nBottom = Core::parse<int>(vPieces[3]);

	return CRect(nLeft, nTop, nRight, nBottom);
}

template<>
void AppConfig::writeValue<CRect>(const tstring& strSection, const tstring& strKey, const CRect& rcValue)
{
	// The order must match readValue: left 10, top 20, right 300, bottom 200 is stored as
	// "10,20,300,200".
	writeString(strSection, strKey, Core::Fmt(L"%d,%d,%d,%d", static_cast<int>(rcValue.left),
		static_cast<int>(rcValue.top), static_cast<int>(rcValue.right), static_cast<int>(rcValue.bottom)));
}

} // namespace Tarvix
