// The message-box presenter of the real window: shows the box on the device screen as a modal
// window and returns the button the user chose. The window backend installs it with
// SetMessageBoxPresenter; the headless screen keeps the scripted answers.
#pragma once

#include "platform/backend/message_box_script.h"

namespace platform {

int ShowMessageBoxOnScreen(const MessageBoxRequest& request);

} // namespace platform
