#pragma once
// Named query parameters, written ${name}: listing them and substituting their values.
//
// A name is the exact text between "${" and the next '}' (no trimming; any character but '}' may
// occur in it). Names are compared case-sensitively. Substitution is purely textual: a value is
// inserted exactly as given, and is not scanned again.

#include <Tarvix/String.hpp>
#include <Tarvix/StrArray.hpp>

// Appends the distinct parameter names of the query to astrParams, in order of first appearance.
// On a syntax error sets strError to the message and returns false; astrParams then holds the
// names found before the error.
bool ParseParameters(const CString& strQuery, CStrArray& astrParams, CString& strError);

// The query with every ${name} replaced by the value at the name's index in astrValues.
// astrParams must be what ParseParameters() gave for the same text, with one value per name.
CString ReplaceParameters(const CString& strQuery, const CStrArray& astrParams, const CStrArray& astrValues);
