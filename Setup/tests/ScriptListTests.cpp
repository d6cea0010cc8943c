// The lists of a setup script read from a real ini file: items in order, the first empty item
// ending a list, and counts far beyond the items a script holds.
#include "../ScriptList.hpp"
#include "SetupTestSupport.hpp"
#include <string>
#include <vector>

using namespace SetupTest;

namespace
{

class ScriptListTest : public ::testing::Test
{
protected:
	ScriptListTest() : m_strDir(ScratchDir() + L"\\Setup-" + TestName()) {}

	void SetUp() override
	{
		RemoveTree(m_strDir);
		MakeFolder(m_strDir);
	}

	void TearDown() override { RemoveTree(m_strDir); }

	// A script of the one section.
	CIniFile Script(const std::string& strSection)
	{
		const std::wstring strPath = m_strDir + L"\\Setup.ini";

		WriteBytes(strPath, strSection);

		return CIniFile(strPath.c_str());
	}

	static std::vector<std::wstring> Items(const CStrArray& astrItems)
	{
		std::vector<std::wstring> vItems;

		for (size_t i = 0; i < astrItems.Size(); ++i)
			vItems.push_back(astrItems[i].c_str());

		return vItems;
	}

	std::wstring m_strDir;
};

} // namespace

TEST_F(ScriptListTest, AListOfValuesHasCountItemsInOrder)
{
	const CIniFile oScript = Script("[Files]\r\nCount=3\r\nFile[0]=a.exe\r\nFile[2]=c.txt\r\nFile[1]=b.dll\r\n");

	const std::vector<std::wstring> vAll = { L"a.exe", L"b.dll", L"c.txt" };
	EXPECT_EQ(vAll, Items(ReadScriptList(oScript, L"File")));
	EXPECT_EQ(vAll, Items(ReadScriptItems(oScript, L"File")));
}

TEST_F(ScriptListTest, TheFirstEmptyItemEndsTheListAndTheItemsReaderSkipsIt)
{
	const CIniFile oScript = Script("[Files]\r\nCount=4\r\nFile[0]=a.exe\r\nFile[2]=c.txt\r\nFile[3]=d.txt\r\n");

	// The empty item is kept: verification reports it as a file that is missing.
	EXPECT_EQ((std::vector<std::wstring>{ L"a.exe", L"" }), Items(ReadScriptList(oScript, L"File")));
	EXPECT_EQ((std::vector<std::wstring>{ L"a.exe", L"c.txt", L"d.txt" }), Items(ReadScriptItems(oScript, L"File")));
}

// A read of every index the count allows would take hours: the test's time limit catches one.
TEST_F(ScriptListTest, ACountFarBeyondTheItemsReadsOnlyTheItemsThereAre)
{
	const CIniFile oScript = Script("[Links]\r\nCount=2147483647\r\nLink[1]=b\r\nLink[0]=a\r\n"
	                                "Link[-1]=negative\r\nOther[7]=not an item\r\nLink[99999999999]=too big\r\n");

	EXPECT_EQ((std::vector<std::wstring>{ L"a", L"b", L"" }), Items(ReadScriptList(oScript, L"Link")));
	EXPECT_EQ((std::vector<std::wstring>{ L"a", L"b" }), Items(ReadScriptItems(oScript, L"Link")));
}
