/*
 * Exercises CFile on real files in a scratch folder: opening, reading, writing, seeking,
 * whole-file helpers, text files with byte-order marks, and the static file-system functions.
 * Stream operations report failure by throwing CFileException, whose text the tests collect
 * through MessageOf and compare in full. The static copy, move, delete and folder functions return
 * false instead and leave the reason in GetLastError, which has to be read before another system
 * call replaces it. Files are mostly prepared and inspected with the helpers WriteBytes and
 * ReadBytes, so CFile's results are not judged by CFile alone.
 */
#include <Tarvix/File.hpp>

#include <Core/StringUtils.hpp>
#include <Tarvix/FileException.hpp>
#include <Tarvix/StrCvt.hpp>
#include "StreamTestUtils.hpp"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

using StreamTesting::Bytes;

namespace
{

class FileTest : public StreamTesting::ScratchTest
{
protected:
	void TearDown() override
	{
		// Read-only files left behind would keep the scratch folder from being cleaned up.
		for (const tstring& strPath : m_vReadOnly)
			::SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
	}

	// Creates a one-byte file and marks it read-only. The attribute comes after the write, because
	// a read-only file cannot be opened for writing, and the path is recorded so that TearDown can
	// lift the attribute again.
	tstring ReadOnlyFile(const tchar* pszName)
	{
		const tstring strPath = PathOf(pszName);
		WriteBytes(strPath, Bytes{ 'x' });
		EXPECT_TRUE(::SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_READONLY));
		m_vReadOnly.push_back(strPath);
		return strPath;
	}

	std::vector<tstring> m_vReadOnly;
};

// Runs the call and returns the text of the CFileException it throws. A call that does not throw
// yields a text that no test expects, so a missing exception shows up as a failed comparison.
// Exceptions of other types are not caught here and fail the test by themselves.
template<typename Fn>
tstring MessageOf(Fn fnCall)
{
	try
	{
		fnCall();
	}
	catch (const CFileException& e)
	{
		return e.Message();
	}
	return L"(no exception)";
}

} // namespace

// ---- Opening and creating: failures carry the path and the system's reason ----

TEST_F(FileTest, OpeningAMissingFileSaysItDoesNotExist)
{
	const tstring strPath = PathOf(L"missing.txt");
	CFile oFile;

	EXPECT_EQ(L"Failed to open file:\n\n" + strPath + L"\n\nThe file does not exist",
			  MessageOf([&] { oFile.Open(strPath.c_str(), GENERIC_READ); }));
	EXPECT_FALSE(oFile.IsOpen());

	// The same object can still open a file that is there.
	WriteBytes(strPath, Bytes{ 'a' });
	// The path and the object are the same as in the failed attempt, so this also shows that the
	// failure left no state behind that blocks a new Open.
	oFile.Open(strPath.c_str(), GENERIC_READ);
	EXPECT_TRUE(oFile.IsOpen());
}

TEST_F(FileTest, OpeningAFileInAMissingFolderSaysTheFileDoesNotExist)
{
	const tstring strPath = PathOf(L"no-such-folder\\file.txt");
	CFile oFile;

	// Open gives the same text for a missing folder as for a missing file. Create on such a path
	// reports the system's reason instead.
	EXPECT_EQ(L"Failed to open file:\n\n" + strPath + L"\n\nThe file does not exist",
			  MessageOf([&] { oFile.Open(strPath.c_str(), GENERIC_READ); }));
}

TEST_F(FileTest, ReadOnlyFileOpensForReadingButNotForWriting)
{
	const tstring strPath = ReadOnlyFile(L"readonly.txt");
	const tstring strExpected = L"Failed to open file:\n\n" + strPath + L"\n\nThe file is read-only";

	CFile oFile;
	EXPECT_EQ(strExpected, MessageOf([&] { oFile.Open(strPath.c_str(), GENERIC_WRITE); }));
	EXPECT_EQ(strExpected, MessageOf([&] { oFile.Open(strPath.c_str(), GENERIC_READ | GENERIC_WRITE); }));
	// Create on a read-only file gives the message of a failed open, not "Failed to create file",
	// so all three attempts share one expected text.
	EXPECT_EQ(strExpected, MessageOf([&] { oFile.Create(strPath.c_str()); }));

	// Reading is still allowed, and the object is usable after three failures in a row.
	oFile.Open(strPath.c_str(), GENERIC_READ);
	char c = 0;
	oFile.Read(&c, 1);
	EXPECT_EQ('x', c);
}

