/*
 * Checks how ${name} placeholders are collected from a query by ParseParameters and then
 * substituted by ReplaceParameters. The two calls are linked by a list of names, which the second
 * one pairs by index with a list of values. Most tests run a table of queries and print the query
 * when a case fails, with small helpers turning string lists into literals and back. Debug builds
 * add a test that feeds ReplaceParameters mismatched input and records the assertions raised
 * through a temporary report hook.
 */
#include "../ParameterParser.hpp"
#include <Core/Debug.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The separator goes in front of every element but the first, so an empty list gives "". A list
// holding one empty string gives "" too, so a stray empty name would not show up here.
tstring Joined(const CStrArray& astr)
{
	tstring str;

	for (size_t i = 0; i < astr.Size(); ++i)
		str += ((i > 0) ? L"|" : L"") + tstring(astr[i].c_str());

	return str;
}

CStrArray Strings(std::initializer_list<const tchar*> lstStrings)
{
	CStrArray astr;

	for (const tchar* psz : lstStrings)
		astr.Add(psz);

	return astr;
}

} // namespace

TEST(ParameterParserTests, ListsDistinctNamesInOrderOfFirstAppearance)
{
	struct Case
	{
		const tchar* m_pszQuery;
		const tchar* m_pszNames;
	};

	// A name runs from "${" to the next "}", and anything between belongs to it. That is why
	// "${a${b}" yields the single name "a${b" and "${{}" yields "{", while the second brace of
	// "${a}}" is plain text.
	const Case aCases[] =
	{
		{ L"SELECT * FROM t",                                          L""          },
		{ L"",                                                         L""          },
		{ L"SELECT * FROM t WHERE a = ${x} AND b = ${y} OR a = ${x}",  L"x|y"       },
		{ L"${Id} ${id} ${ID}",                                        L"Id|id|ID"  },	// case-sensitive
		{ L"${ a }",                                                   L" a "       },	// blanks kept
		{ L"$ {a} {a} } $ a$",                                         L""          },	// plain text
		{ L"${a${b}",                                                  L"a${b"      },
		{ L"${a}}",                                                    L"a"         },
		{ L"${a}${b}",                                                 L"a|b"       },
		{ L"'${name}' -- ${comment}",                                  L"name|comment" },	// no SQL knowledge
		{ L"${\x3B1\x3B2} = ${\x20AC}",                                L"\x3B1\x3B2|\x20AC" },
		{ L"$${a}",                                                    L"a"         },
		{ L"${{}",                                                     L"{"         },
	};

	for (const Case& oCase : aCases)
	{
		CStrArray astrParams;
		// Filled beforehand to show that a successful parse leaves the error text alone.
		CString   strError(L"unchanged");

		EXPECT_TRUE(ParseParameters(oCase.m_pszQuery, astrParams, strError)) << oCase.m_pszQuery;
		EXPECT_EQ(oCase.m_pszNames, Joined(astrParams)) << oCase.m_pszQuery;
		// The tstring makes EXPECT_EQ compare characters; two raw pointers would be compared by
		// address.
		EXPECT_EQ(L"unchanged", tstring(strError.c_str()));
	}
}

TEST(ParameterParserTests, AppendsToTheListWithoutRepeatingNames)
{
	// x is already listed, so it keeps its place ahead of y although y comes first in the query.
	CStrArray astrParams = Strings({ L"x" });
	CString   strError;

	EXPECT_TRUE(ParseParameters(L"${y} ${x} ${z}", astrParams, strError));
	EXPECT_EQ(L"x|y|z", Joined(astrParams));
}

TEST(ParameterParserTests, SyntaxErrorsGiveTheirMessagesAndKeepTheNamesBefore)
{
	struct Case
	{
		const tchar* m_pszQuery;
		const tchar* m_pszError;
		const tchar* m_pszNames;
	};

	// Parsing stops at the first error: "${a} ${} ${b}" leaves only "a", and b is never reached.
	const Case aCases[] =
	{
		{ L"SELECT ${abc",        L"Parameter terminator '}' missing.", L""    },
		{ L"${",                  L"Parameter terminator '}' missing.", L""    },
		{ L"${a} and ${b",        L"Parameter terminator '}' missing.", L"a"   },
		{ L"${a} ${",             L"Parameter terminator '}' missing.", L"a"   },
		{ L"${}",                 L"Nameless parameter '${}' found.",   L""    },
		{ L"${a} ${} ${b}",       L"Nameless parameter '${}' found.",   L"a"   },
		{ L"${}}",                L"Nameless parameter '${}' found.",   L""    },
	};

	for (const Case& oCase : aCases)
	{
		CStrArray astrParams;
		CString   strError;

		EXPECT_FALSE(ParseParameters(oCase.m_pszQuery, astrParams, strError)) << oCase.m_pszQuery;
		EXPECT_EQ(oCase.m_pszError, tstring(strError.c_str())) << oCase.m_pszQuery;
		EXPECT_EQ(oCase.m_pszNames, Joined(astrParams)) << oCase.m_pszQuery;
	}
}

