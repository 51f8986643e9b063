// The program binary: the launcher opens the device screen in a real window and runs the
// framework's application main, which starts the global application object.
#include "app/EmbeddedFiles.h"
#include "app/ProgramModule.h"
#include "app/VellumoraApp.h"
#include "platform/launcher.h"
#include "platform/mfc.h"
#include "platform/program_locale.h"

namespace {

int ProgramEntry()
{
    // Naming the application object keeps it in the program; the framework finds it through
    // AfxGetApp once it is constructed.
    if (GetVellumoraApp() != &theApp)
        return 1;
    // First start on a device: the skins the program carries go into its skins folder. A device
    // that cannot take them still starts; the program draws its toolbar without pictures then.
    InstallMissingFiles(kProgramSkinsFolder, EmbeddedSkins());
    return AfxWinMain();
}

} // namespace

int main(int argc, char** argv)
{
    platform::UseProgramLocale();
    platform::InstallProgramModule(TheProgramModule());
    return platform::RunLauncher(argc, argv, ProgramEntry);
}
