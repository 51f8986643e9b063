// GetSystemMetrics. Sizes that hold text or a finger's target grow with the display's dpi (twice
// on screens whose shorter side is 480 pixels or more); lines stay one or two pixels wide.
#include "platform/window/window_manager.h"

using namespace platform;

int GetSystemMetrics(int index)
{
    EnsureScreen();
    const auto& state = Wm();
    int shorter = state.screenWidth < state.screenHeight ? state.screenWidth : state.screenHeight;
    int scale = shorter >= 480 ? 2 : 1;
    switch (index) {
    case SM_CXSCREEN:
        return state.screenWidth;
    case SM_CYSCREEN:
        return state.screenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 13 * scale;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 26 * scale;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
        return 32 * scale;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16 * scale;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4 * scale;
    default:
        return 0;
    }
}