TEST_F(FileTest, CreatingAFileInAMissingFolderGivesTheSystemReason)
{
	const tstring strPath = PathOf(L"no-such-folder\\file.txt");
	CFile oFile;

	EXPECT_EQ(L"Failed to create file:\n\n" + strPath + L"\n\nPath not found.",
			  MessageOf([&] { oFile.Create(strPath.c_str()); }));
	EXPECT_FALSE(oFile.IsOpen());
}

TEST_F(FileTest, OpeningALockedFileGivesTheSystemReason)
{
	// The file is opened without sharing, so a second open fails although the file is there.
	const tstring strPath = PathOf(L"locked.txt");
	// oFirst stays open until the end of the test; its handle is what locks the file for oSecond.
	CFile oFirst;
	oFirst.Create(strPath.c_str());

	CFile oSecond;
	EXPECT_EQ(L"Failed to open file:\n\n" + strPath + L"\n\nSharing violation.",
			  MessageOf([&] { oSecond.Open(strPath.c_str(), GENERIC_READ); }));
}

// ---- Reading, writing, seeking ----

TEST_F(FileTest, WrittenBytesReadBackWithSizeSeekAndEndOfFile)
{
	const tstring strPath = PathOf(L"data.bin");
	const char    aData[] = "0123456789";

	CFile oFile;
	oFile.Create(strPath.c_str());
	// Create without further arguments opens for writing only. Mode() returns the access flags
	// while the file is open and 0 once it is closed.
	EXPECT_EQ(static_cast<DWORD>(GENERIC_WRITE), oFile.Mode());
	oFile.Write(aData, 10);
	EXPECT_EQ(10, oFile.Size());
	// Moving by 0 from the current position changes nothing and returns that position, here 10
	// after ten written bytes.
	EXPECT_EQ(10, oFile.Seek(0, FILE_CURRENT));  // Size() keeps the position
	oFile.Close();
	EXPECT_EQ(0u, oFile.Mode());

	oFile.Open(strPath.c_str(), GENERIC_READ);
	EXPECT_FALSE(oFile.IsEOF());

	char aRead[4] = { 0 };
	// Position 6 plus 4 bytes read gives 10, the file's size. IsEOF() is therefore true as soon as
	// the last byte is consumed, without a further read that fails.
	EXPECT_EQ(6, oFile.Seek(6, FILE_BEGIN));
	oFile.Read(aRead, 4);
	EXPECT_EQ(std::string("6789"), std::string(aRead, 4));
	EXPECT_TRUE(oFile.IsEOF());

	// From the end, 10 - 3 = 7; from there, 7 - 2 = 5. Leaving the end also clears the end-of-file
	// state.
	EXPECT_EQ(7, oFile.Seek(-3, FILE_END));
	EXPECT_EQ(5, oFile.Seek(-2, FILE_CURRENT));
	EXPECT_FALSE(oFile.IsEOF());

	// A read past the end is short, not an error.
	char aTail[8] = { 'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z' };
	// Eight bytes are asked for at position 5 of 10, so five arrive and the last three keep their
	// 'z'. Read gives the caller no count here; the untouched filler shows where the data stopped.
	oFile.Read(aTail, sizeof(aTail));
	EXPECT_EQ(std::string("56789zzz"), std::string(aTail, 8));
	EXPECT_TRUE(oFile.IsEOF());
}

