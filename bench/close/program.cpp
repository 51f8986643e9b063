// Close benchmark, the program: starts the whole program on the headless screen of 480 x 640 as
// the real binary starts it, then closes it as a user does with File > Exit. With "modified" a
// stroke is drawn first, so that the close keeps the sketch in its autosave file and asks whether
// to save it, and the question, shown on the screen as the real window shows it, is answered No;
// with "unmodified" the close has nothing to keep and nothing to ask. Just before it posts Exit it
// prints "close PROCESSOR_NANOSECONDS" (the processor time the process has spent so far), so that
// the launcher (bench/close/launch.cpp) can count what the close and the process's end cost alone.
//
//   close_program DEVICE_ROOT modified|unmodified
#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/EmbeddedFiles.h"
#include "app/ProgramModule.h"
#include "app/VellumoraApp.h"
#include "app/VellumoraIds.h"
#include "platform/device.h"
#include "platform/host/headless_screen.h"
#include "platform/launcher.h"
#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "platform/mfc.h"
#include "platform/program_locale.h"
#include "platform/shell/command_line.h"

namespace {

long long ProcessorNanoseconds()
{
    timespec processor{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &processor);
    return static_cast<long long>(processor.tv_sec) * 1000000000LL + processor.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    bool modified = argc == 3 && std::strcmp(argv[2], "modified") == 0;
    if (argc != 3 || (!modified && std::strcmp(argv[2], "unmodified") != 0)) {
        std::fprintf(stderr, "usage: close_program DEVICE_ROOT modified|unmodified\n");
        return 2;
    }
    platform::UseProgramLocale();
    platform::InstallProgramModule(TheProgramModule());
    std::string error;
    if (!platform::PrepareDeviceRoot(argv[1], &error)) {
        std::fprintf(stderr, "close_program: %s\n", error.c_str());
        return 1;
    }
    platform::HeadlessScreen screen(480, 640);
    // The question is drawn on the screen and answered by a tap on its button, as in the window.
    platform::SetMessageBoxPresenter(platform::ShowMessageBoxOnScreen);
    InstallMissingFiles(kProgramSkinsFolder, EmbeddedSkins());
    platform::SetCommandLine({});
    if (GetVellumoraApp() != &theApp)
        return 1;

    platform::HeadlessScript script = screen.Script();
    // A device's first start says that it has no settings file yet.
    if (!std::filesystem::exists(platform::HostPathFromDevicePath(L"\\Program Files\\Scrivelark\\Scrivelark.xml")))
        script.Answer(IDOK);
    if (modified) {
        // A zigzag across the canvas, as a quick sketch draws it.
        script.Press(POINT{40, 120});
        for (int i = 1; i <= 40; ++i)
            script.MoveTo(POINT{40 + i * 10, 120 + (i % 2) * 200});
        script.Release(POINT{440, 120});
    }
    script.Call([] {
        std::printf("close %lld\n", ProcessorNanoseconds());
        std::fflush(stdout);
        ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, kCmdAppExit, 0);
    });
    if (modified)
        script.Answer(IDNO);
    int code = AfxWinMain();
    if (!screen.ScriptDone() || !screen.ScriptFailure().empty()) {
        std::fprintf(stderr, "close_program: the close did not go as a user's does: %s\n",
                     screen.ScriptFailure().c_str());
        return 1;
    }
    return code;
}
