// The soak: the release program started once and driven through many rounds of a day's use on
// every engine, what the process holds read after each round and printed as a table; afterwards,
// whether the counts stayed flat after the warm-up rounds and every round's results were right.
//
//   SoakDriver.exe PROGRAM PROBE CSV ROUNDS WARMUP ENGINE...
//   SoakDriver.exe --check-probe PROBE TARGET
//
// Paths may be Windows paths or Unix ones. PROGRAM is the Orvid.exe to drive (its Orvid.ini holds the saved connection of each engine, in
// the order given), PROBE the counting DLL, CSV the file the results are saved to, ENGINE one of
// sqlite, postgres, mariadb. Exit code 0 when every round was right and the counts stayed flat.
// --check-probe runs the probe in TARGET (ProbeTarget.exe), which makes known objects, instead.
#include "OrvidDriver.hpp"
#include "ProbeCheck.hpp"
#include "RemoteProcess.hpp"
#include "SaveDialogKeep.hpp"
#include "SoakCounts.hpp"
#include "SoakFailure.hpp"
#include "SoakRound.hpp"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

struct RoundFigures
{
	int        m_nRound;
	double     m_dSeconds;
	SoakCounts m_oCounts;
	double     m_dWorkingSetMB;
	double     m_dPrivateMB;
};

bool SameObjects(const SoakCounts& a, const SoakCounts& b)
{
	return (a.m_nHandles == b.m_nHandles) && (a.m_nGdi == b.m_nGdi) && (a.m_nWindows == b.m_nWindows) &&
		(a.m_nMenus == b.m_nMenus) && (a.m_nAccels == b.m_nAccels) && (a.m_nIcons == b.m_nIcons);
}

// What the program holds once a round is over. Its probe runs as a thread of its own there, beside
// the program's thread, which may be in the middle of a paint with its bitmap and DC at that
// moment: the objects are counted again, 200 ms apart, until two counts in a row agree (at most
// five times). What a round leaves behind stays in every count.
RoundFigures Measure(CRemoteProcess& rProcess, void* pBlock, int nRound, double dSeconds)
{
	RoundFigures oFigures = { nRound, dSeconds, {}, 0, 0 };
	SoakCounts oLast = {};

	for (int nCount = 0; nCount < 5; ++nCount)
	{
		if (nCount > 0)
			::Sleep(200);

		oLast = oFigures.m_oCounts;
		rProcess.RunExport(SOAK_PROBE_ENTRY, pBlock, 120000);
		rProcess.Read(pBlock, &oFigures.m_oCounts, sizeof(SoakCounts));

		if ( (nCount > 0) && SameObjects(oLast, oFigures.m_oCounts) )
			break;
	}

	rProcess.Memory(oFigures.m_dWorkingSetMB, oFigures.m_dPrivateMB);

	return oFigures;
}

void PrintHeader()
{
	std::printf("%5s %7s %7s %5s %5s %5s %5s %5s %5s %7s %8s %10s\n", "round", "seconds", "handles", "GDI", "USER",
		"wnd", "menu", "accel", "icon", "WS MB", "priv KB", "heap B");
	std::fflush(stdout);
}

void PrintRow(const RoundFigures& r)
{
	const SoakCounts& c = r.m_oCounts;

	std::printf("%5d %7.1f %7lu %5lu %5lu %5lu %5lu %5lu %5lu %7.1f %8.0f %10lu\n", r.m_nRound, r.m_dSeconds,
		c.m_nHandles, c.m_nGdi, c.UserObjects(), c.m_nWindows, c.m_nMenus, c.m_nAccels, c.m_nIcons,
		r.m_dWorkingSetMB, r.m_dPrivateMB * 1024.0, c.m_nHeapBytes);
	std::fflush(stdout);
}

// Private memory may not grow by more than this a round after the warm-up (the least-squares
// slope over the rounds; a 100,000-row result left behind would be megabytes).
const double PRIVATE_SLOPE_LIMIT_KB = 16.0;

double Now()
{
	return ::GetTickCount64() / 1000.0;
}

// The least-squares slope of the private bytes over the rounds after the warm-up, in KB a round.
double PrivateSlopeKB(const std::vector<RoundFigures>& vRounds, size_t nFrom)
{
	double dN = 0, dX = 0, dY = 0, dXX = 0, dXY = 0;

	for (size_t i = nFrom; i < vRounds.size(); ++i)
	{
		const double x = vRounds[i].m_nRound;
		const double y = vRounds[i].m_dPrivateMB * 1024.0;
		dN += 1; dX += x; dY += y; dXX += x * x; dXY += x * y;
	}

	const double dDenominator = dN * dXX - dX * dX;
	return (dDenominator == 0) ? 0 : (dN * dXY - dX * dY) / dDenominator;
}

