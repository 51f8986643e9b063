// The message-box presenter of the real window: shows the box on the device screen as a modal
// window and returns the button the user chose. The window backend installs it with
// SetMessageBoxPresenter; the headless screen keeps the scripted answers.
#pragma once

#include "platform/message_box/message_box_script.h"

namespace platform {

int ShowMessageBoxOnScreen(const MessageBoxRequest& request);

// The centre, in screen coordinates, of the button that gives `answer` on the frontmost box shown
// on the screen; false when no box is open or it has no such button. Tests tap it as a user would.
bool MessageBoxButtonCentre(int answer, POINT* screenPoint);

} // namespace platform
