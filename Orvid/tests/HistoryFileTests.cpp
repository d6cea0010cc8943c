// The history file: what is written reads back; damage of any kind costs the damaged entry only;
// two processes appending at once lose nothing; the limits drop the oldest entries; a file that
// cannot be written says why.
#include <Orvid/History.hpp>
#include <Orvid/HistoryFile.hpp>
#include <Tarvix/tests/ConfigTestUtils.hpp>
#include <Hadrix/tests/ODBCTestDrivers.hpp>
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <windows.h>
#include <shlobj.h>

using ConfigTest::ScratchDir;
using ConfigTest::TestName;

namespace
{

// Builds a finished entry with fixed figures, so that two calls with the same arguments give equal
// entries. The start time is a constant plus the statement's length: "SELECT 0" adds 8, and so
// does "SELECT 1". Start times therefore say nothing about the order of appending, and tests must
// go by position in the file.
CHistoryEntry Entry(const std::wstring& strStatement, const std::wstring& strConnection = L"Sales",
	CHistoryEntry::Outcome eOutcome = CHistoryEntry::DONE, const std::wstring& strMessage = L"")
{
	CHistoryEntry oEntry;

	oEntry.m_tStarted      = 133000000000000000LL + static_cast<int64_t>(strStatement.size());
	oEntry.m_strConnection = strConnection;
	oEntry.m_strStatement  = strStatement;
	oEntry.m_nMicroseconds = 1234;
	oEntry.m_nRows         = 42;
	oEntry.m_eOutcome      = eOutcome;
	oEntry.m_strMessage    = strMessage;

	return oEntry;
}

// Reads in binary mode, so line ends and control characters in the records come back unchanged. A
// file that cannot be opened gives the same empty string as an empty file; a test that must tell
// the two apart needs another check.
std::string Bytes(const std::wstring& strPath)
{
	std::vector<char> vBytes;
	FILE* pFile = _wfopen(strPath.c_str(), L"rb");

	if (pFile == nullptr)
		return std::string();

	char aBuffer[65536];
	size_t nRead = 0;

	while ((nRead = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0)
		vBytes.insert(vBytes.end(), aBuffer, aBuffer + nRead);

	fclose(pFile);

	return std::string(vBytes.begin(), vBytes.end());
}

void WriteBytes(const std::wstring& strPath, const std::string& strBytes)
{
	FILE* pFile = _wfopen(strPath.c_str(), L"wb");
	// A fatal assertion leaves this helper but not the test that called it, which goes on with
	// whatever the file held before.
	ASSERT_NE(nullptr, pFile);
	fwrite(strBytes.data(), 1, strBytes.size(), pFile);
	fclose(pFile);
}

std::vector<std::wstring> Statements(const std::vector<CHistoryEntry>& vEntries)
{
	std::vector<std::wstring> vStatements;

	for (const CHistoryEntry& rEntry : vEntries)
		vStatements.push_back(rEntry.m_strStatement);

	return vStatements;
}

class HistoryFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The path is built from the test's name, and a file left by an earlier run is deleted
		// before the test starts. That deletion would fail on a read-only file, which is why
		// TearDown resets the attributes.
		m_strPath = ScratchDir() + L"\\" + TestName() + L".history";
		::DeleteFileW(m_strPath.c_str());
	}

	void TearDown() override
	{
		::SetFileAttributesW(m_strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
	}

	// Opens the file anew at each call, so the result reflects what is on disk and not what a
	// CHistory object holds in memory. The order is that of the file, oldest first.
	std::vector<CHistoryEntry> ReadAll() const
	{
		std::vector<CHistoryEntry> vEntries;
		CHistoryFile(m_strPath).Read(vEntries);
		return vEntries;
	}

	// A file of n entries "SELECT i", oldest first, written at once.
	void WriteEntries(size_t nEntries, size_t nPad = 0) const
	{
		// The encoded records are simply joined, as a history file is a plain sequence of them,
		// and written in one go instead of through one Append per entry. nPad adds that many
		// spaces to each statement to make the records larger.
		std::string strBytes;

		for (size_t i = 0; i < nEntries; ++i)
			strBytes += CHistoryFile::Encode(Entry(L"SELECT " + std::to_wstring(i) + std::wstring(nPad, L' ')));

		WriteBytes(m_strPath, strBytes);
	}

	std::wstring m_strPath;
};

} // namespace

