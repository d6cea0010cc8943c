// The gap buffer and its line index, checked against a plain string after every edit.
#include <Tarvix/TextBuffer.hpp>

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

std::vector<size_t> LineStartsOf(const std::wstring& strText)
{
	std::vector<size_t> vStarts(1, 0);

	for (size_t i = 0; i < strText.size(); ++i)
	{
		if (strText[i] == L'\n')
			vStarts.push_back(i + 1);
	}

	return vStarts;
}

void ExpectSameAs(const CTextBuffer& oBuffer, const std::wstring& strText)
{
	ASSERT_EQ(strText.size(), oBuffer.Length());
	ASSERT_EQ(strText, oBuffer.Text(0, oBuffer.Length()));

	const std::vector<size_t> vStarts = LineStartsOf(strText);
	ASSERT_EQ(vStarts.size(), oBuffer.LineCount());

	for (size_t nLine = 0; nLine < vStarts.size(); ++nLine)
	{
		ASSERT_EQ(vStarts[nLine], oBuffer.LineStart(nLine)) << "line " << nLine;
		ASSERT_EQ(nLine, oBuffer.LineFromPos(vStarts[nLine]));

		if (vStarts[nLine] > 0)
		{
			ASSERT_EQ(nLine - 1, oBuffer.LineFromPos(vStarts[nLine] - 1));
		}
	}

	ASSERT_EQ(vStarts.size() - 1, oBuffer.LineFromPos(strText.size()));
}

} // namespace

TEST(TextBufferTest, SetTextFindsTheLinesAndTheirEnds)
{
	CTextBuffer oBuffer;
	ExpectSameAs(oBuffer, L"");

	const std::wstring strText = L"SELECT 1\r\nFROM t\n\nlast";
	oBuffer.SetText(strText.c_str(), strText.size());
	ExpectSameAs(oBuffer, strText);

	ASSERT_EQ(4u, oBuffer.LineCount());
	EXPECT_EQ(8u, oBuffer.LineEnd(0));    // before CR LF
	EXPECT_EQ(16u, oBuffer.LineEnd(1));   // before LF
	EXPECT_EQ(17u, oBuffer.LineEnd(2));   // an empty line
	EXPECT_EQ(strText.size(), oBuffer.LineEnd(3));
	EXPECT_EQ(9u, oBuffer.LongestLine());   // the CR counts
}

TEST(TextBufferTest, EditsAnywhereKeepTextAndLinesRight)
{
	// Random edits, of single characters and of runs with line breaks, at random places: the gap
	// and the step of the line index move back and forth across each other.
	std::mt19937 oRandom(1234);
	const std::wstring strAlphabet = L"ab \n\r\n\x65E5\xD83D\xDE00";

	std::wstring strText = L"one\ntwo\r\nthree\n";
	CTextBuffer  oBuffer;
	oBuffer.SetText(strText.c_str(), strText.size());

	for (int nEdit = 0; nEdit < 3000; ++nEdit)
	{
		const size_t nPos = oRandom() % (strText.size() + 1);

		if ( (oRandom() % 3 != 0) || strText.empty() )
		{
			std::wstring strInsert;
			const size_t nLength = (oRandom() % 4 == 0) ? 1 + oRandom() % 12 : 1;

			for (size_t i = 0; i < nLength; ++i)
				strInsert += strAlphabet[oRandom() % strAlphabet.size()];

			strText.insert(nPos, strInsert);
			oBuffer.Insert(nPos, strInsert.c_str(), strInsert.size());
		}
		else
		{
			const size_t nLength = std::min<size_t>(strText.size() - std::min(nPos, strText.size()), 1 + oRandom() % 8);
			const size_t nFrom   = std::min(nPos, strText.size() - nLength);

			strText.erase(nFrom, nLength);
			oBuffer.Remove(nFrom, nLength);
		}

		if (nEdit % 50 == 0)
		{
			ASSERT_NO_FATAL_FAILURE(ExpectSameAs(oBuffer, strText)) << "after edit " << nEdit;
		}
	}

	ExpectSameAs(oBuffer, strText);
}

TEST(TextBufferTest, ATakenBlockKeepsItsTextAndMakesTheRestTheGap)
{
	std::vector<wchar_t> vChars = { L'a', L'\n', L'b', L'x', L'x' };
	CTextBuffer oBuffer;
	oBuffer.TakeText(std::move(vChars), 3);
	ExpectSameAs(oBuffer, L"a\nb");

	oBuffer.Insert(3, L"cd", 2);
	ExpectSameAs(oBuffer, L"a\nbcd");
}

TEST(TextBufferTest, ATextOfBytesHasItsLinesAndItsLinesWidened)
{
	// Lines of every length, some of their line feeds at the ends of the runs widened at a time.
	std::wstring strText;
	for (size_t i = 0; strText.size() < 70000; ++i)
		strText += std::wstring(i % 300, L'\x00E9') + ((i % 2 == 0) ? L"\r\n" : L"\n");

	CTextBuffer oBuffer;
	oBuffer.TakeBytes(std::vector<unsigned char>(strText.begin(), strText.end()), strText.size());
	ExpectSameAs(oBuffer, strText);
	EXPECT_EQ(299u, oBuffer.LongestLine());   // 299 characters before a LF, or 298 and a CR

	const size_t nLine  = oBuffer.LineCount() / 2;
	const size_t nStart = oBuffer.LineStart(nLine);
	const size_t nEnd   = oBuffer.LineEnd(nLine);
	EXPECT_EQ(strText.substr(nStart, nEnd - nStart), std::wstring(oBuffer.RangePointer(nStart, nEnd - nStart), nEnd - nStart));

	oBuffer.Insert(nStart, L"\x20AC\n", 2);
	strText.insert(nStart, L"\x20AC\n");
	ExpectSameAs(oBuffer, strText);
}

TEST(TextBufferTest, RangePointerGivesOneBlockAcrossTheGap)
{
	CTextBuffer oBuffer;
	oBuffer.SetText(L"abcdef", 6);
	oBuffer.Insert(3, L"XY", 2);   // the gap now sits after "abcXY"

	EXPECT_EQ(std::wstring(L"cXYd"), std::wstring(oBuffer.RangePointer(2, 4), 4));
	EXPECT_EQ(std::wstring(L"abcXYdef"), std::wstring(oBuffer.RangePointer(0, 8), 8));
	EXPECT_EQ(L'Y', oBuffer.CharAt(4));

	// A large insert grows the gap without losing what is on either side.
	const std::wstring strBig(200000, L'z');
	oBuffer.Insert(1, strBig.c_str(), strBig.size());
	EXPECT_EQ(8u + strBig.size(), oBuffer.Length());
	EXPECT_EQ(L"az", oBuffer.Text(0, 2));
	EXPECT_EQ(L"zbcXYdef", oBuffer.Text(oBuffer.Length() - 8, 8));
}
