/*
 * Checks how CIniFile builds its path, stores and reads typed values, enumerates sections and
 * behaves when its file can't be reached. The fixture tests pair a scratch file with a CIniFile
 * opened on its path; they put text there through the Write methods, or as raw bytes where the
 * Write methods wouldn't produce the layout needed, and then read it back through the typed
 * methods. Many checks also read an entry as a plain string to pin down the exact text stored.
 * Returned strings and arrays are first turned into standard types, so that one comparison covers
 * text, order and count.
 */
#include <Tarvix/IniFile.hpp>
#include <Tarvix/StrCvtException.hpp>
#include "ConfigTestUtils.hpp"
#include <gtest/gtest.h>
#include <vector>

using ConfigTest::ScratchFile;

namespace
{

// Copies the text, so the result of a read can be compared with a wide literal by value rather
// than by pointer.
tstring S(const CString& str)
{
	return tstring(static_cast<const tchar*>(str));
}

// Keeps empty items and order, so one EXPECT_EQ on the result also catches a missing, extra or
// misplaced item.
std::vector<tstring> V(const CStrArray& astr)
{
	std::vector<tstring> v;

	for (size_t i = 0; i < astr.Size(); ++i)
		v.push_back(S(astr[i]));

	return v;
}

// m_oFile must stay declared before m_oIni: members are initialised in declaration order and
// m_oIni takes its path from m_oFile. Google Test builds a new fixture for each test, so every
// TEST_F gets its own pair.
class IniFileTest : public ::testing::Test
{
protected:
	ScratchFile m_oFile;
	CIniFile    m_oIni{m_oFile.Path().c_str()};
};

} // namespace

TEST(IniFilePath, ProgramPathBecomesIniPath)
{
	struct Case { const tchar* pszProgram; const tchar* pszIni; };
	// Only the last extension is replaced, so App.v2.exe becomes App.v2.ini. A dot in a folder
	// name is not an extension: C:\My.Tools\App gains .ini at its end.
	const Case aCases[] =
	{
		{ L"C:\\Tools\\App.exe",     L"C:\\Tools\\App.ini"     },
		{ L"C:\\Tools\\App",         L"C:\\Tools\\App.ini"     },
		{ L"C:\\My.Tools\\App",      L"C:\\My.Tools\\App.ini"  },
		{ L"C:\\Tools\\App.v2.exe",  L"C:\\Tools\\App.v2.ini"  },
		{ L"App.exe",                L"App.ini"                },
	};

	for (const Case& c : aCases)
		EXPECT_EQ(S(CIniFile::DefaultPath(c.pszProgram)), c.pszIni) << c.pszProgram;
}

TEST(IniFilePath, DefaultConstructorUsesTheRunningProgram)
{
	EXPECT_EQ(S(CIniFile().FileName()), ConfigTest::DefaultIniPath());
}

TEST(IniFilePath, FolderAndFileAreJoined)
{
	EXPECT_EQ(S(CIniFile(L"C:\\Data", L"Setup.ini").FileName()), L"C:\\Data\\Setup.ini");
	// With one argument the text is the whole path and is kept as it is.
	EXPECT_EQ(S(CIniFile(L"C:\\Data\\x.ini").FileName()), L"C:\\Data\\x.ini");
}

TEST_F(IniFileTest, StringsRoundTripAndMissingEntriesGiveTheDefault)
{
	m_oIni.WriteString(L"Main", L"Name", L"Value one");

	EXPECT_EQ(S(m_oIni.ReadString(L"Main", L"Name", L"x")), L"Value one");
	// Section and entry names match without regard to case.
	EXPECT_EQ(S(m_oIni.ReadString(L"MAIN", L"name", L"x")), L"Value one");
	EXPECT_EQ(S(m_oIni.ReadString(L"Main", L"Other", L"dflt")), L"dflt");
	EXPECT_EQ(S(m_oIni.ReadString(L"Nowhere", L"Name", L"dflt")), L"dflt");
	EXPECT_EQ(m_oIni.ReadString(tstring(L"Main"), tstring(L"Name"), tstring(L"x")), L"Value one");

	// A second write to the same entry replaces the value, here through the tstring overload, and
	// the pointer overload sees the change.
	m_oIni.WriteString(tstring(L"Main"), tstring(L"Name"), tstring(L"two"));
	EXPECT_EQ(S(m_oIni.ReadString(L"Main", L"Name", L"x")), L"two");
}