TEST_F(HistoryFileTest, EveryFieldReadsBackAsWrittenInOrder)
{
	// The samples cover line breaks and quotes, characters outside the Basic Multilingual Plane
	// (two wchar_t each on Windows), an empty connection, an empty statement and each of the three
	// outcomes used here.
	const std::vector<CHistoryEntry> vWritten =
	{
		Entry(L"SELECT * FROM t WHERE a = ${a}\r\n  AND b = '${b}'"),
		Entry(L"SELECT 'é€日本語😀' AS \"Ünïcode\"", L"Base €", CHistoryEntry::FAILED, L"[SQLite]no such table: t (1)"),
		Entry(L"SELECT pg_sleep(10)", L"", CHistoryEntry::CANCELLED),
		Entry(L""),
	};

	CHistoryFile oFile(m_strPath);

	for (const CHistoryEntry& rEntry : vWritten)
		oFile.Append(rEntry);

	const std::vector<CHistoryEntry> vRead = ReadAll();

	// Must stop the test on a mismatch, since the loop below indexes vWritten by the number of
	// entries read.
	ASSERT_EQ(vWritten.size(), vRead.size());

	for (size_t i = 0; i < vRead.size(); ++i)
		EXPECT_TRUE(vRead[i] == vWritten[i]) << i << ": " << OdbcTest::Narrow(vRead[i].m_strStatement);
}

TEST_F(HistoryFileTest, AMissingFileIsAnEmptyHistoryAndTheFirstAppendMakesItsFolder)
{
	EXPECT_TRUE(ReadAll().empty());

	const std::wstring strFolder = ScratchDir() + L"\\" + TestName();
	// Clears what an earlier run may have left, so that both the folder and "deeper" below it have
	// to be created by the append.
	ConfigTest::RemoveTree(strFolder);
	// Redirects the fixture: ReadAll and TearDown use the new path from here on.
	m_strPath = strFolder + L"\\deeper\\Orvid.history";

	CHistoryFile(m_strPath).Append(Entry(L"SELECT 1"));
	EXPECT_EQ(std::vector<std::wstring>{ L"SELECT 1" }, Statements(ReadAll()));
	ConfigTest::RemoveTree(strFolder);
}