// Read, Write and Seek on a closed file each throw with the text for an invalid handle. The
// messages still contain the path, so CFile must keep it after Close().
TEST_F(FileTest, AClosedFileRaisesWithTheSystemReason)
{
	const tstring strPath = PathOf(L"closed.bin");
	WriteBytes(strPath, Bytes{ 1 });

	CFile oFile;
	oFile.Open(strPath.c_str(), GENERIC_READ);
	oFile.Close();

	const tstring strReason = static_cast<const tchar*>(CStrCvt::FormatError(ERROR_INVALID_HANDLE));
	char c = 0;

	// Must exist before the three calls, since it counts the assertion reports they cause.
	StreamTesting::AssertCounter oAsserts;
	EXPECT_EQ(L"An error occured reading from:\n\n" + strPath + L"\n\n" + strReason,
			  MessageOf([&] { oFile.Read(&c, 1); }));
	EXPECT_EQ(L"An error occured writing to:\n\n" + strPath + L"\n\n" + strReason,
			  MessageOf([&] { oFile.Write(&c, 1); }));
	EXPECT_EQ(L"An error occured seeking in:\n\n" + strPath + L"\n\n" + strReason,
			  MessageOf([&] { oFile.Seek(0, FILE_BEGIN); }));
#ifdef _DEBUG
	// Only debug builds are checked for assertion reports. The test asks for at least three over
	// the three calls, so extra reports do not fail it.
	EXPECT_LE(3, oAsserts.Reports());
#endif
	// An empty reason would make the three comparisons above prove little, so it is ruled out
	// here.
	EXPECT_FALSE(strReason.empty());
}

// With size 0 the starting position is already the end, so IsEOF() has to be true before anything
// has been read. A loop that tests IsEOF() first never enters its body for such a file.
TEST_F(FileTest, EmptyFileIsAtItsEndRightAfterOpening)
{
	const tstring strPath = PathOf(L"empty.txt");
	WriteBytes(strPath, Bytes());

	CFile oFile;
	oFile.Open(strPath.c_str(), GENERIC_READ);
	EXPECT_TRUE(oFile.IsEOF());
	EXPECT_EQ(0, oFile.Size());
}

TEST_F(FileTest, SeekingBeforeTheStartGivesTheSystemReason)
{
	const tstring strPath = PathOf(L"seek.bin");
	WriteBytes(strPath, Bytes{ 1, 2, 3 });

	CFile oFile;
	oFile.Open(strPath.c_str(), GENERIC_READ);

	// The target would be position -1. The system refuses it, and the exception carries the
	// system's text for a negative seek.
	EXPECT_EQ(L"An error occured seeking in:\n\n" + strPath + L"\n\n" +
				  static_cast<const tchar*>(CStrCvt::FormatError(ERROR_NEGATIVE_SEEK)),
			  MessageOf([&] { oFile.Seek(-1, FILE_BEGIN); }));
	EXPECT_FALSE(CStrCvt::FormatError(ERROR_NEGATIVE_SEEK).Empty());

	// The stream is still usable afterwards.
	EXPECT_EQ(1, oFile.Seek(1, FILE_BEGIN));
}

// SetEOF() works at the current position, so the Seek has to come first: at position 2 of 5 bytes,
// the bytes 1 and 2 stay and the other three are cut off.
TEST_F(FileTest, SetEOFCutsTheFileAtThePosition)
{
	const tstring strPath = PathOf(L"cut.bin");
	WriteBytes(strPath, Bytes{ 1, 2, 3, 4, 5 });

	CFile oFile;
	oFile.Open(strPath.c_str(), GENERIC_READ | GENERIC_WRITE);
	oFile.Seek(2, FILE_BEGIN);
	oFile.SetEOF();
	EXPECT_EQ(2, oFile.Size());
	// Closed before the file is read back, because CFile opens files without sharing and another
	// open would be refused.
	oFile.Close();

	EXPECT_EQ((Bytes{ 1, 2 }), ReadBytes(strPath));
}

