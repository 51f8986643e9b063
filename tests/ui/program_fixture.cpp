/*
 * Lays out skins and folders in a device root, runs the program's own entry point inside the test
 * process, and finds its live windows through AfxGetMainWnd for steps that execute while Run has
 * not yet returned.
 */
#include "tests/ui/program_fixture.h"

#include <filesystem>

#include "platform/device.h"
#include "platform/message_box/screen_message_box.h"
#include "platform/shell/command_line.h"

namespace ui_test {

ProgramRun::ProgramRun(int width, int height) : m_device(width, height)
{
    namespace fs = std::filesystem;
    fs::path skins = fs::path(Root()) / "Program Files/Scrivelark/Skins";
    fs::create_directories(skins);
    fs::create_directories(fs::path(Root()) / "My Documents");
    fs::copy(fs::path(SCRIVELARK_TEST_DATA) / "../resources/skins", skins, fs::copy_options::recursive);
    m_previousPresenter = platform::SetMessageBoxPresenter(platform::ShowMessageBoxOnScreen);
}

// Puts back the presenter that the constructor saved, so on-screen boxes last only as long as this
// object.
ProgramRun::~ProgramRun() { platform::SetMessageBoxPresenter(m_previousPresenter); }

std::string ProgramRun::HostPath(const std::string& devicePath) const
{
    return platform::HostPathFromDevicePath(std::wstring(devicePath.begin(), devicePath.end()));
}

int ProgramRun::Run(const std::vector<std::wstring>& arguments)
{
    // Nothing starts unless theApp is the registered application; -2 tells the test so.
    if (GetVellumoraApp() != &theApp)
        return -2;
    platform::SetCommandLine(arguments);
    return AfxWinMain();
}

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CVellumoraView* View()
{
    CMainFrame* frame = MainFrame();
    return frame != nullptr ? dynamic_cast<CVellumoraView*>(frame->GetActiveView()) : nullptr;
}

void PostExit() { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, 4005, 0); }

} // namespace ui_test
