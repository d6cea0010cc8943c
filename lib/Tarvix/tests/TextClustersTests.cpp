// Clusters: what moves and deletes as one character.
#include <Tarvix/TextClusters.hpp>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

std::vector<std::wstring> Forward(const std::wstring& strText)
{
	std::vector<std::wstring> vClusters;

	for (size_t i = 0; i < strText.size(); )
	{
		const size_t nNext = CTextClusters::Next(strText.c_str(), strText.size(), i);
		vClusters.push_back(strText.substr(i, nNext - i));
		i = nNext;
	}

	return vClusters;
}

std::vector<std::wstring> Backward(const std::wstring& strText)
{
	std::vector<std::wstring> vClusters;

	for (size_t i = strText.size(); i > 0; )
	{
		const size_t nPrevious = CTextClusters::Previous(strText.c_str(), strText.size(), i);
		vClusters.insert(vClusters.begin(), strText.substr(nPrevious, i - nPrevious));
		i = nPrevious;
	}

	return vClusters;
}

} // namespace

TEST(TextClustersTest, BothWaysAgreeOnEachKindOfCluster)
{
	const std::vector<std::wstring> aCases[] =
	{
		{ L"a", L"b", L"\r\n", L"c" },
		{ L"\xD83D\xDE00", L"x" },                                     // a surrogate pair
		{ L"e\x0301", L"\x65E5", L"\x672C" },                          // a combining accent, CJK
		{ L"\xD83D\xDC4D\xD83C\xDFFD", L"!" },                         // emoji with a skin tone
		{ L"\xD83D\xDC68\x200D\xD83D\xDC69\x200D\xD83D\xDC67", L"z" }, // a family joined by ZWJ
		{ L"\x2764\xFE0F", L"a\x0308\x0323" },                         // a variation selector, two marks
		{ L"\n", L"\x0301" },                                          // a mark has nothing to join after a line feed
	};

	for (const auto& vExpected : aCases)
	{
		std::wstring strText;
		for (const std::wstring& strCluster : vExpected)
			strText += strCluster;

		EXPECT_EQ(vExpected, Forward(strText));
		EXPECT_EQ(vExpected, Backward(strText));
	}
}

TEST(TextClustersTest, BrokenPairsStandAlone)
{
	const std::wstring strLoneHigh = L"a\xD83D" L"b";
	EXPECT_EQ((std::vector<std::wstring>{ L"a", L"\xD83D", L"b" }), Forward(strLoneHigh));
	const std::wstring strLoneLow = L"\xDE00" L"c";
	EXPECT_EQ((std::vector<std::wstring>{ L"\xDE00", L"c" }), Backward(strLoneLow));
}
