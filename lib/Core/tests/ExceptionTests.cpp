/*
 * Checks that an exception keeps its message as wide text and makes a narrow copy only when what()
 * is called. That copy is cached in the object, so the order of setting the message and calling
 * what() matters, and several tests turn on it. In diagnostic builds what() also raises an
 * assertion report, which the fixture's hook counts and swallows. The remaining tests cover the
 * derived classes, caught through either base.
 */
#include <Core/Exception.hpp>
#include <Core/Debug.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// what() is reported as an assertion in diagnostic builds; these tests call it on purpose, so a
// hook swallows (and counts) those reports.
class ExceptionTest : public ::testing::Test
{
protected:
	static int s_nAsserts;

	static bool CountingHook(int nType, char* /*pszMessage*/, int* pnReturnValue)
	{
		if (nType == Core::REPORT_ASSERT)
			++s_nAsserts;

		*pnReturnValue = 0;
		// Returning true marks the report as handled, so the default handling does not run.
		return true;
	}

	void SetUp() override
	{
		// The counter is static and would otherwise carry over from the test before.
		s_nAsserts = 0;
		m_pfnPrevious = Core::SetReportHook(CountingHook);
	}

	void TearDown() override
	{
		Core::SetReportHook(m_pfnPrevious);
	}

	Core::ReportHook m_pfnPrevious = nullptr;
};

int ExceptionTest::s_nAsserts = 0;

// A derived class that composes its message after construction, as the stream errors do.
class LateMessageException : public Core::Exception
{
public:
	void SetMessage(const tstring& str)
	{
		// Only the wide text changes; a narrow copy made earlier stays as it was.
		m_strMessage = str;
	}
};

TEST_F(ExceptionTest, DefaultConstructedHasEmptyMessages)
{
	LateMessageException e;

	EXPECT_STREQ(L"", e.Message());
	EXPECT_STREQ("", e.what());
}

TEST_F(ExceptionTest, WhatConvertsOnceAndCaches)
{
	LateMessageException e;
	e.SetMessage(L"First text");

	const char* pszFirst = e.what();
	EXPECT_STREQ("First text", pszFirst);

	e.SetMessage(L"Second text");

	// The same pointer must come back, so text handed out earlier stays valid although the message
	// has changed.
	EXPECT_EQ(pszFirst, e.what());
	EXPECT_STREQ("First text", e.what());
	EXPECT_STREQ(L"Second text", e.Message());
}

TEST_F(ExceptionTest, WhatAfterEmptyMessagePicksUpLaterMessage)
{
	LateMessageException e;
	// This call has to happen while the message is empty: it shows that an empty result is not
	// kept as the cached text.
	EXPECT_STREQ("", e.what());

	e.SetMessage(L"Composed later");
	EXPECT_STREQ("Composed later", e.what());
}

TEST_F(ExceptionTest, CopyHasSameMessageAndConvertsOnItsOwn)
{
	LateMessageException e;
	e.SetMessage(L"Original");
	EXPECT_STREQ("Original", e.what());
	// Now the wide message and the cached narrow text differ, so the copy reveals which of them it
	// takes over.
	e.SetMessage(L"Changed");

	LateMessageException oCopy(e);

	EXPECT_STREQ(L"Changed", oCopy.Message());
	// The copy converts the current message afresh instead of inheriting "Original", while the
	// source keeps its own cached text.
	EXPECT_STREQ("Changed", oCopy.what());
	EXPECT_STREQ("Original", e.what());
}

TEST_F(ExceptionTest, CharactersAbove255BecomeQuestionMarksInWhatOnly)
{
	const tstring strMessage = L"Caf\u00e9 \u20ac5 \u4e2d";
	Core::Exception e(strMessage);

	// The wide message is untouched; only the narrow form loses the euro sign and the Chinese
	// character, one question mark for each.
	EXPECT_EQ(strMessage, e.Message());
	EXPECT_EQ(std::string("Caf\xe9 ?5 ?"), e.what());
}

TEST_F(ExceptionTest, WhatIsReportedAsAnAssertionInDiagnosticBuilds)
{
	Core::Exception e(L"Text");

	EXPECT_STREQ("Text", e.what());
	EXPECT_STREQ(L"Text", e.Message());

#ifdef _DEBUG
	// The single call of what() gives one report, and reading Message() adds none.
	EXPECT_EQ(1, s_nAsserts);
#else
	EXPECT_EQ(0, s_nAsserts);
#endif
}

TEST_F(ExceptionTest, DerivedClassesCarryTheirMessageAndCatchAsBase)
{
	// Each type is caught as the base by reference, so the collected texts also show that the
	// message lives in the base part.
	std::vector<tstring> vMessages;

	try { throw Core::BadLogicException(L"Attempted to iterate past the end of a Tokeniser"); }
	catch (const Core::Exception& e) { vMessages.push_back(e.Message()); }

	try { throw Core::ParseException(L"Invalid number: 'x'"); }
	catch (const Core::Exception& e) { vMessages.push_back(e.Message()); }

	try { throw Core::ConfigurationException(L"The configuration data is incompatible - '2.0'"); }
	catch (const Core::Exception& e) { vMessages.push_back(e.Message()); }

	try { throw Core::InvalidArgException(L"Invalid string format requested"); }
	catch (const Core::Exception& e) { vMessages.push_back(e.Message()); }

	try { throw Core::NullPtrException(); }
	catch (const Core::Exception& e) { vMessages.push_back(e.Message()); }

	const std::vector<tstring> vExpected = {
		L"Attempted to iterate past the end of a Tokeniser",
		L"Invalid number: 'x'",
		L"The configuration data is incompatible - '2.0'",
		L"Invalid string format requested",
		L"A null pointer was dereferenced",
	};
	EXPECT_EQ(vExpected, vMessages);
}

TEST_F(ExceptionTest, CaughtAsStandardExceptionGivesNarrowText)
{
	try
	{
		throw Core::ParseException(L"Invalid boolean: '2'");
	}
	catch (const std::exception& e)
	{
		// Code that knows only the standard base class still gets the text, through the virtual
		// what().
		EXPECT_STREQ("Invalid boolean: '2'", e.what());
		return;
	}

	FAIL() << "not caught as std::exception";
}

TEST_F(ExceptionTest, NullPtrExceptionCopyKeepsFixedMessage)
{
	Core::NullPtrException e;
	// The type takes no message argument, so the copy must carry the fixed text over by itself.
	Core::NullPtrException oCopy(e);

	EXPECT_STREQ(L"A null pointer was dereferenced", oCopy.Message());
	EXPECT_STREQ("A null pointer was dereferenced", oCopy.what());
}

} // namespace
