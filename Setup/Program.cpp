// The installer's entry point is the library's WinMain (lib/Tarvix/App.cpp), which runs the one
// application object. That object, App, lives in SetupLib (SetupApp.cpp), where the tests find it
// too; naming it here is what links it into the program.
#include "SetupApp.hpp"

extern CApp* const g_pSetupApp;
CApp* const g_pSetupApp = &App;
