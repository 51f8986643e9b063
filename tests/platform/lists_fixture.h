// A parent window for the list controls' tests: it writes down what its controls tell it
// (WM_COMMAND codes, WM_NOTIFY records copied while they live) and finds screen points of rows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win32.h"
#include "tests/support/headless_device.h"

namespace lists_test {

// A top-down 32-bit bitmap; pixels receives its rows (blue, green, red, unused).
HBITMAP MakeBitmap32(int width, int height, std::uint32_t** pixels);
// A COLORREF as such a pixel.
std::uint32_t PixelOf(COLORREF color);

struct Heard {
    UINT message = 0; // WM_COMMAND or WM_NOTIFY
    int id = 0;
    int code = 0;
    // WM_NOTIFY of a list view: the item record's fields.
    int item = -1;
    int subItem = -1;
    UINT newState = 0;
    UINT oldState = 0;
    POINT point{};
};

class ListsTest : public test_support::HeadlessDeviceTest {
    friend class ListsParentAccess;

protected:
    void SetUp() override;
    void TearDown() override;

    // A child control of the parent window, made as a program makes it.
    HWND MakeControl(const wchar_t* className, DWORD style, RECT rect, int id, const wchar_t* text = L"");
    // Where a point of a window's client area is on the screen.
    static POINT OnScreen(HWND window, POINT client);

    // The codes heard from one control, in order; WM_COMMAND codes or WM_NOTIFY codes.
    std::vector<int> Codes(UINT message, int id) const;
    std::vector<Heard> Notifications(int id, int code) const;

    // Runs each step when a message loop of the program waits for input (a nested loop such as
    // the combo box's drop-down); the steps queue input as a person gives it.
    void WhenWaiting(std::vector<std::function<void()>> steps);

    HWND parent = nullptr;
    std::vector<Heard> heard;
    // An answer the parent gives to a WM_NOTIFY code (LVN_ITEMCHANGING's veto).
    std::function<LRESULT(const NMHDR&)> notifyAnswer;
};

} // namespace lists_test
