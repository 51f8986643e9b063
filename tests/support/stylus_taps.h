// Where a user taps to reach what a control shows beyond itself: a row of a combo box's open
// drop-down list, a row of a report list. Each point is worked out from the windows as they are
// when the step runs, so that the test taps what the user would see.
#pragma once

#include <string>

#include "platform/win32.h"

namespace test_support {

// While the combo box's drop-down is open: the screen centre of its row of exactly `item`, scrolled
// into view first; false when the drop-down or the item is not there.
bool DropDownRowPoint(HWND combo, const std::wstring& item, POINT* at);
// The screen centre of row `row` of a report list; false when the row is not in view.
bool ListRowPoint(HWND list, int row, POINT* at);
// A window's client area in screen coordinates: where taps on it land.
RECT ClientOnScreen(HWND window);

} // namespace test_support
