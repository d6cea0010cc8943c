// The test program's main: the query tool's one application object, as in the program, and the
// test runner.
#include <Orvid/OrvidApp.hpp>
#include <gtest/gtest.h>
#include <windows.h>

COrvidApp App;

int main(int argc, char** argv)
{
	App.m_Module.SetHandle(::GetModuleHandleW(nullptr));

	::testing::InitGoogleTest(&argc, argv);

	return RUN_ALL_TESTS();
}
