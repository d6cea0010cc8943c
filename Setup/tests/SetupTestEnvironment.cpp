// What the installer's WinMain would do before the tests use the application object: the module
// handle for the resources and the common controls.
#include "../SetupApp.hpp"
#include <gtest/gtest.h>
#include <commctrl.h>

namespace
{

class SetupTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		App.m_Module.SetHandle(::GetModuleHandleW(nullptr));

		INITCOMMONCONTROLSEX oInit = { sizeof(oInit), CApp::COMCTL32_CLASSES };
		::InitCommonControlsEx(&oInit);
	}
};

::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new SetupTestEnvironment);

} // namespace