TEST_F(IniFileTest, SpacesAndQuotesAtTheEndsOfAValueRoundTrip)
{
	// The system's reader trims a value and takes one pair of quotes around it away.
	const tchar* const apszValues[] =
	{
		L" Sales", L"Sales ", L"  both  ", L"\"quoted\"", L"\"", L"'single'", L"\" spaced \"", L"\"open",
		L"a \"middle\" b", L"\t tab", L"",
	};

	// None of the values equals the default "x", so an entry that was lost can't pass by accident.
	// The empty value matters here too: an entry that exists but is empty gives an empty string,
	// not the default.
	for (const tchar* pszValue : apszValues)
	{
		m_oIni.WriteString(L"Main", L"Value", pszValue);
		EXPECT_EQ(S(m_oIni.ReadString(L"Main", L"Value", L"x")), pszValue) << S(CString(pszValue));
	}
}

TEST_F(IniFileTest, ReadsAtMost255Characters)
{
	// 300 characters go in and 255 come back; the tail is dropped without an error.
	const tstring str300(300, L'q');

	m_oIni.WriteString(L"Main", L"Long", str300.c_str());

	EXPECT_EQ(S(m_oIni.ReadString(L"Main", L"Long", L"")), tstring(255, L'q'));
}

TEST_F(IniFileTest, ValuesOfAnyLengthOrContentReadSafely)
{
	// A hand-edited file: a huge line, control characters, a line without '=' and binary junk.
	std::string strFile = "[Main]\r\nHuge=" + std::string(100000, 'x') + "\r\n";
	strFile += "Odd=\x01\x02\x7f tail\r\nno equals sign\r\n=novalue\r\nBool=" + std::string(5000, 'T') + "\r\n";
	strFile += "Rect=" + std::string(4000, ',') + "\r\nNum=" + std::string(3000, '9') + "\r\n";
	m_oFile.WriteRaw(strFile);

	EXPECT_EQ(S(m_oIni.ReadString(L"Main", L"Huge", L"")), tstring(255, L'x'));
	// Three control characters, a space and "tail" make 3 + 1 + 4 = 8, so the control characters
	// are kept and counted.
	EXPECT_EQ(m_oIni.ReadString(L"Main", L"Odd", L"").Length(), 8u);
	// A value that begins with T and runs on far past the word still reads as true.
	EXPECT_TRUE(m_oIni.ReadBool(L"Main", L"Bool", false));
	// Commas alone give far more than four fields, so the default comes back, as it does for
	// "1,2,3,4,5".
	EXPECT_EQ(m_oIni.ReadRect(L"Main", L"Rect", CRect(1, 2, 3, 4)), CRect(1, 2, 3, 4));
	// The default stands in for a missing entry only; digits that don't fit the type throw.
	EXPECT_THROW(m_oIni.ReadUInt(L"Main", L"Num", 0), CStrCvtException);

	CStrArray astrLines;
	m_oIni.ReadSection(L"Main", astrLines);
	// Stops the test here if lines are missing, because the next check indexes the array.
	ASSERT_GE(astrLines.Size(), 2u);
	// "Huge=" is 5 characters and its value 100000. Whole lines are not subject to the
	// 255-character limit of ReadString.
	EXPECT_EQ(astrLines[0].Length(), 5u + 100000u);
}

TEST_F(IniFileTest, Integers)
{
	m_oIni.WriteInt(L"N", L"Int", -42);
	m_oIni.WriteLong(L"N", L"Long", 123456789L);
	m_oIni.WriteUInt(L"N", L"UInt", 4294967295u);

	EXPECT_EQ(m_oIni.ReadInt(L"N", L"Int", 7), -42);
	EXPECT_EQ(m_oIni.ReadInt(L"N", L"Missing", 7), 7);
	EXPECT_EQ(m_oIni.ReadLong(L"N", L"Long", 0), 123456789L);
	// The unsigned form is written signed and reads back unchanged.
	EXPECT_EQ(S(m_oIni.ReadString(L"N", L"UInt", L"")), L"-1");
	// 4294967295 is 2^32 - 1, the same 32 bits as -1, so the stored "-1" wraps back to it.
	EXPECT_EQ(m_oIni.ReadUInt(L"N", L"UInt", 0), 4294967295u);
	EXPECT_EQ(m_oIni.ReadUInt(L"N", L"Missing", 9u), 9u);
	EXPECT_EQ(m_oIni.ReadLong(L"N", L"Missing", -9L), -9L);
}

