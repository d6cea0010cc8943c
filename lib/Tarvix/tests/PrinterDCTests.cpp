#include <Tarvix/PrinterDC.hpp>
#include <Tarvix/MemDC.hpp>
#include <Tarvix/Printer.hpp>
#include <Core/StringUtils.hpp>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

// The tests that need a printer run when the system has a default one (tests/print/with-printer.sh
// makes one that writes PDF files); without one they are skipped.

namespace
{

tstring S(const CString& str)
{
	return tstring(static_cast<const tchar*>(str));
}

tstring UnixToWindowsPath(const char* pszUnix)
{
	tstring str = L"Z:";

	for (const char* p = pszUnix; *p != '\0'; ++p)
		str += (*p == '/') ? L'\\' : static_cast<tchar>(static_cast<unsigned char>(*p));

	return str;
}

// Confirms every dialog that activates on this thread with OK, and records their titles.
class DialogConfirmer
{
public:
	DialogConfirmer()
	{
		s_vTitles.clear();
		m_hHook = ::SetWindowsHookExW(WH_CBT, &CbtProc, NULL, ::GetCurrentThreadId());
	}

	~DialogConfirmer() { ::UnhookWindowsHookEx(m_hHook); }

	static std::vector<tstring> s_vTitles;

private:
	HHOOK m_hHook;

	static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
	{
		// Wine also reports an activation of no window at all, and activations of other
		// processes' windows (other tests running at the same time): only this thread's count.
		if ((nCode == HCBT_ACTIVATE) && (wParam != 0)
		 && (::GetWindowThreadProcessId(reinterpret_cast<HWND>(wParam), nullptr) == ::GetCurrentThreadId()))
		{
			tchar szTitle[128] = {};
			::GetWindowTextW(reinterpret_cast<HWND>(wParam), szTitle, 128);
			s_vTitles.push_back(szTitle);
			::PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
		}

		return ::CallNextHookEx(NULL, nCode, wParam, lParam);
	}
};

std::vector<tstring> DialogConfirmer::s_vTitles;

class PrinterTest : public ::testing::Test
{
protected:
	CPrinter m_oPrinter;

	void SetUp() override
	{
		if (!m_oPrinter.m_strDevice.Empty())
			return;

		// Under with-printer.sh the test printer must be there: a lost one is a failure.
		const char* pszName = getenv("ORVID_TEST_PRINTER");
		if ((pszName != nullptr) && (*pszName != '\0'))
			FAIL() << "no default printer, though the test printer " << pszName << " was set up";

		GTEST_SKIP() << "no default printer (run under tests/print/with-printer.sh)";
	}
};

} // namespace

TEST(Printer, ProfileTextGivesTheNames)
{
	struct Case { const tchar* pszText; const tchar* pszDevice; const tchar* pszDriver; const tchar* pszPort; };
	const Case aCases[] =
	{
		{ L"",                                 L"",          L"",           L""           },
		{ L",,,",                              L"",          L"",           L""           },
		{ L"Office,wineps.drv,CUPS:Office",    L"Office",    L"wineps.drv", L"CUPS:Office" },
		{ L"Laser,winspool",                   L"Laser",     L"winspool",   L""           },
		{ L"Laser",                            L"Laser",     L"",           L""           },
	};

	for (const Case& c : aCases)
	{
		CPrinter oPrinter(L"old", L"old", L"old");

		oPrinter.SetFromProfile(c.pszText);
		EXPECT_EQ(S(oPrinter.m_strDevice), c.pszDevice) << c.pszText;
		EXPECT_EQ(S(oPrinter.m_strDriver), c.pszDriver) << c.pszText;
		EXPECT_EQ(S(oPrinter.m_strPort), c.pszPort) << c.pszText;
	}
}

TEST(Printer, DefaultPrinterIsTheProfilesDevice)
{
	tchar szDevice[1024] = {};
	::GetProfileStringW(L"Windows", L"Device", L"", szDevice, 1024);

	CPrinter oExpected(L"", L"", L"");
	oExpected.SetFromProfile(szDevice);

	CPrinter oDefault;
	EXPECT_EQ(S(oDefault.m_strDevice), S(oExpected.m_strDevice));
	EXPECT_EQ(S(oDefault.m_strDriver), S(oExpected.m_strDriver));
	EXPECT_EQ(S(oDefault.m_strPort), S(oExpected.m_strPort));

	const char* pszName = getenv("ORVID_TEST_PRINTER");
	if ((pszName != nullptr) && (*pszName != '\0'))
	{
		EXPECT_EQ(S(oDefault.m_strDevice), tstring(pszName, pszName + strlen(pszName)));
	}
}

TEST(Printer, UnreachablePrinterGivesAContextWhoseJobCallsFail)
{
	CPrinterDC oDC(CPrinter(L"No Such Printer", L"wineps.drv", L"CUPS:No Such Printer"));

	EXPECT_TRUE(oDC.IsPrinter());
	if (oDC.Handle() == NULL)
	{
		EXPECT_FALSE(oDC.Start(L"Nothing"));
		EXPECT_FALSE(oDC.StartPage());
		EXPECT_FALSE(oDC.EndPage());
		EXPECT_FALSE(oDC.End());
		EXPECT_EQ(oDC.PageArea(), CRect());
	}
}

