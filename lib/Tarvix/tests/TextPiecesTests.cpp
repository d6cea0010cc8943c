// The table of pieces against a plain string, and its slices as lasting snapshots.
#include <Tarvix/TextPieces.hpp>

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

std::wstring TextOf(const CTextPieces& oPieces)
{
	std::wstring strText(oPieces.Length(), L'\0');
	oPieces.CopyText(0, oPieces.Length(), &strText[0]);
	return strText;
}

// The text a run at a time, as a writer reads it.
std::wstring RunsOf(const CTextPieces& oPieces, size_t nPos, size_t nLength)
{
	std::wstring strText;
	oPieces.ForEachRun(nPos, nLength, [&strText](const wchar_t* p, size_t n) { strText.append(p, n); });
	return strText;
}

// The text taken as UTF-16 characters, or as single bytes (every character below U+0100).
CTextPieces PiecesOf(const std::wstring& strText, bool bBytes = false)
{
	CTextPieces oPieces;

	if (bBytes)
		oPieces.TakeBytes(std::vector<unsigned char>(strText.begin(), strText.end()), strText.size());
	else
		oPieces.Take(std::vector<wchar_t>(strText.begin(), strText.end()), strText.size());

	return oPieces;
}

} // namespace

TEST(TextPiecesTest, EditsAnywhereKeepTheTextAndEveryWayOfReadingIt)
{
	// Long enough that single bytes are widened in more than one run.
	std::wstring strStart;
	for (int i = 0; strStart.size() < 40000; ++i)
		strStart += L"SELECT 'caf\x00E9', " + std::to_wstring(i) + L"\r\n";

	for (bool bBytes : { false, true })
	{
		SCOPED_TRACE(bBytes ? "taken as bytes" : "taken as UTF-16");

		std::mt19937 oRandom(99);
		std::wstring strText = strStart;
		CTextPieces  oPieces = PiecesOf(strText, bBytes);

		EXPECT_EQ(strText, RunsOf(oPieces, 0, strText.size()));

		for (int nEdit = 0; nEdit < 2000; ++nEdit)
		{
			const size_t nPos = oRandom() % (strText.size() + 1);

			if ( (oRandom() % 3 != 0) || strText.empty() )
			{
				const std::wstring strInsert(1 + oRandom() % 5, static_cast<wchar_t>(L'a' + oRandom() % 26));
				strText.insert(nPos, strInsert);
				oPieces.Insert(nPos, strInsert.data(), strInsert.size());
			}
			else
			{
				const size_t nFrom   = std::min(nPos, strText.size() - 1);
				const size_t nLength = std::min<size_t>(strText.size() - nFrom, 1 + oRandom() % 20);
				strText.erase(nFrom, nLength);
				oPieces.Remove(nFrom, nLength);
			}

			if (nEdit % 200 == 0)
			{
				ASSERT_EQ(strText, TextOf(oPieces)) << "after edit " << nEdit;
			}
		}

		ASSERT_EQ(strText.size(), oPieces.Length());
		ASSERT_EQ(strText, TextOf(oPieces));

		// Characters read backwards, and runs from the middle, agree with the string.
		for (size_t i = strText.size(); i-- > 0; )
			ASSERT_EQ(strText[i], oPieces.CharAt(i)) << i;

		const size_t nFrom = strText.size() / 3;
		EXPECT_EQ(strText.substr(nFrom, nFrom), RunsOf(oPieces, nFrom, nFrom));
	}
}

TEST(TextPiecesTest, TypingOnGrowsOnePieceAndAnEditSplitsAtMostOne)
{
	CTextPieces oPieces = PiecesOf(L"SELECT 1");

	// A word typed in the middle: the taken text split in two around one piece that grows.
	for (const wchar_t* p = L"abcdef"; *p != L'\0'; ++p)
		oPieces.Insert(6 + static_cast<size_t>(p - L"abcdef"), p, 1);

	EXPECT_EQ(L"SELECTabcdef 1", TextOf(oPieces));
	EXPECT_EQ(3u, oPieces.PieceCount());

	// Removing whole pieces leaves no empty ones behind.
	oPieces.Remove(6, 6);
	EXPECT_EQ(L"SELECT 1", TextOf(oPieces));
	EXPECT_EQ(2u, oPieces.PieceCount());

	oPieces.Remove(0, oPieces.Length());
	EXPECT_EQ(0u, oPieces.PieceCount());
	oPieces.Insert(0, L"x", 1);
	EXPECT_EQ(L"x", TextOf(oPieces));
}

TEST(TextPiecesTest, ASliceKeepsItsTextWhateverIsDoneToTheTextAfterwards)
{
	CTextPieces oPieces = PiecesOf(L"SELECT a FROM t");
	oPieces.Insert(8, L", b", 3);                      // SELECT a, b FROM t

	const CTextPieces oSlice = oPieces.Slice(7, 4);   // "a, b": across three pieces
	EXPECT_EQ(L"a, b", TextOf(oSlice));

	// Edits on both sides of the cut, typing on from the slice's own inserted piece, and then a
	// whole new text taken: the slice still reads what it was cut from.
	oPieces.Remove(7, 4);
	oPieces.Insert(7, L"zzz", 3);
	oPieces.Insert(0, L"-- ", 3);
	EXPECT_EQ(L"a, b", TextOf(oSlice));

	oPieces.Take(std::vector<wchar_t>(5, L'q'), 5);
	EXPECT_EQ(L"a, b", TextOf(oSlice));
	EXPECT_EQ(L"qqqqq", TextOf(oPieces));

	// A slice of single bytes too.
	oPieces.TakeBytes(std::vector<unsigned char>{ 'c', 'a', 'f', 0xE9 }, 4);
	const CTextPieces oByteSlice = oPieces.Slice(1, 3);
	oPieces.Remove(0, 4);
	EXPECT_EQ(L"af\x00E9", TextOf(oByteSlice));

	EXPECT_EQ(0u, oPieces.Slice(2, 0).Length());
}
