#pragma once
// The shell folders the installer puts shortcuts into.

#include <Tarvix/Path.hpp>

// The Start menu's Programs folder: the common one (all users) when all users are wanted on a
// system of the NT family, otherwise the current user's.
CPath ProgramsFolder(bool bAllUsers, bool bIsNT);

// The current user's desktop folder (empty when the shell does not name one).
CPath DesktopFolder();
