/*
 * Checks the text and code that Win32Exception carries: the operation, then the code as eight hex
 * digits and the system's reason in brackets. Expected reasons come from CStrCvt::FormatError, as
 * the system's wording depends on its language. One test builds exceptions directly, the other
 * throws one for a real failed call.
 */
#include <Tarvix/Win32Exception.hpp>
#include <Tarvix/StrCvt.hpp>
#include <Core/StringUtils.hpp>
#include <gtest/gtest.h>

TEST(Win32ExceptionTests, MessageHoldsTheOperationTheCodeAndTheSystemText)
{
	const tstring strReason(CStrCvt::FormatError(ERROR_FILE_NOT_FOUND).c_str());
	// With an empty reason the comparison below would prove little about the system text.
	ASSERT_FALSE(strReason.empty());

	const Tarvix::Win32Exception e(ERROR_FILE_NOT_FOUND, L"Failed to open the file for reading");

	EXPECT_EQ(2u, e.m_nCode);
	EXPECT_EQ(L"Failed to open the file for reading [0x00000002 - " + strReason + L"]", tstring(e.Message()));

	// A code the system has no text for keeps the form, with an empty reason.
	const Tarvix::Win32Exception eUnknown(0xE0001234, tstring(L"Op"));
	EXPECT_STREQ(L"Op [0xE0001234 - ]", eUnknown.Message());

	// The message form, unchanged, with code 0.
	const Tarvix::Win32Exception eText(tstring(L"Plain message: 'x'"));
	EXPECT_EQ(0u, eText.Code());
	EXPECT_STREQ(L"Plain message: 'x'", eText.Message());

	// A copy must carry both code and text, since a thrown object may be copied on its way to the
	// handler.
	const Tarvix::Win32Exception eCopy(e);
	EXPECT_EQ(2u, eCopy.Code());
	EXPECT_STREQ(e.Message(), eCopy.Message());
}

TEST(Win32ExceptionTests, ReportsARealFailure)
{
	const HANDLE hFile = ::CreateFileW(L"C:\\no such folder\\no such file.txt", GENERIC_READ, 0, NULL,
		OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
	ASSERT_EQ(INVALID_HANDLE_VALUE, hFile);
	// Read straight after the failed call, because a later API call may overwrite the thread's
	// last error.
	const DWORD dwError = ::GetLastError();

	// Caught as the base class Core::Exception, so the full text must be available through a base
	// reference as well.
	try
	{
		throw Tarvix::Win32Exception(dwError, L"Failed to open the file");
	}
	catch (const Core::Exception& e)
	{
		EXPECT_EQ(Core::Fmt(L"Failed to open the file [0x%08X - %s]", static_cast<unsigned>(dwError),
			CStrCvt::FormatError(dwError).c_str()), tstring(e.Message()));
		// The folder itself is missing, so the code is 3 and not the 2 of a missing file.
		EXPECT_NE(tstring::npos, tstring(e.Message()).find(L"[0x00000003 - "));	// path not found
	}
}
