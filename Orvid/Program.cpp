// The query tool's one application object; the library's entry point runs it.
#include <Orvid/OrvidApp.hpp>

COrvidApp App;