TEST_F(PrinterTest, ContextKindAndPageAreas)
{
	CPrinterDC oDC(m_oPrinter);
	ASSERT_NE(oDC.Handle(), nullptr);

	EXPECT_TRUE(oDC.IsPrinter());
	CMemDC oMem(oDC);
	EXPECT_TRUE(oMem.IsPrinter());

	const CRect rcPage = oDC.PageArea();
	EXPECT_EQ(rcPage, CRect(0, 0, ::GetDeviceCaps(oDC.Handle(), HORZRES), ::GetDeviceCaps(oDC.Handle(), VERTRES)));
	EXPECT_GT(rcPage.Width(), 0);
	EXPECT_GT(rcPage.Height(), 0);

	// Without the printing-offset escape the printable area is the whole page.
	int   nEscape = GETPRINTINGOFFSET;
	POINT ptOffset = {};
	const bool bOffset = (::Escape(oDC.Handle(), QUERYESCSUPPORT, sizeof(nEscape),
		reinterpret_cast<LPCSTR>(&nEscape), nullptr) > 0)
		&& (::Escape(oDC.Handle(), GETPRINTINGOFFSET, 0, nullptr, &ptOffset) > 0);
	CRect rcExpected = rcPage;
	if (bOffset)
		rcExpected = CRect(ptOffset.x, ptOffset.y, rcPage.right - ptOffset.x, rcPage.bottom - ptOffset.y);
	EXPECT_EQ(oDC.PrintableArea(), rcExpected);
}

TEST_F(PrinterTest, SetUpDialogReturnsTheChosenPrinter)
{
	DialogConfirmer oConfirmer;
	CPrinter oChosen(L"", L"", L"");

	ASSERT_TRUE(oChosen.Select(NULL));
	EXPECT_EQ(DialogConfirmer::s_vTitles, std::vector<tstring>{ L"Print Setup" });
	EXPECT_EQ(S(oChosen.m_strDevice), S(m_oPrinter.m_strDevice));
	EXPECT_FALSE(oChosen.m_strDriver.Empty());
	EXPECT_FALSE(oChosen.m_strPort.Empty());

	// The chosen names make a working context.
	CPrinterDC oDC(oChosen);
	EXPECT_NE(oDC.Handle(), nullptr);
}

// Prints two pages of numbered lines the way the query tool prints a result: lines per page =
// printable height / height of "Wy", each line single, vertically centred, left-aligned in its
// box. The lines, page by page, go to expected.txt for tests/print/check-print.sh, which checks
// the PDF the test printer wrote.
TEST(PrinterDCPrintJob, PrintsTwoPagesOfLines)
{
	const char* pszOutDir = getenv("ORVID_TEST_PRINT_DIR");
	const char* pszCheck = getenv("ORVID_PRINT_CHECK");

	if ((pszOutDir == nullptr) || (*pszOutDir == '\0') || (pszCheck == nullptr))
		GTEST_SKIP() << "run by tests/print/check-print.sh under tests/print/with-printer.sh";

	// The test printer is the default one.
	CPrinter oPrinter;
	const char* pszName = getenv("ORVID_TEST_PRINTER");
	ASSERT_NE(pszName, nullptr);
	ASSERT_EQ(S(oPrinter.m_strDevice), tstring(pszName, pszName + strlen(pszName)));

	CPrinterDC oDC(oPrinter);
	ASSERT_NE(oDC.Handle(), nullptr);

	const CRect rcArea = oDC.PrintableArea();
	const int   nLineHeight = oDC.TextExtent(L"Wy").cy;
	ASSERT_GT(nLineHeight, 0);

	const int nLinesPerPage = rcArea.Height() / nLineHeight;
	ASSERT_GT(nLinesPerPage, 2);

	// One full page and half of another.
	const int nLines = nLinesPerPage + nLinesPerPage / 2;
	const int nPages = (nLines / nLinesPerPage) + (((nLines % nLinesPerPage) != 0) ? 1 : 0);
	ASSERT_EQ(nPages, 2);

	std::vector<std::vector<tstring>> vPages(nPages);

	ASSERT_TRUE(oDC.Start(L"Orvid Print Test"));

	for (int nPage = 0; nPage < nPages; ++nPage)
	{
		ASSERT_TRUE(oDC.StartPage());

		CRect rcLine(rcArea.left, rcArea.top, rcArea.right, rcArea.top + nLineHeight);

		for (int nLine = nPage * nLinesPerPage; nLine < std::min((nPage + 1) * nLinesPerPage, nLines); ++nLine)
		{
			const tstring strLine = Core::Fmt(L"Line %03d on page %d: caf\x00e9 %d", nLine + 1, nPage + 1, nLine * 7);

			oDC.DrawText(rcLine, strLine.c_str(), DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
			vPages[nPage].push_back(strLine);
			rcLine.Offset(0, nLineHeight);
		}

		ASSERT_TRUE(oDC.EndPage());
	}

	ASSERT_TRUE(oDC.End());
	EXPECT_EQ(oDC.Pages(), 2);

	// The expected lines in UTF-8, pages separated by form feeds.
	std::string strExpected;
	for (size_t nPage = 0; nPage < vPages.size(); ++nPage)
	{
		if (nPage > 0)
			strExpected += "\f\n";

		for (const tstring& strLine : vPages[nPage])
		{
			char szUtf8[512] = {};
			::WideCharToMultiByte(CP_UTF8, 0, strLine.c_str(), -1, szUtf8, sizeof(szUtf8), nullptr, nullptr);
			strExpected += szUtf8;
			strExpected += "\n";
		}
	}

	const tstring strPath = UnixToWindowsPath(pszOutDir) + L"\\expected.txt";
	FILE* pFile = _wfopen(strPath.c_str(), L"wb");
	ASSERT_NE(pFile, nullptr);
	fwrite(strExpected.data(), 1, strExpected.size(), pFile);
	fclose(pFile);
}
