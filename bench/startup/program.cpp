// Start-up benchmark, the program: starts the whole program on the headless screen of 480 x 640
// as the real binary starts it (device root prepared, skins installed, the framework's application
// main running the application object) and reports at its first wait for input, when the frame
// is shown with the canvas made; the program then ends.
//
//   startup_program DEVICE_ROOT
#include <cstdio>

#include "app/EmbeddedFiles.h"
#include "app/ProgramModule.h"
#include "app/VellumoraApp.h"
#include "bench/startup/idle_report.h"
#include "platform/device.h"
#include "platform/host/headless_screen.h"
#include "platform/launcher.h"
#include "platform/mfc.h"
#include "platform/program_locale.h"
#include "platform/shell/command_line.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_program DEVICE_ROOT\n");
        return 2;
    }
    platform::UseProgramLocale();
    platform::InstallProgramModule(TheProgramModule());
    std::string error;
    if (!platform::PrepareDeviceRoot(argv[1], &error)) {
        std::fprintf(stderr, "startup_program: %s\n", error.c_str());
        return 1;
    }
    platform::HeadlessScreen screen(480, 640);
    // The first wait is the program's idle moment; returning false ends its message loop there.
    screen.SetWaitHandler([](int) {
        startup_bench::ReportIdleOnce();
        return false;
    });
    InstallMissingFiles(kProgramSkinsFolder, EmbeddedSkins());
    platform::SetCommandLine({});
    if (GetVellumoraApp() != &theApp)
        return 1;
    AfxWinMain();
    return 0;
}
