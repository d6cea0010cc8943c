/*
 * Checks the string class by comparing its text, length and capacity after each operation. The
 * capacity counts the terminator and is zero while a string uses the shared empty buffer, so it
 * shows when a buffer was allocated, grown or given up. Tables drive the replace and trim cases. A
 * last test, built only with _DEBUG, installs a report hook to count the assertions raised by
 * positions outside the text.
 */
#include <Tarvix/String.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>
#include <gtest/gtest.h>
#include <utility>

namespace
{

tstring Text(const CString& str)
{
	return tstring(str.c_str());
}

} // namespace

TEST(StringTests, EmptyStringsShareTheStaticBufferAndCopiesOwnTheirText)
{
	CString strA, strB;

	EXPECT_TRUE(strA.Empty());
	EXPECT_EQ(0u, strA.Length());
	// The shared buffer counts as no capacity although its pointer is valid, so a zero capacity
	// does not mean a null buffer.
	EXPECT_EQ(0u, strA.Capacity());
	EXPECT_EQ(strA.Buffer(), strB.Buffer());
	EXPECT_NE(nullptr, strA.Buffer());

	CString strText(L"abc");
	CString strCopy(strText);

	EXPECT_EQ(L"abc", Text(strCopy));
	EXPECT_NE(strText.Buffer(), strCopy.Buffer());

	// Writing through the copy must leave the source alone, which proves that the two buffers are
	// separate.
	strCopy[0] = L'x';
	EXPECT_EQ(L"abc", Text(strText));

	// Assigning empty text gives the shared buffer back.
	strCopy = L"";
	EXPECT_EQ(0u, strCopy.Capacity());
	EXPECT_EQ(strA.Buffer(), strCopy.Buffer());

	// A moved-from string is empty, never null.
	CString strMoved(std::move(strText));
	EXPECT_EQ(L"abc", Text(strMoved));
	EXPECT_TRUE(strText.Empty());
	EXPECT_EQ(0u, strText.Capacity());
}

TEST(StringTests, ConvertsToAndFromTheStandardString)
{
	const tstring strStd(L"a\xE9\x20AC");
	const CString str(strStd);

	EXPECT_EQ(3u, str.Length());
	EXPECT_EQ(strStd, tstring(str));

	CString strAssigned;
	strAssigned = strStd;
	EXPECT_TRUE(strAssigned == str);
}

TEST(StringTests, AppendingGrowsToExactlyTheNeededCapacity)
{
	CString str(L"ab");
	// Two characters and the terminator make 3; each append below again ends at length plus one,
	// with no spare room.
	EXPECT_EQ(3u, str.Capacity());

	str += L"cd";
	EXPECT_EQ(L"abcd", Text(str));
	EXPECT_EQ(5u, str.Capacity());

	str += L'e';
	EXPECT_EQ(L"abcde", Text(str));
	EXPECT_EQ(6u, str.Capacity());

	str += CString(L"");
	EXPECT_EQ(L"abcde", Text(str));

	// Appending the string to itself reads the old text before the old buffer goes.
	str += str;
	EXPECT_EQ(L"abcdeabcde", Text(str));

	CString strEmpty;
	strEmpty += L'\x20AC';
	EXPECT_EQ(L"\x20AC", Text(strEmpty));
	EXPECT_EQ(2u, strEmpty.Capacity());
}

TEST(StringTests, BufferSizeOnlyGrowsAndDiscardsTheOldText)
{
	CString str(L"hello");

	// The request for 3 is below the present capacity of 6, so neither the buffer nor the text
	// changes.
	str.BufferSize(3);
	EXPECT_EQ(L"hello", Text(str));
	EXPECT_EQ(6u, str.Capacity());

	str.BufferSize(100);
	// The requested size already includes the terminator, so 100 leaves room for 99 characters.
	EXPECT_EQ(100u, str.Capacity());
	EXPECT_TRUE(str.Empty());

	// The buffer is writable up to its capacity.
	wcscpy(str.Buffer(), L"written");
	// Nothing told the string about the raw write, so the length has to follow from the terminator
	// in the buffer.
	EXPECT_EQ(7u, str.Length());
	EXPECT_EQ(100u, str.Capacity());
}

