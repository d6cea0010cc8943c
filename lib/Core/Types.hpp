#pragma once
// Basic types of the core library. The whole system is built for wide (UTF-16) characters only.

#include <cstddef>
#include <string>

typedef wchar_t tchar;
typedef std::wstring tstring;

namespace Core
{

using ::tchar;
using ::tstring;

// The no-position value: the largest unsigned 32-bit number. On the 32-bit target it is also the
// largest size_t, so it equals tstring::npos and the result of every failed find().
const size_t npos = static_cast<size_t>(4294967295u);

static_assert(sizeof(unsigned int) == 4, "unsigned int must be 32 bits");

} // namespace Core
