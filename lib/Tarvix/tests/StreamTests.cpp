/*
 * Checks reading and writing text lines through memory and file streams, as single bytes and as
 * UTF-16. A table of line endings is turned into bytes and read until the end of the stream, so
 * the number of lines is compared as well as their text. Further tests check the exact bytes
 * written, a round trip through a file and the two tags a caller sets on a stream.
 */
#include <Tarvix/Stream.hpp>

#include <Tarvix/Buffer.hpp>
#include <Tarvix/File.hpp>
#include <Tarvix/MemStream.hpp>
#include <Tarvix/String.hpp>
#include "StreamTestUtils.hpp"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

using StreamTesting::Bytes;

namespace
{

// Puts the low byte first and adds no byte order mark or terminator: \x20AC becomes AC 20.
Bytes Utf16(const wchar_t* psz)
{
	Bytes v;
	for (; *psz != L'\0'; ++psz)
	{
		v.push_back(static_cast<unsigned char>(*psz & 0xFF));
		v.push_back(static_cast<unsigned char>(*psz >> 8));
	}
	return v;
}

Bytes Ansi(const char* psz)
{
	return Bytes(psz, psz + std::strlen(psz));
}

// The end is tested before each read, so an empty stream gives no lines and a final line end must
// not leave an extra empty one: "one\r" gives just "one".
std::vector<tstring> ReadAllLines(CStream& rStream, bool bUnicode)
{
	std::vector<tstring> vLines;
	while (!rStream.IsEOF())
	{
		const CString str = rStream.ReadLine(bUnicode);
		vLines.push_back(static_cast<const tchar*>(str));
	}
	return vLines;
}

} // namespace

struct LineCase
{
	const char*          m_pszName;
	const wchar_t*       m_pszText;
	std::vector<tstring> m_vLines;
};

void PrintTo(const LineCase& oCase, std::ostream* pStream)
{
	*pStream << oCase.m_pszName;
}

// Every case is read as single bytes and as UTF-16, from memory and from a file.
class ReadLineTest : public StreamTesting::ScratchTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(ReadLineTest, SplitsAtCRLFAndLoneCRAndLF)
{
	const LineCase& oCase = GetParam();

	for (bool bUnicode : { false, true })
	{
		std::string strNarrow;
		// The cast keeps only the low byte, so a case text must not use characters above 0xFF, or
		// the two passes would expect different lines.
		for (const wchar_t* p = oCase.m_pszText; *p; ++p)
			strNarrow += static_cast<char>(*p);
		const Bytes vBytes = bUnicode ? Utf16(oCase.m_pszText) : Ansi(strNarrow.c_str());

		CBuffer    oBuffer(vBytes.data(), vBytes.size());
		CMemStream oMem(oBuffer);
		oMem.Open();
		EXPECT_EQ(oCase.m_vLines, ReadAllLines(oMem, bUnicode)) << "memory, unicode " << bUnicode;

		const tstring strPath = PathOf(bUnicode ? L"lines16.txt" : L"lines8.txt");
		WriteBytes(strPath, vBytes);
		CFile oFile;
		oFile.Open(strPath.c_str(), GENERIC_READ);
		EXPECT_EQ(oCase.m_vLines, ReadAllLines(oFile, bUnicode)) << "file, unicode " << bUnicode;
	}
}

INSTANTIATE_TEST_SUITE_P(Endings, ReadLineTest, ::testing::Values(
	LineCase{ "CRLFAndLFReadTheSame", L"one\r\ntwo\nthree\r\n", { L"one", L"two", L"three" } },
	LineCase{ "NoFinalLineEnd", L"one\r\ntwo", { L"one", L"two" } },
	LineCase{ "LoneCRAtTheEnd", L"one\r", { L"one" } },
	// A CR alone ends the line and the character after it starts the next one.
	LineCase{ "LoneCRKeepsTheNextCharacter", L"ab\rcd\r\nef", { L"ab", L"cd", L"ef" } },
	LineCase{ "EmptyLines", L"\r\n\n\r\nx", { L"", L"", L"", L"x" } },
	LineCase{ "LFCRIsTwoLineEnds", L"a\n\rb", { L"a", L"", L"b" } },
	LineCase{ "Empty", L"", {} }),
	[](const ::testing::TestParamInfo<LineCase>& oInfo) { return std::string(oInfo.param.m_pszName); });

