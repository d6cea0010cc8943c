#include <Core/FileFinder.hpp>

#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>

namespace
{

typedef std::vector<std::wstring> Names;
typedef TTreeNode<CDirFiles> Node;

//! The names in the array, sorted: the system's order is not fixed.
Names Sorted(const CStrArray& astrNames)
{
	Names vNames;

	for (size_t i = 0; i < astrNames.Size(); ++i)
		vNames.push_back(static_cast<const tchar*>(astrNames[i]));

	std::sort(vNames.begin(), vNames.end());

	return vNames;
}

std::wstring Text(const CPath& oPath)
{
	return static_cast<const tchar*>(oPath);
}

//! The scratch folder of the test run as a Windows path, or the system's temporary folder.
std::wstring ScratchFolder()
{
	wchar_t szBuffer[MAX_PATH + 1] = { 0 };
	DWORD   dwLength = ::GetEnvironmentVariableW(L"ORVID_TEST_TMP_UNIX", szBuffer, MAX_PATH);

	if ( (dwLength > 0) && (dwLength < MAX_PATH) )
	{
		std::wstring strFolder = L"Z:" + std::wstring(szBuffer);

		std::replace(strFolder.begin(), strFolder.end(), L'/', L'\\');

		return strFolder;
	}

	dwLength = ::GetTempPathW(MAX_PATH, szBuffer);

	std::wstring strFolder(szBuffer, dwLength);

	if (!strFolder.empty() && (strFolder.back() == L'\\'))
		strFolder.pop_back();

	return strFolder;
}

// A folder tree made for one test, beside the other tests' trees:
//   a.sql, b.txt, Отчёт.sql
//   notes\x.sql                                 (a folder the mask *.sql does not match)
//   dir.sql\inner.sql, dir.sql\inner.txt
//   dir.sql\deeper.sql\d.sql
//   empty.sql\                                  (an empty folder)
class FileFinderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
		const std::string          strName = pInfo->name();

		m_strRoot = ScratchFolder() + L"\\FileFinder-" + std::wstring(strName.begin(), strName.end());

		MakeFolder(L"");
		MakeFile(L"a.sql");
		MakeFile(L"b.txt");
		MakeFile(L"\u041E\u0442\u0447\u0451\u0442.sql");
		MakeFolder(L"notes");
		MakeFile(L"notes\\x.sql");
		MakeFolder(L"dir.sql");
		MakeFile(L"dir.sql\\inner.sql");
		MakeFile(L"dir.sql\\inner.txt");
		MakeFolder(L"dir.sql\\deeper.sql");
		MakeFile(L"dir.sql\\deeper.sql\\d.sql");
		MakeFolder(L"empty.sql");
	}

	std::wstring Path(const std::wstring& strRelative) const
	{
		return strRelative.empty() ? m_strRoot : m_strRoot + L"\\" + strRelative;
	}

	void MakeFolder(const std::wstring& strRelative)
	{
		const std::wstring strPath = Path(strRelative);

		ASSERT_TRUE(::CreateDirectoryW(strPath.c_str(), nullptr) || (::GetLastError() == ERROR_ALREADY_EXISTS))
			<< "Error " << ::GetLastError();
	}

	void MakeFile(const std::wstring& strRelative)
	{
		const std::wstring strPath = Path(strRelative);
		HANDLE hFile = ::CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

		ASSERT_NE(hFile, INVALID_HANDLE_VALUE) << "Error " << ::GetLastError();
		::CloseHandle(hFile);
	}

	//! Makes a link to a folder (the link's target given relative to the test's root); false when
	//! the system cannot make one. Wine's CreateSymbolicLinkW reports success without making a
	//! link, but its folders are Unix folders, so there a Unix symbolic link is made instead.
	bool MakeFolderLink(const std::wstring& strLink, const std::wstring& strTarget)
	{
		const std::wstring strLinkPath   = Path(strLink);
		const std::wstring strTargetPath = Path(strTarget);

		::CreateSymbolicLinkW(strLinkPath.c_str(), strTargetPath.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);

		if (!IsFolderLink(strLinkPath) && (strLinkPath.compare(0, 2, L"Z:") == 0))
		{
			std::wstring strCommand = L"ln -s \"" + UnixPath(strTargetPath) + L"\" \"" + UnixPath(strLinkPath) + L"\"";
			STARTUPINFOW        oStartup;
			PROCESS_INFORMATION oProcess;

			::ZeroMemory(&oStartup, sizeof(oStartup));
			oStartup.cb = sizeof(oStartup);

			if (::CreateProcessW(L"Z:\\bin\\ln", &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &oStartup, &oProcess))
			{
				::CloseHandle(oProcess.hThread);
				::CloseHandle(oProcess.hProcess);

				// The handle of a Unix process cannot be waited for: look for the link instead.
				for (int i = 0; (i < 250) && !IsFolderLink(strLinkPath); ++i)
					::Sleep(20);
			}
		}

		return IsFolderLink(strLinkPath);
	}

	static bool IsFolderLink(const std::wstring& strPath)
	{
		const DWORD dwAttributes = ::GetFileAttributesW(strPath.c_str());
		const DWORD dwLink       = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

		return (dwAttributes != INVALID_FILE_ATTRIBUTES) && ((dwAttributes & dwLink) == dwLink);
	}

	static std::wstring UnixPath(const std::wstring& strPath)
	{
		std::wstring strUnix = strPath.substr(2);

		std::replace(strUnix.begin(), strUnix.end(), L'\\', L'/');

		return strUnix;
	}

	//! The child of the node whose folder has the given name, or null.
	static const Node* Child(const Node& oNode, const std::wstring& strName)
	{
		for (int i = 0; i < oNode.Children().Size(); ++i)
		{
			const Node* pChild = oNode.Children()[i];

			if (Text(pChild->Data().m_oPath) == Text(oNode.Data().m_oPath) + L"\\" + strName)
				return pChild;
		}

		return nullptr;
	}

	std::wstring		m_strRoot;
	TTree<CDirFiles>	m_oTree;
};

