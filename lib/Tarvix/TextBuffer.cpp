#include <Tarvix/TextBuffer.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <cwchar>

CTextBuffer::CTextBuffer()
	: m_nJoinedPos(0), m_bJoined(false), m_vStarts(1, 0), m_nStepLine(0), m_nStepDelta(0), m_nLongestLine(0)
{
}

void CTextBuffer::SetText(const wchar_t* pszText, size_t nLength)
{
	TakeText(std::vector<wchar_t>(pszText, pszText + nLength), nLength);
}

void CTextBuffer::TakeText(std::vector<wchar_t>&& vChars, size_t nLength)
{
	m_oPieces.Take(std::move(vChars), nLength);
	IndexLines();
}

void CTextBuffer::TakeBytes(std::vector<unsigned char>&& vBytes, size_t nLength)
{
	m_oPieces.TakeBytes(std::move(vBytes), nLength);
	IndexLines();
}

void CTextBuffer::IndexLines()
{
	m_bJoined = false;

	std::vector<size_t> vStarts(1, 0);
	size_t nLineStart = 0;
	size_t nLongest   = 0;
	size_t nRunStart  = 0;

	m_oPieces.ForEachRun(0, m_oPieces.Length(), [&](const wchar_t* pRun, size_t nRun)
	{
		const wchar_t* const pEnd = pRun + nRun;

		for (const wchar_t* p = pRun; ; )
		{
			const wchar_t* pFeed = std::wmemchr(p, L'\n', static_cast<size_t>(pEnd - p));

			if (pFeed == nullptr)
				break;

			const size_t nNext = nRunStart + static_cast<size_t>(pFeed - pRun) + 1;
			nLongest   = std::max(nLongest, nNext - 1 - nLineStart);
			nLineStart = nNext;
			vStarts.push_back(nNext);
			p = pFeed + 1;
		}

		nRunStart += nRun;
	});

	m_vStarts.swap(vStarts);
	m_nStepLine    = 0;
	m_nStepDelta   = 0;
	m_nLongestLine = std::max(nLongest, m_oPieces.Length() - nLineStart);
}

wchar_t CTextBuffer::CharAt(size_t nPos) const
{
	ASSERT(nPos < Length());

	return m_oPieces.CharAt(nPos);
}

void CTextBuffer::Insert(size_t nPos, const wchar_t* pszText, size_t nLength)
{
	ASSERT(nPos <= Length());

	if (nLength == 0)
		return;

	m_oPieces.Insert(nPos, pszText, nLength);
	m_bJoined = false;

	const size_t nLine = LineFromPos(nPos);
	ShiftAfter(nLine, static_cast<ptrdiff_t>(nLength));

	std::vector<size_t> vNewStarts;

	for (size_t i = 0; i < nLength; ++i)
	{
		if (pszText[i] == L'\n')
			vNewStarts.push_back(nPos + i + 1);
	}

	if (!vNewStarts.empty())
		InsertStarts(nLine, vNewStarts);

	for (size_t n = nLine; n <= nLine + vNewStarts.size(); ++n)
		NoteLineLength(n);
}

void CTextBuffer::Remove(size_t nPos, size_t nLength)
{
	ASSERT(nPos + nLength <= Length());

	if (nLength == 0)
		return;

	const size_t nFirst = LineFromPos(nPos);
	const size_t nLast  = LineFromPos(nPos + nLength);

	m_oPieces.Remove(nPos, nLength);
	m_bJoined = false;

	// The lines that started inside the removed run go; the rest move back.
	if (nLast > nFirst)
		RemoveStarts(nFirst + 1, nLast - nFirst);

	ShiftAfter(nFirst, -static_cast<ptrdiff_t>(nLength));
	NoteLineLength(nFirst);
}

void CTextBuffer::CopyText(size_t nPos, size_t nLength, wchar_t* pOut) const
{
	ASSERT(nPos + nLength <= Length());

	m_oPieces.CopyText(nPos, nLength, pOut);
}

std::wstring CTextBuffer::Text(size_t nPos, size_t nLength) const
{
	std::wstring strText(nLength, L'\0');

	if (nLength != 0)
		CopyText(nPos, nLength, &strText[0]);

	return strText;
}

