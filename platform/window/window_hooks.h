// Hooks that the framework sets into the window layer. Internal to the platform layer.
#pragma once

#include <functional>

#include "platform/win32_window.h"

namespace platform {

// Called for every new window after it exists and before WM_NCCREATE reaches it, so that the
// framework can attach its object to the window and route the window's messages through itself.
using WindowCreationHook = void (*)(HWND window);
void SetWindowCreationHook(WindowCreationHook hook);

// Called for every message that a message loop of the layer (the modal loop, the headless screen's
// pump) takes from the queue, before TranslateMessage; true means the message was handled and is
// not dispatched. The framework routes it to its windows' PreTranslateMessage.
using PreTranslateHook = bool (*)(MSG* msg);
// Returns the hook it replaces.
PreTranslateHook SetPreTranslateHook(PreTranslateHook hook);
bool RunPreTranslateHook(MSG* msg);

} // namespace platform