TEST_F(IniFileTest, UnsignedAndLongReadsFollowThePrefixAndRejectBadText)
{
	struct Case { const tchar* pszText; unsigned nValue; };
	// The prefix selects the base: 0x1F is 16 + 15 = 31 and 017 is 8 + 7 = 15. The blanks of "  5"
	// survive the write, so the number parser has to skip them itself.
	const Case aGood[] = { { L"0x1F", 31u }, { L"017", 15u }, { L"12", 12u }, { L"  5", 5u } };

	for (const Case& c : aGood)
	{
		m_oIni.WriteString(L"N", L"V", c.pszText);
		EXPECT_EQ(m_oIni.ReadUInt(L"N", L"V", 0), c.nValue) << c.pszText;
		EXPECT_EQ(m_oIni.ReadLong(L"N", L"V", 0), static_cast<long>(c.nValue)) << c.pszText;
	}

	struct Bad { const tchar* pszText; const tchar* pszMessage; };
	// "12abc" starts with a valid number but has text left over, which is an error rather than 12.
	// 99999999999 is beyond the 32-bit long of Windows, whose maximum is 2147483647.
	const Bad aBad[] = { { L"12abc", L"Invalid format" }, { L"99999999999", L"Number out of range" } };

	for (const Bad& b : aBad)
	{
		m_oIni.WriteString(L"N", L"V", b.pszText);

		// Written as try and catch because the message is checked as well as the type; ADD_FAILURE
		// covers the path on which nothing is thrown.
		try
		{
			m_oIni.ReadLong(L"N", L"V", 0);
			ADD_FAILURE() << "no exception for " << b.pszText;
		}
		catch (const CStrCvtException& e)
		{
			EXPECT_STREQ(e.Message(), b.pszMessage);
		}
	}

	// The loop left the out-of-range text in the entry, so the badly formed text is put back
	// before the unsigned read is tried.
	m_oIni.WriteString(L"N", L"V", L"12abc");
	EXPECT_THROW(m_oIni.ReadUInt(L"N", L"V", 0), CStrCvtException);
}

TEST_F(IniFileTest, Booleans)
{
	struct Case { const tchar* pszText; bool bDefault; bool bValue; };
	// For the non-empty texts the default is the opposite of the expected value, so the result
	// must come from the text. Text that isn't a form of true, such as "yes" or "1", is false,
	// while an empty value gives the default either way.
	const Case aCases[] =
	{
		{ L"yes",   true,  false },
		{ L"true",  false, true  },
		{ L"T",     false, true  },
		{ L"False", true,  false },
		{ L"1",     true,  false },
		{ L"",      true,  true  },
		{ L"",      false, false },
	};

	for (const Case& c : aCases)
	{
		m_oIni.WriteString(L"B", L"V", c.pszText);
		EXPECT_EQ(m_oIni.ReadBool(L"B", L"V", c.bDefault), c.bValue) << c.pszText;
	}

	EXPECT_TRUE(m_oIni.ReadBool(L"B", L"Missing", true));
	EXPECT_FALSE(m_oIni.ReadBool(tstring(L"B"), tstring(L"Missing"), false));

	m_oIni.WriteBool(L"B", L"W", true);
	EXPECT_EQ(S(m_oIni.ReadString(L"B", L"W", L"")), L"True");
	m_oIni.WriteBool(L"B", L"W", false);
	EXPECT_EQ(S(m_oIni.ReadString(L"B", L"W", L"")), L"False");
}

