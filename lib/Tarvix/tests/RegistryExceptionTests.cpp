/*
 * Checks the two ways to build a RegistryException: from a system result with a text, and from a
 * text alone, which leaves the code 0.
 */
#include <Tarvix/RegistryException.hpp>
#include <Tarvix/StrCvt.hpp>
#include <gtest/gtest.h>

TEST(RegistryExceptionTests, AFailedKeyOpeningCarriesTheSystemReason)
{
	HKEY       hKey    = NULL;
	const LONG lResult = ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orvid Tests\\No Such Key", 0,
		KEY_READ, &hKey);
	ASSERT_EQ(ERROR_FILE_NOT_FOUND, lResult);

	try
	{
		// Caught below by its base type, so handlers for Win32Exception see registry failures too.
		throw Tarvix::RegistryException(lResult, L"Failed to open a registry key");
	}
	catch (const Tarvix::Win32Exception& e)
	{
		// The reason is fetched at run time because its wording depends on the system language.
		const tstring strReason(CStrCvt::FormatError(ERROR_FILE_NOT_FOUND).c_str());

		EXPECT_FALSE(strReason.empty());
		EXPECT_EQ(2u, e.Code());
		EXPECT_EQ(L"Failed to open a registry key [0x00000002 - " + strReason + L"]", tstring(e.Message()));
	}
}

TEST(RegistryExceptionTests, TheMessageFormHasNoCode)
{
	const Tarvix::RegistryException e(tstring(L"Failed to read a string registry key because its type is REG_DWORD"));

	EXPECT_EQ(0u, e.m_nCode);
	EXPECT_STREQ(L"Failed to read a string registry key because its type is REG_DWORD", e.Message());

	const Tarvix::RegistryException eCopy(e);
	EXPECT_STREQ(e.Message(), eCopy.Message());
}
