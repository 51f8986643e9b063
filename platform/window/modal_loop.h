// The one message loop of the layer. The application's loop, message boxes, dialogs, property
// sheets, popup menus and the combo box's drop-down all run through RunModalLoop, so that each
// message taken from the queue passes the same steps:
//   1. the pre-translate hook (the framework's PreTranslateMessage chain);
//   2. the loop's own filter (IsDialogMessage for a dialog, the keys of a menu being tracked);
//   3. TranslateMessage and DispatchMessage.
// Whenever the queue runs empty, the idle step runs before the loop waits: the framework's idle
// hook (temporary wrapper objects freed, CWinApp::OnIdle) and the backend's idle signal, which is
// where a test acts on a loop that waits for input. Internal to the platform layer.
#pragma once

#include <functional>

#include "platform/win32_window.h"

namespace platform {

struct ModalLoopOptions {
    // Asked before each message is taken; the loop ends as soon as it answers true.
    std::function<bool()> done;
    // Runs after the pre-translate hook; true means the message was handled and is not dispatched.
    std::function<bool(MSG*)> filter;
    // A nested loop that meets WM_QUIT ends and posts the quit again for the loop outside it; the
    // application's own loop ends with it instead.
    bool repostQuit = true;
};

struct ModalLoopEnd {
    bool quit = false; // the loop ended because WM_QUIT arrived
    int exitCode = 0;  // WM_QUIT's code
};

ModalLoopEnd RunModalLoop(const ModalLoopOptions& options);

// How deep the modal loops are nested right now (0 outside every loop).
int ModalLoopDepth();

// The framework's idle step: called with a count that starts at 0 each time the queue runs empty
// and grows while the hook asks for more idle time by returning true.
using IdleHook = bool (*)(long count);
void SetIdleHook(IdleHook hook);

} // namespace platform
