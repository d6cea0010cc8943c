#pragma once
// The display text of a double that reads back as the same double.

#include <Core/Types.hpp>

//! Room for any text DoubleText() writes, terminator included.
const size_t DOUBLE_TEXT_SIZE = 32;

//! Writes the text of the value and returns its length: the run time's "%g" text when that reads
//! back as exactly the same double (read correctly rounded, as std::from_chars and a correct
//! wcstod do), otherwise the shortest "%.Ng" (N from 7 to 17) that does; "-0" keeps its sign.
//! NaN, infinity and minus infinity read "NaN", "Infinity" and "-Infinity" (the run time's
//! "1.#QNAN" and "1.#INF" would read back as 1).
size_t DoubleText(double dValue, tchar (&szText)[DOUBLE_TEXT_SIZE]);