const std::wstring s_strReport = L"\u041E\u0442\u0447\u0451\u0442.sql";

}

TEST_F(FileFinderTest, WithoutRecursionOnlyTheRootListsAreFilled)
{
	CFileFinder::Find(m_strRoot.c_str(), L"*", false, m_oTree);

	const Node* pRoot = m_oTree.Root();

	ASSERT_NE(pRoot, nullptr);
	EXPECT_EQ(Text(pRoot->Data().m_oPath), m_strRoot);
	EXPECT_EQ(Sorted(pRoot->Data().m_astrFiles), (Names{ L"a.sql", L"b.txt", s_strReport }));
	EXPECT_EQ(Sorted(pRoot->Data().m_astrDirs), (Names{ L"dir.sql", L"empty.sql", L"notes" }));
	EXPECT_EQ(pRoot->Children().Size(), 0);
	EXPECT_EQ(pRoot->Parent(), nullptr);
}

TEST_F(FileFinderTest, TheMaskAppliesToFoldersAndFiles)
{
	CFileFinder::Find(m_strRoot.c_str(), L"*.sql", false, m_oTree);

	const Node* pRoot = m_oTree.Root();

	ASSERT_NE(pRoot, nullptr);
	EXPECT_EQ(Sorted(pRoot->Data().m_astrFiles), (Names{ L"a.sql", s_strReport }));
	EXPECT_EQ(Sorted(pRoot->Data().m_astrDirs), (Names{ L"dir.sql", L"empty.sql" }));
	EXPECT_EQ(pRoot->Children().Size(), 0);
}