TEST(StringTests, CopyTakesExactlyTheGivenCharacters)
{
	CString str;

	str.Copy(L"abcdef", 3);
	EXPECT_EQ(L"abc", Text(str));

	// From inside its own text.
	str.Copy(str.Buffer() + 1, 2);
	EXPECT_EQ(L"bc", Text(str));

	str.Copy(L"xyz", 0);
	EXPECT_TRUE(str.Empty());
	// Copying no characters gives up the buffer instead of keeping an empty one.
	EXPECT_EQ(0u, str.Capacity());
}

TEST(StringTests, FormatUsesMicrosoftPrintfRules)
{
	CString str;

	// In a wide format %s takes wide text and %hs narrow text. The %I64 arguments must really be
	// 64 bits wide, or the arguments after them would be read from the wrong place.
	str.Format(L"[%s] [%hs] [%I64d] [%I64u] [%d] [%08X]", L"wide \x20AC", "narrow",
		-1234567890123LL, 18446744073709551615ULL, 42, 0xABCDu);
	EXPECT_EQ(L"[wide \x20AC] [narrow] [-1234567890123] [18446744073709551615] [42] [0000ABCD]", Text(str));

	EXPECT_EQ(L"x=7", Text(CString::Fmt(L"x=%d", 7)));

	// A format that produces nothing gives the empty string.
	str.Format(L"%s", L"");
	EXPECT_TRUE(str.Empty());
}

TEST(StringTests, AFormatTheRunTimeCannotCountRaisesAndKeepsTheText)
{
	CString str(L"kept");

	try
	{
		// The width is the largest int, so the length of the result cannot be counted and the
		// count comes back as -1, the value the message shows.
		str.Format(L"%2147483647d", 1);
		// FAIL leaves the test at once, so the text below is checked only after the exception was
		// caught.
		FAIL() << "No exception";
	}
	catch (const Core::BadLogicException& e)
	{
		EXPECT_STREQ(L"Insufficient buffer size calculated in CString::FormatEx(). Result: -1", e.Message());
	}

	EXPECT_EQ(L"kept", Text(str));
}

TEST(StringTests, FormatGrowsForLongTextAndMayUseItsOwnText)
{
	CString str(L"ab");
	const tstring strLong(5000, L'\x3B1');

	str.Format(L"%s|%s", strLong.c_str(), L"end");
	// 5000 characters, the bar and "end" make 5004. The capacity needs at least one more for the
	// terminator, and formatting may leave spare room, unlike appending.
	EXPECT_EQ(5004u, str.Length());
	EXPECT_EQ(strLong + L"|end", Text(str));
	EXPECT_GE(str.Capacity(), 5005u);

	// The string itself as an argument.
	CString strSelf(L"self");
	// The arguments point into the string's own buffer, so the old buffer must last until the new
	// text is complete.
	strSelf.Format(L"%s and %s", strSelf.c_str(), strSelf.c_str());
	EXPECT_EQ(L"self and self", Text(strSelf));
}

TEST(StringTests, FindAndCount)
{
	const CString str(L"a,b,\x20AC,c");

	EXPECT_EQ(1, str.Find(L','));
	// The commas are at 1, 3 and 5; a search from 2 skips the first, and the result still counts
	// from the start of the text.
	EXPECT_EQ(3, str.Find(L',', 2));
	EXPECT_EQ(-1, str.Find(L'z'));
	EXPECT_EQ(4, str.Find(L"\x20AC"));
	EXPECT_EQ(-1, str.Find(L"b", 3));
	EXPECT_EQ(-1, str.Find(L',', str.Length()));
	EXPECT_EQ(-1, CString().Find(L'a'));

	EXPECT_EQ(3u, str.Count(L','));
	// Only the comma at 3 lies in this range; those at 1 and 5 are outside it.
	EXPECT_EQ(1u, str.Count(L',', 2, 4));
	EXPECT_EQ(0u, str.Count(L',', 2, 2));
	EXPECT_EQ(0u, CString().Count(L','));
}

