/*
 * Checks the message text that CFileException builds from an error code, a path and a system
 * error. Two table-driven tests split the codes into those whose text ends at the path or a fixed
 * phrase and those that add the system's own wording after it. A third test checks that the
 * exception is caught through its base class and that a copy still has the text.
 */
#include <Tarvix/FileException.hpp>

#include <Tarvix/StrCvt.hpp>

#include <gtest/gtest.h>

// Codes that carry only the path.
TEST(FileExceptionTest, PathOnlyMessages)
{
	const struct { int m_nError; const tchar* m_pszMessage; } aCases[] =
	{
		{ CStreamException::FILE_NOT_FOUND,   L"The file does not exist:\n\nC:\\x\\y.dat" },
		{ CStreamException::FOLDER_NOT_FOUND, L"The folder does not exist:\n\nC:\\x\\y.dat" },
		{ CStreamException::BAD_FORMAT,       L"The file format is incorrect for:\n\nC:\\x\\y.dat" },
		{ CStreamException::BAD_VERSION,      L"The file version is unsupported for:\n\nC:\\x\\y.dat" },
		{ CStreamException::READ_ONLY,        L"Failed to open file:\n\nC:\\x\\y.dat\n\nThe file is read-only" },
		{ CStreamException::MISSING_ON_OPEN,  L"Failed to open file:\n\nC:\\x\\y.dat\n\nThe file does not exist" },
	};

	for (const auto& oCase : aCases)
	{
		// ERROR_ACCESS_DENIED is passed on purpose: none of the expected texts mentions it, so
		// these codes must ignore the system error.
		const CFileException e(oCase.m_nError, L"C:\\x\\y.dat", ERROR_ACCESS_DENIED);
		EXPECT_EQ(tstring(oCase.m_pszMessage), tstring(e.Message())) << oCase.m_nError;
	}
}

// Codes that add the system's text for the error.
TEST(FileExceptionTest, MessagesWithTheSystemReason)
{
	// The expected reason comes from the same formatter, and the check below ties it to one exact
	// wording, so an empty reason cannot let the table pass.
	const tstring strReason = static_cast<const tchar*>(CStrCvt::FormatError(ERROR_ACCESS_DENIED));
	ASSERT_EQ(L"Access denied.", strReason);

	const struct { int m_nError; const tchar* m_pszPrefix; } aCases[] =
	{
		{ CStreamException::OPEN_FAILED,   L"Failed to open file:\n\n" },
		{ CStreamException::CREATE_FAILED, L"Failed to create file:\n\n" },
		{ CStreamException::READ_FAILED,   L"An error occured reading from:\n\n" },
		{ CStreamException::WRITE_FAILED,  L"An error occured writing to:\n\n" },
		{ CStreamException::SEEK_FAILED,   L"An error occured seeking in:\n\n" },
	};

	for (const auto& oCase : aCases)
	{
		const CFileException e(oCase.m_nError, L"D:\\data.bin", ERROR_ACCESS_DENIED);
		EXPECT_EQ(tstring(oCase.m_pszPrefix) + L"D:\\data.bin\n\n" + strReason, tstring(e.Message()))
			<< oCase.m_nError;
	}
}

TEST(FileExceptionTest, IsAStreamExceptionAndCopiesItsMessage)
{
	try
	{
		// The system error argument is left out here, which a path-only code allows.
		throw CFileException(CStreamException::FILE_NOT_FOUND, L"a.txt");
	}
	catch (const CStreamException& e)
	{
		// The copy is made as the base type, so the text has to survive without the derived part
		// of the object.
		const CStreamException oCopy(e);
		EXPECT_EQ(tstring(L"The file does not exist:\n\na.txt"), tstring(oCopy.Message()));
	}
}
