#include "app/ProgramModule.h"

// The program's resources, compiled from resources/scrivelark.rc by the build.
SCRIVELARK_EMBEDDED_RESOURCES(scrivelark_resources);

platform::ProgramModule TheProgramModule()
{
    platform::ProgramModule module;
    module.fileName = L"\\Program Files\\Scrivelark\\Scrivelark.exe";
    module.resources = scrivelark_resources();
    module.folders = {kProgramSkinsFolder};
    return module;
}