TEST_F(FileTest, CreateReplacesAnExistingFile)
{
	const tstring strPath = PathOf(L"replace.bin");
	// The old content is much longer than the new three bytes, so anything left over from it would
	// show in the comparison.
	WriteBytes(strPath, Bytes(100, 'a'));

	// The zero in the middle shows that the length comes from the vector and not from a
	// terminator.
	CFile::WriteFile(strPath.c_str(), Bytes{ 'b', 0, 'c' });
	EXPECT_EQ((Bytes{ 'b', 0, 'c' }), ReadBytes(strPath));

	Bytes vRead;
	// The return value is the number of bytes read, and the vector holds just these bytes.
	EXPECT_EQ(3u, CFile::ReadFile(strPath.c_str(), vRead));
	EXPECT_EQ((Bytes{ 'b', 0, 'c' }), vRead);
}

TEST_F(FileTest, ReadFileOfAMissingFileRaises)
{
	const tstring strPath = PathOf(L"missing.bin");
	Bytes vRead{ 1 };

	// ReadFile opens the file itself and lets the exception from that step through, so the text is
	// the same as for Open.
	EXPECT_EQ(L"Failed to open file:\n\n" + strPath + L"\n\nThe file does not exist",
			  MessageOf([&] { CFile::ReadFile(strPath.c_str(), vRead); }));
}

// ---- Text files and byte-order marks ----

