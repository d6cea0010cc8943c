/*
 * Exercises the real system clipboard in two ways: through the static text functions, and through
 * CClipboard used as a stream for one format. Written data reaches the clipboard when the stream
 * is closed or destroyed. Several tests then open the clipboard directly to prove that it was
 * released, also after a failed open. The format name tests at the end touch no clipboard contents
 * and so do without the fixture.
 */
#include <Tarvix/Clipboard.hpp>

#include <Tarvix/MemStreamException.hpp>
#include "StreamTestUtils.hpp"

#include <gtest/gtest.h>
#include <Core/Debug.hpp>
#include <cstring>
#include <string>
#include <thread>

namespace
{

// The clipboard is shared by every process on the display: each test holds the lock and owns a
// message-only window for the calls that need an owner.
class ClipboardTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_hWnd = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
								   ::GetModuleHandleW(nullptr), nullptr);
		ASSERT_NE(nullptr, m_hWnd);
	}

	void TearDown() override
	{
		// TearDown also runs when the assertion in SetUp failed, and then there is no window to
		// destroy.
		if (m_hWnd != NULL)
			::DestroyWindow(m_hWnd);
	}

	// As a member, the lock is taken before SetUp and given up after TearDown, so it covers the
	// whole test.
	StreamTesting::ClipboardTestLock m_oLock;
	HWND                             m_hWnd = NULL;
};

// Turns an expected exception into its text so that it can be compared directly. A call that
// raises nothing yields "(no exception)", and other exception types pass through and fail the
// test.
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
	return L"(no exception)";
}

} // namespace

TEST_F(ClipboardTest, CopiedTextPastesBack)
{
	const tchar* pszText = L"SELECT 1;\r\n-- caf\xE9 \x20AC";

	ASSERT_TRUE(CClipboard::CopyText(m_hWnd, pszText));
	EXPECT_TRUE(CClipboard::IsFormatAvailable(CF_UNICODETEXT));
	EXPECT_FALSE(CClipboard::IsEmpty());

	CString strText(L"old");
	ASSERT_TRUE(CClipboard::PasteText(strText));
	EXPECT_EQ(tstring(pszText), tstring(strText));

	// An empty text is still text.
	ASSERT_TRUE(CClipboard::CopyText(m_hWnd, L""));
	ASSERT_TRUE(CClipboard::PasteText(strText));
	EXPECT_TRUE(strText.Empty());
}

TEST_F(ClipboardTest, BlocksOfTextPasteBackAsOneText)
{
	// The empty block must add nothing, and 70000 characters exceed what a 16-bit count could
	// hold.
	const std::vector<std::wstring> vBlocks = { L"a\tb\r\n", L"", std::wstring(70000, L'x'), L"\x20AC\r\n" };

	ASSERT_TRUE(CClipboard::CopyText(m_hWnd, vBlocks));

	CString strText;
	ASSERT_TRUE(CClipboard::PasteText(strText));
	EXPECT_EQ(L"a\tb\r\n" + std::wstring(70000, L'x') + L"\x20AC\r\n", tstring(strText));

	// No block at all is an empty text.
	ASSERT_TRUE(CClipboard::CopyText(m_hWnd, std::vector<std::wstring>()));
	ASSERT_TRUE(CClipboard::PasteText(strText));
	EXPECT_TRUE(strText.Empty());
}

TEST_F(ClipboardTest, PasteWithoutTextIsFalse)
{
	// Earlier contents could still be there, and EmptyClipboard works only while the clipboard is
	// open.
	ASSERT_TRUE(::OpenClipboard(m_hWnd));
	ASSERT_TRUE(::EmptyClipboard());
	::CloseClipboard();

	EXPECT_TRUE(CClipboard::IsEmpty());
	EXPECT_FALSE(CClipboard::IsFormatAvailable(CF_UNICODETEXT));

	CString strText(L"unchanged");
	EXPECT_FALSE(CClipboard::PasteText(strText));
	EXPECT_EQ(tstring(L"unchanged"), tstring(strText));
}