namespace
{

// Damage done to a history of the three entries "SELECT 0" .. "SELECT 2", and the statements that
// are still read.
struct DamageCase
{
	const char* m_pszName;
	// Gets the bytes of the whole file and the length of one record, and returns the bytes to put
	// in its place. For example, substr(0, 2 * n + 7) keeps two whole records and the first 7
	// bytes of the third, so two statements remain readable.
	std::function<std::string(const std::string& strWhole, size_t nRecord)> m_fnDamage;
	std::vector<std::wstring> m_vRead;
};

void PrintTo(const DamageCase& rCase, std::ostream* pOut)
{
	*pOut << rCase.m_pszName;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class HistoryDamageTest : public HistoryFileTest, public ::testing::WithParamInterface<DamageCase>
{
};

// These lists must stay above DAMAGE_CASES, which copies them during its own initialization:
// objects of one source file are initialized in the order of their definition.
const std::vector<std::wstring> FIRST_TWO = { L"SELECT 0", L"SELECT 1" };
const std::vector<std::wstring> ALL_THREE = { L"SELECT 0", L"SELECT 1", L"SELECT 2" };
const std::vector<std::wstring> OUTER_TWO = { L"SELECT 0", L"SELECT 2" };

// (Every record of "SELECT i" is nRecord bytes long.)
const DamageCase DAMAGE_CASES[] =
{
	{ "TornInTheLastHeader",   [](const std::string& s, size_t n) { return s.substr(0, 2 * n + 7); }, FIRST_TWO },
	{ "TornInTheLastPayload",  [](const std::string& s, size_t) { return s.substr(0, s.size() - 3); }, FIRST_TWO },
	{ "TornAfterTheMark",      [](const std::string& s, size_t n) { return s.substr(0, 2 * n + 4); }, FIRST_TWO },
	{ "AByteFlippedInTheMiddleEntry", [](std::string s, size_t n) { s[n + n / 2] ^= 0x20; return s; }, OUTER_TWO },
	{ "AHugeLengthInTheMiddleEntry", [](std::string s, size_t n) { s[n + 7] = '\x7f'; return s; }, OUTER_TWO },
	{ "GarbageBetweenEntries", [](const std::string& s, size_t n) { return s.substr(0, n) + "OrH1\xff\xff junk" + s.substr(n); }, ALL_THREE },
	{ "ATornEntryThenMoreAppends", [](const std::string& s, size_t n) { return s.substr(0, n + 20) + s.substr(n); }, ALL_THREE },
	{ "ForeignBytesBefore",    [](const std::string& s, size_t) { return "PK\x03\x04 not a history at all\r\n" + s; }, ALL_THREE },
	{ "AForeignFile",          [](const std::string&, size_t) { return std::string("[Main]\r\nKey=Value\r\n"); }, {} },
	{ "OnlyMarks",             [](const std::string&, size_t) { return std::string("OrH1OrH1OrH1OrH1"); }, {} },
	{ "AnEmptyFile",           [](const std::string&, size_t) { return std::string(); }, {} },
};

} // namespace

TEST_P(HistoryDamageTest, OnlyTheDamagedEntriesAreLost)
{
	WriteEntries(3);
	const std::string strWhole = Bytes(m_strPath);
	// Exact because the three statements differ in a single digit and so encode to equal lengths.
	// With more than ten entries "SELECT 10" would be longer and the division would no longer give
	// a record's length.
	const size_t nRecord = strWhole.size() / 3;

	WriteBytes(m_strPath, GetParam().m_fnDamage(strWhole, nRecord));
	EXPECT_EQ(GetParam().m_vRead, Statements(ReadAll()));

	// What comes after the damage is appended and read as usual.
	CHistoryFile(m_strPath).Append(Entry(L"SELECT after"));
	// In the torn cases the new record lands directly behind a fragment, so this also checks that
	// the reader finds a record that follows an incomplete one.
	std::vector<std::wstring> vExpected = GetParam().m_vRead;
	vExpected.push_back(L"SELECT after");
	EXPECT_EQ(vExpected, Statements(ReadAll()));
}

// The case names become part of the test names, so each must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Damage, HistoryDamageTest, ::testing::ValuesIn(DAMAGE_CASES),
	[](const ::testing::TestParamInfo<DamageCase>& rInfo) { return std::string(rInfo.param.m_pszName); });

TEST_F(HistoryFileTest, AStatementOverAMegabyteKeepsItsFirstMegabyteAndSaysSo)
{
	// Three-byte characters, so that the cut falls inside one.
	const std::wstring strLong = L"SELECT '" + std::wstring(400000, L'€') + L"'";
	CHistoryFile(m_strPath).Append(Entry(strLong));

	const std::vector<CHistoryEntry> vRead = ReadAll();
	ASSERT_EQ(1u, vRead.size());

	const std::wstring& strKept = vRead[0].m_strStatement;
	const std::wstring strMark = CHistoryFile::CUT_MARK;

	EXPECT_TRUE(vRead[0].m_bCut);
	// Guards the subtractions below: with a shorter text the unsigned difference would wrap round
	// and substr would throw.
	ASSERT_GT(strKept.size(), strMark.size());
	EXPECT_EQ(strMark, strKept.substr(strKept.size() - strMark.size()));

	const std::wstring strHead = strKept.substr(0, strKept.size() - strMark.size());
	EXPECT_EQ(strLong.substr(0, strHead.size()), strHead);
	// The most whole characters that fit: 8 bytes of "SELECT '" and 3 per euro sign.
	EXPECT_EQ(8u + (CHistoryFile::MAX_STATEMENT_BYTES - 8) / 3, strHead.size());

	// A statement of exactly the limit is kept whole.
	const std::wstring strFits = std::wstring(CHistoryFile::MAX_STATEMENT_BYTES, L'x');
	CHistoryFile(m_strPath).Append(Entry(strFits));
	// The file lists the oldest first, so the second append is at index 1, behind the cut
	// statement.
	EXPECT_FALSE(ReadAll()[1].m_bCut);
	EXPECT_EQ(strFits, ReadAll()[1].m_strStatement);
}

