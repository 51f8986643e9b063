// For programs that run the program's code without its entry (tests, benchmarks, fuzz targets):
// the program's module is installed before main, as the entry installs it before the program
// starts. Programs that test the platform alone leave this out.
#include "app/ProgramModule.h"

namespace {

const bool kInstalled = [] {
    platform::InstallProgramModule(TheProgramModule());
    return true;
}();

} // namespace