TEST_F(ClipboardTest, StreamWritesAndReadsAPrivateFormat)
{
	const UINT nFormat = CClipboard::RegisterFormat(L"Orvid.StreamTest");
	ASSERT_NE(0u, nFormat);
	EXPECT_FALSE(CClipboard::IsStdFormat(nFormat));
	EXPECT_EQ(tstring(L"Orvid.StreamTest"), tstring(CClipboard::FormatName(nFormat)));

	{
		CClipboard oClip;
		oClip.Open(GENERIC_WRITE, nFormat);
		EXPECT_EQ(nFormat, oClip.ClipFormat());
		oClip.Write("\x01\x02\x03", 3);
		// The same flag is passed to ReadLine below; writer and reader have to agree on it.
		oClip.WriteLine(CString(L"line"), false);
		oClip.Close();
		EXPECT_FALSE(oClip.IsOpen());
		EXPECT_EQ(0u, oClip.ClipFormat());
	}

	EXPECT_TRUE(CClipboard::IsFormatAvailable(nFormat));

	CClipboard oClip;
	oClip.Open(GENERIC_READ, nFormat);
	char aData[3] = { 0 };
	// Reads follow the order of the writes, since nothing in the data marks where the three bytes
	// end and the line begins.
	oClip.Read(aData, 3);
	EXPECT_EQ(0, std::memcmp("\x01\x02\x03", aData, 3));
	EXPECT_EQ(tstring(L"line"), tstring(oClip.ReadLine(false)));
	EXPECT_TRUE(oClip.IsEOF());
	// The data is used up, so asking for even one more byte raises.
	EXPECT_EQ(L"An error occured reading from a memory stream", MessageOf([&] { oClip.Read(aData, 1); }));
	oClip.Close();

	// The clipboard is free again for others.
	EXPECT_TRUE(::OpenClipboard(m_hWnd));
	::CloseClipboard();
}

TEST_F(ClipboardTest, OpeningAMissingFormatForReadingRaisesAndReleasesTheClipboard)
{
	ASSERT_TRUE(CClipboard::CopyText(m_hWnd, L"text only"));
	const UINT nFormat = CClipboard::RegisterFormat(L"Orvid.NotThere");

	CClipboard oClip;
	EXPECT_EQ(L"An error occured opening a memory stream", MessageOf([&] { oClip.Open(GENERIC_READ, nFormat); }));
	EXPECT_FALSE(oClip.IsOpen());

	// Succeeds only if the failed Open did not leave the clipboard open.
	EXPECT_TRUE(::OpenClipboard(m_hWnd));
	::CloseClipboard();
}

TEST_F(ClipboardTest, OpeningWhileAnotherThreadHoldsTheClipboardRaises)
{
	HANDLE hOpened  = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
	HANDLE hRelease = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
	ASSERT_NE(nullptr, hOpened);
	ASSERT_NE(nullptr, hRelease);

	// Written by the holder before it signals and read here after the join, so the two threads
	// never touch it at the same time.
	bool bHeld = false;
	std::thread oHolder([&] {
		bHeld = ::OpenClipboard(m_hWnd) != FALSE;
		::SetEvent(hOpened);
		::WaitForSingleObject(hRelease, 30000);
		// The clipboard has to be closed by the thread that opened it.
		if (bHeld)
			::CloseClipboard();
	});

	::WaitForSingleObject(hOpened, 30000);

	CClipboard oClip;
	// The messages are stored and checked later. A failing ASSERT at this point would destroy a
	// thread that is still joinable, which terminates the process.
	const tstring strRead  = MessageOf([&] { oClip.Open(GENERIC_READ, CF_UNICODETEXT); });
	const tstring strWrite = MessageOf([&] { oClip.Open(GENERIC_WRITE, CF_UNICODETEXT); });

	::SetEvent(hRelease);
	oHolder.join();
	::CloseHandle(hOpened);
	::CloseHandle(hRelease);

	// Without a held clipboard the two failures below would prove nothing.
	ASSERT_TRUE(bHeld);
	EXPECT_EQ(L"An error occured opening a memory stream", strRead);
	EXPECT_EQ(L"An error occured opening a memory stream", strWrite);
	EXPECT_FALSE(oClip.IsOpen());
}

