/*
 * Builds a CMemStreamException from the error codes in a table and checks the message of each,
 * first on the object itself and then when a copy is caught as its base class.
 */
#include <Tarvix/MemStreamException.hpp>

#include <gtest/gtest.h>

TEST(MemStreamExceptionTest, EachCodeHasItsMessage)
{
	const struct { int m_nError; const tchar* m_pszMessage; } aCases[] =
	{
		{ CStreamException::OPEN_FAILED,   L"An error occured opening a memory stream" },
		{ CStreamException::CREATE_FAILED, L"An error occured creating a memory stream" },
		{ CStreamException::READ_FAILED,   L"An error occured reading from a memory stream" },
		{ CStreamException::WRITE_FAILED,  L"An error occured writing to a memory stream" },
		{ CStreamException::SEEK_FAILED,   L"An error occured seeking to a memory stream position" },
	};

	for (const auto& oCase : aCases)
	{
		const CMemStreamException e(oCase.m_nError);
		EXPECT_EQ(tstring(oCase.m_pszMessage), tstring(e.Message())) << oCase.m_nError;

		// Caught as the stream root, the message is the same.
		try
		{
			// The catch below takes a reference, so the copy keeps its full type; catching by
			// value would cut it down to a CStreamException.
			throw CMemStreamException(e);
		}
		catch (const CStreamException& eStream)
		{
			EXPECT_EQ(tstring(oCase.m_pszMessage), tstring(eStream.Message()));
		}
	}
}
