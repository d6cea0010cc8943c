/*
 * Checks CPath against tables of inputs and expected texts, against the folders of the running
 * system, and against real files. Results pass through Text, so the comparisons are made on
 * characters and not on pointers. The file tests run on PathFileTest, which gives each test its
 * own folder below the directory named by ORVID_TEST_TMP_UNIX. A test gets its files from
 * MakeFile, and TearDown deletes the paths recorded there before it removes the folder. Without
 * that variable the file tests fail in SetUp, while the others still run.
 */
#include <Tarvix/Path.hpp>
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

tstring Text(const CString& str)
{
	return tstring(str.c_str());
}

// The test's scratch folder, as a Windows path.
tstring ScratchDir()
{
	const char* pszUnix = std::getenv("ORVID_TEST_TMP_UNIX");

	// An unset variable yields an empty path, which SetUp reports as a failure. The check has to
	// precede the loop, which reads through the pointer.
	if (pszUnix == nullptr)
		return tstring();

	// Z: is the drive under which Wine exposes the Unix root by default, so /tmp/t becomes
	// Z:\tmp\t.
	tstring str(L"Z:");

	// Each byte becomes one character. Going through unsigned char stops a byte such as 0xE9 from
	// being sign-extended to 0xFFE9 where char is signed.
	for (const char* psz = pszUnix; *psz != '\0'; ++psz)
		str += (*psz == '/') ? L'\\' : static_cast<tchar>(static_cast<unsigned char>(*psz));

	return str;
}

// A fresh sub-folder of the scratch folder, removed with its files at the end.
class PathFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const tstring strScratch = ScratchDir();
		ASSERT_FALSE(strScratch.empty()) << "ORVID_TEST_TMP_UNIX is not set";

		const char* pszTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
		// The running test's name is part of the folder name, so two tests of this fixture never
		// share files.
		m_strDir = strScratch + L"\\PathTests " + tstring(pszTest, pszTest + strlen(pszTest));
		// A folder left behind by an aborted run is accepted. GetLastError is read straight after
		// the failed call, before anything can overwrite it.
		ASSERT_TRUE(::CreateDirectoryW(m_strDir.c_str(), NULL) || (::GetLastError() == ERROR_ALREADY_EXISTS));
	}

	void TearDown() override
	{
		// DeleteFileW refuses read-only files, so the attributes are reset first. RemoveDirectoryW
		// needs an empty folder, which is why the files go before it.
		for (const tstring& strFile : m_vFiles)
		{
			::SetFileAttributesW(strFile.c_str(), FILE_ATTRIBUTE_NORMAL);
			::DeleteFileW(strFile.c_str());
		}

		::RemoveDirectoryW(m_strDir.c_str());
	}

	// Creates an empty file in the test's folder and returns its full path. It uses EXPECT_NE
	// because gtest's ASSERT macros cannot be used in a function that returns a value.
	tstring MakeFile(const tchar* pszName)
	{
		const tstring strPath = m_strDir + L"\\" + pszName;
		const HANDLE  hFile   = ::CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
			FILE_ATTRIBUTE_NORMAL, NULL);

		EXPECT_NE(INVALID_HANDLE_VALUE, hFile);
		// The file was opened without sharing, so the handle must be closed before the test
		// touches the file again.
		if (hFile != INVALID_HANDLE_VALUE)
			::CloseHandle(hFile);

		// Recorded even when creation failed; TearDown ignores the result of deleting it.
		m_vFiles.push_back(strPath);
		return strPath;
	}

	tstring              m_strDir;
	std::vector<tstring> m_vFiles;
};

} // namespace

