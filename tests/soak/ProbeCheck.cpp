/*
 * Measures whether the probe DLL's counts follow objects made on request in a target process.
 * CheckProbe starts the target, loads the probe into it and counts three times: at the start,
 * after the first message and after the icon message. The differences between neighbouring counts
 * are then compared with the number made. Both messages are sent, not posted, so the objects exist
 * before the next count begins.
 */
#include "ProbeCheck.hpp"
#include "RemoteProcess.hpp"
#include "SoakCounts.hpp"
#include "SoakFailure.hpp"
#include <cstdio>

namespace
{

// These numbers and EACH are repeated in the target program; both places must change together.
const UINT MAKE_KERNEL_GDI_USER = WM_APP + 1;
const UINT MAKE_ICONS           = WM_APP + 2;
const long EACH = 3;

// Runs the probe inside the target for at most two minutes, then copies the block it was given
// back here.
SoakCounts Count(CRemoteProcess& rProcess, void* pBlock)
{
	SoakCounts oCounts = {};

	rProcess.RunExport(SOAK_PROBE_ENTRY, pBlock, 120000);
	rProcess.Read(pBlock, &oCounts, sizeof(oCounts));

	return oCounts;
}

HWND TargetWindow(CRemoteProcess& rProcess)
{
	// 600 tries of 50 ms allow about 30 seconds; the loop stops early if the program has ended.
	for (int i = 0; (i < 600) && rProcess.Running(); ++i)
	{
		HWND hWnd = ::FindWindowW(L"SoakProbeTarget", L"Soak probe target");

		if (hWnd != NULL)
			return hWnd;

		::Sleep(50);
	}

	throw CSoakFailure("the probe's target program made no window");
}

bool ExpectGrowth(const char* pszKind, DWORD nBefore, DWORD nAfter, long nExpected)
{
	// Signed, so a fall shows as one: 12 before and 10 after give -2.
	const long nGrowth = static_cast<long>(nAfter) - static_cast<long>(nBefore);
	const bool bRight = (nGrowth == nExpected);

	std::printf("%-20s %5lu -> %5lu: %+ld, %s %+ld\n", pszKind, nBefore, nAfter, nGrowth, bRight ? "as made:" : "NOT as made:",
		nExpected);

	return bRight;
}

} // namespace

bool CheckProbe(const std::wstring& strProbe, const std::wstring& strTarget)
{
	CRemoteProcess oProcess;

	oProcess.Start(strTarget);
	HWND hTarget = TargetWindow(oProcess);
	oProcess.Load(strProbe);
	void* pBlock = oProcess.Allocate(sizeof(SoakCounts));

	// Loading the probe and allocating the block come before this count, so what they add is not
	// taken for growth.
	const SoakCounts oStart = Count(oProcess, pBlock);
	::SendMessageW(hTarget, MAKE_KERNEL_GDI_USER, 0, 0);
	const SoakCounts oMade = Count(oProcess, pBlock);
	::SendMessageW(hTarget, MAKE_ICONS, 0, 0);
	const SoakCounts oIcons = Count(oProcess, pBlock);

	std::printf("The probe's counts in a program that made %ld of each kind:\n", EACH);
	bool bRight = ExpectGrowth("handles (events)", oStart.m_nHandles, oMade.m_nHandles, EACH);
	// The call stands before && so that it still runs and prints its line after an earlier
	// mismatch.
	bRight = ExpectGrowth("GDI objects (pens)", oStart.m_nGdi, oMade.m_nGdi, EACH) && bRight;
	bRight = ExpectGrowth("windows", oStart.m_nWindows, oMade.m_nWindows, EACH) && bRight;
	bRight = ExpectGrowth("menus", oStart.m_nMenus, oMade.m_nMenus, EACH) && bRight;
	bRight = ExpectGrowth("accelerator tables", oStart.m_nAccels, oMade.m_nAccels, EACH) && bRight;
	bRight = ExpectGrowth("icons", oMade.m_nIcons, oIcons.m_nIcons, EACH) && bRight;
	// Nothing else counted moved while the icons were made but GDI (an icon's bitmaps).
	bRight = ExpectGrowth("handles with icons", oMade.m_nHandles, oIcons.m_nHandles, 0) && bRight;
	bRight = ExpectGrowth("windows with icons", oMade.m_nWindows, oIcons.m_nWindows, 0) && bRight;

	::PostMessageW(hTarget, WM_CLOSE, 0, 0);
	oProcess.Stop(30000);

	return bRight;
}