const wchar_t* CTextBuffer::RangePointer(size_t nPos, size_t nLength)
{
	ASSERT(nPos + nLength <= Length());

	if (nLength == 0)
		return L"";

	const wchar_t* p = m_oPieces.InPlace(nPos, nLength);

	if (p != nullptr)
		return p;

	// Asked again for the same range (a line is laid out, lexed and drawn in turn), the joined
	// block is still right until an edit. Single-byte text is widened here a line at a time.
	if ( !m_bJoined || (m_nJoinedPos != nPos) || (m_vJoined.size() != nLength) )
	{
		m_vJoined.resize(nLength);
		m_oPieces.CopyText(nPos, nLength, m_vJoined.data());
		m_nJoinedPos = nPos;
		m_bJoined    = true;
	}

	return m_vJoined.data();
}

size_t CTextBuffer::StoredStart(size_t nLine) const
{
	return (nLine > m_nStepLine) ? m_vStarts[nLine] + m_nStepDelta : m_vStarts[nLine];
}

size_t CTextBuffer::LineStart(size_t nLine) const
{
	ASSERT(nLine <= LineCount());

	return (nLine == LineCount()) ? Length() : StoredStart(nLine);
}

size_t CTextBuffer::LineEnd(size_t nLine) const
{
	ASSERT(nLine < LineCount());

	if (nLine + 1 == LineCount())
		return Length();

	size_t nEnd = LineStart(nLine + 1) - 1;   // the line feed

	if ( (nEnd > LineStart(nLine)) && (CharAt(nEnd - 1) == L'\r') )
		--nEnd;

	return nEnd;
}

size_t CTextBuffer::LineFromPos(size_t nPos) const
{
	ASSERT(nPos <= Length());

	// The last line whose start is at or before nPos.
	size_t nLow  = 0;
	size_t nHigh = m_vStarts.size();

	while (nHigh - nLow > 1)
	{
		const size_t nMiddle = nLow + (nHigh - nLow) / 2;

		if (StoredStart(nMiddle) <= nPos)
			nLow = nMiddle;
		else
			nHigh = nMiddle;
	}

	return nLow;
}

void CTextBuffer::ShiftAfter(size_t nLine, ptrdiff_t nDelta)
{
	if (m_nStepDelta == 0)
	{
		m_nStepLine  = nLine;
		m_nStepDelta = nDelta;
		return;
	}

	const size_t nLastLine = m_vStarts.size() - 1;

	if (nLine >= m_nStepLine)
	{
		const size_t nUpTo = std::min(nLine, nLastLine);

		for (size_t n = m_nStepLine + 1; n <= nUpTo; ++n)
			m_vStarts[n] += m_nStepDelta;

		m_nStepLine   = nLine;
		m_nStepDelta += nDelta;
	}
	else
	{
		const size_t nUpTo = std::min(m_nStepLine, nLastLine);

		for (size_t n = nLine + 1; n <= nUpTo; ++n)
			m_vStarts[n] += nDelta;

		m_nStepDelta += nDelta;
	}
}

void CTextBuffer::InsertStarts(size_t nLine, const std::vector<size_t>& vStarts)
{
	// Entries stored after the step lack its delta; the new ones are true positions.
	std::vector<size_t> vStored(vStarts);

	// New entries after the step must lack its delta too; those at or before it are stored as
	// they are, and the step's line moves down with the lines after them.
	if (nLine + 1 > m_nStepLine)
	{
		for (size_t& n : vStored)
			n -= m_nStepDelta;
	}

	m_vStarts.insert(m_vStarts.begin() + static_cast<ptrdiff_t>(nLine + 1), vStored.begin(), vStored.end());

	if (m_nStepLine > nLine)
		m_nStepLine += vStarts.size();
}

void CTextBuffer::RemoveStarts(size_t nFirst, size_t nCount)
{
	// A step inside the removed lines moves to the line before them: the entries left after it
	// all came after the step before.
	if (m_nStepLine >= nFirst + nCount)
		m_nStepLine -= nCount;
	else if (m_nStepLine >= nFirst)
		m_nStepLine = nFirst - 1;

	m_vStarts.erase(m_vStarts.begin() + static_cast<ptrdiff_t>(nFirst),
		m_vStarts.begin() + static_cast<ptrdiff_t>(nFirst + nCount));
}

void CTextBuffer::NoteLineLength(size_t nLine)
{
	if (nLine < LineCount())
		m_nLongestLine = std::max(m_nLongestLine, LineStart(nLine + 1) - LineStart(nLine));
}
