/*
 * Supplies the random numbers, the hashes and the mutations the fuzzer runs on. Mutate copies an
 * input and applies a few random steps to the copy, each chosen by MutateOnce. Every choice is
 * drawn from the caller's Rng, so adding, removing or reordering a draw changes all inputs that
 * follow for a given seed. Many steps work at even offsets, because much of the input is text in
 * 16-bit units and an odd shift would garble everything behind it.
 */
#include "FuzzEngine.hpp"
#include <algorithm>

namespace Fuzz
{

uint64_t Rng::Next()
{
	// The state only ever moves by this addition; the mixing below works on a copy. As the step is
	// odd, all 2^64 states are passed before one repeats.
	uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);

	z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
	z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;

	return z ^ (z >> 31);
}

uint32_t Rng::Below(uint32_t nBound)
{
	// A bound of 0 would divide by zero, so callers check for empty containers first.
	return static_cast<uint32_t>(Next() % nBound);
}

int Rng::Between(int nLow, int nHigh)
{
	// For -2 and 2 the bound is 5, so a draw of 0 to 4 becomes -2 to 2. nHigh must not be below
	// nLow.
	return nLow + static_cast<int>(Below(static_cast<uint32_t>(nHigh - nLow + 1)));
}

uint64_t Hash(const Bytes& vBytes)
{
	// Also the hash of an empty input.
	uint64_t nHash = 0xCBF29CE484222325ull;

	for (unsigned char c : vBytes)
		nHash = (nHash ^ c) * 0x100000001B3ull;

	return nHash;
}

uint64_t Hash(const std::string& str)
{
	return Hash(Bytes(str.begin(), str.end()));
}

