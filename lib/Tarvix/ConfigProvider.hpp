#pragma once
// Where Tarvix::AppConfig keeps its string values: one implementation per kind of store.

#include <Core/Types.hpp>

namespace Tarvix
{

class IConfigProvider
{
public:
	virtual ~IConfigProvider() {}

	// The value, or the default when the section or key is absent.
	virtual tstring readString(const tstring& strSection, const tstring& strKey,
		const tstring& strDefault) const = 0;
	virtual void writeString(const tstring& strSection, const tstring& strKey, const tstring& strValue) = 0;
	// Removes the section with all its keys.
	virtual void deleteSection(const tstring& strSection) = 0;
};

} // namespace Tarvix
