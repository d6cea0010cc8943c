/*
 * Tests reading version resources, both through an opened VerInfoReader and through its static
 * one-call lookups. A system DLL serves as the good case; a text file and a missing file serve as
 * the failures. The two ways differ on failure: Open throws a Win32Exception with the system's
 * code, while the static calls answer false or empty text.
 */
#include <Tarvix/VerInfoReader.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <Core/StringUtils.hpp>
#include <gtest/gtest.h>

namespace
{

// A system library that carries a version resource.
tstring Kernel32()
{
	return tstring(CPath(CPath::SystemDir(), L"kernel32.dll").c_str());
}

} // namespace

TEST(VerInfoReaderTests, ReadsTheFixedBlockAndTheStringsOfASystemLibrary)
{
	const tstring strPath = Kernel32();
	ASSERT_TRUE(Tarvix::VerInfoReader::HasVersionInfo(strPath));

	Tarvix::VerInfoReader oReader;
	oReader.Open(strPath);
	EXPECT_TRUE(oReader.IsOpen());
	EXPECT_EQ(strPath, oReader.Path());

	const VS_FIXEDFILEINFO oInfo = oReader.FixedInfo();
	// This signature marks a valid VS_FIXEDFILEINFO, so it shows that the block was really found
	// and not just zero-filled.
	EXPECT_EQ(0xFEEF04BDu, oInfo.dwSignature);
	EXPECT_NE(0u, oInfo.dwFileVersionMS);

	const std::vector<Tarvix::VerInfoReader::Translation> vTranslations = oReader.Translations();
	ASSERT_FALSE(vTranslations.empty());

	// The file version text agrees with the fixed block, through either form of the lookup.
	const tstring strVersion = Core::Fmt(L"%u.%u.%u.%u", HIWORD(oInfo.dwFileVersionMS),
		LOWORD(oInfo.dwFileVersionMS), HIWORD(oInfo.dwFileVersionLS), LOWORD(oInfo.dwFileVersionLS));
	// Each 32-bit half holds two parts of the version: a high half of 0x000A0000 gives "10.0". The
	// first lookup names no translation, the second uses the file's first one, and the third needs
	// no open reader.
	EXPECT_EQ(strVersion, oReader.StringValue(L"FileVersion"));
	EXPECT_EQ(strVersion, oReader.StringValue(vTranslations[0], L"FileVersion"));
	EXPECT_EQ(strVersion, Tarvix::VerInfoReader::StringValue(strPath, L"FileVersion"));

	// Case is ignored, as the resource may spell the name differently from the path.
	EXPECT_EQ(0, _wcsicmp(L"kernel32.dll", oReader.StringValue(L"OriginalFilename").c_str()));

	// Missing values, and a translation the file does not have, give empty text.
	EXPECT_EQ(L"", oReader.StringValue(L"No Such Value"));
	const Tarvix::VerInfoReader::Translation oOther = { 0x0407, 0x1234 };
	EXPECT_EQ(L"", oReader.StringValue(oOther, L"FileVersion"));

	oReader.Close();
	EXPECT_FALSE(oReader.IsOpen());

	// It may be opened again after closing.
	oReader.Open(strPath);
	EXPECT_EQ(strVersion, oReader.StringValue(L"FileVersion"));
}

TEST(VerInfoReaderTests, AFileWithoutVersionInformation)
{
	const tstring strPath(CPath(CPath::WindowsDir(), L"win.ini").c_str());
	// Makes sure that the failures below come from the lacking resource and not from a missing
	// file.
	ASSERT_TRUE(CPath(strPath).Exists());

	EXPECT_FALSE(Tarvix::VerInfoReader::HasVersionInfo(strPath));
	EXPECT_EQ(L"", Tarvix::VerInfoReader::StringValue(strPath, L"FileVersion"));

	Tarvix::VerInfoReader oReader;

	try
	{
		oReader.Open(strPath);
		FAIL() << "No exception";
	}
	catch (const Tarvix::Win32Exception& e)
	{
		// Which code the system gives is left open; it must only be non-zero and match the number
		// and text in the message.
		EXPECT_NE(0u, e.Code());
		EXPECT_EQ(Core::Fmt(L"Failed to open the file for reading [0x%08X - %s]", static_cast<unsigned>(e.Code()),
			CStrCvt::FormatError(e.Code()).c_str()), tstring(e.Message()));
	}

	// A failed Open must leave the reader closed.
	EXPECT_FALSE(oReader.IsOpen());
}

TEST(VerInfoReaderTests, AMissingFileRaisesWithItsSystemReason)
{
	// The euro sign checks that a path outside ASCII is accepted; the dot after it ends the hex
	// escape.
	const tstring strPath = L"C:\\no such file \x20AC.dll";

	EXPECT_FALSE(Tarvix::VerInfoReader::HasVersionInfo(strPath));
	EXPECT_EQ(L"", Tarvix::VerInfoReader::StringValue(strPath, L"FileVersion"));

	Tarvix::VerInfoReader oReader;

	try
	{
		oReader.Open(strPath);
		FAIL() << "No exception";
	}
	catch (const Tarvix::Win32Exception& e)
	{
		EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), e.Code());
		EXPECT_EQ(L"Failed to open the file for reading [0x00000002 - "
			+ tstring(CStrCvt::FormatError(ERROR_FILE_NOT_FOUND).c_str()) + L"]", tstring(e.Message()));
	}
}
