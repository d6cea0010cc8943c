#pragma once
// The text of a text editor: UTF-16 characters in a table of pieces (CTextPieces), with the start
// of every line kept in a partitioned array.
//
// An edit costs the same anywhere in the text, and a text taken over is never copied. A line ends
// after each line feed (a carriage return before it belongs to the line
// end, so CR LF and LF texts both work). The line starts are an array whose entries after the
// "step" line still owe the step's delta: an edit adds its length to every later line by moving
// the step, which costs only the lines between the old step and the new one.

#include <Tarvix/TextPieces.hpp>
#include <cstddef>
#include <string>
#include <vector>

class CTextBuffer
{
public:
	CTextBuffer();

	// Replaces the whole text (one pass to find the line starts).
	void SetText(const wchar_t* pszText, size_t nLength);
	// The same, taking over the block whose first nLength characters are the text, without a copy.
	void TakeText(std::vector<wchar_t>&& vChars, size_t nLength);
	// The same with a block of single-byte characters (U+0000 to U+00FF), kept as bytes.
	void TakeBytes(std::vector<unsigned char>&& vBytes, size_t nLength);

	size_t Length() const { return m_oPieces.Length(); }
	wchar_t CharAt(size_t nPos) const;

	// Inserts n characters at nPos (nPos <= Length()).
	void Insert(size_t nPos, const wchar_t* pszText, size_t nLength);
	// Removes n characters from nPos (nPos + nLength <= Length()).
	void Remove(size_t nPos, size_t nLength);

	// Copies characters out.
	void CopyText(size_t nPos, size_t nLength, wchar_t* pOut) const;
	std::wstring Text(size_t nPos, size_t nLength) const;
	// The characters of the range as one block, valid until the next edit or call: in place when
	// the range lies in one piece, else put together in a block of the buffer's own.
	const wchar_t* RangePointer(size_t nPos, size_t nLength);
	// The characters themselves, for writing them out in runs or keeping a snapshot of a range.
	const CTextPieces& Pieces() const { return m_oPieces; }

	// Lines: always at least one; the last has no line feed.
	size_t LineCount() const { return m_vStarts.size(); }
	// Where a line starts (nLine < LineCount()); LineCount() gives Length().
	size_t LineStart(size_t nLine) const;
	// Where a line's text ends: before its CR LF or LF; the end of the text for the last line.
	size_t LineEnd(size_t nLine) const;
	// The line holding nPos (nPos <= Length()).
	size_t LineFromPos(size_t nPos) const;
	// The most characters seen in one line since the last SetText (never shrinks before then).
	size_t LongestLine() const { return m_nLongestLine; }

private:
	CTextPieces          m_oPieces;
	std::vector<wchar_t> m_vJoined;    // the last range RangePointer put together
	size_t               m_nJoinedPos;
	bool                 m_bJoined;    // whether m_vJoined holds that range of the text as it is

	std::vector<size_t>  m_vStarts;    // entries after m_nStepLine lack m_nStepDelta
	size_t               m_nStepLine;
	ptrdiff_t            m_nStepDelta;
	size_t               m_nLongestLine;

	// The line starts of a text just taken, in one pass.
	void IndexLines();
	size_t StoredStart(size_t nLine) const;
	// Adds nDelta to the start of every line after nLine.
	void ShiftAfter(size_t nLine, ptrdiff_t nDelta);
	// Inserts line starts at positions (already shifted values) after line nLine.
	void InsertStarts(size_t nLine, const std::vector<size_t>& vStarts);
	void RemoveStarts(size_t nFirst, size_t nCount);
	void NoteLineLength(size_t nLine);
};
