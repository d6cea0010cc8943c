// The test program's main: the query tool's one application object, as in the program, and the
// test runner.
#include <Orvid/OrvidApp.hpp>
#include <Core/Debug.hpp>
#include <gtest/gtest.h>
#include <windows.h>

COrvidApp App;

namespace
{

// A broken precondition in the program is a failure of the test that met it (the program itself
// only reports it in a diagnostic build).
bool FailOnAssertion(int nType, char* pszMessage, int* pnReturnValue)
{
	*pnReturnValue = 0;

	if (nType != Core::REPORT_ASSERT)
		return false;

	ADD_FAILURE() << "precondition report: " << ((pszMessage != nullptr) ? pszMessage : "");
	return true;
}

} // namespace

int main(int argc, char** argv)
{
	App.m_Module.SetHandle(::GetModuleHandleW(nullptr));
	Core::SetReportHook(&FailOnAssertion);

	::testing::InitGoogleTest(&argc, argv);

	return RUN_ALL_TESTS();
}