namespace
{

// Bytes and 16-bit code units that parsers treat specially.
const unsigned char INTERESTING_BYTES[] = { 0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0xEF, 0xBB, 0xBF, 0xC0, 0xE0, 0xF0,
	0xF8, '\r', '\n', ' ', ',', ';', '=', '[', ']' };
const uint16_t INTERESTING_UNITS[] = { 0x0000, 0x0009, 0x000A, 0x000D, 0x0020, 0x00A0, 0x00FF, 0x0100, 0x3000,
	0xFEFF, 0xFFFE, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFF10, 0x0660, 0x2212, '$', '{', '}', ';', '=', ',',
	'\\', '/', ':', '.', '%', '-', '+', '0', '9', 'x' };
const uint32_t INTERESTING_WORDS[] = { 0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
	0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x3FFFFFFC, 0x40000000 };

template<typename T, size_t N> const T& PickFrom(const T (&aValues)[N], Rng& rng)
{
	// N comes from the array's type, so a table can grow without a change here.
	return aValues[rng.Below(N)];
}

size_t Position(const Bytes& v, Rng& rng, bool bEven)
{
	// The end counts as a position, hence the + 1. With 7 bytes a draw of 7 stays 7, or becomes 6
	// when an even position is wanted.
	size_t nPos = v.empty() ? 0 : rng.Below(static_cast<uint32_t>(v.size() + 1));

	return bEven ? (nPos & ~static_cast<size_t>(1)) : nPos;
}

void Insert(Bytes& v, size_t nPos, const Bytes& vPiece)
{
	v.insert(v.begin() + static_cast<ptrdiff_t>(std::min(nPos, v.size())), vPiece.begin(), vPiece.end());
}

// A run of the input repeated many times: long runs of one character or token.
void Repeat(Bytes& v, Rng& rng, size_t nMaxSize)
{
	if (v.empty())
		return;

	const size_t nStart = rng.Below(static_cast<uint32_t>(v.size())) & ~static_cast<size_t>(1);
	// Half the time the run is one or two bytes, about one character, otherwise up to 16.
	const size_t nLength = std::min<size_t>(v.size() - nStart, 1 + rng.Below(rng.OneIn(2) ? 2 : 16));
	const Bytes vRun(v.begin() + static_cast<ptrdiff_t>(nStart), v.begin() + static_cast<ptrdiff_t>(nStart + nLength));
	// Earlier steps may already have taken the input past nMaxSize, where the unsigned subtraction
	// would wrap to a huge room.
	const size_t nRoom = (nMaxSize > v.size()) ? (nMaxSize - v.size()) : 0;
	size_t nTimes = rng.OneIn(4) ? 1 + rng.Below(2000) : 1 + rng.Below(40);

	// With 4090 of 4096 bytes used and a run of 4, 6 / 4 leaves one copy.
	nTimes = std::min(nTimes, nRoom / std::max<size_t>(nLength, 1));

	Bytes vRuns;

	for (size_t i = 0; i < nTimes; ++i)
		vRuns.insert(vRuns.end(), vRun.begin(), vRun.end());

	Insert(v, nStart, vRuns);
}

// One step out of 14 equally likely draws; dictionary words own two of them. A step whose input is
// too short does nothing. Apart from Repeat the steps ignore the size limit, which Mutate enforces
// at the end.
void MutateOnce(Bytes& v, const Bytes& vOther, const std::vector<Bytes>& vDictionary, Rng& rng, size_t nMaxSize)
{
	switch (rng.Below(14))
	{
		case 0:		// one bit
			if (!v.empty())
				v[rng.Below(static_cast<uint32_t>(v.size()))] ^= static_cast<unsigned char>(1u << rng.Below(8));
			break;

		case 1:		// one byte
			if (!v.empty())
				v[rng.Below(static_cast<uint32_t>(v.size()))] = rng.OneIn(2) ? PickFrom(INTERESTING_BYTES, rng)
					: static_cast<unsigned char>(rng.Next());
			break;

		case 2:		// one code unit
			if (v.size() >= 2)
			{
				const size_t nPos = rng.Below(static_cast<uint32_t>(v.size() / 2)) * 2;
				const uint16_t nUnit = rng.OneIn(3) ? static_cast<uint16_t>(rng.Next()) : PickFrom(INTERESTING_UNITS, rng);

				// Low byte first: 0xFEFF is stored as FF FE.
				v[nPos] = static_cast<unsigned char>(nUnit & 0xFF);
				v[nPos + 1] = static_cast<unsigned char>(nUnit >> 8);
			}
			break;

		case 3:		// a few new bytes
		{
			Bytes vNew(1 + rng.Below(8));

			for (unsigned char& c : vNew)
				c = static_cast<unsigned char>(rng.Next());

			Insert(v, Position(v, rng, false), vNew);
			break;
		}

		case 4:		// a range removed
			if (!v.empty())
			{
				const size_t nStart = rng.Below(static_cast<uint32_t>(v.size()));
				const size_t nLength = 1 + rng.Below(static_cast<uint32_t>(std::min<size_t>(v.size() - nStart, 64)));

				v.erase(v.begin() + static_cast<ptrdiff_t>(nStart), v.begin() + static_cast<ptrdiff_t>(nStart + nLength));
			}
			break;

		case 5:
			Repeat(v, rng, nMaxSize);
			break;

		case 6:		// truncated
			// The new length is below the old one, so at least one byte goes.
			if (!v.empty())
				v.resize(rng.Below(static_cast<uint32_t>(v.size())));
			break;

		case 7:		// spliced with another input
			if (!vOther.empty())
			{
				// The head of this input is joined to the tail of the other: cut at 4, with the
				// last 3 bytes of the other, it has 7 bytes. The tail may start at an odd offset.
				const size_t nCut = Position(v, rng, rng.OneIn(2));
				const size_t nFrom = rng.Below(static_cast<uint32_t>(vOther.size()));

				v.resize(nCut);
				v.insert(v.end(), vOther.begin() + static_cast<ptrdiff_t>(nFrom), vOther.end());
			}
			break;

		case 8:		// a dictionary word inserted
		case 9:		// or written over what is there
			if (!vDictionary.empty())
			{
				const Bytes& vWord = rng.Pick(vDictionary);
				const size_t nPos = Position(v, rng, true);

				// A word is written over only where it fits: 4 bytes at position 8 of 10 would end
				// at 12, so they are inserted instead.
				if (rng.OneIn(2) || (nPos + vWord.size() > v.size()))
					Insert(v, nPos, vWord);
				else
					std::copy(vWord.begin(), vWord.end(), v.begin() + static_cast<ptrdiff_t>(nPos));
			}
			break;

		case 10:	// a 32-bit little-endian word set to a boundary value (counts, lengths)
			if (v.size() >= 4)
			{
				// Half the draws take any offset, half a multiple of 4. In 10 bytes that is 0 to
				// 6, or 0 and 4.
				const size_t nPos = rng.OneIn(2) ? rng.Below(static_cast<uint32_t>(v.size() - 3))
					: rng.Below(static_cast<uint32_t>(v.size() / 4)) * 4;
				uint32_t nWord = PickFrom(INTERESTING_WORDS, rng);

				// Lands just beside a boundary. The sum wraps, so 0 with -1 becomes 0xFFFFFFFF.
				if (rng.OneIn(3))
					nWord += static_cast<uint32_t>(rng.Between(-2, 2));

				for (int i = 0; i < 4; ++i)
					v[nPos + static_cast<size_t>(i)] = static_cast<unsigned char>(nWord >> (8 * i));
			}
			break;

		case 11:	// a byte nudged
			// Wraps as well: 0x00 with -1 becomes 0xFF. A draw of 0 changes nothing.
			if (!v.empty())
				v[rng.Below(static_cast<uint32_t>(v.size()))] += static_cast<unsigned char>(rng.Between(-3, 3));
			break;

		case 12:	// two code units exchanged
			if (v.size() >= 4)
			{
				const size_t a = rng.Below(static_cast<uint32_t>(v.size() / 2)) * 2;
				const size_t b = rng.Below(static_cast<uint32_t>(v.size() / 2)) * 2;

				std::swap(v[a], v[b]);
				std::swap(v[a + 1], v[b + 1]);
			}
			break;

		default:	// a range copied over another place
			if (v.size() >= 2)
			{
				const size_t nFrom = rng.Below(static_cast<uint32_t>(v.size()));
				const size_t nLength = 1 + rng.Below(static_cast<uint32_t>(std::min<size_t>(v.size() - nFrom, 32)));
				// Copied out first, because inserting into v moves its bytes and invalidates
				// iterators into it.
				const Bytes vPiece(v.begin() + static_cast<ptrdiff_t>(nFrom),
					v.begin() + static_cast<ptrdiff_t>(nFrom + nLength));

				// A piece taken from an even offset goes to an even position, so its code units
				// stay whole.
				Insert(v, Position(v, rng, (nFrom % 2) == 0), vPiece);
			}
			break;
	}
}

} // namespace

Bytes Mutate(const Bytes& vInput, const Bytes& vOther, const std::vector<Bytes>& vDictionary, Rng& rng,
	size_t nMaxSize)
{
	Bytes v(vInput);
	const uint32_t nSteps = 1 + rng.Below(rng.OneIn(4) ? 8 : 3);

	for (uint32_t i = 0; i < nSteps; ++i)
		MutateOnce(v, vOther, vDictionary, rng, nMaxSize);

	// Cut once after all steps, so the input may be larger in between.
	if (v.size() > nMaxSize)
		v.resize(nMaxSize);

	return v;
}

} // namespace Fuzz