TEST(ParameterParserTests, ReplacesEveryOccurrenceWithItsValue)
{
	struct Case
	{
		const tchar* m_pszQuery;
		const tchar* m_pszResult;
	};

	// Values: x = 1, y = 'it''s', empty = "", odd = ${x} (inserted as it is, never expanded again).
	const CStrArray astrValues = Strings({ L"1", L"'it''s'", L"", L"${x}", L"\x20AC", L"A" });

	const Case aCases[] =
	{
		{ L"SELECT * FROM t WHERE a = ${x} AND b = ${y} OR a = ${x}",
		  L"SELECT * FROM t WHERE a = 1 AND b = 'it''s' OR a = 1" },
		{ L"SELECT * FROM t",               L"SELECT * FROM t" },
		{ L"",                              L""                },
		{ L"[${empty}]",                    L"[]"              },
		{ L"${odd} ${x}",                   L"${x} 1"          },
		{ L"${x}${x}${x}",                  L"111"             },
		{ L"$ {x} {x} } $",                 L"$ {x} {x} } $"   },
		{ L"${x}}",                         L"1}"              },
		{ L"${\x3B1}!",                     L"\x20AC!"         },
		{ L"${a${b}",                       L"A"               },
	};

	// Must stay in step with astrValues: "a${b" at index 5 takes the value "A" at index 5.
	const CStrArray astrParams = Strings({ L"x", L"y", L"empty", L"odd", L"\x3B1", L"a${b" });

	for (const Case& oCase : aCases)
	{
		EXPECT_EQ(oCase.m_pszResult, tstring(ReplaceParameters(oCase.m_pszQuery, astrParams, astrValues).c_str()))
			<< oCase.m_pszQuery;
	}
}

TEST(ParameterParserTests, ParsingThenReplacingAVeryLongQuery)
{
	tstring strQuery, strExpected;

	// The 5000 occurrences use only 50 names, p0 to p49, so each repeats 100 times and the list
	// must still end up with 50 entries.
	for (int i = 0; i < 5000; ++i)
	{
		strQuery    += L"a = ${p" + std::to_wstring(i % 50) + L"} OR ";
		strExpected += L"a = vp" + std::to_wstring(i % 50) + L" OR ";
	}

	strQuery += L"${";	// unterminated at the very end

	CStrArray astrParams;
	CString   strError;
	EXPECT_FALSE(ParseParameters(strQuery, astrParams, strError));
	EXPECT_EQ(L"Parameter terminator '}' missing.", tstring(strError.c_str()));
	EXPECT_EQ(50u, astrParams.Size());

	// Cuts off the "${" added above, so that the query parses and matches strExpected again.
	strQuery.resize(strQuery.length() - 2);
	// The failed parse left its 50 names behind and parsing appends, so without this the second
	// parse would have nothing new to add.
	astrParams.DeleteAll();
	ASSERT_TRUE(ParseParameters(strQuery, astrParams, strError));
	ASSERT_EQ(50u, astrParams.Size());

	CStrArray astrValues;
	// Each value is its name with a "v" in front, so p7 becomes vp7 as in strExpected.
	for (size_t i = 0; i < astrParams.Size(); ++i)
		astrValues.Add(CString(L"v") + astrParams[i]);

	EXPECT_EQ(strExpected, tstring(ReplaceParameters(strQuery, astrParams, astrValues).c_str()));
}

#ifdef _DEBUG

namespace
{

std::vector<std::string> s_vAsserts;

// Stores only assertions, but sets the return value to 0 and returns true for every report type.
bool RecordAsserts(int nType, char* pszMessage, int* pnReturnValue)
{
	if (nType == Core::REPORT_ASSERT)
		s_vAsserts.push_back(pszMessage);

	*pnReturnValue = 0;
	return true;
}

// Looks for a substring, so the rest of the recorded message does not matter.
bool Reported(const char* pszExpression)
{
	for (const std::string& str : s_vAsserts)
	{
		if (str.find(pszExpression) != std::string::npos)
			return true;
	}

	return false;
}

} // namespace

TEST(ParameterParserTests, ReplacingTextThatWasNotParsedIsReportedAndDoesNotCrash)
{
	s_vAsserts.clear();
	// The previous hook is put back before the first check, so the recorder covers just the three
	// calls below.
	const Core::ReportHook pfnOld = Core::SetReportHook(RecordAsserts);

	const CStrArray astrParams = Strings({ L"x", L"y" });
	const CStrArray astrValues = Strings({ L"1" });

	// Names serve as their own values here, so a replaced ${x} reads "x" and the unterminated tail
	// stays as written.
	const CString strUnterminated = ReplaceParameters(L"a ${x} b ${x", astrParams, astrParams);
	// An unknown name keeps its placeholder, and replacement goes on with the next one.
	const CString strUnknown      = ReplaceParameters(L"${z} ${x}", astrParams, astrParams);
	// y has index 1 but there is only one value, so the placeholder stays.
	const CString strShort        = ReplaceParameters(L"${y}", astrParams, astrValues);

	Core::SetReportHook(pfnOld);

	EXPECT_EQ(L"a x b ${x", tstring(strUnterminated.c_str()));
	EXPECT_EQ(L"${z} x", tstring(strUnknown.c_str()));
	EXPECT_EQ(L"${y}", tstring(strShort.c_str()));

	// These strings quote the asserted expressions, so renaming a variable in one of those
	// assertions means changing the text here as well.
	EXPECT_TRUE(Reported("nParamEnd != tstring::npos"));
	EXPECT_TRUE(Reported("nParam != Core::npos"));
	EXPECT_TRUE(Reported("astrParams.Size() == astrValues.Size()"));
}

#endif
