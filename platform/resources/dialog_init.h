// DLGINIT resources (RT_DLGINIT): the initial strings of a dialog's list and combo boxes, kept
// under the dialog template's id. The dialog manager reads them when it creates the dialog and
// adds each string to its control, in order. Internal to the platform layer.
//
// The data is a list of entries, each a control id (16 bits), a message (16 bits), a length
// (32 bits) and that many bytes, the text in the device's narrow code page with its terminator;
// a 0 control id ends the list.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_resource.h"

namespace platform {

// The messages as stored: the 16-bit system's numbers for adding a string.
constexpr WORD kDialogInitListBoxAddString = 0x0401;  // LB_ADDSTRING
constexpr WORD kDialogInitComboBoxAddString = 0x0403; // CB_ADDSTRING

struct DialogInitItem {
    WORD controlId = 0;
    WORD message = 0;  // one of the two above; others are passed on as stored
    std::wstring text; // the bytes up to their terminator, as wide text
};

// Reads DLGINIT data; false when an entry's header or bytes run past the data.
bool ParseDialogInit(const void* data, size_t size, std::vector<DialogInitItem>& items);
// The items for dialog template `dialog` of the module: true with no items when the dialog has
// no DLGINIT resource, false (and no items) when it has a damaged one.
bool LoadDialogInit(HINSTANCE instance, LPCWSTR dialog, std::vector<DialogInitItem>& items);

} // namespace platform
