// RunLauncher: the real window around the program.
#include <cstdio>
#include <fstream>

#include "platform/afx_wnd.h"
#include "platform/gdi/font_cache.h"
#include "platform/host/close_request.h"
#include "platform/screen/host_screen.h"
#include "platform/launcher.h"
#include "platform/host/sdl_screen.h"
#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "platform/shell/command_line.h"
#include "platform/system_controls/register_controls.h"

namespace platform {

// Sets up window, device root, fonts, controls and screen in that order, runs the program, then
// undoes the presenter and the screen. Returns 2 for bad arguments, 0 after printing help, 1 when
// the setup fails, and otherwise the program's own exit code.
int RunLauncher(int argc, const char* const* argv, ProgramEntry entry)
{
    LaunchOptions options;
    std::string error;
    if (!ParseLaunchOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "scrivelark: %s\n%s", error.c_str(), LaunchUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(LaunchUsage().c_str(), stdout);
        return 0;
    }
    SdlScreenHooks hooks;
    hooks.closeRequested = RequestProgramClose;
    // Called for minimising and for restoring alike; without a main window the request is only
    // noted.
    hooks.minimized = [](bool minimized) {
        NoteOutsideRequest();
        if (HWND main = ProgramMainWindow())
            ShowWindow(main, minimized ? SW_MINIMIZE : SW_RESTORE);
    };
    std::string idleFile = options.notifyIdleFile;
    if (!idleFile.empty()) {
        // The path is captured by value because the hook is stored in the screen. The file is
        // opened and closed on each call, so every line is written out when the call returns. The
        // counts are running totals: "idle 2 1 0" means two stylus lifts, one key release and no
        // close so far.
        hooks.inputIdle = [idleFile](InputCounts received) {
            std::ofstream out(idleFile, std::ios::app);
            out << "idle " << received.lifts << ' ' << received.keyReleases << ' ' << received.closes << '\n';
        };
    }
    // The display first: without one, nothing is made on the device root.
    std::string notice;
    // Owned here while StartScreen gets only a plain pointer, so it must live until StopScreen has
    // run.
    std::unique_ptr<HostBackend> backend = OpenSdlScreen(options, hooks, &error, &notice);
    if (!backend) {
        std::fprintf(stderr, "scrivelark: %s\n", error.c_str());
        return 1;
    }
    // A notice is no failure, for instance a scale reduced to fit the display; the run goes on.
    if (!notice.empty())
        std::fprintf(stderr, "scrivelark: %s\n", notice.c_str());
    if (!PrepareDeviceRoot(options.deviceRoot, &error)) {
        std::fprintf(stderr, "scrivelark: %s\n", error.c_str());
        return 1;
    }
    // A person at the window reads text in the faces the system configures for each name; the
    // tests that compare pixels keep the pinned font files.
    SetFontLookup(FontLookup::Fontconfig);
    InstallSystemControls();
    if (!StartScreen(options.width, options.height, backend.get())) {
        std::fprintf(stderr, "scrivelark: the device does not come with a %dx%d screen\n", options.width,
                     options.height);
        return 1;
    }
    MessageBoxPresenter previous = SetMessageBoxPresenter(ShowMessageBoxOnScreen);
    SetCommandLine(options.programArguments);
    int code = RunOnDeviceRoot(options, entry);
    SetMessageBoxPresenter(previous);
    StopScreen();
    return code;
}

} // namespace platform