struct TextCase
{
	// Becomes the last part of the test's name. GoogleTest accepts only letters, digits and
	// underscores there, and each name has to be unique within the suite.
	const char* m_pszName;
	// The file's raw content, mark included.
	Bytes       m_vBytes;
	tstring     m_strText;
	// The flag the reader must return: true only for content that starts with 0xFF 0xFE.
	bool        m_bUnicode;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter. Without it,
// a failure would show the structure as raw bytes.
void PrintTo(const TextCase& oCase, std::ostream* pStream)
{
	*pStream << oCase.m_pszName;
}

class TextFileTest : public StreamTesting::ScratchTest, public ::testing::WithParamInterface<TextCase>
{
};

// Runs each row through the three overloads of ReadTextFile: into a tstring, as a return value,
// and into a CString. The overloads that fill a string also return its length in characters.
TEST_P(TextFileTest, ReadsTheTextAfterTheMark)
{
	const TextCase& oCase   = GetParam();
	const tstring   strPath = PathOf(L"text.txt");
	WriteBytes(strPath, oCase.m_vBytes);

	tstring strText = L"previous";
	// The outputs start with wrong values, an old text and the opposite flag, so an overload that
	// leaves either one unset fails. The flag is turned round again before each further call.
	bool    bUnicode = !oCase.m_bUnicode;
	EXPECT_EQ(oCase.m_strText.length(), CFile::ReadTextFile(strPath.c_str(), strText, bUnicode));
	EXPECT_EQ(oCase.m_strText, strText);
	EXPECT_EQ(oCase.m_bUnicode, bUnicode);

	bUnicode = !oCase.m_bUnicode;
	EXPECT_EQ(oCase.m_strText, CFile::ReadTextFile(strPath.c_str(), bUnicode));
	EXPECT_EQ(oCase.m_bUnicode, bUnicode);

	CString str(L"previous");
	bUnicode = !oCase.m_bUnicode;
	EXPECT_EQ(oCase.m_strText.length(), CFile::ReadTextFile(strPath.c_str(), str, bUnicode));
	EXPECT_EQ(oCase.m_strText, tstring(static_cast<const tchar*>(str)));
	EXPECT_EQ(oCase.m_bUnicode, bUnicode);
}

// UTF-16 is read low byte first, so 0xAC, 0x20 becomes 0x20AC. In the odd-length row, three bytes
// follow the mark: two make 'a' and the third is dropped. Content without a complete known mark,
// including half a UTF-8 mark and the reversed UTF-16 mark, is widened byte by byte from its first
// byte, so those mark bytes appear in the text.
INSTANTIATE_TEST_SUITE_P(Marks, TextFileTest, ::testing::Values(
	TextCase{ "Utf16", { 0xFF, 0xFE, 'a', 0, 0xAC, 0x20, '\r', 0, '\n', 0 }, L"a\x20AC\r\n", true },
	TextCase{ "Utf16FourChars", { 0xFF, 0xFE, 'W', 0, 'x', 0, 'y', 0, 'z', 0 }, L"Wxyz", true },
	TextCase{ "Utf16OddTrailingByteDropped", { 0xFF, 0xFE, 'a', 0, 'b' }, L"a", true },
	TextCase{ "Utf16MarkOnly", { 0xFF, 0xFE }, L"", true },
	// The bytes after a UTF-8 mark are widened one by one, not decoded.
	TextCase{ "Utf8Marked", { 0xEF, 0xBB, 0xBF, 'c', 'a', 'f', 0xC3, 0xA9 }, L"caf\xC3\xA9", false },
	TextCase{ "Utf8MarkOnly", { 0xEF, 0xBB, 0xBF }, L"", false },
	TextCase{ "SingleByte", { 'l', 'i', 'n', 'e', '\r', '\n', 0xE9, 'x' }, L"line\r\n\xE9x", false },
	TextCase{ "NoFinalLineEnd", { 'a', '\r', '\n', 'b' }, L"a\r\nb", false },
	TextCase{ "Empty", {}, L"", false },
	TextCase{ "OneByte", { 'q' }, L"q", false },
	TextCase{ "LoneFF", { 0xFF }, L"\xFF", false },
	TextCase{ "HalfUtf8Mark", { 0xEF, 0xBB }, L"\xEF\xBB", false },
	TextCase{ "ReversedUtf16Mark", { 0xFE, 0xFF, 'a' }, L"\xFE\xFF" L"a", false }),
	[](const ::testing::TestParamInfo<TextCase>& oInfo) { return std::string(oInfo.param.m_pszName); });

// Without the Unicode flag each character becomes one byte: 0xE9 is kept, while 0x20AC has no
// single-byte form here and becomes '?'. The 50 old bytes must disappear, and an empty text leaves
// an empty file.
TEST_F(FileTest, WriteTextFileAsSingleBytesHasNoMarkAndReplacesWideCharacters)
{
	const tstring strPath = PathOf(L"ansi.txt");
	WriteBytes(strPath, Bytes(50, 'z'));

	CFile::WriteTextFile(strPath.c_str(), CString(L"a\xE9\x20AC\r\nb"), false);
	EXPECT_EQ((Bytes{ 'a', 0xE9, '?', '\r', '\n', 'b' }), ReadBytes(strPath));

	CFile::WriteTextFile(strPath.c_str(), tstring(), false);
	EXPECT_EQ(Bytes(), ReadBytes(strPath));
}

// With the flag set, the file starts with 0xFF 0xFE and each character follows low byte first:
// four characters give 2 + 8 = 10 bytes. An empty text still gets the mark, so the file is 2 bytes
// long and reads back as Unicode.
TEST_F(FileTest, WriteTextFileAsUnicodeStartsWithTheMarkAndReadsBack)
{
	const tstring strPath = PathOf(L"unicode.txt");
	const tstring strText = L"x\x20AC\r\n";

	CFile::WriteTextFile(strPath.c_str(), strText, true);
	EXPECT_EQ((Bytes{ 0xFF, 0xFE, 'x', 0, 0xAC, 0x20, '\r', 0, '\n', 0 }), ReadBytes(strPath));

	tstring strRead;
	bool    bUnicode = false;
	CFile::ReadTextFile(strPath.c_str(), strRead, bUnicode);
	EXPECT_EQ(strText, strRead);
	EXPECT_TRUE(bUnicode);

	CFile::WriteTextFile(strPath.c_str(), CString(), true);
	EXPECT_EQ((Bytes{ 0xFF, 0xFE }), ReadBytes(strPath));
}

TEST_F(FileTest, WriteTextFileIntoAMissingFolderRaisesTheCreateMessage)
{
	const tstring strPath = PathOf(L"nowhere\\out.txt");

	// The text helper creates the file through the same path as Create, so the exception and its
	// wording are those of a failed Create.
	EXPECT_EQ(L"Failed to create file:\n\n" + strPath + L"\n\nPath not found.",
			  MessageOf([&] { CFile::WriteTextFile(strPath.c_str(), tstring(L"x"), false); }));
}

// ---- File-system functions ----

TEST_F(FileTest, CopyRefusesAnExistingTargetUnlessOverwriting)
{
	const tstring strSrc = PathOf(L"src.txt");
	const tstring strDst = PathOf(L"dst.txt");
	WriteBytes(strSrc, Bytes{ 's' });
	WriteBytes(strDst, Bytes{ 'd', 'd' });

	EXPECT_FALSE(CFile::Copy(strSrc.c_str(), strDst.c_str(), false));
	// Read directly after the refused copy, before ReadBytes makes system calls that could replace
	// the error.
	EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), ::GetLastError());
	EXPECT_EQ((Bytes{ 'd', 'd' }), ReadBytes(strDst));

	EXPECT_TRUE(CFile::Copy(strSrc.c_str(), strDst.c_str(), true));
	EXPECT_EQ((Bytes{ 's' }), ReadBytes(strDst));

	// Overwriting is allowed here, so the only thing that can fail is the missing source.
	EXPECT_FALSE(CFile::Copy(PathOf(L"none.txt").c_str(), strDst.c_str(), true));
	EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
}

