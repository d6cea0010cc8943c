#pragma once
// Number parsing as the rules are written down, for comparing the implementations with: the core
// parse (white space, a base-10 number, white space; the run-time library's ranges) and the
// run-time library's strtol family for ASCII text (leading blanks, a sign, the base prefixes);
// and the split of a stored list of numbers at its commas.

#include <string>
#include <vector>

namespace Fuzz
{

enum NumberType
{
	NUMBER_INT32,
	NUMBER_UINT32,
	NUMBER_INT64,
	NUMBER_UINT64,
};

// The value of a core-parsed text as the type, two's complement in 64 bits; false when the core
// parse must reject the text ("Invalid number").
bool ReferenceCoreParse(const std::wstring& strText, NumberType eType, unsigned long long& nValue);

// What strtol, strtoul (32 bits) do with an ASCII text in a base (0, 8, 10, 16): the value, where
// the conversion ended (the index of the first unused character) and whether it overflowed.
struct StrtolResult
{
	unsigned long long m_nValue;
	size_t             m_nEnd;
	bool               m_bOverflow;
};

StrtolResult ReferenceStrtol(const std::wstring& strText, int nBase, bool bUnsigned);

// The pieces of a text between its commas (one piece for a text without any, empty pieces kept).
std::vector<std::wstring> ReferenceCommaPieces(const std::wstring& strText);

// The decimal text of a value of the type.
std::wstring ReferenceDecimal(unsigned long long nValue, NumberType eType);

} // namespace Fuzz
