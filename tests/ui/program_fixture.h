// Starts the whole program on a headless device as a user would, with the default skin installed
// in the device root; the test's steps run inside the program's message loop, and message boxes
// are windows on the screen that the script answers with Answer(...).
#pragma once

#include <functional>
#include <string>

#include "app/MainFrm.h"
#include "app/VellumoraApp.h"
#include "app/VellumoraView.h"
#include "platform/message_box/message_box_script.h"
#include "tests/support/headless_device.h"

namespace ui_test {

class ProgramRun {
public:
    explicit ProgramRun(int width = 480, int height = 640);
    ~ProgramRun();

    platform::HeadlessScreen& Screen() { return m_device.Screen(); }
    const std::string& Root() const { return m_device.Root(); }
    // A host path of the device path `devicePath` ("\\Program Files\\...").
    std::string HostPath(const std::string& devicePath) const;

    // Runs the program until it ends; the steps queued on Screen().Script() run while it waits.
    int Run(const std::vector<std::wstring>& arguments = {});

private:
    test_support::HeadlessDevice m_device;
    platform::MessageBoxPresenter m_previousPresenter;
};

CMainFrame* MainFrame();
CVellumoraView* View();
// Posts Exit as the File popup does.
void PostExit();

} // namespace ui_test