TEST_F(FileTest, MoveAndDeleteChangeTheFolderAndReportFailures)
{
	const tstring strSrc = PathOf(L"a.txt");
	const tstring strDst = PathOf(L"b.txt");
	WriteBytes(strSrc, Bytes{ 1, 2, 3 });

	EXPECT_TRUE(CFile::Move(strSrc.c_str(), strDst.c_str()));
	EXPECT_FALSE(CPath(strSrc.c_str()).Exists());
	EXPECT_EQ(3u, CFile::Size(strDst.c_str()));

	struct _stat oInfo;
	EXPECT_TRUE(CFile::QueryInfo(strDst.c_str(), oInfo));
	EXPECT_EQ(3, oInfo.st_size);
	// QueryInfo tells a missing file from an empty one by its result. The static Size() returns 0
	// for both, so 0 alone does not mean that the file exists.
	EXPECT_FALSE(CFile::QueryInfo(strSrc.c_str(), oInfo));
	EXPECT_EQ(0u, CFile::Size(strSrc.c_str()));

	// The source is gone after the first move, which is the reason reported, although the target
	// exists as well.
	EXPECT_FALSE(CFile::Move(strSrc.c_str(), strDst.c_str()));
	EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());

	EXPECT_TRUE(CFile::Delete(strDst.c_str()));
	EXPECT_FALSE(CPath(strDst.c_str()).Exists());
	EXPECT_FALSE(CFile::Delete(strDst.c_str()));
	EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
}

TEST_F(FileTest, CreateFolderMakesMissingParentsOnlyWhenAsked)
{
	const tstring strDeep = PathOf(L"one\\two\\three");

	// Two parents are missing, so the plain form fails, and it must not leave a partly made chain
	// behind.
	EXPECT_FALSE(CFile::CreateFolder(strDeep.c_str(), false));
	EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), ::GetLastError());
	EXPECT_FALSE(CPath(PathOf(L"one").c_str()).Exists());

	EXPECT_TRUE(CFile::CreateFolder(strDeep.c_str(), true));
	EXPECT_TRUE(CPath(strDeep.c_str()).IsFolder());

	// An existing folder is a failure with the system's reason.
	EXPECT_FALSE(CFile::CreateFolder(strDeep.c_str(), true));
	EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), ::GetLastError());

	// Only empty folders can be deleted.
	EXPECT_FALSE(CFile::DeleteFolder(PathOf(L"one\\two").c_str()));
	// The innermost folder has to go first: "two" can only be deleted once "three" is no longer in
	// it.
	EXPECT_TRUE(CFile::DeleteFolder(strDeep.c_str()));
	EXPECT_TRUE(CFile::DeleteFolder(PathOf(L"one\\two").c_str()));
	EXPECT_FALSE(CPath(PathOf(L"one\\two").c_str()).Exists());
}

