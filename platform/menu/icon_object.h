// The objects behind icon and cursor handles. Internal to the platform layer (image lists take
// their pictures from here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/screen/host_screen.h"
#include "platform/win32_menu.h"

namespace platform {

// An icon's picture: its colours (blue, green, red, unused; rows from the top) and its mask (1
// where the screen shows through; where the mask is 1 and the colour is not black, the screen's
// colour is inverted by it, as the platform's icons do).
struct IconImage {
    int width = 0;
    int height = 0;
    POINT hotSpot{};
    std::vector<std::uint32_t> colors;
    std::vector<std::uint8_t> mask;
};

struct IconObject : HandleObject {
    IconImage image;
    bool shared = false; // system and resource icons are never destroyed
};

struct CursorObject : HandleObject {
    CursorShape shape = CursorShape::Arrow;
    IconImage image; // resource cursors
};

std::shared_ptr<IconObject> FindIcon(HICON icon);

// Reads one RT_ICON or RT_CURSOR resource's bytes (a cursor's start with its hot spot); false for
// bytes that do not hold a whole picture.
bool ReadIconBits(const BYTE* bits, std::size_t size, bool icon, IconImage* out);

// The picture of the module's icon or cursor group resource nearest the system's icon size.
bool LoadGroupPicture(HINSTANCE instance, LPCWSTR name, bool icon, IconImage* out);

// LoadIconW and LoadCursorW: a system picture by its number without an instance (`systemPicture`
// gives its handle's value, or 0 for a number it does not know), else the group's picture made a
// handle the first time and shared after: loading the same name again gives the same handle while
// it lives. The handle's value, or 0 when nothing loads.
std::uintptr_t LoadSharedGroupPicture(HINSTANCE instance, LPCWSTR name, bool icon,
                                      std::uintptr_t (*systemPicture)(WORD id));

// Resource names as keys: a number, or the text of a name.
std::wstring ResourceKey(LPCWSTR name);

} // namespace platform
