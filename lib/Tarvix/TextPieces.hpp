#pragma once
// The characters of a text as a table of pieces: runs of the block the text was taken from, which is
// never written to, and of a block that inserted text is appended to, which only grows.
//
// An edit splits at most one piece and adds one, wherever it is, so a key typed at the start of a
// huge text costs no more than one typed at its end, and a text taken over is never copied. Typing
// on from where the last insert ended grows that piece. Since neither block changes what it holds, a
// copy of the table (Slice) is a lasting snapshot of the text that costs only its pieces: the copied
// range stays as it was whatever is edited afterwards.
//
// The block taken may be one of single bytes, each the character of the same code: a text read
// from a file of such bytes then takes half the memory, and is never widened as a whole.

#include <Core/SharedPtr.hpp>
#include <cstddef>
#include <vector>

class CTextPieces
{
public:
	CTextPieces();

	// The text becomes the first nLength characters of the block, which is kept as it is.
	void Take(std::vector<wchar_t>&& vChars, size_t nLength);
	// The same with a block of single-byte characters (U+0000 to U+00FF).
	void TakeBytes(std::vector<unsigned char>&& vBytes, size_t nLength);

	size_t Length() const { return m_nLength; }
	wchar_t CharAt(size_t nPos) const;

	// Inserts n characters at nPos (nPos <= Length()).
	void Insert(size_t nPos, const wchar_t* pszText, size_t nLength);
	// Removes n characters from nPos (nPos + nLength <= Length()).
	void Remove(size_t nPos, size_t nLength);

	// The characters from nPos that lie one after another, and how many (up to the end of their
	// piece); nPos < Length(). Single-byte characters are widened a block at a time into memory of
	// the table's own, valid until the next call.
	const wchar_t* RunAt(size_t nPos, size_t& nCount) const;
	// The range in place when it lies in one piece of UTF-16 characters, else null.
	const wchar_t* InPlace(size_t nPos, size_t nLength) const;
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

	typedef std::vector<wchar_t>       Block;
	typedef std::vector<unsigned char> ByteBlock;

	Core::SharedPtr<Block>     m_pTaken;
	Core::SharedPtr<ByteBlock> m_pTakenBytes;   // the taken block when it is of single bytes
	Core::SharedPtr<Block>     m_pAdded;
	mutable std::vector<wchar_t> m_vWidened;    // the single-byte run RunAt gave last
	std::vector<Piece>     m_vPieces;
	std::vector<size_t>    m_vPositions;   // where each piece starts in the text
	size_t                 m_nLength;
	mutable size_t         m_nLastPiece;   // where the last look-up ended, tried first

	bool IsBytes(const Piece& rPiece) const { return !rPiece.m_bAdded && (m_pTakenBytes.get() != nullptr); }
	// The characters of a piece of UTF-16 characters.
	const wchar_t* Data(const Piece& rPiece) const;
	void Widen(const Piece& rPiece, size_t nOffset, size_t nLength, wchar_t* pOut) const;
	void TakePiece(size_t nLength);
	// The piece holding nPos (nPos < Length()).
	size_t PieceAt(size_t nPos) const;
	// Makes a piece start at nPos and returns it (PieceCount() for the end of the text).
	size_t SplitAt(size_t nPos);
	// The positions from piece nFirst on, after the pieces changed there.
	void Reposition(size_t nFirst);
};
