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

// The no-position value: the largest size_t, so that it equals tstring::npos and the result of
// every failed find(). On the 32-bit target that is the largest unsigned 32-bit number; where it is
// kept in 32 bits (a setting), 4294967295 is read back as no position by the range check that every
// stored index gets anyway.
const size_t npos = static_cast<size_t>(-1);

static_assert(sizeof(unsigned int) == 4, "unsigned int must be 32 bits");

} // namespace Core
