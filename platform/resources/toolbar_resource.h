// Toolbar resources (RT_TOOLBAR): the framework's list of a toolbar's buttons, read when a command
// bar or toolbar loads its buttons. Internal to the platform layer.
//
// The data is 16-bit words: a version (1), the button width and height in pixels, the count, and
// that many command ids, 0 standing for a separator. The button pictures are the bitmap resource
// of the same id.
#pragma once

#include <vector>

#include "platform/win32_resource.h"

namespace platform {

struct ToolbarResource {
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::vector<UINT> commands; // in order; 0 is a separator
};

// Reads toolbar data; false when the version is not 1 or the ids run past the data.
bool ParseToolbarResource(const void* data, size_t size, ToolbarResource& toolbar);
// Finds and reads the module's toolbar resource `name`; false when it is missing or damaged
// (GetLastError says which).
bool LoadToolbarResource(HINSTANCE instance, LPCWSTR name, ToolbarResource& toolbar);

} // namespace platform
