/*
 * Checks that each error code yields its message, that a copy keeps both, and that the exception
 * can be caught as Core::Exception.
 */
#include <Tarvix/StrCvtException.hpp>
#include <gtest/gtest.h>

TEST(StrCvtExceptionTests, CodesGiveTheirMessages)
{
	const CStrCvtException eFormat(CStrCvtException::E_INVALID_FORMAT);
	const CStrCvtException eRange(CStrCvtException::E_OUT_OF_RANGE);

	// The literal 10 and 11 pin the enumerators' values, so renumbering them fails here.
	EXPECT_EQ(10, eFormat.m_nError);
	EXPECT_STREQ(L"Invalid format", eFormat.Message());
	EXPECT_EQ(11, eRange.m_nError);
	EXPECT_STREQ(L"Number out of range", eRange.Message());

	const CStrCvtException eCopy(eRange);
	EXPECT_EQ(11, eCopy.Error());
	EXPECT_STREQ(L"Number out of range", eCopy.Message());

	// Caught as the root of the family.
	try
	{
		throw CStrCvtException(CStrCvtException::E_INVALID_FORMAT);
	}
	catch (const Core::Exception& e)
	{
		EXPECT_STREQ(L"Invalid format", e.Message());
	}
}