TEST(StringTests, SubstringsTakeTheRequestedCharacters)
{
	const CString str(L"abcdef");

	EXPECT_EQ(L"", Text(str.Left(0)));
	EXPECT_EQ(L"", Text(str.Right(0)));
	EXPECT_EQ(L"abc", Text(str.Left(3)));
	EXPECT_EQ(L"def", Text(str.Right(3)));
	EXPECT_EQ(L"abcdef", Text(str.Left(6)));
	EXPECT_EQ(L"cde", Text(str.Mid(2, 3)));
	// A start at the very end is valid when no characters are asked for.
	EXPECT_EQ(L"", Text(str.Mid(6, 0)));
	EXPECT_EQ(L"", Text(CString().Left(0)));
	EXPECT_EQ(L"", Text(CString().Right(0)));
}

TEST(StringTests, InsertAndDelete)
{
	CString str(L"ad");

	str.Insert(1, L"bc");
	EXPECT_EQ(L"abcd", Text(str));
	str.Insert(0, L">");
	// A position equal to the length appends.
	str.Insert(str.Length(), L"<");
	EXPECT_EQ(L">abcd<", Text(str));
	str.Insert(2, L"");
	EXPECT_EQ(L">abcd<", Text(str));

	str.Delete(0, 1);
	EXPECT_EQ(L"abcd<", Text(str));
	// The first call removes the "<" at the end; the second takes two characters from position 1,
	// so "abcd" becomes "ad".
	str.Delete(4, 1);
	str.Delete(1, 2);
	EXPECT_EQ(L"ad", Text(str));

	// Deleting everything frees the buffer.
	str.Delete(0, 2);
	EXPECT_TRUE(str.Empty());
	EXPECT_EQ(0u, str.Capacity());

	CString strEmpty;
	strEmpty.Insert(0, L"x");
	EXPECT_EQ(L"x", Text(strEmpty));
}

TEST(StringTests, ReplaceCharactersAndTexts)
{
	CString str(L"a-b-c");
	str.Replace(L'-', L'+');
	EXPECT_EQ(L"a+b+c", Text(str));

	str.Replace(L'+', L" and ");
	EXPECT_EQ(L"a and b and c", Text(str));

	// Only the character itself goes; the spaces on both sides of it stay, which leaves two in a
	// row.
	str.Replace(L'b', L"");
	EXPECT_EQ(L"a and  and c", Text(str));

	struct Case
	{
		const tchar* m_pszText;
		const tchar* m_pszOld;
		const tchar* m_pszNew;
		bool         m_bIgnoreCase;
		const tchar* m_pszResult;
	};

	// The first two rows differ only in the case flag: ignoring case, all four pairs match,
	// otherwise only the leading "ab" does.
	const Case aCases[] =
	{
		{ L"abABaBAb",     L"ab",   L"x",   true,  L"xxxx"       },
		{ L"abABaBAb",     L"ab",   L"x",   false, L"xABaBAb"    },
		{ L"aaa",          L"aa",   L"b",   false, L"ba"         },	// left to right, no overlaps
		{ L"%TargetDir%\\x", L"%targetdir%", L"C:\\Prog", true, L"C:\\Prog\\x" },
		{ L"abc",          L"b",    L"bb",  false, L"abbc"       },	// the new text is not rescanned
		{ L"abc",          L"",     L"x",   false, L"abc"        },	// nothing to look for
		{ L"",             L"a",    L"x",   false, L""           },
		{ L"\x20AC\x20AC", L"\x20AC", L"E", false, L"EE"         },
		{ L"abc",          L"abcd", L"x",   false, L"abc"        },	// longer than the text
	};

	for (const Case& oCase : aCases)
	{
		CString strCase(oCase.m_pszText);
		strCase.Replace(oCase.m_pszOld, oCase.m_pszNew, oCase.m_bIgnoreCase);
		EXPECT_EQ(oCase.m_pszResult, Text(strCase)) << oCase.m_pszText << L" / " << oCase.m_pszOld;
	}
}

TEST(StringTests, RepCtrlCharsWritesEscapes)
{
	CString str(L"a\tb\r\nc");

	// Each control character becomes a backslash and a letter, so this text grows from 6 to 9
	// characters.
	str.RepCtrlChars();
	EXPECT_EQ(L"a\\tb\\r\\nc", Text(str));
}

