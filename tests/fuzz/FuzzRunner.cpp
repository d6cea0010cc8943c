/*
 * Runs the fuzz targets from the command line. RunMain parses the options, then for each wanted
 * target calls Prepare, either replays saved inputs or fuzzes until the time is up, and calls
 * Finish. Both ways go through RunInput, which turns whatever escapes from a target into a text,
 * with an empty text meaning success. The exit code is 0 without failures, 1 with some and 2 for a
 * bad command line.
 */
#include "FuzzRunner.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include "GuardHeap.hpp"
#include "Sentinel.hpp"
#include <Tarvix/SeTranslator.hpp>
#include <Tarvix/StructuredException.hpp>
#include <Core/Exception.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <windows.h>

namespace Fuzz
{

namespace
{

// Empty values carry meaning: no target names selects all targets, and a replay folder switches
// from fuzzing to replaying.
struct Options
{
	std::vector<std::string> m_vTargets;
	double                   m_dSeconds = 10.0;
	uint64_t                 m_nSeed = 0;
	// Kept apart from the seed because 0 is a seed like any other.
	bool                     m_bSeedGiven = false;
	std::wstring             m_strSaveDir;
	std::wstring             m_strReplayDir;
	unsigned                 m_nInputLimitMs = 20000;
	bool                     m_bList = false;
	bool                     m_bSelfTest = false;
	std::string              m_strSelfTest;
};

// More than this many failures of one target in one run add nothing but noise.
const unsigned MAX_FAILURES = 10;
// The inputs kept for mutation.
const size_t CORPUS_SIZE = 512;

std::wstring Widen(const char* psz)
{
	std::wstring str;

	// One byte becomes one character with the same value, with no code page involved.
	for (; *psz != '\0'; ++psz)
		str += static_cast<wchar_t>(static_cast<unsigned char>(*psz));

	return str;
}

std::string Narrow(const wchar_t* psz)
{
	std::string str;

	for (; *psz != L'\0'; ++psz)
		str += (*psz < 0x80) ? static_cast<char>(*psz) : '?';

	return str;
}

// An option that needs a value but stands last matches no branch with bHasValue, so it ends up
// reported as an unknown argument.
bool ParseOptions(int argc, char** argv, Options& oOptions)
{
	for (int i = 1; i < argc; ++i)
	{
		const std::string strArg = argv[i];
		const bool bHasValue = (i + 1 < argc);

		if (strArg == "--list")
			oOptions.m_bList = true;
		else if (strArg == "--self-test")
		{
			oOptions.m_bSelfTest = true;

			// The name is optional: a following argument that starts with '-' is taken as the next
			// option.
			if (bHasValue && (argv[i + 1][0] != '-'))
				oOptions.m_strSelfTest = argv[++i];
		}
		else if ((strArg == "--target") && bHasValue)
		{
			std::string strNames = argv[++i];
			size_t nStart = 0;

			// For "a,b" the loop adds "a" and moves the start to 2; the rest, "b", is added after
			// it. A single name skips the loop.
			for (size_t nComma; (nComma = strNames.find(',', nStart)) != std::string::npos; nStart = nComma + 1)
				oOptions.m_vTargets.push_back(strNames.substr(nStart, nComma - nStart));

			oOptions.m_vTargets.push_back(strNames.substr(nStart));
		}
		else if ((strArg == "--seconds") && bHasValue)
			oOptions.m_dSeconds = atof(argv[++i]);
		else if ((strArg == "--seed") && bHasValue)
		{
			// Base 0 accepts the 0x form in which FuzzTarget prints the seed, so a run can be
			// repeated by copying it.
			oOptions.m_nSeed = strtoull(argv[++i], nullptr, 0);
			oOptions.m_bSeedGiven = true;
		}
		else if ((strArg == "--save") && bHasValue)
			oOptions.m_strSaveDir = WindowsPath(Widen(argv[++i]));
		else if ((strArg == "--replay") && bHasValue)
			oOptions.m_strReplayDir = WindowsPath(Widen(argv[++i]));
		else if ((strArg == "--input-limit") && bHasValue)
			oOptions.m_nInputLimitMs = static_cast<unsigned>(atof(argv[++i]) * 1000.0);
		else
		{
			fprintf(stderr, "unknown argument: %s\n", strArg.c_str());
			return false;
		}
	}

	return true;
}

bool Wanted(const Options& oOptions, const Target& rTarget)
{
	if (oOptions.m_vTargets.empty())
		return true;

	for (const std::string& strName : oOptions.m_vTargets)
		if (strName == rTarget.Name())
			return true;

	return false;
}

// Runs one input; returns what failed, or "" when every property held.
std::string RunInput(Target& rTarget, const Bytes& vInput)
{
	std::string strFailure;
	size_t      nRefused = 0;
	size_t      nBlocks = 0;

	// Paired with End below. Every C++ exception is caught in between, so End is reached however
	// the target leaves.
	Sentinel::Begin(rTarget.Name(), vInput);

	try
	{
		if (rTarget.Guarded())
		{
			// Lives only as long as the run, so the reporting below happens outside the scope.
			GuardScope oGuard;

			try
			{
				rTarget.Run(vInput);
			}
			catch (...)
			{
				// Read here because the guard is destroyed before the outer handlers run. The bare
				// throw passes on the same exception, so they still see its real type.
				nRefused = oGuard.RefusedBytes();
				nBlocks = oGuard.BlocksAtRefusal();
				throw;
			}
		}
		else
		{
			rTarget.Run(vInput);
		}
	}
	catch (const Failure& e)
	{
		strFailure = e.What();
	}
	catch (const Tarvix::StructuredException& e)
	{
		strFailure = "processor fault in the program's own code: " + Narrow(e.Message());
	}
	catch (const Core::Exception& e)
	{
		strFailure = "exception escaped: " + Show(e.Message());
	}
	catch (const std::bad_alloc&)
	{
		// This handler must stand before the one for std::exception, the base of std::bad_alloc.
		// The count is zero when the guard refused nothing or the target runs unguarded.
		strFailure = (nRefused != 0)
			? "allocation without bound: a block of " + Decimal(static_cast<long long>(nRefused))
				+ " bytes was refused, with " + Decimal(static_cast<long long>(nBlocks)) + " blocks alive"
			: std::string("std::bad_alloc escaped");
	}
	catch (const std::exception& e)
	{
		strFailure = std::string("standard exception escaped: ") + e.what();
	}
	catch (...)
	{
		strFailure = "an exception of unknown type escaped";
	}

	const std::string strReports = Sentinel::TakeReports();

	Sentinel::End();

	// A report counts as a failure even when nothing was thrown. Together they read "<failure>;
	// assertion report: <reports>".
	if (!strReports.empty())
		strFailure += (strFailure.empty() ? "" : "; ") + std::string("assertion report: ") + strReports;

	return strFailure;
}

void ReportFailure(const Target& rTarget, const Bytes& vInput, const std::string& strFailure)
{
	const std::wstring strSaved = Sentinel::Save(rTarget.Name(), vInput);

	// The temporary strings live until printf returns, so their c_str pointers are valid
	// throughout the call.
	printf("%s: FAILURE: %s\n    input (%u bytes): %s\n    %s\n", rTarget.Name(), strFailure.c_str(),
		static_cast<unsigned>(vInput.size()), Show(vInput).c_str(),
		strSaved.empty() ? "not saved" : ("saved as " + Narrow(strSaved.c_str())).c_str());
	// Flushed at once, so the report is not lost in a buffer if a later input ends the process.
	fflush(stdout);
}

// The inputs kept under DIR\<target>\, in file-name order.
std::vector<Bytes> SavedInputs(const std::wstring& strDir, const Target& rTarget)
{
	std::vector<Bytes> vInputs;

	if (strDir.empty())
		return vInputs;

	const std::wstring strFolder = strDir + L"\\" + Widen(rTarget.Name());
	std::vector<std::wstring> vNames;
	WIN32_FIND_DATAW oFind;
	HANDLE hFind = FindFirstFileW((strFolder + L"\\*.bin").c_str(), &oFind);

	// A missing folder and one without matching files both simply mean no inputs.
	if (hFind == INVALID_HANDLE_VALUE)
		return vInputs;

	do
	{
		if ((oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
			vNames.push_back(oFind.cFileName);
	} while (FindNextFileW(hFind, &oFind));

	FindClose(hFind);
	// The order of a directory listing depends on the file system. Sorting keeps the replay order,
	// and the corpus that seeded runs draw from, the same everywhere.
	std::sort(vNames.begin(), vNames.end());

	for (const std::wstring& strName : vNames)
	{
		HANDLE hFile = CreateFileW((strFolder + L"\\" + strName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
			OPEN_EXISTING, 0, nullptr);

		// A file that cannot be opened is passed over without a message.
		if (hFile == INVALID_HANDLE_VALUE)
			continue;

		Bytes v(GetFileSize(hFile, nullptr));
		DWORD nRead = 0;

		// An empty file is a valid input and needs no read; the resize then keeps it at 0 bytes.
		if (v.empty() || ReadFile(hFile, v.data(), static_cast<DWORD>(v.size()), &nRead, nullptr))
		{
			v.resize(nRead);
			vInputs.push_back(v);
		}

		CloseHandle(hFile);
	}

	return vInputs;
}

// Runs each saved input once, in name order, with no time limit, no cap on failures and no
// mutation. Nothing is saved again.
unsigned Replay(Target& rTarget, const Options& oOptions)
{
	const std::vector<Bytes> vInputs = SavedInputs(oOptions.m_strReplayDir, rTarget);
	unsigned nFailures = 0;

	for (const Bytes& vInput : vInputs)
	{
		const std::string strFailure = RunInput(rTarget, vInput);

		if (!strFailure.empty())
		{
			++nFailures;
			printf("%s: FAILURE: %s\n    input (%u bytes): %s\n", rTarget.Name(), strFailure.c_str(),
				static_cast<unsigned>(vInput.size()), Show(vInput).c_str());
		}
	}

	printf("%s: %u regression inputs, %u failures\n", rTarget.Name(), static_cast<unsigned>(vInputs.size()), nFailures);
	fflush(stdout);

	return nFailures;
}

unsigned FuzzTarget(Target& rTarget, const Options& oOptions)
{
	// The default comes from the target's name, so repeated runs draw the same numbers while
	// different targets draw different ones.
	const uint64_t nSeed = oOptions.m_bSeedGiven ? oOptions.m_nSeed : Hash(std::string(rTarget.Name()));
	const std::vector<Bytes> vDictionary = rTarget.Dictionary();
	const size_t nMaxSize = rTarget.MaxSize();
	Rng rng(nSeed);

	// Inputs saved by earlier runs take part from the start, so a seed repeats a run only with the
	// same saved files.
	std::vector<Bytes> vCorpus = SavedInputs(oOptions.m_strSaveDir, rTarget);
	const ULONGLONG nStart = GetTickCount64();
	const ULONGLONG nEnd = nStart + static_cast<ULONGLONG>(oOptions.m_dSeconds * 1000.0);
	unsigned long long nInputs = 0;
	unsigned nFailures = 0;

	// The clock is read between inputs, so the last one may run past the end. A faster machine
	// gets further along the same sequence.
	while ((GetTickCount64() < nEnd) && (nFailures < MAX_FAILURES))
	{
		Bytes vInput;

		// The test for an empty corpus comes first, as Pick cannot draw from nothing. After the
		// first input about one in four is new and the others are mutations.
		if (vCorpus.empty() || rng.OneIn(4))
			vInput = rTarget.Generate(rng);
		else
			vInput = Mutate(rng.Pick(vCorpus), rng.Pick(vCorpus), vDictionary, rng, nMaxSize);

		// Mutate keeps to the limit itself; this is for generated inputs.
		if (vInput.size() > nMaxSize)
			vInput.resize(nMaxSize);

		const std::string strFailure = RunInput(rTarget, vInput);

		++nInputs;

		if (!strFailure.empty())
		{
			++nFailures;
			ReportFailure(rTarget, vInput, strFailure);
		}

		// Every input joins, failing ones included. Once the corpus is full, a random one of the
		// first 512 is replaced, so later inputs build on mutations of mutations.
		if (vCorpus.size() < CORPUS_SIZE)
			vCorpus.push_back(vInput);
		else
			vCorpus[rng.Below(CORPUS_SIZE)] = vInput;
	}

	const double dSeconds = static_cast<double>(GetTickCount64() - nStart) / 1000.0;

	printf("%s: %llu inputs, %u failures (seed 0x%016llx, %.1f s)\n", rTarget.Name(), nInputs, nFailures,
		static_cast<unsigned long long>(nSeed), dSeconds);
	fflush(stdout);

	return nFailures;
}

} // namespace

int RunMain(int argc, char** argv, const std::vector<Target*>& vTargets)
{
	Options oOptions;

	if (!ParseOptions(argc, argv, oOptions))
		return 2;

	// Self-test and list end the run before target names are checked or the Sentinel is started.
	if (oOptions.m_bSelfTest)
		return RunSelfTest(oOptions.m_strSelfTest);

	if (oOptions.m_bList)
	{
		for (const Target* pTarget : vTargets)
			printf("%s\n", pTarget->Name());

		return 0;
	}

	// All names are checked before any target runs; otherwise a misspelt one would match nothing
	// and the run would end as a success.
	for (const std::string& strName : oOptions.m_vTargets)
	{
		bool bKnown = false;

		for (const Target* pTarget : vTargets)
			bKnown = bKnown || (strName == pTarget->Name());

		if (!bKnown)
		{
			fprintf(stderr, "no target named %s (--list names them)\n", strName.c_str());
			return 2;
		}
	}

	// Declared outside the loop so that it lasts through all targets, including their Prepare and
	// Finish.
	Tarvix::SeTranslator oTranslator;
	unsigned nFailures = 0;

	// A replay passes an empty save folder, even when --save was given.
	Sentinel::Start(oOptions.m_strReplayDir.empty() ? oOptions.m_strSaveDir : std::wstring(), oOptions.m_nInputLimitMs);

	for (Target* pTarget : vTargets)
	{
		if (!Wanted(oOptions, *pTarget))
			continue;

		try
		{
			pTarget->Prepare();
		}
		catch (const Failure& e)
		{
			// A target that cannot prepare counts as one failure and its Finish is not called; the
			// remaining targets still run.
			printf("%s: FAILURE: cannot prepare: %s\n", pTarget->Name(), e.What().c_str());
			++nFailures;
			continue;
		}

		nFailures += oOptions.m_strReplayDir.empty() ? FuzzTarget(*pTarget, oOptions) : Replay(*pTarget, oOptions);

		pTarget->Finish();
	}

	return (nFailures == 0) ? 0 : 1;
}

} // namespace Fuzz
