#pragma once
// The targets of the installer's fuzz program.

#include "FuzzEngine.hpp"
#include <memory>

namespace Fuzz
{

std::unique_ptr<Target> MakeSetupScriptTarget();	// CSetupApp::LoadScript, the script's lists, the options dialog

} // namespace Fuzz
