/*
 * Checks the current module kept by CModule and what is looked up through it: string resources and
 * file paths. Constructing a CModule makes it the one This() gives, and destroying it brings back
 * the one before, so each test keeps its module in a local for as long as the lookups need it.
 * ReportCatcher lets a test check for the assertions it raises on purpose.
 */
#include "WindowTestSupport.hpp"
#include <Tarvix/Module.hpp>
#include <Tarvix/Path.hpp>
#include <Tarvix/String.hpp>
#include <gtest/gtest.h>
#include <string>

using namespace TarvixTest;

TEST(ModuleTest, ThisIsTheCurrentModuleUntilItGoes)
{
	EXPECT_FALSE(CModule::Exists());
	{
		CModule oModule(GetModuleHandleW(NULL));
		EXPECT_EQ(&oModule, &CModule::This());
		EXPECT_EQ(GetModuleHandleW(NULL), CModule::This().Handle());
		{
			CModule oInner(GetModuleHandleW(L"kernel32.dll"));
			EXPECT_EQ(&oInner, &CModule::This());
		}
		EXPECT_EQ(&oModule, &CModule::This());
	}
	EXPECT_FALSE(CModule::Exists());

	// Without a module: a programming error, but no crash.
	ReportCatcher oReports;
	EXPECT_EQ(static_cast<HINSTANCE>(NULL), CModule::This().m_hInstance);
	EXPECT_TRUE(oReports.ReportedPrecondition("pThis != nullptr"));
}

TEST(ModuleTest, StringResourcesLoadWholeWhateverTheirLength)
{
	CModule oModule(GetModuleHandleW(NULL));

	std::wstring strLong;
	for (int i = 0; i < 100; ++i)
		strLong += static_cast<wchar_t>(L'A' + i % 26);
	// 32 characters and the terminator need 33 places, one more than a buffer of 32 holds, so this
	// is the length at which a text could lose its last letter.
	std::wstring strExact32;
	for (int i = 0; i < 32; ++i)
		strExact32 += static_cast<wchar_t>(L'a' + i % 26);

	struct Case { int iID; std::wstring strText; };
	const Case aCases[] =
	{
		{ IDS_TEST_SHORT, L"Short text" },
		{ IDS_TEST_LONG, strLong },        // the buffer grows 32, 64, 128
		{ IDS_TEST_EXACT32, strExact32 },  // fills the first buffer exactly
		{ 4005, L"Refresh the test\nRefresh" },
	};

	for (const Case& oCase : aCases)
	{
		CString strLoaded(oCase.iID);
		EXPECT_EQ(oCase.strText, strLoaded.c_str()) << oCase.iID;

		// Starts with other text to show that assigning an ID replaces it rather than adding to
		// it.
		CString strAssigned(L"old");
		strAssigned = oCase.iID;
		EXPECT_EQ(oCase.strText, strAssigned.c_str()) << oCase.iID;
	}
}

TEST(ModuleTest, MissingStringResourceIsAssertedAndLeavesTheStringEmpty)
{
	CModule oModule(GetModuleHandleW(NULL));
	ReportCatcher oReports;
	CString str(L"previous");

	EXPECT_FALSE(str.LoadRsc(IDS_TEST_MISSING));
	EXPECT_TRUE(str.Empty());
	EXPECT_TRUE(oReports.ReportedPrecondition("nLength > 0"));
}

TEST(ModuleTest, ModulePathIsThatOfTheModuleHandle)
{
	CModule oModule(GetModuleHandleW(NULL));

	EXPECT_EQ(CPath::Application(), CPath::Module());
	EXPECT_EQ(CPath::ApplicationDir(), CPath::ModuleDir());
	EXPECT_EQ(0, CPath::Module().FileName().Compare(L"TarvixTests.exe", true));

	// Another module gives its own path.
	CModule oKernel(GetModuleHandleW(L"kernel32.dll"));
	// The newest CModule is the current one, so CPath::Module() now follows kernel32, although
	// oModule still exists.
	EXPECT_EQ(0, CPath::Module().FileName().Compare(L"kernel32.dll", true));
	EXPECT_EQ(0, CPath::ModuleDir().Compare(CPath::SystemDir(), true));
}
