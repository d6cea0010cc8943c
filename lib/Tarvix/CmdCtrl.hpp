#pragma once
// The command table under its short name.

#include <Tarvix/CmdControl.hpp>
