// The query tool's fuzz program: its parsers and readers, and those of the libraries under it,
// fed generated and mutated hostile input (FuzzRunner.hpp has the command line).
#include "FuzzRunner.hpp"
#include "OrvidTargets.hpp"
#include <Orvid/OrvidApp.hpp>
#include <windows.h>

// The query tool's one application object, as in the program.
COrvidApp App;

int main(int argc, char** argv)
{
	App.m_Module.SetHandle(::GetModuleHandleW(nullptr));

	std::vector<std::unique_ptr<Fuzz::Target>> vOwned;

	vOwned.push_back(Fuzz::MakeParamsTarget());
	vOwned.push_back(Fuzz::MakeNumbersTarget());
	vOwned.push_back(Fuzz::MakeRectTarget());
	vOwned.push_back(Fuzz::MakeStrCvtTarget());
	vOwned.push_back(Fuzz::MakeTokenisersTarget());
	vOwned.push_back(Fuzz::MakePathTarget());
	vOwned.push_back(Fuzz::MakeIniTarget());
	vOwned.push_back(Fuzz::MakeRegistryTarget());
	vOwned.push_back(Fuzz::MakeSettingsTarget());
	vOwned.push_back(Fuzz::MakeTextFileTarget());
	vOwned.push_back(Fuzz::MakeQueryTextTarget());
	vOwned.push_back(Fuzz::MakeTableTarget());
	vOwned.push_back(Fuzz::MakeConnectionTarget());

	std::vector<Fuzz::Target*> vTargets;

	for (const std::unique_ptr<Fuzz::Target>& pTarget : vOwned)
		vTargets.push_back(pTarget.get());

	return Fuzz::RunMain(argc, argv, vTargets);
}
