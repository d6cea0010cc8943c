/*
 * Finds where one visible character ends and the next begins, scanning forwards in Next and
 * backwards in Previous. Both use the same tests for surrogate pairs, joining marks, skin-tone
 * modifiers and the zero-width joiner, so moving either way stops at matching places. Nothing is
 * kept between calls; positions are indexes of UTF-16 units in the caller's block.
 */
#include <Tarvix/TextClusters.hpp>
#include <Core/Debug.hpp>

namespace
{

const wchar_t ZERO_WIDTH_JOINER = 0x200D;

struct Range { wchar_t m_chFirst; wchar_t m_chLast; };

// Combining marks of the common scripts, variation selectors and the joiner.
const Range s_aJoining[] =
{
	{ 0x0300, 0x036F }, { 0x0483, 0x0489 }, { 0x0591, 0x05BD }, { 0x05BF, 0x05C7 }, { 0x0610, 0x061A },
	{ 0x064B, 0x065F }, { 0x0670, 0x0670 }, { 0x06D6, 0x06ED }, { 0x0900, 0x0903 }, { 0x093A, 0x094F },
	{ 0x0951, 0x0957 }, { 0x0962, 0x0963 }, { 0x0E31, 0x0E31 }, { 0x0E34, 0x0E3A }, { 0x0E47, 0x0E4E },
	{ 0x1AB0, 0x1AFF }, { 0x1DC0, 0x1DFF }, { 0x200D, 0x200D }, { 0x20D0, 0x20FF }, { 0x302A, 0x302F },
	{ 0x3099, 0x309A }, { 0xFE00, 0xFE0F }, { 0xFE20, 0xFE2F },
};

} // namespace

bool CTextClusters::IsJoining(wchar_t ch)
{
	if (ch < 0x0300)
		return false;

	for (const Range& rRange : s_aJoining)
	{
		if ( (ch >= rRange.m_chFirst) && (ch <= rRange.m_chLast) )
			return true;
	}

	return false;
}

size_t CTextClusters::CodePointLength(const wchar_t* p, size_t n, size_t i)
{
	return ( IsHighSurrogate(p[i]) && (i + 1 < n) && IsLowSurrogate(p[i + 1]) ) ? 2 : 1;
}

bool CTextClusters::IsModifierAt(const wchar_t* p, size_t n, size_t i)
{
	return (i + 1 < n) && (p[i] == 0xD83C) && (p[i + 1] >= 0xDFFB) && (p[i + 1] <= 0xDFFF);
}

size_t CTextClusters::Next(const wchar_t* p, size_t n, size_t i)
{
	ASSERT(i < n);

	if ( (p[i] == L'\r') && (i + 1 < n) && (p[i + 1] == L'\n') )
		return i + 2;

	// Line breaks take no marks.
	if ( (p[i] == L'\n') || (p[i] == L'\r') )
		return i + 1;

	size_t nEnd = i + CodePointLength(p, n, i);

	while (nEnd < n)
	{
		// Tested before IsJoining, whose table also holds the joiner: here the joiner brings the
		// whole code point after it along. A joiner that ends the text falls through and is taken
		// alone.
		if ( (p[nEnd] == ZERO_WIDTH_JOINER) && (nEnd + 1 < n) )
			nEnd += 1 + CodePointLength(p, n, nEnd + 1);
		else if (IsJoining(p[nEnd]))
			++nEnd;
		else if (IsModifierAt(p, n, nEnd))
			nEnd += 2;
		else
			break;
	}

	return nEnd;
}

size_t CTextClusters::Previous(const wchar_t* p, size_t n, size_t i)
{
	ASSERT( (i > 0) && (i <= n) );

	size_t nStart = i - 1;

	if ( (p[nStart] == L'\n') && (nStart > 0) && (p[nStart - 1] == L'\r') )
		return nStart - 1;

	for (;;)
	{
		// Step onto the high half first, because IsModifierAt needs to see the pair from its
		// start. For "e" and U+0301 with i = 2, the mark at 1 joins back and the loop ends at 0.
		if ( IsLowSurrogate(p[nStart]) && (nStart > 0) && IsHighSurrogate(p[nStart - 1]) )
			--nStart;

		const bool bJoinsBack = IsJoining(p[nStart]) || IsModifierAt(p, n, nStart)
			|| ((nStart > 0) && (p[nStart - 1] == ZERO_WIDTH_JOINER));

		if ( (nStart == 0) || !bJoinsBack || (p[nStart - 1] == L'\n') )
			break;

		--nStart;
	}

	return nStart;
}