TEST(PathTests, ConstructionDropsOneTrailingSeparatorExceptAtADriveRoot)
{
	struct Case
	{
		const tchar* m_pszText;
		const tchar* m_pszPath;
	};

	// Both kinds of slash count as separators. The drive root keeps its own because C: alone would
	// mean the current folder on that drive.
	const Case aCases[] =
	{
		{ L"C:\\",          L"C:\\"         },
		{ L"C:/",           L"C:/"          },
		{ L"C:\\Dir\\",     L"C:\\Dir"      },
		{ L"C:\\Dir/",      L"C:\\Dir"      },
		{ L"C:\\Dir\\\\",   L"C:\\Dir\\"    },	// only one is dropped
		{ L"C:\\Dir",       L"C:\\Dir"      },
		{ L"\\",            L"\\"           },	// a single character stays
		{ L"a\\",           L"a"            },
		{ L"",              L""             },
		{ L"\x3B1\x20AC\\", L"\x3B1\x20AC"  },
	};

	for (const Case& oCase : aCases)
	{
		// The same rule has to hold for construction from a raw pointer, a CString and a tstring,
		// and for the assignment below.
		EXPECT_EQ(oCase.m_pszPath, Text(CPath(oCase.m_pszText))) << oCase.m_pszText;
		EXPECT_EQ(oCase.m_pszPath, Text(CPath(CString(oCase.m_pszText)))) << oCase.m_pszText;
		EXPECT_EQ(oCase.m_pszPath, Text(CPath(tstring(oCase.m_pszText)))) << oCase.m_pszText;

		CPath oAssigned;
		oAssigned = oCase.m_pszText;
		EXPECT_EQ(oCase.m_pszPath, Text(oAssigned)) << oCase.m_pszText;
	}
}

TEST(PathTests, JoiningPutsExactlyOneSeparatorBetween)
{
	struct Case
	{
		const tchar* m_pszDir;
		const tchar* m_pszFile;
		const tchar* m_pszPath;
	};

	// A separator already present is reused in its own style, so C:\Dir and /file.txt give
	// C:\Dir/file.txt. An empty side adds no separator, a trailing one is dropped from the result,
	// and %ProgramFiles% is joined unexpanded.
	const Case aCases[] =
	{
		{ L"C:\\Dir",    L"file.txt",     L"C:\\Dir\\file.txt" },
		{ L"C:\\Dir\\",  L"file.txt",     L"C:\\Dir\\file.txt" },
		{ L"C:\\Dir",    L"\\file.txt",   L"C:\\Dir\\file.txt" },
		{ L"C:\\Dir",    L"/file.txt",    L"C:\\Dir/file.txt"  },
		{ L"C:\\",       L"file.txt",     L"C:\\file.txt"      },
		{ L"C:\\",       L"\\file.txt",   L"C:\\file.txt"      },
		{ L"C:\\Dir",    L"Sub\\",        L"C:\\Dir\\Sub"      },
		{ L"",           L"file.txt",     L"file.txt"          },
		{ L"C:\\Dir",    L"",             L"C:\\Dir"           },
		{ L"%ProgramFiles%", L"Orvid",    L"%ProgramFiles%\\Orvid" },
	};

	for (const Case& oCase : aCases)
	{
		EXPECT_EQ(oCase.m_pszPath, Text(CPath(oCase.m_pszDir, oCase.m_pszFile)))
			<< oCase.m_pszDir << L" + " << oCase.m_pszFile;

		// The in-place join must agree with the two-argument constructor on the same rows.
		CPath oPath(oCase.m_pszDir);
		oPath /= oCase.m_pszFile;
		EXPECT_EQ(oCase.m_pszPath, Text(oPath)) << oCase.m_pszDir << L" /= " << oCase.m_pszFile;
	}

	EXPECT_EQ(L"C:\\a\\b", Text(CPath(L"C:\\a") / L"b"));
}

