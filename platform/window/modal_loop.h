// The one message loop of the layer. The application's loop, message boxes, dialogs, property
// sheets, popup menus and the combo box's drop-down all run through RunModalLoop, so that each
// message taken from the queue passes the same steps:
//   1. the pre-translate hook (the framework's PreTranslateMessage chain);
//   2. the loop's own filter (IsDialogMessage for a dialog, the keys of a menu being tracked);
//   3. TranslateMessage and DispatchMessage.
// Whenever the queue runs empty, the idle step runs before the loop waits: the framework's idle
// hook (temporary wrapper objects freed, CWinApp::OnIdle) and then, in GetMessageW, the backend's
// idle signal and its wait for input, which is where a test acts on a loop that waits (see the
// headless screen's script). Internal to the platform layer.
//
// Only the outermost loop's idle step frees the framework's temporary objects and runs OnIdle:
// a loop nested in a handler (a message box inside a command) must not free the temporaries that
// the handler below it still holds.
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

// The steps one message takes: the pre-translate hook, the filter, TranslateMessage and
// DispatchMessage. For pumps that take their messages themselves (the headless screen's).
void ProcessMessage(MSG* msg, const std::function<bool(MSG*)>& filter = {});
// Takes one message, waiting for it, and passes it through ProcessMessage. False at WM_QUIT,
// which is left in *msg.
bool PumpMessage(MSG* msg, const std::function<bool(MSG*)>& filter = {});
// The idle step: calls the idle hook while the queue stays empty and the hook asks for more time.
void RunIdleSteps();
// True while no loop runs, or only the application's own loop (the one with repostQuit false):
// no handler is below the idle step that could still hold the framework's temporaries.
bool IdleStepIsOutermost();

// How deep the modal loops are nested right now (0 outside every loop).
int ModalLoopDepth();

// The framework's idle step: called with a count that starts at 0 each time the queue runs empty
// and grows while the hook asks for more idle time by returning true.
using IdleHook = bool (*)(long count);
// Returns the hook it replaces.
IdleHook SetIdleHook(IdleHook hook);

} // namespace platform