TEST_F(IniFileTest, Rectangles)
{
	const CRect rcDefault(9, 8, 7, 6);

	struct Case { const tchar* pszText; CRect rcValue; };
	// The number of fields decides first: anything but four gives the default. Within four fields
	// each is read up to its first unusable character and counts as 0 if nothing was read, so
	// "5x,+7,,8" becomes 5, 7, 0, 8.
	const Case aCases[] =
	{
		{ L"1,2,3,4",       CRect(1, 2, 3, 4)     },
		{ L"-10,20,-30,40", CRect(-10, 20, -30, 40) },
		{ L"1,2,3",         rcDefault             },
		{ L"1,2,3,4,5",     rcDefault             },
		{ L"a,b,c,d",       CRect(0, 0, 0, 0)     },
		{ L"5x,+7,,8",      CRect(5, 7, 0, 8)     },
		{ L"",              rcDefault             },
	};

	for (const Case& c : aCases)
	{
		m_oIni.WriteString(L"R", L"V", c.pszText);
		EXPECT_EQ(m_oIni.ReadRect(L"R", L"V", rcDefault), c.rcValue) << c.pszText;
	}

	EXPECT_EQ(m_oIni.ReadRect(L"R", L"Missing", rcDefault), rcDefault);

	m_oIni.WriteRect(L"R", L"W", CRect(-1, 2, 300, 4000));
	EXPECT_EQ(S(m_oIni.ReadString(L"R", L"W", L"")), L"-1,2,300,4000");
}

TEST_F(IniFileTest, StringLists)
{
	m_oIni.WriteString(L"L", L"V", L"a,,b,");
	// Each separator ends an item, so the three commas of "a,,b," give four items, the second and
	// the last of them empty.
	EXPECT_EQ(V(m_oIni.ReadStrings(L"L", L"V", L',', L"")), (std::vector<tstring>{ L"a", L"", L"b", L"" }));

	// A missing entry with an empty default gives no items at all, not a single empty one.
	EXPECT_TRUE(V(m_oIni.ReadStrings(L"L", L"Missing", L',', L"")).empty());
	// The default is split by the same separator as a stored value.
	EXPECT_EQ(V(m_oIni.ReadStrings(L"L", L"Missing", L';', L"x;y")), (std::vector<tstring>{ L"x", L"y" }));

	CStrArray astrItems;
	astrItems.Add(CString(L"one"));
	// The separator inside this item is written as it stands, without escaping, so the three items
	// come back as four.
	astrItems.Add(CString(L"tw|o"));
	astrItems.Add(CString(L"three"));
	m_oIni.WriteStrings(L"L", L"W", L'|', astrItems);

	EXPECT_EQ(S(m_oIni.ReadString(L"L", L"W", L"")), L"one|tw|o|three");
	EXPECT_EQ(V(m_oIni.ReadStrings(L"L", L"W", L'|', L"")),
		(std::vector<tstring>{ L"one", L"tw", L"o", L"three" }));
}

TEST_F(IniFileTest, DeletingEntriesAndSections)
{
	m_oIni.WriteString(L"A", L"One", L"1");
	m_oIni.WriteString(L"A", L"Two", L"2");
	m_oIni.WriteString(L"B", L"One", L"1");

	m_oIni.DeleteEntry(L"A", L"One");
	EXPECT_EQ(S(m_oIni.ReadString(L"A", L"One", L"gone")), L"gone");
	EXPECT_EQ(S(m_oIni.ReadString(L"A", L"Two", L"gone")), L"2");

	m_oIni.DeleteSection(L"A");
	EXPECT_EQ(S(m_oIni.ReadString(L"A", L"Two", L"gone")), L"gone");
	EXPECT_EQ(S(m_oIni.ReadString(L"B", L"One", L"gone")), L"1");

	CStrArray astrNames;
	// With its entries gone, the header of section A is gone as well, which leaves B as the only
	// name.
	EXPECT_EQ(m_oIni.ReadSectionNames(astrNames), 1u);
	EXPECT_EQ(V(astrNames), std::vector<tstring>{ L"B" });
}

