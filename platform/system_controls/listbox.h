// The list box's state, shared with the combo box, whose drop-down list is a list box in a popup
// window. Internal to the platform layer.
#pragma once

#include <string>
#include <vector>

#include "platform/system_controls/list_support.h"
#include "platform/system_controls/press_tracker.h"

namespace platform {

struct ListBoxItem {
    std::wstring text;
    ULONG_PTR data = 0;
};

struct ListBoxState {
    HWND window = nullptr;
    std::vector<ListBoxItem> items;
    int selected = -1;
    int itemHeight = 1;
    HFONT font = nullptr;
    RowScroll rows;
    PressTracker press; // the list as a whole is its one item
    int selectedAtPress = -1;
    // A combo box's drop-down list: it reports to the combo box (kComboListDone) instead of its
    // parent, and a release on a row chooses that row.
    HWND combo = nullptr;
    bool hasScrollBar = false; // made with WS_VSCROLL
};

// The drop-down list tells its combo box that the user chose (wParam TRUE) or cancelled.
inline constexpr UINT kComboListDone = WM_USER + 0x3F0;
// Makes a list box the drop-down list of a combo box (wParam: the combo box's handle).
inline constexpr UINT kListSetCombo = WM_USER + 0x3F1;

ListBoxState* ListBoxOf(HWND window);

} // namespace platform