// (Run only as the child process of the test below.)
TEST_F(HistoryFileTest, DISABLED_AppendForAnotherProcess)
{
	const std::wstring strPath = OdbcTest::Env("ORVID_HISTORY_APPEND_PATH");
	const std::wstring strTag = OdbcTest::Env("ORVID_HISTORY_APPEND_TAG");
	// Stops at once when disabled tests are run without the parent's environment variables.
	ASSERT_FALSE(strPath.empty());

	CHistoryFile oFile(strPath);

	// The padding runs from 0 to 96 * 31 = 2976 characters and then starts again, so records of
	// very different sizes meet. Entry 100, for instance, has 100 % 97 * 31 = 93 of them. The
	// parent computes the same text to check it, so both expressions must change together.
	for (int i = 0; i < 500; ++i)
		oFile.Append(Entry(strTag + L" " + std::to_wstring(i) + L" " + std::wstring(i % 97 * 31, L'x')));
}

TEST_F(HistoryFileTest, TwoProcessesAppendingAtOnceLoseNothing)
{
	wchar_t szSelf[MAX_PATH] = L"";
	::GetModuleFileNameW(nullptr, szSelf, MAX_PATH);

	std::vector<PROCESS_INFORMATION> vChildren;
	::SetEnvironmentVariableW(L"ORVID_HISTORY_APPEND_PATH", m_strPath.c_str());

	for (const wchar_t* pszTag : { L"first", L"second" })
	{
		::SetEnvironmentVariableW(L"ORVID_HISTORY_APPEND_TAG", pszTag);
		// The child is this same program, limited by the filter to the one disabled test. The path
		// is quoted because it may contain spaces. The string must be writable, as CreateProcessW
		// may modify its command line.
		std::wstring strCommand = std::wstring(L"\"") + szSelf + L"\" --gtest_also_run_disabled_tests "
			L"--gtest_filter=HistoryFileTest.DISABLED_AppendForAnotherProcess";
		STARTUPINFOW oStart = {};
		oStart.cb = sizeof(oStart);
		PROCESS_INFORMATION oChild = {};

		// With no environment block given, the child gets a copy of this process's variables as
		// they are at this moment. That is why the tag is set before each start, and why changing
		// it for the second child does not affect the first.
		ASSERT_TRUE(::CreateProcessW(nullptr, &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
			&oStart, &oChild));
		vChildren.push_back(oChild);
	}

	// Waiting begins after both children were started; waiting inside the loop above would run
	// them one after the other and test no overlap.
	for (PROCESS_INFORMATION& rChild : vChildren)
	{
		// Starts as a failure, so an exit code that cannot be fetched is not taken for success. A
		// child still running after the two minutes reports STILL_ACTIVE, which fails the check as
		// well.
		DWORD nExit = 1;
		EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(rChild.hProcess, 120000));
		::GetExitCodeProcess(rChild.hProcess, &nExit);
		EXPECT_EQ(0u, nExit);
		::CloseHandle(rChild.hThread);
		::CloseHandle(rChild.hProcess);
	}

	// Every entry of each, whole and in its own order, however they interleaved.
	const std::vector<CHistoryEntry> vRead = ReadAll();
	EXPECT_EQ(1000u, vRead.size());
	// Encoding the entries again must add up to the file's size. Any torn or stray bytes that the
	// reader skipped would make the file larger than the sum.
	EXPECT_EQ(Bytes(m_strPath).size(), [&] { size_t n = 0; for (auto& e : vRead) n += CHistoryFile::Encode(e).size(); return n; }());

	for (const wchar_t* pszTag : { L"first", L"second" })
	{
		const std::wstring strTag = std::wstring(pszTag) + L" ";
		int nNext = 0;
		int nWrong = 0;

		for (const CHistoryEntry& rEntry : vRead)
		{
			if (rEntry.m_strStatement.find(strTag) != 0)
				continue;

			// Entries are compared with the next number expected for their tag. If one were
			// missing, nNext would fall behind and every later entry of that tag would count as
			// wrong too.
			nWrong += (rEntry.m_strStatement != strTag + std::to_wstring(nNext) + L" " + std::wstring(nNext % 97 * 31, L'x'));
			++nNext;
		}

		EXPECT_EQ(500, nNext) << OdbcTest::Narrow(pszTag);
		EXPECT_EQ(0, nWrong) << OdbcTest::Narrow(pszTag);
	}
}

