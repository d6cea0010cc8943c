/*
 * Runs CMemStream over a CBuffer and checks both the stream's size, position and capacity and the
 * bytes left in the buffer. Create starts from nothing, Open from the buffer's contents; Read,
 * Write and Seek then share one position. While data is written the buffer can be larger than the
 * data, and closing, by call or by destructor, cuts it to size, so written contents are compared
 * after that.
 */
#include <Tarvix/MemStream.hpp>

#include <Tarvix/Buffer.hpp>
#include <Tarvix/MemStreamException.hpp>
#include "StreamTestUtils.hpp"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{

// Gives the message of the CMemStreamException that the call raises, copied before the exception
// goes. Another exception type is not caught here and fails the test.
template<typename Fn>
tstring MessageOf(Fn fnCall)
{
	try
	{
		fnCall();
	}
	catch (const CMemStreamException& e)
	{
		return e.Message();
	}
	// Matches none of the stream's messages, so a call that wrongly succeeds shows up as an
	// unequal text.
	return L"(no exception)";
}

} // namespace

TEST(MemStreamTest, WritingGrowsTheCapacityAndClosingCutsTheBuffer)
{
	CBuffer    oBuffer;
	// The buffer is declared first so that it outlives the stream, whose destructor closes it and
	// still works on the buffer.
	CMemStream oStream(oBuffer);

	oStream.Create();
	EXPECT_EQ(1024u, oStream.Capacity());
	EXPECT_EQ(1024u, oBuffer.Size());
	EXPECT_EQ(0u, oStream.Size());
	EXPECT_TRUE(oStream.IsEOF());

	std::vector<unsigned char> vData(3000);
	for (size_t i = 0; i < vData.size(); ++i)
		vData[i] = static_cast<unsigned char>(i * 7);

	// The capacity of 1024 is too small for 3000 bytes; as 3000 is above the step of 1024, it
	// grows by the write's size: 1024 + 3000 = 4024.
	oStream.Write(vData.data(), vData.size());
	EXPECT_EQ(4024u, oStream.Capacity());
	EXPECT_EQ(3000u, oStream.Size());
	EXPECT_EQ(3000u, oStream.Position());

	// A write of more than 1024 bytes past the capacity grows it by its own size...
	std::vector<unsigned char> vMore(1100, 0x5A);
	oStream.Write(vMore.data(), vMore.size());
	EXPECT_EQ(5124u, oStream.Capacity());
	EXPECT_EQ(4100u, oStream.Size());

	// ...a smaller one by 1024, and only when it does not fit.
	oStream.Write(vMore.data(), 1000);
	EXPECT_EQ(5124u, oStream.Capacity());
	// The data ends at 4100 + 1000 = 5100, so 24 bytes are free; 100 more need 5200, and the
	// capacity goes to 5124 + 1024 = 6148.
	oStream.Write(vMore.data(), 100);
	EXPECT_EQ(6148u, oStream.Capacity());
	EXPECT_EQ(5200u, oStream.Size());

	oStream.Close();
	EXPECT_FALSE(oStream.IsOpen());
	ASSERT_EQ(5200u, oBuffer.Size());
	EXPECT_EQ(0, std::memcmp(vData.data(), oBuffer.Buffer(), vData.size()));
	EXPECT_EQ(0x5A, static_cast<const unsigned char*>(oBuffer.Buffer())[5199]);
}

TEST(MemStreamTest, OverwritingInsideTheDataKeepsTheSize)
{
	CBuffer    oBuffer;
	CMemStream oStream(oBuffer);

	oStream.Create();
	oStream.Write("abcdef", 6);
	EXPECT_EQ(2, oStream.Seek(2, FILE_BEGIN));
	oStream.Write("XY", 2);
	EXPECT_EQ(6u, oStream.Size());
	EXPECT_EQ(4u, oStream.Position());
	oStream.Close();

	ASSERT_EQ(6u, oBuffer.Size());
	EXPECT_EQ(0, std::memcmp("abXYef", oBuffer.Buffer(), 6));
}

TEST(MemStreamTest, OpenReadsTheBuffersContents)
{
	CBuffer    oBuffer("0123456789", 10);
	CMemStream oStream(oBuffer);

	oStream.Open();
	EXPECT_EQ(10u, oStream.Size());
	EXPECT_FALSE(oStream.IsEOF());

	char aData[4] = { 0 };
	oStream.Read(aData, 4);
	EXPECT_EQ(0, std::memcmp("0123", aData, 4));

	EXPECT_EQ(8, oStream.Seek(4, FILE_CURRENT));
	oStream.Read(aData, 2);
	EXPECT_EQ(0, std::memcmp("89", aData, 2));
	EXPECT_TRUE(oStream.IsEOF());

	// From the end, as files do: a negative offset moves back from the size.
	EXPECT_EQ(7, oStream.Seek(-3, FILE_END));
	EXPECT_EQ(10, oStream.Seek(0, FILE_END));
	oStream.Close();

	// Reading leaves the buffer as it was.
	EXPECT_EQ(CBuffer("0123456789", 10), oBuffer);
}

