// Printing a result and a query through the real print job. Each case prints through the menu
// command, as the user does, to the test printer and writes the lines it expects on each page
// beside the printer's PDF files; check-print-out.sh then compares them with the PDF.
#include "OrvidTestSupport.hpp"
#include <Orvid/LinePrinter.hpp>
#include <Tarvix/Printer.hpp>
#include <Tarvix/PrinterDC.hpp>
#include <cstdio>
#include <cstdlib>

using namespace OrvidTest;

namespace
{

std::wstring PrintDir()
{
	return OdbcTest::Env("ORVID_TEST_PRINT_DIR");
}

class PrintOutTest : public AppTest
{
protected:
	void SetUp() override
	{
		if (PrintDir().empty() || (getenv("ORVID_PRINT_CHECK") == nullptr))
			GTEST_SKIP() << "run by Orvid/tests/check-print-out.sh under tests/print/with-printer.sh";

		AppTest::SetUp();
		ASSERT_TRUE(Open());
		App.m_AppCmds.OpenConnection(AddConnection(TestConnection(OdbcTest::SQLITE, L"Print")), L"", L"");
		ASSERT_TRUE(App.m_oConnection.IsOpen());
	}

	// The lines a page of the default printer holds, as the program works them out.
	static size_t LinesPerPage()
	{
		CPrinterDC oDC((CPrinter()));

		return CLinePrinter::LinesPerPage(oDC.PrintableArea().Height(), oDC.TextExtent(L"Wy").cy);
	}

	// Runs the command, confirming the printer dialog as the user does.
	static void PrintWith(UINT iCmdID)
	{
		UserScript oUser;

		oUser.Then([](HWND hDialog)
		{
			UserScript::Delay(150, [hDialog]()
			{
				::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
					reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDOK)));
			});
		});
		Command(iCmdID);

		EXPECT_EQ(1u, oUser.m_vCaptions.size()) << oUser.Seen();
		EXPECT_TRUE(oUser.m_vBoxes.empty()) << oUser.Seen();
	}

	// The expected pages as UTF-8 lines, pages separated by form feeds, for the check script.
	static void WriteExpected(const wchar_t* pszJob, const std::vector<std::vector<std::wstring>>& vPages)
	{
		std::string strText;

		for (size_t nPage = 0; nPage < vPages.size(); ++nPage)
		{
			if (nPage > 0)
				strText += "\f\n";

			for (const std::wstring& strLine : vPages[nPage])
				strText += OdbcTest::Narrow(strLine) + "\n";
		}

		FILE* pFile = _wfopen((WindowsPath(PrintDir()) + L"\\" + pszJob + L".expected").c_str(), L"wb");
		ASSERT_NE(nullptr, pFile);
		fwrite(strText.data(), 1, strText.size(), pFile);
		fclose(pFile);
	}
};

} // namespace

// Two full pages and twenty lines on a third.
TEST_F(PrintOutTest, ResultRowsFillEveryPageAndTheLastWithTheRest)
{
	const size_t nPerPage = LinesPerPage();
	const size_t nRows = 2 * nPerPage + 20;

	ASSERT_GT(nPerPage, 20u);
	SetQuery(L"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < "
		+ std::to_wstring(nRows) + L") SELECT i, 'row ' || i AS label, NULL AS empty_value, 'caf\x00E9 & co' FROM r");
	Command(ID_EXEC_CURRENT);
	ASSERT_NE(nullptr, App.m_pQuery.get());
	ASSERT_EQ(static_cast<int>(nRows), Grid().RowCount());

	// The job's name carries the query file's path.
	App.m_strQueryFile = L"C:\\PrintOutResults.sql";
	PrintWith(ID_RESULTS_PRINT);

	std::vector<std::vector<std::wstring>> vPages(3);
	for (size_t i = 0; i < nRows; ++i)
		vPages[i / nPerPage].push_back(std::to_wstring(i + 1) + L" row " + std::to_wstring(i + 1) + L" (null) caf\x00E9 & co");

	EXPECT_EQ(20u, vPages[2].size());
	WriteExpected(L"PrintOutResults", vPages);
}

// Every line, the last one too although no line break follows it.
TEST_F(PrintOutTest, AQueryPrintsEachOfItsLines)
{
	SetQuery(L"SELECT name\r\nFROM customers\r\nWHERE city = 'M\x00FCnchen'");
	App.m_strQueryFile = L"C:\\PrintOutQuery.sql";

	PrintWith(ID_QUERY_PRINT);

	WriteExpected(L"PrintOutQuery", { { L"SELECT name", L"FROM customers", L"WHERE city = 'M\x00FCnchen'" } });
}