TEST_F(HistoryFileTest, OverTheEntryLimitTheOldestGoWhenAnEntryIsAdded)
{
	// One short of the limit, so that the first Add below reaches it exactly and the second goes
	// past it.
	WriteEntries(CHistoryFile::MAX_ENTRIES - 1);

	CHistory oHistory;
	std::wstring strError;
	oHistory.SetPath(m_strPath);

	// At the limit nothing goes.
	EXPECT_TRUE(oHistory.Add(Entry(L"SELECT the limit"), strError)) << OdbcTest::Narrow(strError);
	EXPECT_EQ(CHistoryFile::MAX_ENTRIES, ReadAll().size());

	// Beyond it, the oldest go down to nine tenths of it; the newest stay, in order.
	CHistory oOther;
	// A separate object that has loaded nothing, so the trimming has to go by what the file holds.
	oOther.SetPath(m_strPath);
	EXPECT_TRUE(oOther.Add(Entry(L"SELECT the newest"), strError)) << OdbcTest::Narrow(strError);

	const std::vector<CHistoryEntry> vRead = ReadAll();
	const size_t nKept = CHistoryFile::MAX_ENTRIES * CHistoryFile::TRIM_PERCENT / 100;

	ASSERT_EQ(nKept, vRead.size());
	EXPECT_EQ(L"SELECT the newest", vRead[nKept - 1].m_strStatement);
	EXPECT_EQ(L"SELECT the limit", vRead[nKept - 2].m_strStatement);
	// There are MAX_ENTRIES + 1 entries before the trim. With a limit of 100 and 90 percent, 101
	// shrink to 90, so the 11 oldest, 0 to 10, go and the first one left is 100 - 90 + 1 = 11.
	EXPECT_EQ(L"SELECT " + std::to_wstring(CHistoryFile::MAX_ENTRIES - nKept + 1), vRead[0].m_strStatement);
	// No temporary file is left.
	EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((m_strPath + L".new").c_str()));
}

TEST_F(HistoryFileTest, OverTheSizeLimitTheOldestGo)
{
	// 51 entries of a megabyte each.
	WriteEntries(51, CHistoryFile::MAX_STATEMENT_BYTES - 12);
	// Without this the test could pass its setup with a file below the limit and trim nothing.
	ASSERT_GT(Bytes(m_strPath).size(), CHistoryFile::MAX_BYTES);

	CHistory oHistory;
	std::wstring strError;
	oHistory.SetPath(m_strPath);
	EXPECT_TRUE(oHistory.Add(Entry(L"SELECT the newest"), strError)) << OdbcTest::Narrow(strError);

	const std::vector<CHistoryEntry> vRead = ReadAll();

	// Not an exact size, because whole entries are dropped until the rest fits.
	EXPECT_LE(Bytes(m_strPath).size(), CHistoryFile::MAX_BYTES * CHistoryFile::TRIM_PERCENT / 100);
	// The 45 are the short new entry and 44 of the 51 padded ones. Seven went, numbers 0 to 6, so
	// the oldest one left is "SELECT 7", followed by its padding.
	ASSERT_EQ(45u, vRead.size());
	EXPECT_EQ(L"SELECT the newest", vRead.back().m_strStatement);
	EXPECT_EQ(0u, vRead[0].m_strStatement.find(L"SELECT 7 "));
}