TEST(PathTests, SplitsIntoItsParts)
{
	struct Case
	{
		const tchar* m_pszPath;
		const tchar* m_pszDrive;
		const tchar* m_pszRoot;
		const tchar* m_pszDirectory;
		const tchar* m_pszFileName;
		const tchar* m_pszFileTitle;
		const tchar* m_pszFileExt;
	};

	// The extension starts at the last dot of the file name, so file.tar.gz splits into file.tar
	// and .gz, .profile is all extension, and the dot in Dir.d does not count. Root adds a
	// backslash to a bare D: and takes server and share together for a network path, whereas
	// Directory just cuts at the last separator.
	const Case aCases[] =
	{
		{ L"C:\\Dir\\Sub\\file.tar.gz", L"C:", L"C:\\", L"C:\\Dir\\Sub", L"file.tar.gz", L"file.tar", L".gz" },
		{ L"C:\\file",            L"C:", L"C:\\", L"C:\\",       L"file",     L"file",  L""     },
		{ L"C:\\",                L"C:", L"C:\\", L"C:\\",       L"",         L"",      L""     },
		{ L"D:",                  L"D:", L"D:\\", L"D:",         L"",         L"",      L""     },
		{ L"file.txt",            L"",   L"",     L"",           L"file.txt", L"file",  L".txt" },
		{ L"Dir/Sub/x.y",         L"",   L"",     L"Dir/Sub",    L"x.y",      L"x",     L".y"   },
		{ L"\\\\server\\share\\dir\\f.txt", L"", L"\\\\server\\share", L"\\\\server\\share\\dir", L"f.txt", L"f", L".txt" },
		{ L"\\\\server\\share",   L"",   L"\\\\server\\share", L"\\\\server", L"share", L"share", L"" },
		{ L"\\\\srv",             L"",   L"",     L"\\",         L"srv",      L"srv",   L""     },
		{ L"C:\\Dir.d\\name",     L"C:", L"C:\\", L"C:\\Dir.d",  L"name",     L"name",  L""     },
		{ L".profile",            L"",   L"",     L"",           L".profile", L"",      L".profile" },
		{ L"",                    L"",   L"",     L"",           L"",         L"",      L""     },
		{ L"C:\\\x3B1\\\x20AC.\x3B2", L"C:", L"C:\\", L"C:\\\x3B1", L"\x20AC.\x3B2", L"\x20AC", L".\x3B2" },
	};

	for (const Case& oCase : aCases)
	{
		const CPath oPath(oCase.m_pszPath);

		EXPECT_EQ(oCase.m_pszDrive, Text(oPath.Drive())) << oCase.m_pszPath;
		EXPECT_EQ(oCase.m_pszRoot, Text(oPath.Root())) << oCase.m_pszPath;
		EXPECT_EQ(oCase.m_pszDirectory, Text(oPath.Directory())) << oCase.m_pszPath;
		EXPECT_EQ(oCase.m_pszFileName, Text(oPath.FileName())) << oCase.m_pszPath;
		EXPECT_EQ(oCase.m_pszFileTitle, Text(oPath.FileTitle())) << oCase.m_pszPath;
		EXPECT_EQ(oCase.m_pszFileExt, Text(oPath.FileExt())) << oCase.m_pszPath;
	}
}

TEST(PathTests, VeryLongPathsSplitWithoutOverflow)
{
	// Far beyond the run time's fixed part sizes.
	const tstring strFolder(3000, L'd');
	const tstring strName(3000, L'n');
	// The whole path has 3 + 3000 + 1 + 3000 + 4 = 6008 characters, against a MAX_PATH of 260.
	const CPath   oPath(L"C:\\" + strFolder + L"\\" + strName + L".ext");

	EXPECT_EQ(L"C:\\" + strFolder, Text(oPath.Directory()));
	EXPECT_EQ(strName, Text(oPath.FileTitle()));
	EXPECT_EQ(L".ext", Text(oPath.FileExt()));
	// A path too long for the system to open must answer false here and not throw.
	EXPECT_FALSE(oPath.Exists());
	EXPECT_FALSE(oPath.IsFolder());
}

TEST(PathTests, SystemFoldersExist)
{
	const CPath aFolders[] = { CPath::CurrentDir(), CPath::WindowsDir(), CPath::SystemDir(), CPath::TempDir(),
		CPath::ApplicationDir(), CPath::SpecialDir(CSIDL_PROGRAM_FILES), CPath::SpecialDir(CSIDL_APPDATA) };

	for (const CPath& oFolder : aFolders)
	{
		EXPECT_FALSE(oFolder.Empty());
		EXPECT_TRUE(oFolder.IsFolder()) << oFolder.c_str();
		// Normalised: no trailing separator except at a drive root.
		const tstring str = Text(oFolder);
		if ((str.length() > 3) && (str.back() == L'\\'))
			ADD_FAILURE() << str;
	}

	EXPECT_EQ(Text(CPath::WindowsDir()), Text(CPath::SystemDir().Directory()));

	const CPath oApp = CPath::Application();
	// Ties the test to the name of its executable: a build under another name fails here.
	EXPECT_EQ(0, oApp.FileName().Compare(L"TarvixTextTests.exe", true));
	EXPECT_EQ(Text(CPath::ApplicationDir()), Text(oApp.Directory()));
	EXPECT_TRUE(oApp.Exists());
	EXPECT_FALSE(oApp.IsFolder());

	// A folder the shell does not know gives nothing.
	EXPECT_TRUE(CPath::SpecialDir(0x7F).Empty());
}