TEST(StringTests, TrimRemovesWhiteSpaceAtTheChosenEnds)
{
	struct Case
	{
		const tchar* m_pszText;
		bool         m_bLeft;
		bool         m_bRight;
		const tchar* m_pszResult;
	};

	// Tabs, CR and LF count as white space like blanks, and white space inside the text is kept.
	const Case aCases[] =
	{
		{ L"  \t ",          true,  true,  L""          },
		{ L" \r\na b\t\n",  true,  true,  L"a b"       },
		{ L"  a  ",          true,  false, L"a  "       },
		{ L"  a  ",          false, true,  L"  a"       },
		{ L"  a  ",          false, false, L"  a  "     },
		{ L"",               true,  true,  L""          },
		{ L"x",              true,  true,  L"x"         },
	};

	for (const Case& oCase : aCases)
	{
		CString str(oCase.m_pszText);
		str.Trim(oCase.m_bLeft, oCase.m_bRight);
		EXPECT_EQ(oCase.m_pszResult, Text(str)) << oCase.m_pszText;
	}

	CString strBlanks(L"   ");
	strBlanks.Trim(true, true);
	// Trimming everything away must return to the shared buffer, not leave an allocated empty one.
	EXPECT_EQ(0u, strBlanks.Capacity());
}

TEST(StringTests, CompareAndUpperCase)
{
	const CString str(L"Hello");

	EXPECT_EQ(0, str.Compare(L"Hello"));
	EXPECT_NE(0, str.Compare(L"hello"));
	EXPECT_EQ(0, str.Compare(L"hELLO", true));
	// The texts first differ at the fourth character, where 'l' sorts before 'p'.
	EXPECT_LT(str.Compare(L"Help"), 0);
	EXPECT_GT(str.Compare(L""), 0);

	EXPECT_TRUE(str == L"Hello");
	EXPECT_TRUE(L"Hello" == str);
	EXPECT_TRUE(str != L"hello");
	EXPECT_TRUE(str == CString(L"Hello"));
	EXPECT_FALSE(str != CString(L"Hello"));

	CString strUpper(L"abc 123 xyz");
	strUpper.ToUpper();
	EXPECT_EQ(L"ABC 123 XYZ", Text(strUpper));

	CString strEmpty;
	strEmpty.ToUpper();
	EXPECT_TRUE(strEmpty.Empty());
}

TEST(StringTests, ConcatenationOperators)
{
	const CString str(L"ab");

	EXPECT_EQ(L"abcd", Text(str + L"cd"));
	EXPECT_EQ(L"cdab", Text(L"cd" + str));
	EXPECT_EQ(L"abab", Text(str + str));
	EXPECT_EQ(L"ab!", Text(str + L'!'));
	// The operators build new strings, so the operand keeps its text after all four calls.
	EXPECT_EQ(L"ab", Text(str));
}

#ifdef _DEBUG

namespace
{

// Kept outside the test because the hook is a plain function with no parameter to carry a counter.
int s_nAsserts = 0;

bool CountAsserts(int nType, char* /*pszMessage*/, int* pnReturnValue)
{
	if (nType == Core::REPORT_ASSERT)
		++s_nAsserts;

	*pnReturnValue = 0;
	// Returning true with a zero result keeps the report quiet and lets the test go on.
	return true;
}

} // namespace

TEST(StringTests, PositionsBeyondTheTextAreReportedAndClamped)
{
	s_nAsserts = 0;
	// The old hook goes back before the first check, so only the calls in between are counted.
	const Core::ReportHook pfnOld = Core::SetReportHook(CountAsserts);

	const CString str(L"abcdef");
	const CString strMid   = str.Mid(4, 10);
	const CString strLeft  = str.Left(99);
	const int     nFind    = str.Find(L'a', 99);
	CString       strEdit(str);
	strEdit.Delete(10, 2);

	Core::SetReportHook(pfnOld);

	// Ten characters were asked for from position 4, but only two are left.
	EXPECT_EQ(L"ef", Text(strMid));
	EXPECT_EQ(L"abcdef", Text(strLeft));
	EXPECT_EQ(-1, nFind);
	EXPECT_EQ(L"abcdef", Text(strEdit));
	// Mid, Left, Find and Delete each get a position or count beyond the six characters. The bound
	// is a minimum because one call may report more than once.
	EXPECT_GE(s_nAsserts, 4);
}

#endif