TEST_F(FileFinderTest, RecursionDescendsOnlyIntoMatchingFolders)
{
	// The trailing separator is dropped, so the children's paths have one backslash.
	CFileFinder::Find((m_strRoot + L"\\").c_str(), L"*.sql", true, m_oTree);

	const Node* pRoot = m_oTree.Root();

	ASSERT_NE(pRoot, nullptr);
	EXPECT_EQ(Text(pRoot->Data().m_oPath), m_strRoot);
	ASSERT_EQ(pRoot->Children().Size(), 2);

	// The children follow the order of the sub-folder list.
	for (int i = 0; i < pRoot->Children().Size(); ++i)
	{
		EXPECT_EQ(Text(pRoot->Children()[i]->Data().m_oPath), m_strRoot + L"\\" + static_cast<const tchar*>(pRoot->Data().m_astrDirs[i]));
		EXPECT_EQ(pRoot->Children()[i]->Parent(), pRoot);
	}

	EXPECT_EQ(Child(*pRoot, L"notes"), nullptr);

	const Node* pDir   = Child(*pRoot, L"dir.sql");
	const Node* pEmpty = Child(*pRoot, L"empty.sql");

	ASSERT_NE(pDir, nullptr);
	ASSERT_NE(pEmpty, nullptr);
	EXPECT_EQ(Sorted(pDir->Data().m_astrFiles), (Names{ L"inner.sql" }));
	EXPECT_EQ(Sorted(pDir->Data().m_astrDirs), (Names{ L"deeper.sql" }));
	EXPECT_EQ(Sorted(pEmpty->Data().m_astrFiles), Names());
	EXPECT_EQ(Sorted(pEmpty->Data().m_astrDirs), Names());
	EXPECT_EQ(pEmpty->Children().Size(), 0);

	const Node* pDeeper = Child(*pDir, L"deeper.sql");

	ASSERT_NE(pDeeper, nullptr);
	EXPECT_EQ(pDeeper->Parent(), pDir);
	EXPECT_EQ(Text(pDeeper->Data().m_oPath), Path(L"dir.sql\\deeper.sql"));
	EXPECT_EQ(Sorted(pDeeper->Data().m_astrFiles), (Names{ L"d.sql" }));
	EXPECT_EQ(pDeeper->Children().Size(), 0);
}

TEST_F(FileFinderTest, RecursionWithAnOpenMaskFindsEveryFolder)
{
	CFileFinder::Find(m_strRoot.c_str(), L"*", true, m_oTree);

	const Node* pRoot = m_oTree.Root();

	ASSERT_NE(pRoot, nullptr);
	ASSERT_EQ(pRoot->Children().Size(), 3);

	const Node* pNotes = Child(*pRoot, L"notes");
	const Node* pDir   = Child(*pRoot, L"dir.sql");

	ASSERT_NE(pNotes, nullptr);
	ASSERT_NE(pDir, nullptr);
	EXPECT_EQ(Sorted(pNotes->Data().m_astrFiles), (Names{ L"x.sql" }));
	EXPECT_EQ(Sorted(pDir->Data().m_astrFiles), (Names{ L"inner.sql", L"inner.txt" }));
	ASSERT_NE(Child(*pDir, L"deeper.sql"), nullptr);
	EXPECT_EQ(Sorted(Child(*pDir, L"deeper.sql")->Data().m_astrFiles), (Names{ L"d.sql" }));
}

// A missing folder, a file in place of a folder and a mask matching nothing all give a root with
// empty lists; each search replaces the tree of the one before.
TEST_F(FileFinderTest, AnUnsearchablePathGivesEmptyLists)
{
	const std::wstring astrPaths[] = { Path(L"missing"), Path(L"missing\\deeper"), Path(L"b.txt"), m_strRoot };
	const wchar_t*     apszMasks[] = { L"*", L"*", L"*", L"*.none" };

	CFileFinder::Find(m_strRoot.c_str(), L"*", true, m_oTree);
	ASSERT_NE(m_oTree.Root(), nullptr);
	ASSERT_GT(m_oTree.Root()->Children().Size(), 0);

	for (size_t i = 0; i < sizeof(apszMasks) / sizeof(apszMasks[0]); ++i)
	{
		CFileFinder::Find(astrPaths[i].c_str(), apszMasks[i], true, m_oTree);

		const Node* pRoot = m_oTree.Root();

		ASSERT_NE(pRoot, nullptr) << i;
		EXPECT_EQ(Text(pRoot->Data().m_oPath), astrPaths[i]) << i;
		EXPECT_EQ(pRoot->Data().m_astrFiles.Size(), 0u) << i;
		EXPECT_EQ(pRoot->Data().m_astrDirs.Size(), 0u) << i;
		EXPECT_EQ(pRoot->Children().Size(), 0) << i;
	}
}

