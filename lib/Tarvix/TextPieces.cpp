/*
 * Keeps an editable text as an ordered table of pieces, each a run in a taken block or in the
 * block of inserted text. Reads find the piece for a position with PieceAt, then fetch from its
 * block, widening single bytes on the way. Insert and Remove cut pieces with SplitAt, change the
 * table and let Reposition correct the starts. No piece is ever empty, so the starts rise
 * strictly, which the binary search relies on.
 */
#include <Tarvix/TextPieces.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <cwchar>

CTextPieces::CTextPieces()
	: m_pTaken(new Block()), m_pAdded(new Block()), m_nLength(0), m_nLastPiece(0)
{
}

namespace
{

// The most characters of single bytes RunAt widens at a time.
const size_t WIDEN_RUN = 16 * 1024;

} // namespace

void CTextPieces::Take(std::vector<wchar_t>&& vChars, size_t nLength)
{
	ASSERT(nLength <= vChars.size());

	// New blocks: a slice made before keeps the old ones alive.
	m_pTaken.reset(new Block(std::move(vChars)));
	// IsBytes goes by this pointer for taken pieces, so a block left from an earlier TakeBytes
	// would be read in place of the new characters.
	m_pTakenBytes.reset(nullptr);
	TakePiece(nLength);
}

void CTextPieces::TakeBytes(std::vector<unsigned char>&& vBytes, size_t nLength)
{
	ASSERT(nLength <= vBytes.size());

	m_pTaken.reset(new Block());
	m_pTakenBytes.reset(new ByteBlock(std::move(vBytes)));
	TakePiece(nLength);
}

void CTextPieces::TakePiece(size_t nLength)
{
	m_pAdded.reset(new Block());
	m_vPieces.clear();
	m_vPositions.clear();
	m_nLength    = nLength;
	m_nLastPiece = 0;

	if (nLength > 0)
	{
		const Piece oPiece = { false, 0, nLength };
		m_vPieces.push_back(oPiece);
		m_vPositions.push_back(0);
	}
}

const wchar_t* CTextPieces::Data(const Piece& rPiece) const
{
	ASSERT(!IsBytes(rPiece));

	return (rPiece.m_bAdded ? m_pAdded->data() : m_pTaken->data()) + rPiece.m_nStart;
}

void CTextPieces::Widen(const Piece& rPiece, size_t nOffset, size_t nLength, wchar_t* pOut) const
{
	const unsigned char* p = m_pTakenBytes->data() + rPiece.m_nStart + nOffset;

	for (size_t i = 0; i < nLength; ++i)
		pOut[i] = p[i];
}

// Even const reads set m_nLastPiece, so two threads can't read one table at once without a lock.
size_t CTextPieces::PieceAt(size_t nPos) const
{
	ASSERT(nPos < m_nLength);

	// Reading on through the text mostly stays in the piece of the last look-up or the next one.
	for (size_t n = m_nLastPiece; (n < m_vPieces.size()) && (n <= m_nLastPiece + 1); ++n)
	{
		if ( (nPos >= m_vPositions[n]) && (nPos < m_vPositions[n] + m_vPieces[n].m_nLength) )
			return m_nLastPiece = n;
	}

	// The first piece starting after nPos is one past the wanted one: with starts 0, 5 and 9,
	// position 7 gives index 2, hence piece 1.
	const auto itAfter = std::upper_bound(m_vPositions.begin(), m_vPositions.end(), nPos);
	m_nLastPiece = static_cast<size_t>(itAfter - m_vPositions.begin()) - 1;

	return m_nLastPiece;
}

wchar_t CTextPieces::CharAt(size_t nPos) const
{
	const size_t n = PieceAt(nPos);
	const Piece& rPiece = m_vPieces[n];

	if (IsBytes(rPiece))
		return (*m_pTakenBytes)[rPiece.m_nStart + nPos - m_vPositions[n]];

	return Data(rPiece)[nPos - m_vPositions[n]];
}

const wchar_t* CTextPieces::RunAt(size_t nPos, size_t& nCount) const
{
	const size_t n       = PieceAt(nPos);
	const size_t nOffset = nPos - m_vPositions[n];

	const Piece& rPiece  = m_vPieces[n];

	nCount = rPiece.m_nLength - nOffset;

	if (!IsBytes(rPiece))
		return Data(rPiece) + nOffset;

	// A run may end before its piece does, so callers loop: 40000 bytes come as 16384, 16384 and
	// 7232 characters. The resize may move the memory, which ends the life of the pointer given
	// before.
	nCount = std::min(nCount, WIDEN_RUN);
	m_vWidened.resize(nCount);
	Widen(rPiece, nOffset, nCount, m_vWidened.data());

	return m_vWidened.data();
}

const wchar_t* CTextPieces::InPlace(size_t nPos, size_t nLength) const
{
	ASSERT( (nPos < m_nLength) && (nPos + nLength <= m_nLength) );

	const size_t n       = PieceAt(nPos);
	const size_t nOffset = nPos - m_vPositions[n];
	const Piece& rPiece  = m_vPieces[n];

	if ( IsBytes(rPiece) || (rPiece.m_nLength - nOffset < nLength) )
		return nullptr;

	return Data(rPiece) + nOffset;
}

