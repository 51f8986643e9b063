// Driving the settings sheet as a user does, from a headless screen's script: each call queues
// steps that run while the sheet's modal loop waits, and works out where to tap only then, from
// the sheet that is open at that moment (the active window).
#pragma once

#include <functional>
#include <string>

#include "platform/host/headless_screen.h"
#include "platform/mfc.h"

namespace test_support {

class SettingsSheetDriver {
public:
    explicit SettingsSheetDriver(platform::HeadlessScreen& screen) : m_screen(screen) {}

    // The property sheet open now, or null.
    static CPropertySheet* OpenSheet();
    // A control of the sheet's active page, or null.
    static HWND PageControl(int id);
    // The centre of a window on the screen.
    static POINT CentreOf(HWND window);

    // Steps.
    SettingsSheetDriver& TapTab(int page);
    SettingsSheetDriver& TapOk();  // the OK at the right end of the task bar
    SettingsSheetDriver& Cancel(); // Escape
    SettingsSheetDriver& TapControl(int id);
    // Taps an edit of the active page, clears it with End and Backspace, and types the text.
    SettingsSheetDriver& TypeInto(int id, const std::wstring& text, int clearChars = 4);
    // Chooses an item of a drop-down list of the active page by its text: taps the list open and
    // taps the item.
    SettingsSheetDriver& ChooseListItem(int id, const std::wstring& item);
    // Taps a point of the sheet's colour picker (client coordinates of the picker).
    SettingsSheetDriver& TapPicker(std::function<POINT(HWND picker)> where);
    SettingsSheetDriver& Then(std::function<void()> step);

private:
    platform::HeadlessScreen& m_screen;
};

} // namespace test_support