TEST_F(FileTest, CreateFolderOnADriveThatIsNotThereFails)
{
	// Walking up ends at the root, which cannot be created.
	wchar_t szDrive[] = L"?:\\";
	const DWORD nDrives = ::GetLogicalDrives();
	// Looks for an unused drive letter. Bit 0 of the mask stands for A, so Q is bit 16; a clear
	// bit means that no such drive exists.
	for (wchar_t c = L'Q'; c <= L'Y'; ++c)
	{
		if ((nDrives & (1u << (c - L'A'))) == 0)
		{
			szDrive[0] = c;
			break;
		}
	}
	// If every letter tried is in use, the placeholder remains and the test stops here with a
	// failure.
	ASSERT_NE(L'?', szDrive[0]);

	const tstring strPath = tstring(szDrive) + L"a\\b";
	// Parents may be created, yet the call must end with false rather than keep climbing once it
	// reaches the root.
	EXPECT_FALSE(CFile::CreateFolder(strPath.c_str(), true));
}

TEST_F(FileTest, CreateShortcutWritesALinkThatResolvesToTheTarget)
{
	// Shell links are COM objects, so COM has to be initialised on this thread before
	// CreateShortcut and before the link is read back. The call at the end of the test balances
	// it.
	ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));

	const tstring strTarget = PathOf(L"target.exe");
	const tstring strLink   = PathOf(L"Target.lnk");
	WriteBytes(strTarget, Bytes{ 'M', 'Z' });

	ASSERT_TRUE(CFile::CreateShortcut(strLink.c_str(), strTarget.c_str(), L"The target"));
	EXPECT_TRUE(CPath(strLink.c_str()).Exists());

	{
		// The link is read back through the shell's own interfaces, so the check does not depend
		// on the code that wrote it.
		IShellLinkW* pLink = nullptr;
		ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
												 IID_IShellLinkW, reinterpret_cast<void**>(&pLink))));
		IPersistFile* pFile = nullptr;
		EXPECT_TRUE(SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))));

		if (pFile != nullptr)
		{
			EXPECT_TRUE(SUCCEEDED(pFile->Load(strLink.c_str(), STGM_READ)));

			wchar_t szPath[MAX_PATH] = { 0 };
			// The raw form returns the path as stored in the link. The comparison ignores case,
			// because Windows paths do not depend on it.
			EXPECT_TRUE(SUCCEEDED(pLink->GetPath(szPath, MAX_PATH, nullptr, SLGP_RAWPATH)));
			EXPECT_EQ(0, ::_wcsicmp(strTarget.c_str(), szPath)) << szPath;

			wchar_t szDir[MAX_PATH] = { 0 };
			EXPECT_TRUE(SUCCEEDED(pLink->GetWorkingDirectory(szDir, MAX_PATH)));
			// No working directory was passed to CreateShortcut; it has to set the target's folder
			// by itself.
			EXPECT_EQ(0, ::_wcsicmp(m_strDir.c_str(), szDir)) << szDir;

			wchar_t szDesc[MAX_PATH] = { 0 };
			EXPECT_TRUE(SUCCEEDED(pLink->GetDescription(szDesc, MAX_PATH)));
			EXPECT_EQ(tstring(L"The target"), tstring(szDesc));

			pFile->Release();
		}
		// Both interfaces are released inside this block, before COM is shut down for the thread.
		pLink->Release();
	}

	// Saving over an existing link replaces it; an unreachable link path fails with a reason.
	EXPECT_TRUE(CFile::CreateShortcut(strLink.c_str(), strTarget.c_str(), L""));
	::SetLastError(0);
	// The error was reset to 0 just before, so a nonzero value must come from this call and not
	// from an earlier one.
	EXPECT_FALSE(CFile::CreateShortcut(PathOf(L"nowhere\\x.lnk").c_str(), strTarget.c_str(), L""));
	EXPECT_NE(0u, ::GetLastError());

	::CoUninitialize();
}
