#pragma once
// The characters of a text as a table of pieces: runs of the block the text was taken from, which is
// never written to, and of a block that inserted text is appended to, which only grows.
//
// An edit splits at most one piece and adds one, wherever it is, so a key typed at the start of a
// huge text costs no more than one typed at its end, and a text taken over is never copied. Typing
// on from where the last insert ended grows that piece. Since neither block changes what it holds, a
// copy of the table (Slice) is a lasting snapshot of the text that costs only its pieces: the copied
// range stays as it was whatever is edited afterwards.

#include <Core/SharedPtr.hpp>
#include <cstddef>
#include <vector>

class CTextPieces
{
public:
	CTextPieces();

	// The text becomes the first nLength characters of the block, which is kept as it is.
	void Take(std::vector<wchar_t>&& vChars, size_t nLength);

	size_t Length() const { return m_nLength; }
	wchar_t CharAt(size_t nPos) const;

	// Inserts n characters at nPos (nPos <= Length()).
	void Insert(size_t nPos, const wchar_t* pszText, size_t nLength);
	// Removes n characters from nPos (nPos + nLength <= Length()).
	void Remove(size_t nPos, size_t nLength);

	// The characters from nPos that lie one after another in memory, and how many (up to the end of
	// their piece); nPos < Length().
	const wchar_t* RunAt(size_t nPos, size_t& nCount) const;
	void CopyText(size_t nPos, size_t nLength, wchar_t* pOut) const;
	// Calls fnRun(const wchar_t*, size_t) for the runs of the range, in order.
	template<typename Run>
	void ForEachRun(size_t nPos, size_t nLength, Run fnRun) const
	{
		while (nLength > 0)
		{
			size_t nCount = 0;
			const wchar_t* p = RunAt(nPos, nCount);
			nCount = (nCount < nLength) ? nCount : nLength;
			fnRun(p, nCount);
			nPos    += nCount;
			nLength -= nCount;
		}
	}

	// The range as a text of its own that shares the blocks: it keeps what the range holds now.
	CTextPieces Slice(size_t nPos, size_t nLength) const;

	// The pieces, for tests of the table itself.
	size_t PieceCount() const { return m_vPieces.size(); }

private:
	struct Piece
	{
		bool   m_bAdded;    // in the block of inserted text, else in the taken one
		size_t m_nStart;    // in its block
		size_t m_nLength;
	};

	typedef std::vector<wchar_t> Block;

	Core::SharedPtr<Block> m_pTaken;
	Core::SharedPtr<Block> m_pAdded;
	std::vector<Piece>     m_vPieces;
	std::vector<size_t>    m_vPositions;   // where each piece starts in the text
	size_t                 m_nLength;
	mutable size_t         m_nLastPiece;   // where the last look-up ended, tried first

	const wchar_t* Data(const Piece& rPiece) const;
	// The piece holding nPos (nPos < Length()).
	size_t PieceAt(size_t nPos) const;
	// Makes a piece start at nPos and returns it (PieceCount() for the end of the text).
	size_t SplitAt(size_t nPos);
	// The positions from piece nFirst on, after the pieces changed there.
	void Reposition(size_t nFirst);
};
