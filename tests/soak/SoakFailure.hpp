#pragma once
// A round that did not go as it should: what was wrong, in words for the table's reader.

#include <stdexcept>
#include <string>

class CSoakFailure : public std::runtime_error
{
public:
	explicit CSoakFailure(const std::string& strWhat) : std::runtime_error(strWhat) {}
};

// Plain text of a wide one (characters beyond ASCII as '?').
inline std::string Narrow(const std::wstring& strText)
{
	std::string strResult;

	for (wchar_t c : strText)
		strResult += (c < 0x80) ? static_cast<char>(c) : '?';

	return strResult;
}
