#pragma once
// What the system's Save As dialog keeps in a process each time it is confirmed, measured in this
// process: the dialog made as the program makes it for a CSV file and confirmed with the path.
// Under Wine 8 it keeps a registry key (ComDlg32\LastVisitedMRU, opened and never closed) and an
// accelerator table (its folder view's) each time; the soak allows the program exactly that.

#include "SoakCounts.hpp"
#include <string>

// strProbe: the counting DLL (run here); strFolder: the folder the dialog starts in; strPath:
// the file it is confirmed with; dPrivateKB: the private memory it keeps each time, on average.
// Throws CSoakFailure.
SoakCounts SaveDialogKeep(const std::wstring& strProbe, const std::wstring& strFolder, const std::wstring& strPath,
	double& dPrivateKB);