// Whether every count after the warm-up stayed what it was at its end, but for what the system's
// Save As dialog keeps each time (nSavesARound a round); prints each count's verdict.
bool Flat(const std::vector<RoundFigures>& vRounds, size_t nWarmUp, const SoakCounts& rDialogKeep, int nSavesARound,
	double dSlopeLimitKB)
{
	const RoundFigures& rBase = vRounds[nWarmUp - 1];
	const RoundFigures& rLast = vRounds.back();
	bool bFlat = true;

	const struct { const char* m_pszName; DWORD SoakCounts::* m_pnCount; } aCounts[] =
	{
		{ "handles", &SoakCounts::m_nHandles }, { "GDI objects", &SoakCounts::m_nGdi },
		{ "windows", &SoakCounts::m_nWindows }, { "menus", &SoakCounts::m_nMenus },
		{ "accelerator tables", &SoakCounts::m_nAccels }, { "icons and cursors", &SoakCounts::m_nIcons },
	};

	for (const auto& rCount : aCounts)
	{
		const long nBase = rBase.m_oCounts.*rCount.m_pnCount;
		const long nKeep = static_cast<long>(rDialogKeep.*rCount.m_pnCount) * nSavesARound;
		bool bCountFlat = true;

		for (size_t i = nWarmUp; i < vRounds.size(); ++i)
		{
			const long nExpected = nBase + (vRounds[i].m_nRound - rBase.m_nRound) * nKeep;

			if (static_cast<long>(vRounds[i].m_oCounts.*rCount.m_pnCount) != nExpected)
			{
				std::printf("%-20s not flat: %lu after round %d, %ld expected\n", rCount.m_pszName,
					vRounds[i].m_oCounts.*rCount.m_pnCount, vRounds[i].m_nRound, nExpected);
				bCountFlat = false;
				break;
			}
		}

		if (bCountFlat && (nKeep == 0))
			std::printf("%-20s flat: %ld after round %d and after round %d\n", rCount.m_pszName, nBase,
				rBase.m_nRound, rLast.m_nRound);
		else if (bCountFlat)
			std::printf("%-20s flat but for the Save As dialog: %ld after round %d, %lu after round %d, %ld a round "
				"(%d saves of %lu)\n", rCount.m_pszName, nBase, rBase.m_nRound, rLast.m_oCounts.*rCount.m_pnCount,
				rLast.m_nRound, nKeep, nSavesARound, rDialogKeep.*rCount.m_pnCount);

		bFlat = bFlat && bCountFlat;
	}

	const double dSlope = PrivateSlopeKB(vRounds, nWarmUp);
	std::printf("%-20s %s: %+.1f KB a round after the warm-up (at most %.0f), %.1f MB after round %d, %.1f MB after "
		"round %d\n", "private memory", (dSlope <= dSlopeLimitKB) ? "flat" : "not flat", dSlope, dSlopeLimitKB,
		rBase.m_dPrivateMB, rBase.m_nRound, rLast.m_dPrivateMB, rLast.m_nRound);

	return bFlat && (dSlope <= dSlopeLimitKB);
}

// An argument as a Windows path: a Unix path is seen through drive Z:.
std::wstring Wide(const char* psz)
{
	std::wstring strPath(psz, psz + strlen(psz));

	if (!strPath.empty() && (strPath[0] == L'/'))
	{
		strPath = L"Z:" + strPath;

		for (wchar_t& c : strPath)
			if (c == L'/')
				c = L'\\';
	}

	return strPath;
}

} // namespace