TEST_F(ClipboardTest, DestructorHandsWrittenDataToTheClipboard)
{
	{
		CClipboard oClip;
		oClip.Open(GENERIC_WRITE, CF_UNICODETEXT);
		// 11 characters plus the terminator, which this text format requires.
		oClip.Write(L"from stream", 12 * sizeof(wchar_t));
	}

	CString strText;
	ASSERT_TRUE(CClipboard::PasteText(strText));
	EXPECT_EQ(tstring(L"from stream"), tstring(strText));
}

TEST(ClipboardFormatTest, StandardFormatNamesBothWays)
{
	const struct { UINT m_nFormat; const tchar* m_pszName; } aCases[] =
	{
		{ 1, L"CF_TEXT" },        { 2, L"CF_BITMAP" },      { 3, L"CF_METAFILEPICT" },
		{ 4, L"CF_SYLK" },        { 5, L"CF_DIF" },         { 6, L"CF_TIFF" },
		{ 7, L"CF_OEMTEXT" },     { 8, L"CF_DIB" },         { 9, L"CF_PALETTE" },
		{ 10, L"CF_PENDATA" },    { 11, L"CF_RIFF" },       { 12, L"CF_WAVE" },
		{ 13, L"CF_UNICODETEXT" },{ 14, L"CF_ENHMETAFILE" },{ 15, L"CF_HDROP" },
		{ 16, L"CF_LOCALE" },     { 17, L"CF_DIBV5" },
	};

	for (const auto& oCase : aCases)
	{
		EXPECT_EQ(tstring(oCase.m_pszName), tstring(CClipboard::FormatName(oCase.m_nFormat)));
		EXPECT_EQ(oCase.m_nFormat, CClipboard::FormatHandle(oCase.m_pszName));
		EXPECT_TRUE(CClipboard::IsStdFormat(oCase.m_nFormat));
	}

	// The lookup ignores case, and an unknown or empty name gives 0, which is no valid format.
	EXPECT_EQ(13u, CClipboard::FormatHandle(L"cf_unicodetext"));
	EXPECT_EQ(0u, CClipboard::FormatHandle(L"CF_NOSUCH"));
	EXPECT_EQ(0u, CClipboard::FormatHandle(L""));
	// Registered formats start at 0xC000, so these two values test both sides of the border.
	EXPECT_TRUE(CClipboard::IsStdFormat(0xBFFF));
	EXPECT_FALSE(CClipboard::IsStdFormat(0xC000));
}

#ifdef _DEBUG
namespace
{

std::string s_strReport;

// Keeps the text and, as with the C runtime's report hooks, returns true to mark the report as
// handled, so no assertion box stops the test run.
bool CaptureReport(int nType, char* pszMessage, int* pnReturnValue)
{
	s_strReport = pszMessage;
	*pnReturnValue = 0;
	return true;
}

} // namespace

TEST(ClipboardFormatTest, AStandardNumberOutsideTheTableIsUnknownAndAsserts)
{
	s_strReport.clear();
	const Core::ReportHook pfnOld = Core::SetReportHook(&CaptureReport);
	// 99 lies below 0xC000 and so counts as a standard number, but the names end at 17. The old
	// hook returns right after this call, before the checks.
	const CString strName = CClipboard::FormatName(99);
	Core::SetReportHook(pfnOld);

	EXPECT_EQ(tstring(L"CF_UNKNOWN"), tstring(strName));
	EXPECT_NE(std::string::npos, s_strReport.find("Assertion failed")) << s_strReport;
}
#endif
