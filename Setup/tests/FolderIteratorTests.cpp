// The folder iterator over a folder of known entries: what each flag returns, masks, the end,
// and the errors of a folder that cannot be searched.
#include "../FolderIterator.hpp"
#include "SetupTestSupport.hpp"
#include <Core/Exception.hpp>
#include <Tarvix/Win32Exception.hpp>
#include <algorithm>
#include <set>

using namespace SetupTest;

namespace
{

// Each test searches a scratch folder of its own, named after the test, that holds two folders and
// two files.
class FolderIteratorTest : public ::testing::Test
{
protected:
	FolderIteratorTest() : m_strDir(ScratchDir() + L"\\Setup-" + TestName()) {}

	void SetUp() override
	{
		// Entries left by a run that was cut short would otherwise be found as well.
		RemoveTree(m_strDir);
		MakeFolder(m_strDir + L"\\Sub One");
		// A folder name with a dot, so that folders cannot be told from files by an extension.
		MakeFolder(m_strDir + L"\\sub.two");
		WriteBytes(m_strDir + L"\\a.txt", "a");
		WriteBytes(m_strDir + L"\\b.dat", "b");
		// A file one level down, which must not appear in the results: the search stays in the
		// given folder.
		WriteBytes(m_strDir + L"\\Sub One\\inner.txt", "i");
	}

	void TearDown() override { RemoveTree(m_strDir); }

	std::set<std::wstring> Entries(const wchar_t* pszMask, int nFlags) const
	{
		// A set makes the comparison independent of the order in which the file system returns the
		// names.
		std::set<std::wstring> setNames;
		for (FolderIterator it(m_strDir.c_str(), pszMask, nFlags); it != FolderIterator(); ++it)
			setNames.insert(*it);
		return setNames;
	}

	std::wstring m_strDir;
};

// Tells whether every byte of the structure has the given value.
bool IsFilled(const WIN32_FIND_DATAW& rData, unsigned char nByte)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(&rData);
	return std::all_of(p, p + sizeof(rData), [nByte](unsigned char c) { return c == nByte; });
}

} // namespace

TEST_F(FolderIteratorTest, FlagsChooseFoldersFilesOrBoth)
{
	typedef std::set<std::wstring> Names;

	// The entries "." and ".." also match the mask and are folders, but are not expected in the
	// result.
	EXPECT_EQ((Names{ L"Sub One", L"sub.two" }), Entries(L"*.*", FolderIterator::INCLUDE_FOLDERS));
	EXPECT_EQ((Names{ L"a.txt", L"b.dat" }), Entries(L"*.*", FolderIterator::INCLUDE_FILES));
	EXPECT_EQ((Names{ L"Sub One", L"sub.two", L"a.txt", L"b.dat" }),
		Entries(L"*", FolderIterator::INCLUDE_FOLDERS | FolderIterator::INCLUDE_FILES));
	EXPECT_EQ((Names{ L"a.txt" }), Entries(L"*.txt", FolderIterator::INCLUDE_FILES));
	// Two files or folders may share a mask, yet the flag decides: a.txt matches here and is left
	// out as a file.
	EXPECT_EQ((Names{}), Entries(L"*.txt", FolderIterator::INCLUDE_FOLDERS));
}

TEST_F(FolderIteratorTest, AFolderWithATrailingBackslashIsSearchedTheSame)
{
	std::set<std::wstring> setNames;
	for (FolderIterator it((m_strDir + L"\\").c_str(), L"*.dat", FolderIterator::INCLUDE_FILES); it != FolderIterator(); ++it)
		setNames.insert(*it);
	EXPECT_EQ(std::set<std::wstring>{ L"b.dat" }, setNames);
}

TEST_F(FolderIteratorTest, NoMatchIsTheEndAtOnce)
{
	FolderIterator it(m_strDir.c_str(), L"*.none", FolderIterator::INCLUDE_FILES);
	EXPECT_FALSE(it.IsValid());
	EXPECT_TRUE(it == FolderIterator());
	// A search that has ended leaves 0xDD in the find data, a default-constructed iterator 0xCC.
	// The two still compare equal, so equality of end iterators does not rest on this data.
	EXPECT_TRUE(IsFilled(it.m_oFindData, 0xDD));

	EXPECT_TRUE(IsFilled(FolderIterator().m_oFindData, 0xCC));
}

TEST_F(FolderIteratorTest, EndIteratorRefusesDereferenceAndIncrement)
{
	// A mask without wildcards matches one entry, so a single increment reaches the end.
	FolderIterator it(m_strDir.c_str(), L"a.txt", FolderIterator::INCLUDE_FILES);
	ASSERT_TRUE(it.IsValid());
	EXPECT_STREQ(L"a.txt", *it);
	EXPECT_TRUE(it == it);
	EXPECT_TRUE(it != FolderIterator());

	// Running out of matches is no error; the exceptions below come from using the iterator after
	// that.
	++it;
	EXPECT_TRUE(it == FolderIterator());

	try
	{
		*it;
		ADD_FAILURE() << "dereferenced the end";
	}
	catch (const Core::BadLogicException& e)
	{
		EXPECT_EQ(std::wstring(L"Attempt to dereference an invalid iterator"), e.Message());
	}

	try
	{
		++it;
		ADD_FAILURE() << "advanced past the end";
	}
	catch (const Core::BadLogicException& e)
	{
		EXPECT_EQ(std::wstring(L"Attempt to advance an invalid iterator"), e.Message());
	}
}

TEST_F(FolderIteratorTest, AFolderThatCannotBeSearchedRaises)
{
	// The parent folder exists and this one does not, so the query fails on its path. A mask that
	// matches nothing in an existing folder raises no error.
	const std::wstring strMissing = m_strDir + L"\\missing";

	try
	{
		FolderIterator it(strMissing.c_str(), L"*.*", FolderIterator::INCLUDE_FOLDERS);
		ADD_FAILURE() << "searched a missing folder";
	}
	catch (const Tarvix::Win32Exception& e)
	{
		EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), e.Code());
		const std::wstring strMessage = e.Message();
		// Only the start of the message is compared, because the system's own text follows the
		// code and depends on its language. 0x00000003 is ERROR_PATH_NOT_FOUND.
		EXPECT_EQ(0u, strMessage.find(L"Failed to find files with query '" + strMissing + L"\\*.*' [0x00000003 - "))
			<< strMessage;
	}
}