TEST_F(HistoryFileTest, ListingAHistoryOverTheLimitTrimsItAndListsTheNewestFirst)
{
	WriteEntries(CHistoryFile::MAX_ENTRIES + 10);

	CHistory oHistory;
	oHistory.SetPath(m_strPath);
	oHistory.Load();

	const size_t nKept = CHistoryFile::MAX_ENTRIES * CHistoryFile::TRIM_PERCENT / 100;
	ASSERT_EQ(nKept, oHistory.Entries().size());
	// Entries() runs the opposite way to the file: the last one written, number MAX_ENTRIES + 9,
	// is at index 0.
	EXPECT_EQ(L"SELECT " + std::to_wstring(CHistoryFile::MAX_ENTRIES + 9), oHistory.Entries()[0].m_strStatement);
	// Loading shortens the file itself, not just the list in memory.
	EXPECT_EQ(nKept, ReadAll().size());
}

TEST_F(HistoryFileTest, TheFilterWantsEveryWordInAnyCaseAndCanKeepToOneConnection)
{
	CHistoryFile oFile(m_strPath);

	oFile.Append(Entry(L"SELECT name FROM Customers", L"Sales"));
	oFile.Append(Entry(L"select * from ORDERS where customer = ${id}", L"Sales"));
	oFile.Append(Entry(L"UPDATE Señal SET x = 1", L"Lab"));
	oFile.Append(Entry(L"SELECT 1", L"Lab", CHistoryEntry::FAILED, L"Connection lost"));

	CHistory oHistory;
	oHistory.SetPath(m_strPath);
	oHistory.Load();

	// Filter returns indexes into Entries(), which are turned into statements here so that
	// expectations do not depend on positions. A null connection means all connections.
	const auto Matches = [&](const std::wstring& strWords, const wchar_t* pszConnection)
	{
		std::vector<size_t> vMatches;
		oHistory.Filter(strWords, pszConnection, vMatches);

		std::vector<std::wstring> vStatements;
		for (size_t n : vMatches)
			vStatements.push_back(oHistory.Entries()[n].m_strStatement);
		return vStatements;
	};

	// Newest first.
	EXPECT_EQ(4u, Matches(L"", nullptr).size());
	// Blanks alone count as no words, so everything matches.
	EXPECT_EQ(L"SELECT 1", Matches(L"  ", nullptr)[0]);
	// Words match as parts of longer ones and in any order: "CUSTOMER" is found in both
	// "Customers" and "customer", whereas "SELECT 1" lacks it.
	EXPECT_EQ((std::vector<std::wstring>{ L"select * from ORDERS where customer = ${id}", L"SELECT name FROM Customers" }),
		Matches(L"CUSTOMER select", nullptr));
	EXPECT_EQ(std::vector<std::wstring>{ L"SELECT name FROM Customers" }, Matches(L"customers name", nullptr));
	EXPECT_TRUE(Matches(L"customers nothing", nullptr).empty());
	// Ignoring case extends to letters beyond ASCII.
	EXPECT_EQ(std::vector<std::wstring>{ L"UPDATE Señal SET x = 1" }, Matches(L"SEÑAL", nullptr));
	EXPECT_EQ(std::vector<std::wstring>{ L"select * from ORDERS where customer = ${id}" }, Matches(L"${id}", nullptr));
	// The connection's name and the message are searched too.
	EXPECT_EQ(std::vector<std::wstring>{ L"SELECT 1" }, Matches(L"lost", nullptr));
	EXPECT_EQ(2u, Matches(L"lab", nullptr).size());
	EXPECT_EQ(std::vector<std::wstring>{ L"SELECT 1" }, Matches(L"select", L"Lab"));
	// As a search word "lab" matched the connection "Lab" above, but the connection argument is
	// compared with its case, so nothing matches.
	EXPECT_TRUE(Matches(L"", L"lab").empty());
}

