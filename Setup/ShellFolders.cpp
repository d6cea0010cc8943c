/*
 * Picks the shell folder id for each shortcut destination and asks CPath::SpecialDir.
 */
#include "ShellFolders.hpp"
#include <shlobj.h>

CPath ProgramsFolder(bool bAllUsers, bool bIsNT)
{
	return CPath::SpecialDir((bAllUsers && bIsNT) ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS);
}

CPath DesktopFolder()
{
	return CPath::SpecialDir(CSIDL_DESKTOPDIRECTORY);
}