// A link back up the tree would make the search endless: the linked folder keeps its node, with
// empty lists, and the search goes on. A link elsewhere is followed like any folder.
TEST_F(FileFinderTest, ALinkBackUpTheTreeIsNotFollowed)
{
	if (!MakeFolderLink(L"dir.sql\\deeper.sql\\back.sql", L"") || !MakeFolderLink(L"notes.sql", L"notes"))
		GTEST_SKIP() << "The system made no folder link";

	CFileFinder::Find(m_strRoot.c_str(), L"*.sql", true, m_oTree);

	const Node* pRoot = m_oTree.Root();

	ASSERT_NE(pRoot, nullptr);
	EXPECT_EQ(Sorted(pRoot->Data().m_astrDirs), (Names{ L"dir.sql", L"empty.sql", L"notes.sql" }));

	const Node* pLinked = Child(*pRoot, L"notes.sql");

	ASSERT_NE(pLinked, nullptr);
	EXPECT_EQ(Sorted(pLinked->Data().m_astrFiles), (Names{ L"x.sql" }));

	const Node* pDir    = Child(*pRoot, L"dir.sql");
	const Node* pDeeper = (pDir != nullptr) ? Child(*pDir, L"deeper.sql") : nullptr;

	ASSERT_NE(pDeeper, nullptr);
	EXPECT_EQ(Sorted(pDeeper->Data().m_astrFiles), (Names{ L"d.sql" }));
	EXPECT_EQ(Sorted(pDeeper->Data().m_astrDirs), (Names{ L"back.sql" }));

	const Node* pBack = Child(*pDeeper, L"back.sql");

	ASSERT_NE(pBack, nullptr);
	EXPECT_EQ(pBack->Data().m_astrFiles.Size(), 0u);
	EXPECT_EQ(pBack->Data().m_astrDirs.Size(), 0u);
	EXPECT_EQ(pBack->Children().Size(), 0);
}

// The system also matches a mask against the generated short (8.3) names, where "*.sql" matches
// "data.sqlite" (DATA~1.SQL) and "backup.sql~"; only the long names decide here.
TEST_F(FileFinderTest, TheMaskMatchesTheLongNamesOnly)
{
	MakeFile(L"data.sqlite");
	MakeFile(L"backup.sql~");
	MakeFile(L"Long name for the test.sqlx");
	MakeFile(L"UPPER.SQL");
	MakeFolder(L"old.sqlold");

	struct Case
	{
		const wchar_t*	pszMask;
		Names			vFiles;
		Names			vDirs;
	};

	const Case aCases[] =
	{
		{ L"*.sql",  { L"UPPER.SQL", L"a.sql", s_strReport }, { L"dir.sql", L"empty.sql" } },
		{ L"?.SQL",  { L"a.sql" },                            {} },
		{ L"*.",     {},                                      { L"notes" } },
		{ L"*.sql*", { L"UPPER.SQL", L"a.sql", L"backup.sql~", L"data.sqlite", L"Long name for the test.sqlx", s_strReport },
		             { L"dir.sql", L"empty.sql", L"old.sqlold" } },
		{ L"*.*",    { L"Long name for the test.sqlx", L"UPPER.SQL", L"a.sql", L"b.txt", L"backup.sql~", L"data.sqlite", s_strReport },
		             { L"dir.sql", L"empty.sql", L"notes", L"old.sqlold" } },
	};

	for (const Case& oCase : aCases)
	{
		CFileFinder::Find(m_strRoot.c_str(), oCase.pszMask, false, m_oTree);

		Names vFiles = oCase.vFiles, vDirs = oCase.vDirs;
		std::sort(vFiles.begin(), vFiles.end());
		std::sort(vDirs.begin(), vDirs.end());

		ASSERT_NE(m_oTree.Root(), nullptr);
		EXPECT_EQ(Sorted(m_oTree.Root()->Data().m_astrFiles), vFiles) << oCase.pszMask;
		EXPECT_EQ(Sorted(m_oTree.Root()->Data().m_astrDirs), vDirs) << oCase.pszMask;
	}
}