TEST_F(HistoryFileTest, RemoveTakesTheOneEntryAndKeepsWhatAnotherProcessAddedMeanwhile)
{
	CHistoryFile oFile(m_strPath);
	oFile.Append(Entry(L"SELECT 'same'"));
	oFile.Append(Entry(L"SELECT 'other'"));
	// Equal to the first entry in every field, the start time included, so content alone cannot
	// tell which of the two Remove should take.
	oFile.Append(Entry(L"SELECT 'same'"));

	CHistory oHistory;
	oHistory.SetPath(m_strPath);
	oHistory.Load();
	oFile.Append(Entry(L"SELECT 'meanwhile'"));

	// The newest of the two equal entries is the one listed first.
	oHistory.Remove(0);
	// The list was same, other, same, and index 0 is the last of these in the file. Removing the
	// first equal record instead would leave other, same, meanwhile.
	EXPECT_EQ((std::vector<std::wstring>{ L"SELECT 'same'", L"SELECT 'other'", L"SELECT 'meanwhile'" }),
		Statements(ReadAll()));
	// Remove also refreshes the list, so the entry appended after Load is now at its head.
	EXPECT_EQ(L"SELECT 'meanwhile'", oHistory.Entries()[0].m_strStatement);

	oHistory.Clear();
	EXPECT_TRUE(ReadAll().empty());
	EXPECT_TRUE(oHistory.Entries().empty());
	// Holds for a file cut to nothing as well as for a deleted one, since Bytes returns an empty
	// string for both.
	EXPECT_EQ("", Bytes(m_strPath));
}

TEST_F(HistoryFileTest, AFileThatCannotBeWrittenSaysWhyAndKeepsWhatItHeld)
{
	CHistory oHistory;
	std::wstring strError;

	CHistoryFile(m_strPath).Append(Entry(L"SELECT 'kept'"));
	::SetFileAttributesW(m_strPath.c_str(), FILE_ATTRIBUTE_READONLY);
	oHistory.SetPath(m_strPath);

	EXPECT_FALSE(oHistory.Add(Entry(L"SELECT 'refused'"), strError));
	// The message has to name the file, so that the user can tell which one was refused.
	EXPECT_NE(std::wstring::npos, strError.find(m_strPath)) << OdbcTest::Narrow(strError);
	EXPECT_EQ(std::vector<std::wstring>{ L"SELECT 'kept'" }, Statements(ReadAll()));

	// A folder that cannot be made: a file stands where it would be.
	const std::wstring strBlocked = m_strPath + L"\\Orvid.history";
	// Drops the first refusal's text, so that the check below sees the message of the second
	// attempt.
	strError.clear();
	oHistory.SetPath(strBlocked);
	EXPECT_FALSE(oHistory.Add(Entry(L"SELECT 'nowhere'"), strError));
	EXPECT_NE(std::wstring::npos, strError.find(strBlocked)) << OdbcTest::Narrow(strError);
}

TEST(HistoryTest, TheFileIsBesideTheIniFileOrInTheApplicationDataFolder)
{
	EXPECT_EQ(L"C:\\Programs\\Orvid\\Orvid.history", CHistory::DefaultPath(true, L"C:\\Programs\\Orvid\\Orvid.ini", L"Orvid"));

	wchar_t szAppData[MAX_PATH] = L"";
	ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, szAppData)));
	// With false as the first argument the ini file's folder has no influence: C:\x does not
	// appear in the result, which lies in a folder named after the program under the user's
	// application data.
	EXPECT_EQ(std::wstring(szAppData) + L"\\Orvid\\Orvid.history", CHistory::DefaultPath(false, L"C:\\x\\Orvid.ini", L"Orvid"));
}
