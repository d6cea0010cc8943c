/*
 * Checks that a byte buffer owns its data and keeps it intact through copying, resizing, access at
 * an offset, global memory blocks, text conversion and streaming. Expected contents are given as
 * literal bytes with an explicit size, so embedded zeros count too. In the stream tests one
 * CBuffer is the storage behind a CMemStream, which is closed after writing before a second stream
 * reads it back.
 */
#include <Tarvix/Buffer.hpp>

#include <Tarvix/MemStream.hpp>
#include <Tarvix/MemStreamException.hpp>
#include <Tarvix/String.hpp>

#include <gtest/gtest.h>
#include <cstring>

TEST(BufferTest, ConstructionCopiesAndOwnsTheBytes)
{
	char aData[] = "abcd";
	CBuffer oBuffer(aData, 4);
	// Had the constructor kept the pointer instead of copying, this change would show up in the
	// buffer.
	aData[0] = 'X';

	ASSERT_EQ(4u, oBuffer.Size());
	EXPECT_EQ(0, std::memcmp("abcd", oBuffer.Buffer(), 4));

	const CBuffer oCopy(oBuffer);
	// The arguments are source, byte count and offset: one byte at offset 3 turns "abcd" into
	// "abcZ", while the copy must stay as it was.
	oBuffer.Set("Z", 1, 3);
	EXPECT_EQ(0, std::memcmp("abcd", oCopy.Buffer(), 4));
	EXPECT_NE(oCopy, oBuffer);

	CBuffer oAssigned(10);
	oAssigned = oBuffer;
	EXPECT_EQ(oBuffer, oAssigned);
	// Compares addresses, not contents: equal buffers must still own separate memory.
	EXPECT_NE(oBuffer.Buffer(), oAssigned.Buffer());

	const CBuffer oEmpty;
	EXPECT_EQ(0u, oEmpty.Size());
	EXPECT_EQ(nullptr, oEmpty.Buffer());
	EXPECT_EQ(CBuffer(), oEmpty);
	// The cast selects the size constructor; a bare 0 could also be taken as a null pointer.
	EXPECT_EQ(CBuffer(static_cast<size_t>(0)), oEmpty);
}

TEST(BufferTest, EqualityNeedsTheSameSizeAndBytes)
{
	EXPECT_EQ(CBuffer("abc", 3), CBuffer("abc", 3));
	EXPECT_NE(CBuffer("abc", 3), CBuffer("abd", 3));
	EXPECT_NE(CBuffer("abc", 3), CBuffer("abc", 2));
	EXPECT_NE(CBuffer("abc", 3), CBuffer());
}

TEST(BufferTest, SetSizeKeepsTheCommonPrefixAndZeroesNewBytes)
{
	CBuffer oBuffer("abcdef", 6);

	oBuffer.SetSize(3);
	EXPECT_EQ(CBuffer("abc", 3), oBuffer);

	// Growing from 3 to 5 must give two zeros, not the 'd' and 'e' cut off before.
	oBuffer.SetSize(5);
	ASSERT_EQ(5u, oBuffer.Size());
	EXPECT_EQ(0, std::memcmp("abc\0\0", oBuffer.Buffer(), 5));

	oBuffer.SetSize(0);
	EXPECT_EQ(nullptr, oBuffer.Buffer());
}

TEST(BufferTest, GetAndSetWorkAtAnOffset)
{
	CBuffer oBuffer(6);
	oBuffer.Set("xyz", 3, 2);
	oBuffer.Set(nullptr, 0, 0);  // nothing to copy

	char aData[4] = { 0 };
	// Offsets 2 to 4 hold "xyz", and offset 5 was never written, so the fourth byte read is zero.
	oBuffer.Get(aData, 4, 2);
	EXPECT_EQ(0, std::memcmp("xyz\0", aData, 4));

	CBuffer oEmpty;
	oEmpty.Get(aData, 0, 0);  // an empty buffer allows empty copies
}

TEST(BufferTest, GlobalBlockRoundTrip)
{
	const CBuffer oBuffer("global\0data", 11);

	// The caller owns the returned block. Building a buffer from it copies the bytes and leaves
	// the block to be freed here.
	HGLOBAL hGlobal = oBuffer.ToGlobal();
	ASSERT_NE(nullptr, hGlobal);
	EXPECT_EQ(11u, ::GlobalSize(hGlobal));
	const CBuffer oBack(hGlobal);
	::GlobalFree(hGlobal);

	EXPECT_EQ(oBuffer, oBack);
}

TEST(BufferTest, TextConversions)
{
	// Single bytes are widened one per character; UTF-16 takes size / 2 characters.
	const CBuffer oAnsi("caf\xE9", 4);
	EXPECT_EQ(tstring(L"caf\xE9"), tstring(oAnsi.ToString(false)));

	const wchar_t aWide[] = { L'\x20AC', L'x' };
	const CBuffer oWide(aWide, sizeof(aWide));
	EXPECT_EQ(tstring(L"\x20AC" L"x"), tstring(oWide.ToString(true)));

	EXPECT_TRUE(CBuffer().ToString(true).Empty());
	EXPECT_TRUE(CBuffer().ToString(false).Empty());

	CBuffer oBuffer;
	// The first flag selects UTF-16, the second adds a terminator. The euro sign has no
	// single-byte form here and becomes '?', giving 2 bytes, or 3 with the terminator.
	oBuffer.FromString(CString(L"a\x20AC"), false, false);
	EXPECT_EQ(CBuffer("a?", 2), oBuffer);

	oBuffer.FromString(CString(L"a\x20AC"), false, true);
	EXPECT_EQ(CBuffer("a?\0", 3), oBuffer);

	oBuffer.FromString(CString(L"a\x20AC"), true, true);
	const wchar_t aExpected[] = { L'a', L'\x20AC', L'\0' };
	EXPECT_EQ(CBuffer(aExpected, sizeof(aExpected)), oBuffer);
	EXPECT_EQ(tstring(L"a\x20AC"), tstring(oBuffer.ToString(true)));

	oBuffer.FromString(CString(), true, false);
	EXPECT_EQ(0u, oBuffer.Size());
}

TEST(BufferTest, StreamsAsACountFollowedByTheBytes)
{
	CBuffer    oStore;
	CMemStream oOut(oStore);
	oOut.Create();
	oOut << CBuffer("hello", 5) << CBuffer();
	oOut.Close();

	// Each buffer starts with a 4-byte count, low byte first. "hello" takes 4 + 5 bytes and the
	// empty buffer just its count, 13 in all.
	ASSERT_EQ(4u + 5u + 4u, oStore.Size());
	EXPECT_EQ(0, std::memcmp("\x05\0\0\0hello\0\0\0\0", oStore.Buffer(), 13));

	CMemStream oIn(oStore);
	oIn.Open();
	// Both targets start with other sizes and contents, to show that reading replaces them.
	CBuffer oFirst(3), oSecond("junk", 4);
	oIn >> oFirst >> oSecond;
	EXPECT_EQ(CBuffer("hello", 5), oFirst);
	EXPECT_EQ(CBuffer(), oSecond);
	EXPECT_TRUE(oIn.IsEOF());
}

TEST(BufferTest, ATruncatedStreamRaisesInsteadOfReadingGarbage)
{
	// The count promises 100 bytes but only 3 follow.
	CBuffer    oStore("\x64\0\0\0abc", 7);
	CMemStream oIn(oStore);
	oIn.Open();

	CBuffer oRead;
	EXPECT_THROW(oIn >> oRead, CMemStreamException);
}
