// The installer's fuzz program: its script reader fed generated and mutated hostile scripts
// (FuzzRunner.hpp has the command line). The installer's application object, App, comes with
// SetupLib.
#include "FuzzRunner.hpp"
#include "SetupTargets.hpp"
#include "../../Setup/SetupApp.hpp"
#include <windows.h>

int main(int argc, char** argv)
{
	App.m_Module.SetHandle(::GetModuleHandleW(nullptr));

	std::unique_ptr<Fuzz::Target> pScript = Fuzz::MakeSetupScriptTarget();

	return Fuzz::RunMain(argc, argv, { pScript.get() });
}
