// A result larger than a 32-bit process can hold: 2.5 million rows of a 1,000-character text, 5 GB
// as the table's UTF-16. The 64-bit program fetches it into the grid and saves it as CSV; the 32-bit
// program meets the same statement with its message and goes on.

#include "../OrvidTestSupport.hpp"
#include <Orvid/Resource.h>

using namespace OrvidTest;

namespace
{

const unsigned BIG_ROWS   = 2500000;
const unsigned TEXT_CHARS = 1000;

const wchar_t* const BIG_QUERY =
	L"SELECT g, repeat('x', 1000) AS t FROM generate_series(1, 2500000) AS g ORDER BY g";

#ifdef _WIN64
// The CSV's size: each row is its number, a comma, the text and CR LF.
unsigned long long CsvBytes()
{
	unsigned long long nBytes = 0;

	for (unsigned nRow = 1; nRow <= BIG_ROWS; ++nRow)
		nBytes += std::to_string(nRow).size() + 1 + TEXT_CHARS + 2;

	return nBytes;
}

unsigned long long FileSize(const std::wstring& strPath)
{
	WIN32_FILE_ATTRIBUTE_DATA oData = {};

	if (!::GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &oData))
		return 0;

	return (static_cast<unsigned long long>(oData.nFileSizeHigh) << 32) | oData.nFileSizeLow;
}

// The file's last bytes.
std::string FileTail(const std::wstring& strPath, size_t nBytes)
{
	HANDLE hFile = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);

	if (hFile == INVALID_HANDLE_VALUE)
		return std::string();

	std::string strTail(nBytes, '\0');
	LARGE_INTEGER oOffset;
	oOffset.QuadPart = -static_cast<LONGLONG>(nBytes);
	DWORD nRead = 0;

	if ( !::SetFilePointerEx(hFile, oOffset, nullptr, FILE_END)
	  || !::ReadFile(hFile, &strTail[0], static_cast<DWORD>(nBytes), &nRead, nullptr) )
		nRead = 0;

	::CloseHandle(hFile);
	strTail.resize(nRead);

	return strTail;
}
#endif

class BigResultTest : public AppTest
{
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		ASSERT_TRUE(Open());

		OpenStreamingPostgres(L"Big");
	}
};

} // namespace

#ifdef _WIN64

TEST_F(BigResultTest, FiveGigabytesOfTextArriveWholeInTheGridAndTheCsv)
{
	const std::wstring strCsv = ScratchDir() + L"\\big.csv";

	{
		UserScript oUser;
		SetQuery(BIG_QUERY);
		App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);
		Pump();
		EXPECT_TRUE(oUser.m_vBoxes.empty()) << oUser.Seen();
	}

	ASSERT_NE(nullptr, App.m_pQuery.get());
	const CTable& oTable = *App.m_pQuery->m_pTable;
	ASSERT_EQ(static_cast<int>(BIG_ROWS), oTable.RowCount());
	EXPECT_EQ(static_cast<int>(BIG_ROWS), Grid().RowCount());
	EXPECT_EQ(std::wstring(TEXT_CHARS, L'x'), tstring(oTable.Row(0)[1].Format().c_str()));
	EXPECT_EQ(L"2500000", tstring(oTable.Row(static_cast<int>(BIG_ROWS) - 1)[0].Format().c_str()));
	EXPECT_EQ(std::wstring(TEXT_CHARS, L'x'), tstring(oTable.Row(static_cast<int>(BIG_ROWS) - 1)[1].Format().c_str()));

	{
		UserScript oUser;
		oUser.ChooseFile(strCsv);
		Command(ID_RESULTS_SAVE);
		EXPECT_TRUE(oUser.m_vUnexpected.empty()) << oUser.Seen();
	}

	EXPECT_EQ(CsvBytes(), FileSize(strCsv));
	EXPECT_EQ("\r\n2500000," + std::string(TEXT_CHARS, 'x') + "\r\n", FileTail(strCsv, TEXT_CHARS + 12));

	::DeleteFileW(strCsv.c_str());
}

#else

TEST_F(BigResultTest, TheThirtyTwoBitProgramSaysTheResultDoesNotFitAndGoesOn)
{
	UserScript oUser;

	oUser.Answer(IDOK);
	SetQuery(BIG_QUERY);
	App.m_AppWnd.SendMessage(WM_COMMAND, ID_EXEC_CURRENT);
	Pump();

	ASSERT_EQ(1u, oUser.m_vBoxes.size()) << oUser.Seen();
	EXPECT_EQ(0u, oUser.m_vBoxes[0].m_strText.find(L"The result does not fit in memory: memory ran out after "))
		<< OdbcTest::Narrow(oUser.m_vBoxes[0].m_strText);
	EXPECT_EQ(nullptr, App.m_pQuery.get());
	EXPECT_EQ(0, Grid().RowCount());

	SetQuery(L"SELECT 4 AS after");
	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	EXPECT_EQ(L"4", Cell(0, 1));
}

#endif