TEST(PathTests, ExpandVarsReplacesTheThreeVariablesIgnoringCase)
{
	CPath oPath(L"%programfiles%\\Orvid;%SYSTEMROOT%;%Temp%\\x");
	oPath.ExpandVars();

	// The expected text is built from the folder functions, so it holds wherever the system keeps
	// these folders.
	const tstring strExpected = Text(CPath::SpecialDir(CSIDL_PROGRAM_FILES)) + L"\\Orvid;"
		+ Text(CPath::WindowsDir()) + L";" + Text(CPath::TempDir()) + L"\\x";
	EXPECT_EQ(strExpected, Text(oPath));

	// Unknown names and a lone percent sign must come through unchanged.
	CPath oOther(L"C:\\%Other%\\100%");
	oOther.ExpandVars();
	EXPECT_EQ(L"C:\\%Other%\\100%", Text(oOther));
}

TEST_F(PathFileTest, ExistenceFoldersAndAttributes)
{
	const CPath oFile(MakeFile(L"file \x20AC.txt"));
	const CPath oDir(m_strDir);
	const CPath oMissing(m_strDir + L"\\missing.txt");

	EXPECT_TRUE(oFile.Exists());
	EXPECT_FALSE(oFile.IsFolder());
	EXPECT_FALSE(oFile.ReadOnly());
	EXPECT_TRUE(oDir.Exists());
	EXPECT_TRUE(oDir.IsFolder());
	EXPECT_FALSE(oMissing.Exists());
	EXPECT_FALSE(oMissing.IsFolder());

	// The bits are masked because a new file may carry others, such as the archive bit.
	EXPECT_EQ(0u, oFile.Attributes() & FILE_ATTRIBUTE_READONLY);
	EXPECT_NE(0u, oDir.Attributes() & FILE_ATTRIBUTE_DIRECTORY);

	oFile.SetAttributes(FILE_ATTRIBUTE_READONLY);
	EXPECT_NE(0u, oFile.Attributes() & FILE_ATTRIBUTE_READONLY);
	EXPECT_TRUE(oFile.ReadOnly());

	oFile.SetAttributes(FILE_ATTRIBUTE_NORMAL);
	EXPECT_FALSE(oFile.ReadOnly());
}

TEST_F(PathFileTest, AttributeFailuresRaiseWin32Exceptions)
{
	// The parent folder exists, so the system reports a missing file (2) and not a missing path
	// (3).
	const CPath oMissing(m_strDir + L"\\missing.txt");

	try
	{
		oMissing.Attributes();
		// FAIL leaves the test, so a missing exception cannot pass unnoticed.
		FAIL() << "No exception";
	}
	catch (const Tarvix::Win32Exception& e)
	{
		EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), e.Code());
		// The system's own error text comes from FormatError, so the comparison does not depend on
		// the language of the system.
		EXPECT_EQ(L"Failed to query the file attributes for:-\n\n" + Text(oMissing) + L" [0x00000002 - "
			+ Text(CStrCvt::FormatError(ERROR_FILE_NOT_FOUND)) + L"]", tstring(e.Message()));
	}

	try
	{
		oMissing.SetAttributes(FILE_ATTRIBUTE_NORMAL);
		FAIL() << "No exception";
	}
	catch (const Tarvix::Win32Exception& e)
	{
		EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), e.Code());
		EXPECT_EQ(L"Failed to set the file attributes on:-\n\n" + Text(oMissing) + L" [0x00000002 - "
			+ Text(CStrCvt::FormatError(ERROR_FILE_NOT_FOUND)) + L"]", tstring(e.Message()));
	}
}