TEST(MemStreamTest, ReadingPastTheEndRaisesAndLeavesThePosition)
{
	CBuffer    oBuffer("abc", 3);
	CMemStream oStream(oBuffer);
	oStream.Open();

	char aData[4] = { 'z', 'z', 'z', 'z' };
	// Three of the four bytes exist, but the read is refused whole: the first 'z' is still there
	// and the position stays 0.
	EXPECT_EQ(L"An error occured reading from a memory stream", MessageOf([&] { oStream.Read(aData, 4); }));
	EXPECT_EQ(0u, oStream.Position());
	EXPECT_EQ('z', aData[0]);

	oStream.Read(aData, 3);
	EXPECT_EQ(L"An error occured reading from a memory stream", MessageOf([&] { oStream.Read(aData, 1); }));

	// An empty stream is at its end and cannot be read either.
	CBuffer    oEmpty;
	CMemStream oEmptyStream(oEmpty);
	oEmptyStream.Open();
	EXPECT_TRUE(oEmptyStream.IsEOF());
	EXPECT_EQ(L"An error occured reading from a memory stream", MessageOf([&] { oEmptyStream.Read(aData, 1); }));
}

TEST(MemStreamTest, SeekingOutsideTheDataRaisesAndLeavesThePosition)
{
	CBuffer    oBuffer("abcdef", 6);
	CMemStream oStream(oBuffer);
	oStream.Open();
	oStream.Seek(2, FILE_BEGIN);

	const tstring strSeek = L"An error occured seeking to a memory stream position";
	// With size 6 and position 2 the targets are 7, 2 - 3 = -1, 6 + 1 = 7 and 6 - 7 = -1, all
	// outside the allowed 0 to 6.
	EXPECT_EQ(strSeek, MessageOf([&] { oStream.Seek(7, FILE_BEGIN); }));
	EXPECT_EQ(strSeek, MessageOf([&] { oStream.Seek(-3, FILE_CURRENT); }));
	EXPECT_EQ(strSeek, MessageOf([&] { oStream.Seek(1, FILE_END); }));
	EXPECT_EQ(strSeek, MessageOf([&] { oStream.Seek(-7, FILE_END); }));
	EXPECT_EQ(2u, oStream.Position());

	EXPECT_EQ(6, oStream.Seek(6, FILE_BEGIN));
	EXPECT_EQ(0, oStream.Seek(-6, FILE_CURRENT));
}

TEST(MemStreamTest, AStreamCanBeReopenedOverTheSameBuffer)
{
	CBuffer oBuffer("old contents", 12);
	{
		CMemStream oStream(oBuffer);
		oStream.Create();
		oStream.Write("new", 3);
		// The destructor closes the stream, which cuts the buffer.
	}
	EXPECT_EQ(CBuffer("new", 3), oBuffer);

	CMemStream oStream(oBuffer);
	oStream.Open();
	char aData[3];
	oStream.Read(aData, 3);
	EXPECT_TRUE(oStream.IsEOF());
	oStream.Close();

	// The same object can be opened again after Close. With nothing written, closing leaves the
	// buffer with size 0 and a null pointer.
	oStream.Create();
	oStream.Close();
	EXPECT_EQ(0u, oBuffer.Size());
	EXPECT_EQ(nullptr, oBuffer.Buffer());
}

TEST(MemStreamTest, AClosedStreamRaisesInsteadOfTouchingMemory)
{
	CBuffer    oBuffer("abc", 3);
	CMemStream oStream(oBuffer);
	char       aData[2];

	StreamTesting::AssertCounter oAsserts;
	EXPECT_EQ(L"An error occured reading from a memory stream", MessageOf([&] { oStream.Read(aData, 2); }));
	EXPECT_EQ(L"An error occured writing to a memory stream", MessageOf([&] { oStream.Write("xy", 2); }));
	EXPECT_EQ(L"An error occured seeking to a memory stream position", MessageOf([&] { oStream.Seek(0, FILE_BEGIN); }));
#ifdef _DEBUG
	// Debug builds also report an assertion for each of the three refused calls.
	EXPECT_EQ(3, oAsserts.Reports());
#endif
	EXPECT_EQ(CBuffer("abc", 3), oBuffer);
}