void CTextPieces::CopyText(size_t nPos, size_t nLength, wchar_t* pOut) const
{
	ASSERT(nPos + nLength <= m_nLength);

	while (nLength > 0)
	{
		const size_t n       = PieceAt(nPos);
		const size_t nOffset = nPos - m_vPositions[n];
		const Piece& rPiece  = m_vPieces[n];
		const size_t nCount  = std::min(rPiece.m_nLength - nOffset, nLength);

		if (IsBytes(rPiece))
			Widen(rPiece, nOffset, nCount, pOut);
		else
			std::wmemcpy(pOut, Data(rPiece) + nOffset, nCount);

		pOut    += nCount;
		nPos    += nCount;
		nLength -= nCount;
	}
}

size_t CTextPieces::SplitAt(size_t nPos)
{
	ASSERT(nPos <= m_nLength);

	if (nPos == m_nLength)
		return m_vPieces.size();

	const size_t n       = PieceAt(nPos);
	const size_t nOffset = nPos - m_vPositions[n];

	if (nOffset == 0)
		return n;

	// Only the table changes, not the characters: a piece of 10 starting at 20, split at 24,
	// becomes 4 at 20 and 6 at 24.
	const Piece oAfter = { m_vPieces[n].m_bAdded, m_vPieces[n].m_nStart + nOffset, m_vPieces[n].m_nLength - nOffset };
	m_vPieces[n].m_nLength = nOffset;
	m_vPieces.insert(m_vPieces.begin() + static_cast<ptrdiff_t>(n + 1), oAfter);
	m_vPositions.insert(m_vPositions.begin() + static_cast<ptrdiff_t>(n + 1), nPos);

	return n + 1;
}

void CTextPieces::Reposition(size_t nFirst)
{
	m_vPositions.resize(m_vPieces.size());

	for (size_t n = nFirst; n < m_vPieces.size(); ++n)
		m_vPositions[n] = (n == 0) ? 0 : m_vPositions[n - 1] + m_vPieces[n - 1].m_nLength;

	m_nLastPiece = 0;
}

void CTextPieces::Insert(size_t nPos, const wchar_t* pszText, size_t nLength)
{
	ASSERT(nPos <= m_nLength);

	if (nLength == 0)
		return;

	// pszText must not point into the inserted block, as a pointer from RunAt can, because
	// appending may move that block.
	const size_t nAddedAt = m_pAdded->size();
	m_pAdded->insert(m_pAdded->end(), pszText, pszText + nLength);

	const size_t n = SplitAt(nPos);

	// Typing on: the piece before ends where the block of inserted text did.
	if ( (n > 0) && m_vPieces[n - 1].m_bAdded && (m_vPieces[n - 1].m_nStart + m_vPieces[n - 1].m_nLength == nAddedAt) )
	{
		// With "ab" at 0 of the block, a "c" typed after it lands at 2, where that piece ends, so
		// its length goes to 3. If another table sharing the block has appended in between, the
		// ends no longer match and a new piece is made.
		m_vPieces[n - 1].m_nLength += nLength;
	}
	else
	{
		const Piece oPiece = { true, nAddedAt, nLength };
		m_vPieces.insert(m_vPieces.begin() + static_cast<ptrdiff_t>(n), oPiece);
	}

	m_nLength += nLength;
	Reposition((n > 0) ? n - 1 : 0);
}

void CTextPieces::Remove(size_t nPos, size_t nLength)
{
	ASSERT(nPos + nLength <= m_nLength);

	if (nLength == 0)
		return;

	const size_t nFirst = SplitAt(nPos);
	// The second split lies after nFirst, so that index stays good; nLast is one past the last
	// piece to drop.
	const size_t nLast  = SplitAt(nPos + nLength);

	m_vPieces.erase(m_vPieces.begin() + static_cast<ptrdiff_t>(nFirst), m_vPieces.begin() + static_cast<ptrdiff_t>(nLast));
	m_nLength -= nLength;
	Reposition(nFirst);
}

CTextPieces CTextPieces::Slice(size_t nPos, size_t nLength) const
{
	ASSERT(nPos + nLength <= m_nLength);

	CTextPieces oSlice;
	oSlice.m_pTaken      = m_pTaken;
	oSlice.m_pTakenBytes = m_pTakenBytes;
	oSlice.m_pAdded      = m_pAdded;
	oSlice.m_nLength = nLength;

	size_t nAt = 0;

	while (nAt < nLength)
	{
		// The table itself isn't split, so slicing leaves its pieces as they are; the cuts are
		// made in the copies, at the front of the first and the end of the last.
		const size_t n       = PieceAt(nPos + nAt);
		const size_t nOffset = nPos + nAt - m_vPositions[n];
		const size_t nCount  = std::min(m_vPieces[n].m_nLength - nOffset, nLength - nAt);
		const Piece  oPiece  = { m_vPieces[n].m_bAdded, m_vPieces[n].m_nStart + nOffset, nCount };

		oSlice.m_vPieces.push_back(oPiece);
		oSlice.m_vPositions.push_back(nAt);
		nAt += nCount;
	}

	return oSlice;
}
