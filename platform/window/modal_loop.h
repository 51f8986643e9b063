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
//
// Close requests. A window's close (WM_CLOSE taken from the queue: the real window's close
// button, a minimise that the program turns into a close, the program's own Exit) may arrive
// while a handler of that window waits in a nested loop: a question, a dialog, a popup menu. Were
// the close dispatched there, the window and everything it owns would be gone when the handler
// goes on. So a close request for a top-level window that no running nested loop belongs to ends
// every running nested loop as cancelled (ModalLoopEnd::cancelled; a loop started before the close
// is delivered ends at once the same way), and the close is posted to its window again when the
// outermost nested loop has returned: the handlers below have finished by the time it is
// dispatched. Requests that stay where they are sent:
//   - a close of a loop's own window (a dialog told to close) or of a window it owns;
//   - a close of a window whose close handler is running now (its own question asks inside it):
//     the window decides, as the program's frame does by ignoring a second close;
//   - a close sent (SendMessage) rather than posted, and a close of a child window.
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
    // The window the loop runs for (the dialog, the message box, the menu), if any: a close
    // request for it, or for a window it owns, reaches it instead of ending the loops.
    HWND window = nullptr;
    // The loop of a wait for something outside the program (a host program the shell runs): the
    // screen keeps painting and timers and posted messages go on, but the user acts on nothing,
    // as under a modal box: input is dropped before any hook or window sees it. A close request
    // waits for the end of this loop instead of ending it, since what it waits for cannot be
    // given up.
    bool waitsOutside = false;
};

struct ModalLoopEnd {
    bool quit = false; // the loop ended because WM_QUIT arrived
    int exitCode = 0;  // WM_QUIT's code
    // The loop ended because a window below it is to close: whatever it asked is not answered.
    bool cancelled = false;
};

ModalLoopEnd RunModalLoop(const ModalLoopOptions& options);

// The steps one message takes: the pre-translate hook, the filter, TranslateMessage and
// DispatchMessage. A close request that nested loops hold back stops here (see above). For pumps
// that take their messages themselves (the headless screen's).
void ProcessMessage(MSG* msg, const std::function<bool(MSG*)>& filter = {});
// Takes one message, waiting for it, and passes it through ProcessMessage. False at WM_QUIT,
// which is left in *msg.
bool PumpMessage(MSG* msg, const std::function<bool(MSG*)>& filter = {});
// The idle step: calls the idle hook while the queue stays empty and the hook asks for more time.
void RunIdleSteps();
// True while no loop runs, or only the application's own loop (the one with repostQuit false):
// no handler is below the idle step that could still hold the framework's temporaries.
bool IdleStepIsOutermost();

// A close request for the program that comes while it starts, before its main window exists (a
// question it asks on the way, as at the first start, would otherwise take the close as its own):
// it ends the running nested loops as a held close does, and any nested loop started before the
// application's own loop, and is posted to the window `mainWindow` gives once that loop begins
// (the quit when there is none).
void HoldProgramClose(HWND (*mainWindow)());
// Forgets every close request held back (the screen stops).
void ForgetHeldCloses();

// How deep the modal loops are nested right now (0 outside every loop).
int ModalLoopDepth();

// True while a close request waits for the nested loops to return (or, posted again, for its
// dispatch).
bool CloseRequestWaits();

// The framework's idle step: called with a count that starts at 0 each time the queue runs empty
// and grows while the hook asks for more idle time by returning true.
using IdleHook = bool (*)(long count);
// Returns the hook it replaces.
IdleHook SetIdleHook(IdleHook hook);

} // namespace platform