TEST(StreamTest, ReadLineWidensSingleBytesAndKeepsUnicodeCharacters)
{
	const Bytes vAnsi{ 'c', 0xE9, 0xFF, '\r', '\n' };
	CBuffer     oAnsi(vAnsi.data(), vAnsi.size());
	CMemStream  oAnsiStream(oAnsi);
	oAnsiStream.Open();
	// Bytes above 0x7F must widen to the same value; a sign extension would turn 0xE9 into 0xFFE9.
	EXPECT_EQ(tstring(L"c\xE9\xFF"), tstring(oAnsiStream.ReadLine(false)));
	EXPECT_TRUE(oAnsiStream.IsEOF());
	// Nothing is left: the result is empty and nothing fails.
	EXPECT_TRUE(oAnsiStream.ReadLine(false).Empty());

	const Bytes vWide = Utf16(L"\x20AC\x0100\r\n");
	CBuffer     oWide(vWide.data(), vWide.size());
	CMemStream  oWideStream(oWide);
	oWideStream.Open();
	EXPECT_EQ(tstring(L"\x20AC\x0100"), tstring(oWideStream.ReadLine(true)));
	EXPECT_TRUE(oWideStream.IsEOF());
}

TEST(StreamTest, WriteLineEndsEachLineWithCRLFInTheChosenEncoding)
{
	CBuffer    oBuffer;
	CMemStream oStream(oBuffer);
	oStream.Create();
	oStream.WriteLine(CString(L"a\xE9\x20AC"), false);
	oStream.WriteLine(CString(), false);
	oStream.WriteLine(CString(L"\x20AC"), true);
	oStream.Close();

	// The euro sign has no single-byte form here and becomes '?', the empty string writes only its
	// line end, and in UTF-16 the CR and LF take two bytes each: 5 + 2 + 6 = 13 bytes.
	const Bytes vExpected{ 'a', 0xE9, '?', '\r', '\n', '\r', '\n', 0xAC, 0x20, '\r', 0, '\n', 0 };
	ASSERT_EQ(vExpected.size(), oBuffer.Size());
	EXPECT_EQ(0, std::memcmp(vExpected.data(), oBuffer.Buffer(), vExpected.size()));
}

class StreamFileTest : public StreamTesting::ScratchTest
{
};

TEST_F(StreamFileTest, WrittenLinesReadBackFromAFile)
{
	const tstring strPath = PathOf(L"roundtrip.txt");
	{
		// The block destroys the writing object before the same path is opened for reading below.
		CFile oFile;
		oFile.Create(strPath.c_str());
		oFile.WriteLine(CString(L"first \x20AC"), true);
		oFile.WriteLine(CString(L""), true);
		oFile.WriteLine(CString(L"last"), true);
	}

	CFile oFile;
	oFile.Open(strPath.c_str(), GENERIC_READ);
	// The outer parentheses keep the commas of the list from splitting the macro's arguments.
	EXPECT_EQ((std::vector<tstring>{ L"first \x20AC", L"", L"last" }), ReadAllLines(oFile, true));
}

TEST(StreamTest, FormatAndVersionAreTheCallersTags)
{
	CBuffer    oBuffer;
	CMemStream oStream(oBuffer);
	Tarvix::IStreamBase& rBase = oStream;

	// The tags are set through the base interface and read through the stream class, so both must
	// reach the same values.
	EXPECT_EQ(0, rBase.Format());
	EXPECT_EQ(0, rBase.Version());
	rBase.SetFormat(7);
	rBase.SetVersion(12);
	EXPECT_EQ(7, oStream.Format());
	EXPECT_EQ(12, oStream.Version());

	// The tags survive opening and writing.
	oStream.Create();
	oStream.Write("abc", 3);
	oStream.Close();
	EXPECT_EQ(7, oStream.Format());
	EXPECT_EQ(12, oStream.Version());
}