TEST_F(IniFileTest, SectionsLongerThanTheFirstBufferAreReadWhole)
{
	// 300 sections and 300 lines, well over 1022 characters of names and of lines.
	std::string strFile;
	std::vector<tstring> vNames, vLines;

	for (int i = 0; i < 300; ++i)
	{
		const std::string strName = "Section" + std::to_string(i);
		strFile += "[" + strName + "]\r\n";
		// Widens byte by byte, which is right here because the names are plain ASCII.
		vNames.push_back(tstring(strName.begin(), strName.end()));
	}

	strFile += "[Big]\r\n";
	vNames.push_back(L"Big");

	for (int i = 0; i < 300; ++i)
	{
		const std::string strLine = "Key" + std::to_string(i) + "=Value number " + std::to_string(i);
		strFile += strLine + "\r\n";
		vLines.push_back(tstring(strLine.begin(), strLine.end()));
	}

	m_oFile.WriteRaw(strFile);

	CStrArray astrNames;
	EXPECT_EQ(m_oIni.ReadSectionNames(astrNames), vNames.size());
	EXPECT_EQ(V(astrNames), vNames);

	CStrArray astrLines;
	// ReadSection appends to the array and returns its total size: one item already there plus 300
	// lines gives 301.
	astrLines.Add(CString(L"kept"));
	EXPECT_EQ(m_oIni.ReadSection(L"Big", astrLines), vLines.size() + 1);
	vLines.insert(vLines.begin(), L"kept");
	EXPECT_EQ(V(astrLines), vLines);
}

TEST_F(IniFileTest, KeysAndValuesSkipLinesWithoutKeyOrValue)
{
	// Only lines with text on both sides of '=' count. The first '=' divides the line, so
	// "Second=a=b" has the value "a=b".
	m_oFile.WriteRaw("[S]\r\nFirst=1\r\nno equals\r\n=novalue\r\nnovalue=\r\nSecond=a=b\r\n");

	CStrArray astrKeys, astrValues;

	EXPECT_EQ(m_oIni.ReadSection(L"S", astrKeys, astrValues), 2u);
	EXPECT_EQ(V(astrKeys), (std::vector<tstring>{ L"First", L"Second" }));
	EXPECT_EQ(V(astrValues), (std::vector<tstring>{ L"1", L"a=b" }));

	CStrArray astrNone1, astrNone2;
	EXPECT_EQ(m_oIni.ReadSection(L"Missing", astrNone1, astrNone2), 0u);
	EXPECT_EQ(astrNone2.Size(), 0u);
}

TEST(IniFileMissing, AFileThatIsNotThereGivesEveryDefaultAndWritesFailQuietly)
{
	// A folder that does not exist: nothing can be read and no write can succeed.
	CIniFile oIni(ConfigTest::ScratchDir().c_str(), L"NoSuchFolder\\Nothing.ini");

	oIni.WriteString(L"Main", L"Name", L"lost");
	oIni.WriteInt(L"Main", L"Int", 5);
	oIni.DeleteEntry(L"Main", L"Name");
	oIni.DeleteSection(L"Main");

	EXPECT_EQ(S(oIni.ReadString(L"Main", L"Name", L"dflt")), L"dflt");
	// The defaults of these numeric reads differ from the 5 written above, so a write that had
	// somehow succeeded would show.
	EXPECT_EQ(oIni.ReadInt(L"Main", L"Int", 7), 7);
	EXPECT_EQ(oIni.ReadUInt(L"Main", L"Int", 8u), 8u);
	EXPECT_EQ(oIni.ReadLong(L"Main", L"Int", -9L), -9L);
	EXPECT_TRUE(oIni.ReadBool(L"Main", L"Flag", true));
	EXPECT_EQ(oIni.ReadRect(L"Main", L"Rect", CRect(1, 2, 3, 4)), CRect(1, 2, 3, 4));
	// The default list is still split when the file can't be read: "a,b" gives two items.
	EXPECT_EQ(oIni.ReadStrings(L"Main", L"List", L',', L"a,b").Size(), 2u);

	CStrArray astrNames, astrLines, astrKeys, astrValues;
	EXPECT_EQ(oIni.ReadSectionNames(astrNames), 0u);
	EXPECT_EQ(oIni.ReadSection(L"Main", astrLines), 0u);
	EXPECT_EQ(oIni.ReadSection(L"Main", astrKeys, astrValues), 0u);
	EXPECT_FALSE(ConfigTest::FileExists(ConfigTest::ScratchDir() + L"\\NoSuchFolder\\Nothing.ini"));
}