int main(int argc, char** argv)
{
	if ( (argc == 4) && (std::string(argv[1]) == "--check-probe") )
	{
		try
		{
			const bool bRight = CheckProbe(Wide(argv[2]), Wide(argv[3]));
			std::printf("%s\n", bRight ? "PASSED: the probe counts every kind of object" : "FAILED");
			return bRight ? 0 : 1;
		}
		catch (const CSoakFailure& e)
		{
			std::printf("FAILED: %s\n", e.what());
			return 1;
		}
	}

	if (argc < 7)
	{
		std::fprintf(stderr, "usage: SoakDriver PROGRAM PROBE CSV ROUNDS WARMUP ENGINE...\n");
		return 2;
	}

	const std::wstring strProgram = Wide(argv[1]);
	const std::wstring strProbe   = Wide(argv[2]);
	const std::wstring strCsv     = Wide(argv[3]);
	const int nRounds = std::atoi(argv[4]);
	const int nWarmUp = std::atoi(argv[5]);

	std::vector<SoakEngine> vEngines;
	for (int i = 6; i < argc; ++i)
	{
		SoakEngine oEngine;
		if (!SoakEngineNamed(argv[i], static_cast<int>(vEngines.size()), oEngine))
		{
			std::fprintf(stderr, "unknown engine %s\n", argv[i]);
			return 2;
		}
		vEngines.push_back(oEngine);
	}

	if ( (nWarmUp < 1) || (nRounds <= nWarmUp) )
	{
		std::fprintf(stderr, "need more rounds than warm-up rounds, and one warm-up round at least\n");
		return 2;
	}

	CRemoteProcess oProcess;
	std::vector<RoundFigures> vRounds;
	SoakCounts oDialogKeep = {};

	try
	{
		const std::wstring strFolder = strProgram.substr(0, strProgram.find_last_of(L'\\'));

		double dDialogKB = 0;
		oDialogKeep = SaveDialogKeep(strProbe, strFolder, strCsv, dDialogKB);
		std::printf("The system's Save As dialog alone keeps each time (measured in the driver's process): "
			"%lu handles, %lu GDI objects, %lu windows, %lu menus, %lu accelerator tables, %lu icons, "
			"%.1f KB of private memory.\n\n", oDialogKeep.m_nHandles, oDialogKeep.m_nGdi, oDialogKeep.m_nWindows,
			oDialogKeep.m_nMenus, oDialogKeep.m_nAccels, oDialogKeep.m_nIcons, dDialogKB);

		oProcess.Start(strProgram);

		COrvidDriver oDriver(oProcess);
		oDriver.FindMainWindow(60000);
		oProcess.Load(strProbe);

		void* pBlock = oProcess.Allocate(sizeof(SoakCounts));
		CSoakRound oRound(oDriver, strCsv);

		// ORVID_SOAK_STEPS=1: the counts after every step too, to find the step that leaves
		// something behind.
		if (std::getenv("ORVID_SOAK_STEPS") != nullptr)
			oRound.m_fnAfterStep = [&](const std::string& strStep)
			{
				const RoundFigures oFigures = Measure(oProcess, pBlock, static_cast<int>(vRounds.size()) + 1, 0);
				std::printf("%-28s", strStep.c_str());
				PrintRow(oFigures);
			};

		std::printf("Rounds on");
		for (const SoakEngine& rEngine : vEngines)
			std::printf(" %s", rEngine.m_strName.c_str());
		std::printf(": connect, a query with a parameter, %d rows, Find, Row Data, CSV, a cancel, a failing "
			"statement, disconnect;\nwhat the program holds after each round (round 0: at start).\n\n", CSoakRound::ROWS);
		PrintHeader();
		PrintRow(Measure(oProcess, pBlock, 0, 0));

		for (int nRound = 1; nRound <= nRounds; ++nRound)
		{
			const double dStart = Now();

			for (const SoakEngine& rEngine : vEngines)
				oRound.Run(rEngine);

			vRounds.push_back(Measure(oProcess, pBlock, nRound, Now() - dStart));
			PrintRow(vRounds.back());
		}

		const DWORD nExitCode = oDriver.Close(60000);

		if (nExitCode != 0)
			throw CSoakFailure("the program ended with exit code " + std::to_string(nExitCode));
	}
	catch (const CSoakFailure& e)
	{
		if (vRounds.size() < static_cast<size_t>(nRounds))
			std::printf("FAILED in round %d: %s\n", static_cast<int>(vRounds.size()) + 1, e.what());
		else
			std::printf("FAILED at the end: %s\n", e.what());
		return 1;
	}

	std::printf("\n");
	const bool bFlat = Flat(vRounds, nWarmUp, oDialogKeep, static_cast<int>(vEngines.size()), PRIVATE_SLOPE_LIMIT_KB);
	std::printf("%s: %d rounds, every result right, %s after %d warm-up rounds\n", bFlat ? "PASSED" : "FAILED",
		nRounds, bFlat ? "flat" : "not flat", nWarmUp);

	return bFlat ? 0 : 1;
}
